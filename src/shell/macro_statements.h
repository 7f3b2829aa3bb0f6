// The macro statements SET (a setting or file name, no dialog), DO (an action) and ASK (a question
// through a file dialog or an input box). The runner calls them with the rest of the line still in
// the command tokenizer; each returns 1, or 0 for a failure that stops the macro.
//
// The second word of the line names the item, without regard to case; values follow as further
// words, separated by blanks, "(", ")", ",", tab, CR, LF or "=" (SET LB 2, SET LB=2 and SET(LB,2)
// read alike). A missing value fails the statement unless the item has a default. Integers are
// the leading decimal number of their word, reals its leading floating-point number (0 when the
// word starts with none).
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/window_handle.h"
#include "shell/state.h"

int macro_SET(HWND window);
int macro_DO(HWND window);
int macro_ASK(HWND window);

// Milliseconds DO SLEEP waits, set by SET SLEEPTIME and by DO ZZWAIT (which shrinks it as it
// waits).
// sleep_time: shell state (shell/state.h).

// ---- For the statement modules ------------------------------------------------------------------
// The next word of the statement; false when none is left.
bool statement_word(std::string* word);
bool statement_int(long* value);
bool statement_real(double* value);
// The rest of the line, blanks kept (empty when nothing is left).
std::string statement_rest();
bool same_item(const std::string& word, const char* item);

// A table of statement items: the item word and what it does with the rest of the line (1 or 0).
struct statement_item {
    const char* word;
    int (*run)(HWND window, int variant);
    int variant;
};
// Runs the entry whose word is the statement's next word; 0 when there is none or no entry holds it.
// An item that reached something not built yet fails whatever it answered, and the statement is
// reported as "<keyword> <item> is not available yet".
int run_statement_item(HWND window, const char* keyword, const statement_item* items, size_t count);
// The items of SET, DO and ASK, in the order they are compared.
std::span<const statement_item> set_statement_items();
std::span<const statement_item> do_statement_items();
std::span<const statement_item> ask_statement_items();

// Sets a file name from the statement's next word, put behind `folder` (null: taken whole), and
// its title (the name without its folder). A name that would not fit is refused, never cut. 1 or 0.
int name_file_from_word(char* name, char* title, size_t title_size, const char* folder);
// The title of `path` (its name without the folder) into `title`.
void set_file_title(char* title, size_t title_size, const char* path);

// Slice n (0-based) made current, held within the slices of the data set.
void select_slice(long n);
