// Writes the manual's pages that are made from the program's own tables: the command reference
// (the command table with every word's synonyms, the main menu where a word sits, the sub-routines'
// key tables and menus), the macro language (the items of SET, ASK and DO) and the configuration
// file (the key table). The texts come from the manual's sources: one line per command word in
// words.txt, per statement item in statements.txt, per configuration key in settings.txt; the
// prose around the tables from macros.html.in and configuration.html.in.
//   make_reference <sources> <manual>   writes commands.html, macros.html, configuration.html
//   make_reference --check <sources>    fails when a word, item or key has no line, or a line none
// The build writes the pages; the check runs among the tests.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/replacing_file.h"
#include "resources/menus.h"
#include "shell/command_table.h"
#include "shell/config_keys.h"
#include "shell/macro_statements.h"
#include "shell/menu_commands.h"
#include "shell/subroutine_keys.h"
#include "words_description.h"

namespace {

// Joins two sides by name: the program's tables, reached through functions such as command_words
// and ini_key_table, and the text lines read from the source folder. Once the arguments are
// accepted, main reads the three text files, then either hands them to check or writes the pages.
// The readers collect malformed lines as problems instead of stopping, and check prints those
// together with the mismatches it finds. A lookup gives null or -1 for a name without a line, and
// the page writers then leave that row's text cells blank, so a gap in the texts does not stop a
// page.
constexpr const char* USAGE =
    "usage: make_reference <sources> <manual>\n"
    "       make_reference --check <sources>\n"
    "Writes the manual's pages made from the program's tables (commands.html, macros.html,\n"
    "configuration.html) into the folder <manual>, with the texts of the folder <sources>\n"
    "(docs/manual), or checks that every command word, statement item and configuration key has its\n"
    "line there.\n";

// The form in which words are stored and looked up in the maps here, so "em" and "EM" meet at one
// key.
std::string upper(std::string s) {
    // toupper is defined for unsigned char values and EOF, so a negative char, such as a byte of
    // UTF-8 text, has to be cast first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Blanks here are space, tab and carriage return; the last lets a line from a file with CRLF
// endings count as empty when nothing else is on it.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    // Without this return the substr below would start at npos and throw for an empty or all-blank
    // string.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Escapes text for element content. Quotes pass unchanged, so a name put into an id or href must
// not hold a double quote. Call it once per text: a second pass would turn "&lt;" into "&amp;lt;".
std::string html(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A menu item's text without its mnemonics and key hint; the hint apart.
std::string item_label(const char* text, std::string* hint = nullptr) {
    std::string label, after;
    // The first tab switches from label to hint for the rest of the text: "&Open\tCtrl+O" gives
    // the label "Open" and the hint "Ctrl+O".
    bool in_hint = false;
    // A null text is read as an empty one and gives an empty label and hint.
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t') {
            in_hint = true;
            continue;
        }
        // This test stands before the one for '&', so an ampersand in the hint is kept as it is.
        if (in_hint) {
            after += *p;
            continue;
        }
        if (*p == '&') {
            // A doubled "&&" is one literal ampersand; the increment steps over the second so that
            // it is not taken for a mnemonic mark on the next round.
            if (p[1] == '&') label += *++p;
            continue;
        }
        label += *p;
    }
    if (hint) *hint = trim(after);
    return trim(label);
}

// ---- words.txt -----------------------------------------------------------------------------------

struct word_line {
    // The words that may follow the command word, and what the command does; both are plain text,
    // escaped when the page is written.
    std::string arguments, text;
    std::vector<words_description::use> uses;  // its uses, each with the lines that prepare it
    // Line number in words.txt, quoted in the messages of check.
    int line = 0;
};
struct words_file {
    std::map<std::string, word_line> words;                                        // by upper-case word
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys;  // mode -> key, text
    std::map<std::string, std::string> mouse;                                      // mode -> text
    // Complaints of the reader, which check puts ahead of its own.
    std::vector<std::string> problems;
    words_description::description description;  // the file as the shared reader gives it
};

std::vector<std::string> split(const std::string& s, const std::string& separator) {
    return words_description::split(s, separator);
}

// Returns false just when the shared reader fails; lines it objects to arrive in out.problems and
// do not make the call fail. The maps are copied out of the description so that the rest of the
// code can look up by word or mode.
bool read_words(const char* path, words_file& out) {
    if (!words_description::read_description(path, out.description)) return false;
    const words_description::description& d = out.description;
    // by_word holds indexes into d.lines, so words that share a line each get their own copy of it
    // here.
    for (const auto& [word, index] : d.by_word) {
        const words_description::word_line& line = d.lines[index];
        word_line& w = out.words[word];
        // The values go by position in the order word_line declares its members; a member added or
        // moved there has to be matched here.
        w = {line.further, line.text, line.uses, line.line};
    }
    out.keys = d.keys;
    out.mouse = d.mouse;
    out.problems = d.problems;
    return true;
}

// ---- The program's tables ------------------------------------------------------------------------

struct entry_ref {
    // Points into the program's table and is no copy, so the table must outlive the list.
    const command_entry* entry;
    // What messages call an entry of this table, as in "the menu word X has no line".
    const char* group;
};
// The order of the three loops is the order of the rows on the commands page and of the messages
// about entries.
std::vector<entry_ref> all_entries() {
    std::vector<entry_ref> all;
    for (const command_entry& e : command_words()) all.push_back({&e, "word"});
    for (const command_entry& e : added_command_words()) all.push_back({&e, "menu word"});
    for (const command_entry& e : command_pairs()) all.push_back({&e, "two-character command"});
    return all;
}

// The entry's words with the empty slots left out. The first one is the name shown in the page's
// word column and the rest are its synonyms; the list is empty when no slot is filled.
std::vector<std::string> words_of(const command_entry& e) {
    std::vector<std::string> words;
    for (const char* w : e.words)
        if (*w) words.emplace_back(w);
    return words;
}

// The line of an entry: the first of its words that has one.
const word_line* line_of(const command_entry& e, const words_file& words) {
    // Words are tried in table order and the first hit wins, so a text line under a synonym serves
    // the whole entry. The pointer leads into words.words and holds as long as that map keeps the
    // element.
    for (const std::string& w : words_of(e))
        if (auto it = words.words.find(upper(w)); it != words.words.end()) return &it->second;
    return nullptr;
}

// Where each word sits in the main menu ("File > Open"), by upper-case word: the characters an item
// types, else its key hint.
std::map<std::string, std::vector<std::string>> menu_places() {
    std::map<std::string, std::vector<std::string>> places;
    const menu_resource* main = find_menu_resource(MAIN_MENU_ID);
    if (!main) return places;
    // The titles of the popups open at this point, outermost first. The menu is a flat list in
    // which a popup and its end bracket the items between them.
    std::vector<std::string> path;
    for (int i = 0; i < main->count; ++i) {
        const menu_entry& m = main->entries[i];
        if (m.kind == MENU_POPUP) {
            path.push_back(item_label(m.text));
        } else if (m.kind == MENU_END) {
            // An end with no popup open is passed over, since pop_back on an empty vector is
            // undefined.
            if (!path.empty()) path.pop_back();
        } else if (m.kind == MENU_ITEM) {
            std::string hint;
            std::string place;
            // With "File" open and the item "Open", the place becomes "File > Open"; an item
            // outside any popup gets its label alone.
            for (const std::string& p : path) place += p + " > ";
            place += item_label(m.text, &hint);
            std::string word;
            // What the item types is preferred because that text starts with the command word; the
            // hint stands in when the item has no row or its row is of another kind.
            if (const menu_keys_row* row = find_menu_keys_row(m.id); row && row->kind == MENU_TYPES)
                word = row->chars;
            else
                word = hint;
            // Keeps the part before the first space: "ARRAY 1" is filed under ARRAY. Without a
            // space, find gives npos and substr keeps the whole text.
            word = trim(word.substr(0, word.find(' ')));
            // Several items can lead to one word, so places are appended in menu order. An item
            // that yields no word is left out.
            if (!word.empty()) places[upper(word)].push_back(place);
        }
    }
    return places;
}

// The names have to match the hints in the menu texts apart from case, since write_keys pairs
// table keys and menu items by this string.
std::string key_name(int key) {
    // Enter (13) and Backspace (8) also lie in the range 1 to 26, so they are tested before it;
    // otherwise they would come out as Ctrl+M and Ctrl+H.
    if (key == '\r') return "Enter";
    if (key == 27) return "Esc";
    if (key == ' ') return "Space";
    if (key == '\b') return "Backspace";
    // Control codes count from A: 1 gives Ctrl+A, 26 gives Ctrl+Z, and Tab, which is 9, gives
    // Ctrl+I.
    if (key >= 1 && key <= 26) return std::string("Ctrl+") + char('A' + key - 1);
    if (key > ' ' && key < 0x7f) return std::string(1, char(key));
    // What is left has no printable character of its own: 127 becomes "key 127".
    return "key " + std::to_string(key);
}

// The menus of the sub-routines, by the name the key order gives them.
const std::map<std::string, std::vector<std::string>> MODE_MENUS = {
    {"LOOK", {"LOOK_MENU"}},
    {"shim simulation", {"QEL_MENU"}},
    {"BU", {"BU_MENU"}},
    {"MT", {"MT_MENU"}},
    {"SP", {"SP_MENU"}},
    {"2D display", {"IP_MENU"}},
    {"PPM lines", {"PPMLINES_MENU"}},
    {"DR", {"DR_MENU"}},
    {"FB", {"FB_MENU"}},
    {"RE", {"RE_MENU"}},
    {"ZO", {"ZO_MENU"}},
    {"ID", {"ID_MENU"}},
    {"LF", {"LF_MENU"}},
    {"NS", {"NS_MENU"}},
    {"DP", {"DP_MENU"}},
    {"notes", {"NOTE_MENU"}},
    {"inserts", {"INSERT_MENU"}},
    {"molecule", {"MOLE_MENU"}},
    {"AS", {"AS_MENU"}},
    {"MO", {"MO_MENU"}},
    {"WindowView", {"VW_MENU"}},
};

// Cuts at the first space because an id may not contain one: "2D display" gives "keys-2D". Two
// modes that begin with the same word would therefore share an anchor.
std::string anchor_of(const std::string& mode) {
    return "keys-" + mode.substr(0, mode.find(' '));
}

// ---- The page ------------------------------------------------------------------------------------

// One use as the page shows it: the data set it needs when that is not a FID, then its lines, those
// that prepare it first ("on a 2D set: <code>ARRAY 1</code> then <code>EM 2D 1</code>").
std::string use_html(const words_description::use& use) {
    // The result is finished markup with the command lines already escaped, so callers must not
    // pass it through html again.
    std::string text = "<span class=\"use\">";
    if (use.set == "2d") text += "on a 2D set: ";
    if (use.set == "spectrum") text += "on a spectrum: ";
    // The lines of a use are joined by " && " in the source; each becomes a code element of its
    // own, with "then" before all but the first.
    const std::vector<std::string> lines = split(use.line, " && ");
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? " then <code>" : "<code>") + html(lines[i]) + "</code>";
    return text + "</span>";
}

void write_commands(std::FILE* out, const words_file& words) {
    // Built once before the loop, since each call walks the whole main menu.
    const auto places = menu_places();
    std::fputs(
        "<h2 id=\"commands\">Command words</h2>\n<p>Every word of the command table, in the order it is "
        "searched; synonyms run the same command. Menu items, tool-bar buttons, links and macro lines "
        "type these words.</p>\n<table>\n<tr><th>word</th><th>synonyms</th><th>further words</th>"
        "<th>what it does</th><th>menu</th></tr>\n",
        out);
    for (const entry_ref& ref : all_entries()) {
        const std::vector<std::string> all = words_of(*ref.entry);
        // An entry with no filled word has nothing to show or link to, and all[0] below would read
        // past the end.
        if (all.empty()) continue;
        // May be null. The row is still written, with empty text cells, so the table stays
        // complete while a text is lacking.
        const word_line* line = line_of(*ref.entry, words);
        std::string synonyms, menu;
        // Starts at 1 because word 0 has the first column.
        for (size_t i = 1; i < all.size(); ++i) synonyms += (i > 1 ? ", " : "") + html(all[i]);
        // Each synonym is looked up too, so an item that types a synonym is listed in the row of
        // its entry.
        for (const std::string& w : all)
            if (auto it = places.find(upper(w)); it != places.end())
                for (const std::string& p : it->second) menu += (menu.empty() ? "" : "; ") + html(p);
        std::string text = line ? html(line->text) : "";
        std::string further = line ? html(line->arguments) : "";
        // The examples go in the same cell as the further words, on a new line if there are any:
        // "e.g. " before the first, "; " before the others.
        if (line && !line->uses.empty()) {
            further += further.empty() ? "" : "<br>";
            for (size_t i = 0; i < line->uses.size(); ++i)
                further += (i ? "; " : "e.g. ") + use_html(line->uses[i]);
        }
        // An entry with a null action is a word the table knows but has nothing to run for.
        if (!ref.entry->action) text += " (not available yet)";
        // Cells go out unescaped because further already holds markup; each text has to be escaped
        // where it is put together.
        std::fprintf(
            out,
            "<tr id=\"w-%s\"><td><code>%s</code></td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>\n",
            html(all[0]).c_str(), html(all[0]).c_str(), synonyms.c_str(), further.c_str(), text.c_str(),
            menu.c_str());
    }
    std::fputs("</table>\n", out);
}

void write_keys(std::FILE* out, const words_file& words) {
    std::fputs(
        "<h2 id=\"keys\">Sub-routine keys</h2>\n<p>While a sub-routine is active a key typed goes to it "
        "first, in this order; a key none takes goes to the command line, except on a macro line, which a "
        "key the active sub-routine does not take stops. Enter leaves most of them. The menu item is the "
        "sub-routine's own menu entry for the key.</p>\n",
        out);
    // The page keeps this order because its introduction tells the reader that keys are offered to
    // the sub-routines in it.
    for (const subroutine_keys_entry& mode : subroutine_key_order()) {
        std::fprintf(out, "<h3 id=\"%s\">%s</h3>\n", html(anchor_of(mode.name)).c_str(),
                     html(mode.name).c_str());
        if (auto m = words.mouse.find(mode.name); m != words.mouse.end())
            std::fprintf(out, "<p>Mouse: %s</p>\n", html(m->second).c_str());
        // The menu items of the mode, by the key they post.
        std::vector<std::pair<std::string, std::string>> items;  // key text, label
        if (auto menus = MODE_MENUS.find(mode.name); menus != MODE_MENUS.end()) {
            for (const std::string& name : menus->second) {
                const menu_resource* menu = find_menu_resource(name.c_str());
                // The menu test in the condition makes a menu that is not found count as one
                // without entries.
                for (int i = 0; menu && i < menu->count; ++i) {
                    const menu_entry& m = menu->entries[i];
                    if (m.kind != MENU_ITEM) continue;
                    std::string hint;
                    const std::string label = item_label(m.text, &hint);
                    const menu_keys_row* row = find_menu_keys_row(m.id);
                    // An item that posts exactly one character is named by that character; for
                    // longer texts, typed words or a missing row the hint is used. Testing
                    // chars[0] first keeps the look at chars[1] within the string when it is
                    // empty.
                    std::string key = row && row->kind != MENU_TYPES && row->chars[0] && !row->chars[1]
                                          ? key_name(static_cast<unsigned char>(row->chars[0]))
                                          : hint;
                    items.emplace_back(key, label);
                }
            }
        }
        std::vector<std::pair<std::string, std::string>> rows;
        // Upper-case names of the keys that have a row from the key table or the texts, so that
        // their menu items are not listed a second time.
        std::set<std::string> shown;
        // Compares without regard to case, so a hint "ENTER" finds the key "Enter". The first item
        // with the key wins, and a key with no item gets an empty text.
        const auto label_of_key = [&](const std::string& key) {
            for (const auto& [k, label] : items)
                if (strcasecmp(k.c_str(), key.c_str()) == 0) return label;
            return std::string();
        };
        // Rows come in three steps: the key table with labels from the menu, the key lines of
        // words.txt, then menu items whose key is not shown yet. A key in both the table and the
        // texts gets a row from each.
        if (mode.table)
            for (size_t i = 0; i < mode.table->count; ++i) {
                const std::string key = key_name(mode.table->actions[i].key);
                rows.emplace_back(key, label_of_key(key));
                shown.insert(upper(key));
            }
        if (auto k = words.keys.find(mode.name); k != words.keys.end())
            for (const auto& [key, text] : k->second) {
                rows.emplace_back(key, text);
                shown.insert(upper(key));
            }
        // Nothing is added to shown here, so two items on one key both get a row. An item with no
        // key is listed as well, with an empty key cell.
        for (const auto& [key, label] : items)
            if (!shown.count(upper(key))) rows.emplace_back(key, label);
        // A heading without rows would leave an empty table, so a sentence takes its place. The
        // mode's title and mouse line are already out.
        if (rows.empty()) {
            std::fputs("<p>No keys of its own.</p>\n", out);
            continue;
        }
        std::fputs("<table>\n<tr><th>key</th><th>what it does (menu item)</th></tr>\n", out);
        for (const auto& [key, text] : rows)
            std::fprintf(out, "<tr><td>%s</td><td>%s</td></tr>\n", html(key).c_str(), html(text).c_str());
        std::fputs("</table>\n", out);
    }
}

// Lists the keys as links alone. The targets "k-" plus the name are the ids setting_rows makes
// through code_list, so the prefix must change in both places together.
void write_configuration(std::FILE* out) {
    std::fputs(
        "<h2 id=\"configuration\">Configuration keys</h2>\n<p>The keys of the configuration file "
        "<code>KAVO.INI</code> in the program folder, one <code>KEY=value</code> a line, compared without "
        "regard to case; what each sets, its values and its start-up value: "
        "<a href=\"configuration.html\">the configuration file</a>.</p>\n<p>",
        out);
    bool first = true;
    for (const ini_key& key : ini_key_table()) {
        std::fprintf(out, "%s<a href=\"configuration.html#k-%s\"><code>%s</code></a>", first ? "" : ", ",
                     html(key.name).c_str(), html(key.name).c_str());
        first = false;
    }
    std::fputs("</p>\n", out);
}

// ---- statements.txt and settings.txt ------------------------------------------------------------

// A line of statements.txt ("SET LB | words | text") or settings.txt ("KEY | value | start-up |
// text"): the names it stands for, as written, and its further fields.
struct text_line {
    // For "SET LB, SET GB | words | text" this holds the two names; each can have "<n>" in place
    // of a number.
    std::vector<std::string> names;
    // The parts after the names. read_text_lines lets through just the lines with the expected
    // count, so the row writers index them without a test.
    std::vector<std::string> fields;
    // Line number in the source file for messages; not the index in text_file::lines, which leaves
    // out blank and comment lines.
    int line = 0;
};
struct text_file {
    std::vector<text_line> lines;
    std::vector<std::string> problems;
};

// The count is of the fields after the names: 2 for statements.txt means three parts on a line.
// Returns false if the file cannot be opened; a line with another number of parts is noted as a
// problem and dropped, and reading goes on.
bool read_text_lines(const std::string& path, size_t fields, text_file& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    // Counts every line, those skipped included, so that the number agrees with what an editor
    // shows.
    for (int n = 1; std::getline(in, line); ++n) {
        // A '#' starts a comment in the first column only. The trim test comes first and ensures
        // that line[0] exists.
        if (trim(line).empty() || line[0] == '#') continue;
        std::vector<std::string> parts = split(line, " | ");
        if (parts.size() != fields + 1) {
            out.problems.push_back(path + ":" + std::to_string(n) + ": not " + std::to_string(fields + 1) +
                                   " fields separated by \" | \"");
            continue;
        }
        text_line t;
        t.names = split(parts[0], ", ");
        t.fields.assign(parts.begin() + 1, parts.end());
        t.line = n;
        out.lines.push_back(std::move(t));
    }
    return true;
}

// A name of a line against a name of the program, without regard to case; "<n>" in the line's name
// stands for a number.
bool name_matches(const std::string& pattern, const std::string& name) {
    // Only the first "<n>" is special; another one would be part of the tail and compared as plain
    // text.
    const size_t at = pattern.find("<n>");
    if (at == std::string::npos) return strcasecmp(pattern.c_str(), name.c_str()) == 0;
    const std::string head = pattern.substr(0, at), tail = pattern.substr(at + 3);
    // The number needs at least one digit: "P<n>" has head "P" and an empty tail, so "P" fails and
    // "P12" goes on. The test also keeps the subtractions below from wrapping round when the name
    // is shorter than the tail.
    if (name.size() <= head.size() + tail.size()) return false;
    if (strncasecmp(name.c_str(), head.c_str(), head.size()) != 0) return false;
    if (strcasecmp(name.c_str() + name.size() - tail.size(), tail.c_str()) != 0) return false;
    // Only the middle is left to judge: for "P<n>" and "P12" that is positions 1 and 2. "P1A"
    // fails here.
    for (size_t i = head.size(); i < name.size() - tail.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The index of the line that names `name`, or -1.
int line_naming(const text_file& file, const std::string& name) {
    // The first match in file order wins, so a line for one exact name has to stand before a line
    // whose "<n>" covers it too.
    for (size_t i = 0; i < file.lines.size(); ++i)
        for (const std::string& pattern : file.lines[i].names)
            if (name_matches(pattern, name)) return static_cast<int>(i);
    return -1;
}

// The program's names grouped by the line that stands for them, in the order of the program's
// table (a group at the place of its first name); names without a line in groups of their own.
struct name_group {
    // Index into text_file::lines, or -1 for a name that no line stands for.
    int line;
    std::vector<std::string> names;
};
std::vector<name_group> group_names(const text_file& file, const std::vector<std::string>& names,
                                    const std::string& prefix) {
    std::vector<name_group> groups;
    for (const std::string& name : names) {
        // The prefix serves the lookup only: the item LB is sought as "SET LB" but kept in the
        // group as "LB".
        const int line = line_naming(file, prefix + name);
        // With names A, B, C where A and C share a line, the result is {A, C}, {B}. A name without
        // a line skips the search, as otherwise all such names would join in one group at -1.
        auto it = line < 0 ? groups.end()
                           : std::find_if(groups.begin(), groups.end(),
                                          [&](const name_group& g) { return g.line == line; });
        if (it == groups.end())
            groups.push_back({line, {name}});
        else
            it->names.push_back(name);
    }
    return groups;
}

// With a null anchor_prefix no ids are written. The statement tables use that, since one item word
// can occur under several keywords and ids must be unique in a page.
std::string code_list(const std::vector<std::string>& names, const char* anchor_prefix) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        if (anchor_prefix)
            text += "<code id=\"" + std::string(anchor_prefix) + html(name) + "\">" + html(name) + "</code>";
        else
            text += "<code>" + html(name) + "</code>";
    }
    return text;
}

// The program's own items of a statement, as its table holds them.
std::vector<std::string> item_words(std::span<const statement_item> items) {
    std::vector<std::string> words;
    for (const statement_item& item : items) words.emplace_back(item.word);
    return words;
}

struct statement_table {
    // Used in two forms: followed by a space as the prefix of the names in statements.txt, and
    // inside "<!-- SET -->" as the marker in macros.html.in.
    const char* keyword;
    // A function and not a stored span, so the items are fetched when a page or check needs them
    // and not while static objects are being set up.
    std::span<const statement_item> (*items)();
};
const statement_table STATEMENT_TABLES[] = {
    {"SET", set_statement_items},
    {"ASK", ask_statement_items},
    {"DO", do_statement_items},
};

std::string statement_rows(const statement_table& table, const text_file& statements) {
    std::string rows = "<table>\n<tr><th>item</th><th>further words</th><th>what it does</th></tr>\n";
    const std::string prefix = std::string(table.keyword) + " ";
    for (const name_group& g : group_names(statements, item_words(table.items()), prefix)) {
        // The sign is tested before the cast, since -1 as size_t would be a huge index.
        const text_line* line = g.line < 0 ? nullptr : &statements.lines[size_t(g.line)];
        // Reads fields 0 and 1, so statements.txt has to be read with a field count of 2.
        rows += "<tr><td>" + code_list(g.names, nullptr) + "</td><td>" + (line ? html(line->fields[0]) : "") +
                "</td><td>" + (line ? html(line->fields[1]) : "") + "</td></tr>\n";
    }
    return rows + "</table>\n";
}

std::vector<std::string> ini_names() {
    std::vector<std::string> names;
    for (const ini_key& key : ini_key_table()) names.emplace_back(key.name);
    return names;
}

std::string setting_rows(const text_file& settings) {
    std::string rows =
        "<table>\n<tr><th>key</th><th>value</th><th>start-up value</th><th>what it sets</th></tr>\n";
    // Setting names stand alone in settings.txt, hence the empty prefix.
    for (const name_group& g : group_names(settings, ini_names(), "")) {
        const text_line* line = g.line < 0 ? nullptr : &settings.lines[size_t(g.line)];
        rows += "<tr><td>" + code_list(g.names, "k-") + "</td>";
        // The three fields follow the headings value, start-up value and what it sets;
        // settings.txt is read with a count of 3 to match.
        for (size_t f = 0; f < 3; ++f)
            rows += "<td>" + (line ? html(line->fields[f]) : std::string()) + "</td>";
        rows += "</tr>\n";
    }
    return rows + "</table>\n";
}

// The page of `source` with each marker replaced by its text.
bool write_from_template(const std::string& source, const std::string& page,
                         const std::vector<std::pair<std::string, std::string>>& markers) {
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "make_reference: cannot read %s\n", source.c_str());
        return false;
    }
    // The whole template is held in memory, so all markers are filled in before the page is
    // opened, and a missing one leaves the existing page alone.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [marker, replacement] : markers) {
        // Replaces the first occurrence only, and the search starts at the top for each marker,
        // text already filled in included. A replacement must therefore not contain a later
        // marker.
        const size_t at = text.find(marker);
        if (at == std::string::npos) {
            std::fprintf(stderr, "make_reference: %s lacks the marker %s\n", source.c_str(), marker.c_str());
            return false;
        }
        text.replace(at, marker.size(), replacement);
    }
    replacing_file file(page.c_str());
    std::FILE* out = file.open();
    if (out) std::fputs(text.c_str(), out);
    // The order matters: commit is tried only when open gave a stream, and either failure is
    // reported through file.error().
    if (!out || !file.commit()) {
        std::fprintf(stderr, "make_reference: cannot write %s: %s\n", page.c_str(),
                     refusal_text(file.error()).c_str());
        return false;
    }
    return true;
}

// What lacks a line and which line stands for nothing, of one names file against the program's names.
void check_lines(const text_file& file, const std::vector<std::string>& names, const char* what,
                 std::vector<std::string>& problems) {
    std::vector<bool> used(file.lines.size(), false);
    // First direction: each name of the program needs a line. A pattern line satisfies it for all
    // the names it covers.
    for (const std::string& name : names) {
        const int line = line_naming(file, name);
        if (line < 0)
            problems.push_back(std::string("the ") + what + " " + name + " has no line");
        else
            used[size_t(line)] = true;
    }
    // Second direction: each name on a line is judged by itself, so one stale name in "A, B" is
    // reported even if the other is good. A "<n>" pattern needs just one name that fits.
    for (size_t i = 0; i < file.lines.size(); ++i)
        for (const std::string& pattern : file.lines[i].names) {
            bool found = false;
            for (const std::string& name : names) found = found || name_matches(pattern, name);
            if (!found)
                problems.push_back("line " + std::to_string(file.lines[i].line) + ": " + pattern + " is no " +
                                   what);
        }
}

// Gathers everything before printing, so one run shows all the gaps. Returns 0 or 1, which main
// passes on as the exit status when checking.
int check(const words_file& words, const text_file& statements, const text_file& settings) {
    std::vector<std::string> problems = words.problems;
    problems.insert(problems.end(), statements.problems.begin(), statements.problems.end());
    problems.insert(problems.end(), settings.problems.begin(), settings.problems.end());
    std::vector<std::string> items;
    // The keyword is put before each item because statements.txt writes "SET LB", and the same
    // item word under ASK needs a line of its own.
    for (const statement_table& table : STATEMENT_TABLES)
        for (const std::string& word : item_words(table.items()))
            items.push_back(std::string(table.keyword) + " " + word);
    check_lines(statements, items, "statement item", problems);
    check_lines(settings, ini_names(), "configuration key", problems);
    // Filled from every entry here and used further down for the reverse test, so this loop has to
    // come first.
    std::set<std::string> known;
    for (const entry_ref& ref : all_entries()) {
        const std::vector<std::string> all = words_of(*ref.entry);
        for (const std::string& w : all) known.insert(upper(w));
        if (!all.empty() && !line_of(*ref.entry, words))
            problems.push_back("the " + std::string(ref.group) + " " + all[0] + " has no line");
    }
    // The words the description types as they stand are the sub-words of the entry's table, and
    // every sub-word of the table is among them.
    for (const entry_ref& ref : all_entries()) {
        const command_entry& e = *ref.entry;
        const word_line* line = line_of(e, words);
        // An entry without a line was reported in the loop above and is not reported again for its
        // sub-words.
        if (!e.sub_words || !line || !e.words[0][0]) continue;
        const std::span<const sub_word> table = e.sub_words();
        const std::vector<std::string> typed = words_description::typed_words(line->arguments);
        // A sub-word can have several names, and one of them among the typed words is enough.
        // Empty name slots are skipped by the *name test.
        for (const sub_word& s : table) {
            bool named = false;
            for (const char* name : s.names)
                for (const std::string& t : typed)
                    named = named || (*name && strcasecmp(name, t.c_str()) == 0);
            if (!named)
                problems.push_back("line " + std::to_string(line->line) + ": the sub-word " + s.names[0] +
                                   " of " + e.words[0] + " is not among its further words");
        }
        // The reverse: a word the text gives as typed has to be found in the entry's table.
        for (const std::string& t : typed)
            if (!find_sub_word(table, t.c_str()))
                problems.push_back("line " + std::to_string(line->line) + ": " + t + " is no sub-word of " +
                                   e.words[0] + " (write a value as <value>)");
    }
    // Covers lines that line_of does not pick, such as one under a second synonym: its word need
    // only be known.
    for (const auto& [word, line] : words.words)
        if (!known.count(word))
            problems.push_back("line " + std::to_string(line.line) + ": " + word + " is no command word");
    // Mode names are compared exactly, case included, unlike command words and keys; write_keys
    // looks them up in the same way.
    std::set<std::string> modes;
    for (const subroutine_keys_entry& mode : subroutine_key_order()) modes.insert(mode.name);
    for (const auto& [mode, keys] : words.keys)
        if (!modes.count(mode)) problems.push_back("key lines of " + mode + ", which is no sub-routine");
    for (const auto& [mode, text] : words.mouse)
        if (!modes.count(mode)) problems.push_back("a mouse line of " + mode + ", which is no sub-routine");
    for (const std::string& p : problems) std::fprintf(stderr, "make_reference: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace

// Exit status 0 means done, 1 that a file could not be read or written or that the check found
// problems, and 2 a wrong number of arguments.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // Both forms take two arguments, "--check <sources>" or "<sources> <manual>", so one count
    // serves for both.
    if (argc != 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const bool checking = std::strcmp(argv[1], "--check") == 0;
    const std::string sources = std::string(checking ? argv[2] : argv[1]) + "/";
    words_file words;
    text_file statements, settings;
    // A braced list is evaluated from left to right, so all three files are read before the loop
    // starts, and the loop reports the first that failed. The first element names its type because
    // the plain braces after it give the compiler nothing to deduce one from.
    for (const auto& [name, ok] :
         {std::pair<std::string, bool>{"words.txt", read_words((sources + "words.txt").c_str(), words)},
          {"statements.txt", read_text_lines(sources + "statements.txt", 2, statements)},
          {"settings.txt", read_text_lines(sources + "settings.txt", 3, settings)}}) {
        if (!ok) {
            std::fprintf(stderr, "make_reference: cannot read %s%s\n", sources.c_str(), name.c_str());
            return 1;
        }
    }
    // Leaves before any page is opened, so a check writes nothing; argv[2] is the source folder in
    // this form, not the manual.
    if (checking) return check(words, statements, settings);
    const std::string manual = std::string(argv[2]) + "/";
    const std::string reference = manual + "commands.html";
    // This page is written straight to the stream, whereas the other two are first put together in
    // memory from their templates.
    replacing_file file(reference.c_str());
    std::FILE* out = file.open();
    if (!out) {
        std::fprintf(stderr, "make_reference: cannot write %s: %s\n", reference.c_str(),
                     refusal_text(file.error()).c_str());
        return 1;
    }
    std::fputs(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>kavo command "
        "reference</title>"
        "<link rel=\"stylesheet\" href=\"style.css\"></head>\n<body>\n<nav><a "
        "href=\"index.html\">Contents</a>"
        "</nav>\n<h1>Command reference</h1>\n<p>Made from the program's own tables when kavo was built: "
        "<a href=\"#commands\">command words</a>, <a href=\"#keys\">sub-routine keys</a>, "
        "<a href=\"#configuration\">configuration keys</a>. Macro statements: "
        "<a href=\"macros.html\">the macro language</a>.</p>\n"
        "<p>The examples each work alone on a data set in memory: a FID unless they say \"on a spectrum\" or "
        "\"on a 2D set\". Lines that prepare an example come first, joined to it by \"then\"; in a macro "
        "each is "
        "a line of its own (turn two-letter mode off first, as <a href=\"batch.html\">Batch runs</a> says). "
        "<code>set.dat</code> stands for a data file of yours in the data folder, where names without a "
        "folder are looked up: the program's data folder until a file named with a folder of its own is "
        "opened or saved, then the folder of the last such file (<a href=\"batch.html\">Batch runs</a>); "
        "<code>use.mac</code> for a macro in the macro folder.</p>\n",
        out);
    write_commands(out, words);
    write_keys(out, words);
    write_configuration(out);
    std::fputs("</body></html>\n", out);
    // The page counts as written only when commit succeeds; on failure the two template pages are
    // not attempted.
    if (!file.commit()) {
        std::fprintf(stderr, "make_reference: cannot write %s: %s\n", reference.c_str(),
                     refusal_text(file.error()).c_str());
        return 1;
    }
    // One marker for each statement table, such as "<!-- SET -->" with the rows of SET. The
    // template needs all of them, or macros.html is not written.
    std::vector<std::pair<std::string, std::string>> statement_markers;
    for (const statement_table& table : STATEMENT_TABLES)
        statement_markers.emplace_back(std::string("<!-- ") + table.keyword + " -->",
                                       statement_rows(table, statements));
    // The pages go in order and the first failure ends the run: if macros.html fails,
    // configuration.html is not tried, while commands.html is already in place.
    if (!write_from_template(sources + "macros.html.in", manual + "macros.html", statement_markers) ||
        !write_from_template(sources + "configuration.html.in", manual + "configuration.html",
                             {{"<!-- KEYS -->", setting_rows(settings)}}))
        return 1;
    check(words, statements, settings);  // what lacks a line is said while building; the test fails on it
    return 0;
}
