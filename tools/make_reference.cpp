// Writes the manual's command reference from the program's own tables: the command table (every
// word with its synonyms), the main menu (where a word sits), the sub-routines' key tables and
// menus, and the configuration keys; the one-line texts come from docs/manual/words.txt.
//   make_reference <words.txt> <commands.html>   writes the page
//   make_reference --check <words.txt>           fails when a word has no line or a line no word
// The build writes the page; the check runs among the tests.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/replacing_file.h"
#include "resources/menus.h"
#include "shell/command_table.h"
#include "shell/config_keys.h"
#include "shell/menu_commands.h"
#include "shell/subroutine_keys.h"

namespace {

constexpr const char* USAGE =
    "usage: make_reference <words.txt> <commands.html>\n"
    "       make_reference --check <words.txt>\n"
    "Writes the manual's command reference from the program's tables and the one-line texts of\n"
    "words.txt, or checks that every command word has its line there.\n";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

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
    bool in_hint = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t') {
            in_hint = true;
            continue;
        }
        if (in_hint) {
            after += *p;
            continue;
        }
        if (*p == '&') {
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
    std::string arguments, text;
    int line = 0;
};
struct words_file {
    std::map<std::string, word_line> words;                                        // by upper-case word
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys;  // mode -> key, text
    std::map<std::string, std::string> mouse;                                      // mode -> text
    std::vector<std::string> problems;
};

std::vector<std::string> split(const std::string& s, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = s.find(separator, at)) != std::string::npos; at = next + separator.size())
        parts.push_back(trim(s.substr(at, next - at)));
    parts.push_back(trim(s.substr(at)));
    return parts;
}

bool read_words(const char* path, words_file& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (trim(line).empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = split(line, " | ");
        const std::string where = std::string(path) + ":" + std::to_string(n);
        if (line.rfind("key ", 0) == 0 && fields.size() == 2) {
            const std::string head = fields[0].substr(4);
            const size_t last = head.rfind(' ');
            if (last == std::string::npos) {
                out.problems.push_back(where + ": a key line names its sub-routine and its key");
                continue;
            }
            out.keys[head.substr(0, last)].emplace_back(head.substr(last + 1), fields[1]);
        } else if (line.rfind("mouse ", 0) == 0 && fields.size() == 2) {
            out.mouse[fields[0].substr(6)] = fields[1];
        } else if (fields.size() == 3) {
            for (const std::string& word : split(fields[0], ", ")) {
                if (out.words.count(upper(word)))
                    out.problems.push_back(where + ": " + word + " has a line already");
                out.words[upper(word)] = {fields[1], fields[2], n};
            }
        } else {
            out.problems.push_back(where + ": not \"WORD | words | text\"");
        }
    }
    return true;
}

// ---- The program's tables ------------------------------------------------------------------------

struct entry_ref {
    const command_entry* entry;
    const char* group;
};
std::vector<entry_ref> all_entries() {
    std::vector<entry_ref> all;
    for (const command_entry& e : command_words()) all.push_back({&e, "word"});
    for (const command_entry& e : added_command_words()) all.push_back({&e, "menu word"});
    for (const command_entry& e : command_pairs()) all.push_back({&e, "two-character command"});
    return all;
}

std::vector<std::string> words_of(const command_entry& e) {
    std::vector<std::string> words;
    for (const char* w : e.words)
        if (w) words.emplace_back(w);
    return words;
}

// The line of an entry: the first of its words that has one.
const word_line* line_of(const command_entry& e, const words_file& words) {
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
    std::vector<std::string> path;
    for (int i = 0; i < main->count; ++i) {
        const menu_entry& m = main->entries[i];
        if (m.kind == MENU_POPUP) {
            path.push_back(item_label(m.text));
        } else if (m.kind == MENU_END) {
            if (!path.empty()) path.pop_back();
        } else if (m.kind == MENU_ITEM) {
            std::string hint;
            std::string place;
            for (const std::string& p : path) place += p + " > ";
            place += item_label(m.text, &hint);
            std::string word;
            if (const menu_keys_row* row = find_menu_keys_row(m.id); row && row->kind == MENU_TYPES)
                word = row->chars;
            else
                word = hint;
            word = trim(word.substr(0, word.find(' ')));
            if (!word.empty()) places[upper(word)].push_back(place);
        }
    }
    return places;
}

std::string key_name(int key) {
    if (key == '\r') return "Enter";
    if (key == 27) return "Esc";
    if (key == ' ') return "Space";
    if (key == '\b') return "Backspace";
    if (key >= 1 && key <= 26) return std::string("Ctrl+") + char('A' + key - 1);
    if (key > ' ' && key < 0x7f) return std::string(1, char(key));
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

std::string anchor_of(const std::string& mode) {
    return "keys-" + mode.substr(0, mode.find(' '));
}

// ---- The page ------------------------------------------------------------------------------------

void write_commands(std::FILE* out, const words_file& words) {
    const auto places = menu_places();
    std::fputs(
        "<h2 id=\"commands\">Command words</h2>\n<p>Every word of the command table, in the order it is "
        "searched; synonyms run the same command. Menu items, tool-bar buttons, links and macro lines "
        "type these words.</p>\n<table>\n<tr><th>word</th><th>synonyms</th><th>further words</th>"
        "<th>what it does</th><th>menu</th></tr>\n",
        out);
    for (const entry_ref& ref : all_entries()) {
        const std::vector<std::string> all = words_of(*ref.entry);
        if (all.empty()) continue;
        const word_line* line = line_of(*ref.entry, words);
        std::string synonyms, menu;
        for (size_t i = 1; i < all.size(); ++i) synonyms += (i > 1 ? ", " : "") + html(all[i]);
        for (const std::string& w : all)
            if (auto it = places.find(upper(w)); it != places.end())
                for (const std::string& p : it->second) menu += (menu.empty() ? "" : "; ") + html(p);
        std::string text = line ? html(line->text) : "";
        if (!ref.entry->action) text += " (not available yet)";
        std::fprintf(
            out,
            "<tr id=\"w-%s\"><td><code>%s</code></td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>\n",
            html(all[0]).c_str(), html(all[0]).c_str(), synonyms.c_str(),
            line ? html(line->arguments).c_str() : "", text.c_str(), menu.c_str());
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
                for (int i = 0; menu && i < menu->count; ++i) {
                    const menu_entry& m = menu->entries[i];
                    if (m.kind != MENU_ITEM) continue;
                    std::string hint;
                    const std::string label = item_label(m.text, &hint);
                    const menu_keys_row* row = find_menu_keys_row(m.id);
                    std::string key = row && row->kind != MENU_TYPES && row->chars[0] && !row->chars[1]
                                          ? key_name(static_cast<unsigned char>(row->chars[0]))
                                          : hint;
                    items.emplace_back(key, label);
                }
            }
        }
        std::vector<std::pair<std::string, std::string>> rows;
        std::set<std::string> shown;
        const auto label_of_key = [&](const std::string& key) {
            for (const auto& [k, label] : items)
                if (strcasecmp(k.c_str(), key.c_str()) == 0) return label;
            return std::string();
        };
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
        for (const auto& [key, label] : items)
            if (!shown.count(upper(key))) rows.emplace_back(key, label);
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

void write_configuration(std::FILE* out) {
    std::fputs(
        "<h2 id=\"configuration\">Configuration keys</h2>\n<p>The keys of the configuration file "
        "<code>KAVO.INI</code> in the program folder, one <code>KEY value</code> a line, compared without "
        "regard to case; <code>SET KEY value</code> in a macro sets one for the run.</p>\n<p>",
        out);
    bool first = true;
    for (const ini_key& key : ini_key_table()) {
        std::fprintf(out, "%s<code>%s</code>", first ? "" : ", ", html(key.name).c_str());
        first = false;
    }
    std::fputs("</p>\n", out);
}

int check(const words_file& words) {
    std::vector<std::string> problems = words.problems;
    std::set<std::string> known;
    for (const entry_ref& ref : all_entries()) {
        const std::vector<std::string> all = words_of(*ref.entry);
        for (const std::string& w : all) known.insert(upper(w));
        if (!all.empty() && !line_of(*ref.entry, words))
            problems.push_back("the " + std::string(ref.group) + " " + all[0] + " has no line");
    }
    for (const auto& [word, line] : words.words)
        if (!known.count(word))
            problems.push_back("line " + std::to_string(line.line) + ": " + word + " is no command word");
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

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const bool checking = std::strcmp(argv[1], "--check") == 0;
    const char* words_path = checking ? argv[2] : argv[1];
    words_file words;
    if (!read_words(words_path, words)) {
        std::fprintf(stderr, "make_reference: cannot read %s\n", words_path);
        return 1;
    }
    if (checking) return check(words);
    replacing_file file(argv[2]);
    std::FILE* out = file.open();
    if (!out) {
        std::fprintf(stderr, "make_reference: cannot write %s: %s\n", argv[2],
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
        "<a href=\"#configuration\">configuration keys</a>.</p>\n",
        out);
    write_commands(out, words);
    write_keys(out, words);
    write_configuration(out);
    std::fputs("</body></html>\n", out);
    if (!file.commit()) {
        std::fprintf(stderr, "make_reference: cannot write %s: %s\n", argv[2],
                     refusal_text(file.error()).c_str());
        return 1;
    }
    check(words);  // what lacks a line is said while building; the test fails on it
    return 0;
}
