// The macro statements SET (a setting or file name, no dialog), DO (an action) and ASK (a question
// through a file dialog or an input box). The runner calls them with the rest of the line still in
// the command tokenizer; each returns its outcome: done, or refused or failed with a reason that
// starts with the statement and its item ("SET LB: \"abc\" is not a number"), which stops the macro.
//
// The second word of the line names the item, without regard to case; values follow as further
// words, separated by blanks, "(", ")", ",", tab, CR, LF or "=" (SET LB 2, SET LB=2 and SET(LB,2)
// read alike). A missing value is refused unless the item has a default. Every number is read
// whole by the checked readers of data/command_args.h: a text, a value that is not finite or lies
// outside what the item takes, and a word after the last value are refused, and nothing changes.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "data/numbered_forms.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

outcome macro_SET(HWND window);
outcome macro_DO(HWND window);
outcome macro_ASK(HWND window);

// Milliseconds DO SLEEP waits, set by SET SLEEPTIME and by DO ZZWAIT (which shrinks it as it
// waits).
// sleep_time: shell state (shell/state.h).

// ---- For the statement modules ------------------------------------------------------------------
// The statement being run as its reasons name it: the keyword and the item ("SET LB", "DO MATH
// ENTER").
const std::string& statement_name();
void name_statement(const std::string& name);
// A refusal of the running statement: "<statement>: <text>", told in the status bar (a batch run
// prints it as the macro's one line); `how` box puts it in a warning box too, in the window.
outcome statement_refusal(const std::string& text, told_by how = told_by::status);
// The next word of the statement; false when none is left.
bool statement_word(std::string* word);
// The next word, which the statement needs: refused as "<statement>: <what> is missing".
outcome needed_word(const char* what, std::string* word);
// The next word as a whole number or a number within low..high (integer_word, number_word).
outcome statement_int(long low, long high, long* value);
outcome statement_real(double low, double high, double* value);
// The same for a value that may be left out: done, with *value as it was, when no word is left.
outcome optional_int(long low, long high, long* value);
// Refuses a word after the statement's last one.
outcome statement_end();
// The rest of the line, blanks kept (empty when nothing is left).
std::string statement_rest();
bool same_item(const std::string& word, const char* item);

// A table of statement items: the item word and what it does with the rest of the line, as written
// (the step by pointer). A file keeps its table as statement_item values made from it (kept_items:
// the word in place, the step by its number in the table), so the table holds no pointer the loader
// would write at start, and runs an item's step through call_form (data/numbered_forms.h).
struct written_statement_item {
    const char* word;
    form_ref<outcome (*)(HWND window, int variant)> run;
    int variant;
};
inline constexpr size_t STATEMENT_WORD_SIZE = 32;
struct statement_item {
    char word[STATEMENT_WORD_SIZE];
    unsigned short step;  // from 1, the place of its written item
    int variant;
};
template <size_t N>
constexpr std::array<statement_item, N> kept_items(const written_statement_item (&written)[N]) {
    std::array<statement_item, N> items{};
    for (size_t i = 0; i < N; ++i) {
        copy_name(items[i].word, written[i].word);
        items[i].step = form_number(written, &written_statement_item::run, i);
        items[i].variant = written[i].variant;
    }
    return items;
}
// The steps of a written table, by number (every item has one).
template <size_t N>
consteval std::array<outcome (*)(HWND, int), N> statement_steps(const written_statement_item (&written)[N]) {
    std::array<outcome (*)(HWND, int), N> steps{};
    for (size_t i = 0; i < N; ++i) {
        if (!written[i].run.given) throw "a statement item has no step";
        steps[i] = written[i].run.form;
    }
    return steps;
}
// Runs an item of one table (its file's call_form over the table's steps).
using statement_runner = outcome (*)(HWND window, const statement_item& item);

// Runs the entry whose word is the statement's next word; refused when the word is missing or no
// entry holds it ("SET FOO: no such setting"; `kind` names what the items are). An item that
// reached something not built yet fails whatever it answered: "<keyword> <item> is not available
// yet".
outcome run_statement_item(HWND window, const char* keyword, const char* kind,
                           std::span<const statement_item> items, statement_runner run);
// The items of SET, DO and ASK, in the order they are compared.
std::span<const statement_item> set_statement_items();
std::span<const statement_item> do_statement_items();
std::span<const statement_item> ask_statement_items();
// The header values DO MATH sets from register 0 (OF1, SF1, SW1, TMS, CHI ...), in table order.
std::vector<std::string> math_header_value_words();

// Sets a file name from the statement's next word, put behind `folder` (null: taken whole), and
// its title (the name without its folder). A name that would not fit is refused, never cut.
outcome name_file_from_word(char* name, char* title, size_t title_size, const char* folder);
// The title of `path` (its name without the folder) into `title`.
void set_file_title(char* title, size_t title_size, const char* path);

// Slice n (1-based) of the current plane and cube made current through select_slice
// (data/slice.h): read from File A at level 0, refused past the count, named as the statement.
outcome select_statement_slice(long n);
