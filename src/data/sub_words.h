// The sub-words of a command: the word typed after a command that picks what it does ("DT insertrow",
// "AI segments"), each with what it reads after itself. A handler keeps its sub-words in one table
// and dispatches from it, and the command's sweep runs every sub-word of the table with missing,
// absurd and surplus words, so a sub-word is checked the day it enters its table.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "data/command_args.h"
#include "data/outcome.h"

// What a sub-word reads after itself.
enum class sub_word_takes : unsigned char {
    nothing,  // no further word; one is refused as a word too many
    numbers,  // numbers, each read whole with the checked readers (data/command_args.h), then no more
    words,    // a name, a text or one of a few words of its own
};

// The longest name and example a sub-word holds, in place (a table holds no pointers, so the loader
// writes none of it at start; a longer name does not compile).
inline constexpr size_t SUB_WORD_NAME_SIZE = 28;
inline constexpr size_t SUB_WORD_EXAMPLE_SIZE = 20;

struct sub_word {
    char names[3][SUB_WORD_NAME_SIZE];  // one to three synonyms ("" for none), compared whole, without regard
                                        // to case
    int code;                           // the handler's own name for it
    sub_word_takes takes;
    // The further words of a use that works, blank-separated ("" when it takes none): the sweep puts
    // absurd words in their places and a word after them.
    char example[SUB_WORD_EXAMPLE_SIZE];
};

// The entry of `table` that holds `word`; null when none does (or `word` is null).
const sub_word* find_sub_word(std::span<const sub_word> table, const char* word);

// The first name of every sub-word of `table`, " / " between them, as a usage reply lists them.
std::string sub_word_names(std::span<const sub_word> table);

// "<command> <sub-word>", as a refusal names them ("DT insertrow").
std::string sub_word_label(const char* command, const sub_word& s);

// Refuses a sub-word that takes no further word when the line holds one (read with `separators`):
// done when none is left.
outcome no_word_after(const char* command, const sub_word& s, const char* separators = ARG_SEPARATORS);
