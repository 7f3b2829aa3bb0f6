// Writes, from the manual's description of the command words (docs/manual/words.txt), the C++ table
// the command table takes from whether each word reads further words: a word described without any
// refuses one as a word too many before its action runs. The build runs it; the table fails to
// compile when one of its words has no line.
//   describe_words <words.txt> <header>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/replacing_file.h"
#include "words_description.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: describe_words <words.txt> <header>\n", stderr);
        return 2;
    }
    words_description::description description;
    if (!words_description::read_description(argv[1], description)) {
        std::fprintf(stderr, "describe_words: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!description.problems.empty()) {
        for (const std::string& p : description.problems)
            std::fprintf(stderr, "describe_words: %s\n", p.c_str());
        return 1;
    }
    // by_word is sorted by the upper-case word: the table's search is a binary one.
    std::string text =
        "// Made by tools/describe_words from docs/manual/words.txt: edit the description, not this file.\n"
        "#pragma once\n\n"
        "struct described_word {\n"
        "    const char* word;  // upper case\n"
        "    bool takes_words;\n"
        "};\n\n"
        "inline constexpr described_word DESCRIBED_WORDS[] = {\n";
    for (const auto& [word, index] : description.by_word) {
        std::string quoted;
        for (char c : word) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        text += "    {\"" + quoted + "\", " + (description.lines[index].takes_words() ? "true" : "false") +
                "},\n";
    }
    text += "};\n";
    replacing_file file(argv[2]);
    std::FILE* out = file.open();
    if (!out || std::fputs(text.c_str(), out) < 0 || !file.commit()) {
        std::fprintf(stderr, "describe_words: cannot write %s: %s\n", argv[2],
                     refusal_text(file.error()).c_str());
        return 1;
    }
    return 0;
}
