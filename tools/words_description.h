// The one description of the command words' further words: the lines of docs/manual/words.txt,
// read by the tool that tells the command table which words take further words
// (tools/describe_words.cpp), by the reference page and its check (tools/make_reference.cpp) and by
// the test of the words (tests/sweep/test_described_uses.cpp), which runs the uses as the page shows them.
//
// A word's line: "WORD[, WORD...] | further words | what it does[ | uses]". The further words are
// empty for a word that takes none. Otherwise they are written with "[ ]" around what may be left
// out, "( )" around a group, " / " between alternatives, "<...>" around a value the user gives (a number, a
// name, a text; anything up to ">" belongs to it) and a trailing "..." when the last value runs to the end of
// the line. Every other token is a word typed as it stands: for a command whose action dispatches from a
// table of sub-words (data/sub_words.h), these are exactly the table's sub-words.
//
// The uses of a line that takes words, "; " between them: each a command line that works, on the data
// set named before it ("fid:", "spectrum:" or "2d:", the FID when none is named), e.g.
// "EM 1.5; 2d: EM 2D 1". A use that needs lines before it gives them first, " && " after each
// ("SA set1.dat && IE A 1"); the reference page shows them, each a use that works alone. The uses
// run on real sets with the data set as set.dat and the configuration file use.ini in the data folder
// and the macro use.mac in the macro folder, from a working folder of their own, so a file is named
// without a folder. The test types a word too many after the first use, which is therefore one that
// fills every place it has. "not run: <reason>" instead says why the uses cannot run in
// a headless batch run.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace words_description {

inline std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

inline std::vector<std::string> split(const std::string& s, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = s.find(separator, at)) != std::string::npos; at = next + separator.size())
        parts.push_back(trim(s.substr(at, next - at)));
    parts.push_back(trim(s.substr(at)));
    return parts;
}

inline std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// One use of a command: the data set it runs on and the command line.
struct use {
    std::string set;  // "fid", "spectrum" or "2d"
    std::string line;
};

struct word_line {
    std::vector<std::string> words;  // the command words the line describes
    std::string further;             // the further words, "" when it takes none
    std::string text;                // what it does
    std::vector<use> uses;           // uses that work
    std::string not_run;             // why the uses are not run headless, else ""
    int line = 0;
    bool takes_words() const { return !further.empty(); }
    // Whether the last value runs to the end of the line, so that no word is one too many.
    bool takes_rest() const {
        return further.size() >= 3 && further.compare(further.size() - 3, 3, "...") == 0;
    }
};

// The words of `further` typed as they stand (no value, no bracket, bar or ellipsis).
inline std::vector<std::string> typed_words(const std::string& further) {
    std::vector<std::string> words;
    std::string token;
    const auto end_token = [&] {
        if (!token.empty() && token != "/" && token != "...") words.push_back(token);
        token.clear();
    };
    for (size_t i = 0; i < further.size(); ++i) {
        const char c = further[i];
        if (c == '<') {
            end_token();
            const size_t close = further.find('>', i);
            i = close == std::string::npos ? further.size() : close;
        } else if (c == ' ' || c == '[' || c == ']' || c == '(' || c == ')') {
            end_token();
        } else {
            token += c;
        }
    }
    end_token();
    return words;
}

// Problems of the further words as written: unbalanced brackets or an unclosed value.
inline std::string further_problem(const std::string& further) {
    std::string open;  // the brackets open, innermost last
    for (size_t i = 0; i < further.size(); ++i) {
        const char c = further[i];
        if (c == '<') {
            const size_t close = further.find('>', i);
            if (close == std::string::npos) return "a value \"<\" without its \">\"";
            i = close;
        } else if (c == '[' || c == '(') {
            open += c;
        } else if (c == ']' || c == ')') {
            if (open.empty() || open.back() != (c == ']' ? '[' : '('))
                return std::string("a \"") + c + "\" that closes no bracket";
            open.pop_back();
        }
    }
    return open.empty() ? "" : "a bracket left open";
}

// Reads the uses column into `line`; "" when it is sound, else the problem.
inline std::string read_uses(const std::string& column, word_line& line) {
    if (column.rfind("not run:", 0) == 0) {
        line.not_run = trim(column.substr(8));
        return line.not_run.empty() ? "\"not run:\" without its reason" : "";
    }
    std::string set = "fid";
    for (std::string part : split(column, "; ")) {
        for (const char* name : {"fid", "spectrum", "2d"}) {
            const std::string tag = std::string(name) + ":";
            if (part.rfind(tag, 0) == 0) {
                set = name;
                part = trim(part.substr(tag.size()));
            }
        }
        if (part.empty()) return "an empty use";
        line.uses.push_back({set, part});
    }
    return "";
}

struct description {
    std::vector<word_line> lines;           // the command words' lines, in file order
    std::map<std::string, size_t> by_word;  // upper-case word -> its line's index
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys;  // mode -> key, text
    std::map<std::string, std::string> mouse;                                      // mode -> text
    std::vector<std::string> problems;

    const word_line* find(const std::string& word) const {
        const auto it = by_word.find(upper(word));
        return it == by_word.end() ? nullptr : &lines[it->second];
    }
};

// Reads words.txt; false when it cannot be read. What is amiss in it lands in `problems`.
inline bool read_description(const std::string& path, description& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (trim(text).empty() || text[0] == '#') continue;
        const std::vector<std::string> fields = split(text, " | ");
        const std::string where = path + ":" + std::to_string(n) + ": ";
        if (text.rfind("key ", 0) == 0 && fields.size() == 2) {
            const std::string head = fields[0].substr(4);
            const size_t last = head.rfind(' ');
            if (last == std::string::npos) {
                out.problems.push_back(where + "a key line names its sub-routine and its key");
                continue;
            }
            out.keys[head.substr(0, last)].emplace_back(head.substr(last + 1), fields[1]);
            continue;
        }
        if (text.rfind("mouse ", 0) == 0 && fields.size() == 2) {
            out.mouse[fields[0].substr(6)] = fields[1];
            continue;
        }
        if (fields.size() != 3 && fields.size() != 4) {
            out.problems.push_back(where + "not \"WORD | further words | what it does | uses\"");
            continue;
        }
        word_line line;
        line.words = split(fields[0], ", ");
        line.further = fields[1];
        line.text = fields[2];
        line.line = n;
        if (const std::string problem = further_problem(line.further); !problem.empty())
            out.problems.push_back(where + "the further words hold " + problem);
        if (fields.size() == 4)
            if (const std::string problem = read_uses(fields[3], line); !problem.empty())
                out.problems.push_back(where + problem);
        if (line.takes_words() && line.uses.empty() && line.not_run.empty())
            out.problems.push_back(where + line.words[0] + " takes further words: give a use of them");
        if (!line.takes_words() && fields.size() == 4)
            out.problems.push_back(where + line.words[0] + " takes no further word: it has no uses");
        for (const std::string& word : line.words) {
            if (out.by_word.count(upper(word))) out.problems.push_back(where + word + " has a line already");
            out.by_word[upper(word)] = out.lines.size();
        }
        out.lines.push_back(line);
    }
    return true;
}

}  // namespace words_description
