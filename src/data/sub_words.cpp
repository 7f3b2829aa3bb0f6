/*
 * Looks a typed word up in a caller's table and builds the usage and refusal texts from an entry's
 * first name.
 */
#include "data/sub_words.h"

#include "data/command_args.h"

const sub_word* find_sub_word(std::span<const sub_word> table, const char* word) {
    if (!word) return nullptr;
    // Entries are tried in table order, so a synonym held by two entries finds the earlier one.
    for (const sub_word& s : table)
        for (const char* name : s.names)
            if (*name && is_word(word, name)) return &s;
    return nullptr;
}

std::string sub_word_names(std::span<const sub_word> table) {
    std::string names;
    for (const sub_word& s : table) names += (names.empty() ? "" : " / ") + std::string(s.names[0]);
    return names;
}

std::string sub_word_label(const char* command, const sub_word& s) {
    return std::string(command) + " " + s.names[0];
}

outcome no_word_after(const char* command, const sub_word& s, const char* separators) {
    return no_word_left(sub_word_label(command, s).c_str(), separators);
}
