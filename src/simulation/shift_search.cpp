#include "simulation/shift_search.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/command_args.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_util.h"
#include "simulation/row_fields.h"
#include "simulation/shift_report.h"
#include "simulation/shift_tables.h"

std::vector<shift_hit> hit_list;  // a vector: empty, it needs no code or memory at start-up
double range_low = 0.0, range_high = 0.0;

namespace {

shift_search_dialog search_dialog = nullptr;

constexpr const char* JJ_SEPARATORS = " \r\n";
constexpr const char* NO_SEARCH_STRING = "No search string to search with";

std::string cut(std::string_view text, size_t limit) {
    return std::string(text.substr(0, limit));
}

// A number read from the start of a field; text that is no number reads as 0.
double number_of(std::string_view field) {
    const std::string text(field);
    return std::strtod(text.c_str(), nullptr);
}

// The shift of a row's field into `shift`; false, after a warning that names the table's file and
// line, for a shift that is NaN or infinite: such a row is left out and the search goes on.
bool finite_shift(std::string_view field, const shift_table& table, double* shift) {
    *shift = number_of(field);
    if (std::isfinite(*shift) && std::fabs(*shift) <= FLT_MAX) return true;
    warning_box(formatted_text("The shift table %s holds a shift that is not a finite number at line %d:\n"
                               "\"%.40s\"\nThe row is left out of the search.",
                               table.path().c_str(), table.line(), std::string(field).c_str())
                    .c_str());
    return false;
}

// Appends a hit; false when there is no memory for it, which stops the table's search.
bool append_hit(std::string query, std::string key, float shift, std::string reference,
                std::string formula = "", std::string name = "") {
    try {
        hit_list.push_back({std::move(query), std::move(key), shift, std::move(reference), std::move(formula),
                            std::move(name)});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool empty_query_refused(const char* query, const char* message) {
    if (query && query[0]) return false;
    warning_box(message);
    return true;
}

// The kind of a command's first word (0 for none).
int kind_of_word(const char* word) {
    static const struct {
        const char* short_word;
        const char* long_word;
        int kind;
    } WORDS[] = {
        {"P", "Pattern", SEARCH_PATTERN},
        {"R", "Range", SEARCH_RANGE},
        {"N", "name", SEARCH_NAME},
        {"#", "number", SEARCH_NUMBER},
    };
    for (const auto& w : WORDS)
        if (strcasecmp(word, w.short_word) == 0 || strcasecmp(word, w.long_word) == 0) return w.kind;
    return 0;
}

// A range typed on the command line is one shift or two: each a number of the shift scale.
// The words of a range text: split at blanks, tabs, CR, LF and "-", except that a "-" that begins a
// word (at the start or after a separator) before a digit or a point is the word's sign, so that a
// shift below 0 can be searched: "-5-300" reads -5 and 300, "10-20" 10 and 20, "5--3" 5 and -3.
std::vector<std::string> range_tokens(std::string_view text) {
    std::vector<std::string> words;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto numeral = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        const bool sign = c == '-' && at + 1 < text.size() && numeral(text[at + 1]);
        if (blank(c) || (c == '-' && !sign)) {
            ++at;
            continue;
        }
        const size_t start = at++;
        while (at < text.size() && !blank(text[at]) && text[at] != '-') ++at;
        words.emplace_back(text.substr(start, at - start));
        if (at < text.size() && text[at] == '-') ++at;  // the "-" that ended the word separates
    }
    return words;
}

outcome range_words(const char* command, const char* query) {
    int count = 0;
    for (const std::string& word : range_tokens(query)) {
        if (++count > 2) return refuse_extra_word(command, word.c_str());
        double shift = 0;
        if (const outcome read = number_word(command, word.c_str(), -FLT_MAX, FLT_MAX, &shift); !read)
            return read;
    }
    return outcome::done();
}

// ---- Pattern comparison ----------------------------------------------------------------------------

bool is_small(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_capital(char c) {
    return c >= 'A' && c <= 'Z';
}
// Where a substituent that does not begin with a small letter ends.
bool ends_substituent(char c) {
    return is_capital(c) || c == '*' || c == '(' || c == ')';
}

// One substituent from `text` at `at`; `last` is set when no further one may follow.
std::string take_substituent(std::string_view text, size_t& at, bool& last) {
    const size_t start = at, n = text.size();
    const char first = text[at];
    const bool has_second = at + 1 < n;
    if (first == '(' && has_second && is_small(text[at + 1])) {
        // A parenthesized group: through its ")", then a "-" right after it; nothing follows.
        const size_t close = text.find(')', at);
        at = close == std::string_view::npos ? n : close + 1;
        const std::string group(text.substr(start, at - start));
        if (at < n && text[at] == '-') ++at;
        last = true;
        return group;
    }
    if (first == '*') {
        ++at;
        return "*";
    }
    if (is_small(first)) {
        const size_t dash = text.find('-', at);
        at = dash == std::string_view::npos ? n : dash;
        const std::string sub(text.substr(start, at - start));
        if (at < n) ++at;
        return sub;
    }
    // "(X)" and what follows it, or any other character and what follows it.
    at += first == '(' ? std::min<size_t>(3, n - at) : 1;
    while (at < n && !ends_substituent(text[at])) ++at;
    return std::string(text.substr(start, at - start));
}

struct substituent_key {
    char key = '\0';  // '\0' for an empty substituent
    bool enclosed = false;
    const char* rest = "";
};

substituent_key key_of(const std::string& sub) {
    substituent_key k;
    if (sub.empty()) return k;
    const char* s = sub.c_str();
    if (s[0] == '(' && is_small(s[1])) {
        k.key = '(';
        k.rest = s;
    } else if (s[0] == '(' && s[1] != '\0') {
        k.key = s[1];
        k.enclosed = true;
        k.rest = s + std::min<size_t>(3, sub.size());
    } else if (is_small(s[0])) {
        k.key = s[0] == 'a' ? '1' : s[0] == 'b' ? '2' : s[0] == 'g' ? '3' : '0';
        k.rest = s + 1;
    } else {
        k.key = s[0];
        k.rest = s + 1;
    }
    return k;
}

bool slot_matches(const parsed_pattern& q, const parsed_pattern& c, int s) {
    const std::string& qs = q.sub[s];
    const std::string& cs = c.sub[s];
    if (qs.empty()) return false;
    if (qs[0] == '*') return true;
    return !cs.empty() && qs[0] == cs[0] && ordered_subset(qs.c_str() + 1, cs.c_str() + 1);
}

// Heads 11 to 14: the first substituents begin alike, then some of slots 2 to 4 must match.
int branched_head_matches(const parsed_pattern& q, const parsed_pattern& c, bool eleven) {
    const char first = c.sub[0].empty() ? '\0' : c.sub[0][0];
    if (first == '\0' || q.sub[0].empty() || q.sub[0][0] != first) return 0;
    const int matches = slot_matches(q, c, 1) + slot_matches(q, c, 2) + slot_matches(q, c, 3);
    if (first == 'a') return slot_matches(q, c, 1) && slot_matches(q, c, 2);
    if (eleven && (first == 'b' || first == 'g')) return matches == 3;
    if (!eleven && first == 'b') return matches >= 2;
    return 0;
}

// Any other head: Q's substituent keys are looked for among C's, both in ascending order.
int ordered_walk(const parsed_pattern& q, const parsed_pattern& c) {
    bool result = true;
    int i = 0, j = 0;
    for (;;) {
        const substituent_key qk = i < 4 ? key_of(q.sub[i]) : substituent_key{};
        if (qk.key == '\0') return result;
        if (!result) return 0;
        const substituent_key ck = j < 4 ? key_of(c.sub[j]) : substituent_key{};
        if (ck.key == '\0') return 0;
        if (qk.key == '(' || ck.key == '(') return qk.key == '(' && ck.key == '(' && q.sub[i] == c.sub[j];
        if (i == 0 && (qk.key == '1' || qk.key == '2' || qk.key == '3')) {
            if (ck.key != qk.key) return 0;
            for (int s = 1; s < 4; ++s) {
                const std::string& qs = q.sub[s];
                if (qs.empty() || (qs[0] != '*' && strcasecmp(qs.c_str(), c.sub[s].c_str()) != 0)) return 0;
            }
            return 1;
        }
        const unsigned char qc = qk.key, cc = ck.key;
        if (qc == cc) {
            result = qk.enclosed == ck.enclosed && ordered_subset(qk.rest, ck.rest);
            ++i;
            ++j;
        } else if (qc < cc) {
            result = false;
        } else {
            ++j;
        }
    }
}

// ---- One table -------------------------------------------------------------------------------------

// Reads every row of `table` into `row_action` (false stops the read, which then fails), then, where
// the user holds a copy of the table of their own, the rows of the site's copy that the user's
// lacks (site_table_path). 1 when the table was read to its end.
template <typename query_check, typename row_action>
int search_table(const char* table, bool decode, query_check check, row_action action) {
    auto reader = shift_table::open(table, decode, SEARCH_ROW_LIMIT, check);
    if (!reader) return 0;
    const std::string site = site_table_path(table);
    std::unordered_set<std::string> own_rows;
    while (const char* row = reader->next_row()) {
        if (!site.empty()) own_rows.emplace(row);
        if (!action(row, *reader)) return 0;
    }
    if (site.empty()) return 1;
    reader.reset();
    auto more = shift_table::open(table, decode, SEARCH_ROW_LIMIT, check, site);
    if (!more) return 1;  // the user's copy was read; why the site's was not is said
    while (const char* row = more->next_row())
        if (!own_rows.count(row) && !action(row, *more)) return 0;
    return 1;
}

}  // namespace

void reset_shift_search_state() {
    free_hit_list();
    range_low = range_high = 0.0;
}

void free_hit_list() {
    std::vector<shift_hit>().swap(hit_list);
}

char* query_of(shift_search& search, int kind) {
    switch (kind) {
        case SEARCH_PATTERN:
            return search.pattern;
        case SEARCH_RANGE:
            return search.range;
        case SEARCH_NAME:
            return search.name;
        default:
            return search.number;
    }
}

void install_shift_search_dialog(shift_search_dialog dialog) {
    search_dialog = dialog;
}

void set_search_nucleus(shift_search& search, const char* nucleus) {
    std::snprintf(search.nucleus, sizeof search.nucleus, "%s", nucleus ? nucleus : "");
    const struct {
        char* field;
        table_role role;
    } TABLES[] = {
        {search.main_table, table_role::main_shift},
        {search.user_table, table_role::user_shift},
        {search.names_table, table_role::names},
        {search.user_names_table, table_role::user_names},
    };
    for (const auto& t : TABLES)
        std::snprintf(t.field, TABLE_NAME_SIZE, "%s", shift_table_file(search.nucleus, t.role));
}

std::unique_ptr<shift_search> make_shift_search(const char* nucleus) {
    std::unique_ptr<shift_search> search(new (std::nothrow) shift_search);
    if (search) set_search_nucleus(*search, nucleus);
    return search;
}

namespace {

// A query in double quotes that may hold blanks ("ethyl acetate"): `first` and the words after it
// up to the one that ends with the closing quote, joined by one blank each, without the quotes,
// in `out`; null when no closing quote comes.
const char* quoted_words(const char* first, char* out, size_t size) {
    std::string text(first + 1);
    while (text.empty() || text.back() != '"') {
        const char* more = next_command_token(JJ_SEPARATORS);
        if (!more) return nullptr;
        text += ' ';
        text += more;
    }
    text.pop_back();
    std::snprintf(out, size, "%s", text.c_str());
    return out;
}

}  // namespace

outcome JJ_command(HWND window, const char* nucleus) {
    const outcome no_memory = outcome::failed("JJ: there is no memory for the search.", told_by::status);
    const char* word = next_command_token(JJ_SEPARATORS);
    if (!word) {
        if (!search_dialog)
            return outcome::failed("JJ: the search dialog is not available.", told_by::status);
        auto search = make_shift_search(nucleus);
        if (!search) return no_memory;
        const outcome searched = search_dialog(window, *search);
        redraw_after_command(window);
        return searched;
    }
    const int kind = kind_of_word(word);
    const char* command = std::strcmp(nucleus, "1H") == 0 ? "JJH" : "JJC";
    if (!kind) return refuse_reply(" - Usage: JJC [ pattern / p ] [string]");
    const char* query = next_command_token(JJ_SEPARATORS);
    if (!query) return refuse_reply(" - missing second argument");
    char quoted[QUERY_SIZE];
    if (query[0] == '"' && !(query = quoted_words(query, quoted, sizeof quoted)))
        return refuse_reply(" - the quoted words have no closing quote");
    if (const outcome more = no_word_left(command, JJ_SEPARATORS); !more) return more;
    if (kind == SEARCH_RANGE) {
        if (const outcome range = range_words(command, query); !range) return range;
    }
    auto search = make_shift_search(nucleus);
    if (!search) return no_memory;
    // A word longer than the query field is cut to it.
    std::snprintf(query_of(*search, kind), QUERY_SIZE, "%s", query);
    return run_shift_search(*search, kind);
}

outcome run_shift_search(shift_search& search, int kind) {
    free_hit_list();
    // Tables read to their end; a search that read none (no table for the nucleus, none found,
    // or a query the tables' check refused, each said as it happened) found nothing to report.
    int read = 0;
    switch (kind) {
        case SEARCH_PATTERN:
            read += search_table_pattern(search.pattern, search.main_table, false);
            read += search_table_pattern(search.pattern, search.user_table, false);
            break;
        case SEARCH_RANGE:
            read += search_table_range(search.range, search.main_table, true);
            read += search_table_range(search.range, search.user_table, false);
            break;
        case SEARCH_NAME:
            read += search_table_name(search.name, search.names_table, false);
            read += search_table_name(search.name, search.user_names_table, false);
            break;
        default:
            kind = SEARCH_NUMBER;
            read += search_table_number(search.number, search.main_table, true);
            read += search_table_number(search.number, search.user_table, false);
            break;
    }
    if (read == 0 && hit_list.empty()) {
        if (!search.main_table[0])
            return outcome::failed("   There are no shift tables for the nucleus " +
                                   std::string(search.nucleus) + ".");
        return outcome::failed("   The search read no shift table.");
    }
    if (!hit_statistics(&search.hits, &search.smallest, &search.largest, &search.average)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s", "   No Matches");
        warning_box(message_buffer);
        return outcome::done();
    }
    if (std::strcmp(path_now(browser_path), "NONE") == 0) return outcome::done();
    if (const outcome written = write_hits_report(search, kind); !written) return written;
    start_report_browser();
    return outcome::done();
}

outcome run_pattern_search(shift_search& search) {
    return run_shift_search(search, SEARCH_PATTERN);
}
outcome run_range_search(shift_search& search) {
    return run_shift_search(search, SEARCH_RANGE);
}
outcome run_name_search(shift_search& search) {
    return run_shift_search(search, SEARCH_NAME);
}
outcome run_number_search(shift_search& search) {
    return run_shift_search(search, SEARCH_NUMBER);
}

int search_table_pattern(const char* query, const char* table, bool decode) {
    parsed_pattern q;
    auto check = [&] { return !empty_query_refused(query, NO_SEARCH_STRING) && parse_pattern(query, q); };
    return search_table(table, decode, check, [&](const char* row, const shift_table& file) {
        row_fields fields(row);
        const auto key = fields.next("\t");
        if (!key) return true;
        const std::string key_text(*key);
        parsed_pattern c;
        if (!parse_pattern(key_text.c_str(), c)) return false;
        if ((q.head != "*" && q.head != c.head) || !pattern_matches(q, c)) return true;
        const auto shift = fields.next(" ,\t");
        const auto reference = fields.next("\t");
        if (!shift || !reference) return false;
        double value = 0;
        if (!finite_shift(*shift, file, &value)) return true;
        return append_hit(cut(query, QUERY_SIZE - 1), cut(key_text, QUERY_SIZE - 1),
                          static_cast<float>(value), cut(*reference, REFERENCE_LIMIT));
    });
}

int search_table_range(const char* query, const char* table, bool decode) {
    auto check = [&] {
        if (empty_query_refused(query, NO_SEARCH_STRING)) return false;
        const std::vector<std::string> words = range_tokens(query);
        if (words.empty()) {
            warning_box("Could not parse RANGE string.");
            return false;
        }
        range_low = number_of(words[0]);
        range_high = words.size() > 1 ? number_of(words[1]) : range_low;
        if (range_high < range_low) std::swap(range_low, range_high);
        return true;
    };
    return search_table(table, decode, check, [&](const char* row, const shift_table& file) {
        row_fields fields(row);
        const auto key = fields.next("\t");
        const auto shift_field = key ? fields.next("\t") : std::nullopt;
        if (!shift_field) return true;
        double shift = 0;
        if (!finite_shift(*shift_field, file, &shift)) return true;
        if (shift < range_low || shift > range_high) return true;
        const auto reference = fields.next("\t");
        if (!reference) return false;
        return append_hit("", cut(*key, QUERY_SIZE - 1), static_cast<float>(shift),
                          cut(*reference, REFERENCE_LIMIT));
    });
}

int search_table_number(const char* query, const char* table, bool decode) {
    auto check = [&] { return !empty_query_refused(query, "No reference number to search with"); };
    return search_table(table, decode, check, [&](const char* row, const shift_table& file) {
        row_fields fields(row);
        const auto key = fields.next("\t");
        const auto shift = key ? fields.next("\t") : std::nullopt;
        const auto reference = shift ? fields.next("\t") : std::nullopt;
        if (!reference) return true;
        const std::string kept = cut(*reference, REFERENCE_LIMIT);
        if (kept != query) return true;
        double value = 0;
        if (!finite_shift(*shift, file, &value)) return true;
        return append_hit("", cut(*key, QUERY_SIZE - 1), static_cast<float>(value), kept);
    });
}

int search_table_name(const char* query, const char* table, bool decode) {
    auto check = [&] { return !empty_query_refused(query, "No names string to search with"); };
    return search_table(table, decode, check, [&](const char* row, const shift_table&) {
        row_fields fields(row);
        const auto reference = fields.next(" \t");
        const auto formula = reference ? fields.next("\t") : std::nullopt;
        const auto name = formula ? fields.next("\t") : std::nullopt;
        if (!name) return true;
        if (!contains_nocase(query, std::string(*name).c_str())) return true;
        return append_hit("", "", 0.0f, cut(*reference, REFERENCE_LIMIT), std::string(*formula),
                          std::string(*name));
    });
}

bool parse_pattern(const char* text, parsed_pattern& out) {
    out = parsed_pattern{};
    if (!text) return false;
    const std::string_view all(text);
    size_t at = all.find_first_not_of('-');
    if (at == std::string_view::npos) return false;
    const size_t head_end = std::min(all.find('-', at), all.find_first_of("\r\n", at));
    const std::string_view head =
        all.substr(at, head_end == std::string_view::npos ? std::string_view::npos : head_end - at);
    if (head.empty()) return false;
    out.head = cut(head, 4);
    if (head_end == std::string_view::npos || all[head_end] != '-') return true;
    std::string_view subs = all.substr(head_end + 1);
    subs = subs.substr(0, subs.find_first_of("\r\n"));
    size_t pos = 0;
    bool last = false;
    for (int slot = 0; slot < 4 && pos < subs.size() && !last; ++slot)
        out.sub[slot] = cut(take_substituent(subs, pos, last), QUERY_SIZE - 1);
    return true;
}

int pattern_matches(const parsed_pattern& q, const parsed_pattern& c) {
    const std::string& head = q.head;
    if (head == "5" || head == "(5)" || head == "10") {
        if (c.head != head) return 0;
        // A carbon with a double bond has at most three neighbours: a slot that neither holds is
        // alike in both.
        for (int s = 0; s < 4; ++s)
            if (!(q.sub[s].empty() && c.sub[s].empty()) && !slot_matches(q, c, s)) return 0;
        return 1;
    }
    if (head == "11") return branched_head_matches(q, c, true);
    if (head == "12" || head == "13" || head == "14") return branched_head_matches(q, c, false);
    return ordered_walk(q, c);
}

int ordered_subset(const char* q, const char* c) {
    bool result = true;
    while (*q && result) {
        if (!*c) return 0;
        const unsigned char qc = *q, cc = *c;
        if (qc == cc) {
            ++q;
            ++c;
        } else if (qc < cc) {
            result = false;
        } else {
            ++c;
        }
    }
    return result ? 1 : 0;
}

int hit_statistics(int32_t* count, float* smallest, float* largest, float* average) {
    if (hit_list.empty()) return 0;
    float sum = 0.0f, low = hit_list.front().shift, high = low;
    for (const shift_hit& hit : hit_list) {
        sum += hit.shift;
        low = std::min(low, hit.shift);
        high = std::max(high, hit.shift);
    }
    *count = static_cast<int32_t>(hit_list.size());
    *smallest = low;
    *largest = high;
    *average = sum / static_cast<float>(hit_list.size());
    return 1;
}
