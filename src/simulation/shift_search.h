// The chemical-shift searches JJ, JJC (carbon-13) and JJH (proton). A search reads the nucleus's
// main table and then its user table (shift_tables.h), collects every matching row in hit_list,
// works out the count and the average, smallest and largest shift, and shows the hits as the HTML
// report in the browser, or says "   No Matches". Four kinds: by environment pattern (the carbon
// pattern code), by a range of shifts, by a part of a compound's name and by reference number.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/outcome.h"
#include "platform/window_handle.h"
#include "simulation/state.h"

// As the search dialog returns them and the report takes them.
enum search_kind : int { SEARCH_PATTERN = 1, SEARCH_RANGE = 2, SEARCH_NAME = 3, SEARCH_NUMBER = 4 };

inline constexpr int NUCLEUS_SIZE = 10;      // at most 9 characters
inline constexpr int QUERY_SIZE = 256;       // a query text: at most 255 characters
inline constexpr int TABLE_NAME_SIZE = 260;  // a table's file name
inline constexpr int REFERENCE_LIMIT = 200;  // characters of a row's reference that are kept

// One search: built for one command and discarded after it.
struct shift_search {
    char nucleus[NUCLEUS_SIZE] = "";
    char pattern[QUERY_SIZE] = "";
    char range[QUERY_SIZE] = "";
    char name[QUERY_SIZE] = "";
    char number[QUERY_SIZE] = "";
    char main_table[TABLE_NAME_SIZE] = "";
    char user_table[TABLE_NAME_SIZE] = "";
    char names_table[TABLE_NAME_SIZE] = "";
    char user_names_table[TABLE_NAME_SIZE] = "";
    int32_t hits = 0;
    float average = 0.0f, smallest = 0.0f, largest = 0.0f;
};

// The hits of the latest search (shift_hit, hit_list) and the range bounds (range_low,
// range_high) are simulation state (simulation/state.h).

// The hit list emptied and the range bounds zero.
void reset_shift_search_state();
void free_hit_list();

// A new search for `nucleus` ("13C" or "1H"; cut to 9 characters): empty queries, the nucleus's
// four table names (empty for any other nucleus), zero statistics. Null when out of memory.
std::unique_ptr<shift_search> make_shift_search(const char* nucleus);
// The query text of a kind (a reference-number search's for any other kind).
char* query_of(shift_search& search, int kind);
// Switches a search to another nucleus and its table set.
void set_search_nucleus(shift_search& search, const char* nucleus);

// JJ, JJC ("13C") and JJH ("1H"): with no further word the search dialog; with a kind's word
// ("P"/"Pattern", "R"/"Range", "N"/"name", "#"/"number") and a query, that search. Further words
// come from the command tokenizer. Done, refused with a reply, or failed when the search cannot
// be made.
outcome JJ_command(HWND window, const char* nucleus);

// The search dialog, as the display installs it: the outcome of the search it ran, cancelled when
// it was cancelled.
using shift_search_dialog = outcome (*)(HWND window, shift_search& search);
void install_shift_search_dialog(shift_search_dialog dialog);

// One search of `kind` over the search's two tables: the hits into hit_list and its statistics
// into the search, then the report (unless the browser is NONE) or "   No Matches". Done, or
// failed with the reason when the report cannot be written.
outcome run_shift_search(shift_search& search, int kind);
outcome run_pattern_search(shift_search& search);
outcome run_range_search(shift_search& search);
outcome run_name_search(shift_search& search);
outcome run_number_search(shift_search& search);

// One table of a search: 1 when it was read to its end, 0 when it failed or stopped early (the
// hits found before a stop stay in hit_list).
int search_table_pattern(const char* query, const char* table, bool decode);
int search_table_range(const char* query, const char* table, bool decode);
int search_table_number(const char* query, const char* table, bool decode);
int search_table_name(const char* query, const char* table, bool decode);

// A pattern text split for comparison: the head (at most 4 characters) and up to four
// substituents (empty when absent).
struct parsed_pattern {
    std::string head;
    std::string sub[4];
};
// False when the text holds no head (it is empty or nothing but "-").
bool parse_pattern(const char* text, parsed_pattern& out);
// Whether candidate `c` matches query `q` by the rule of q's head.
int pattern_matches(const parsed_pattern& q, const parsed_pattern& c);
// 1 when every character of q occurs in c in order (both in ascending character order).
int ordered_subset(const char* q, const char* c);

// Over hit_list: 0 for an empty list, else 1 with the count, the smallest and largest shift and
// their average (summed in single precision in list order).
int hit_statistics(int32_t* count, float* smallest, float* largest, float* average);
