#include "data/command_args.h"

#include <strings.h>

#include <cstring>

namespace {
char* token_position = nullptr;
}

void set_command_tokens(char* text) {
    token_position = text;
}

char* next_command_token(const char* separators) {
    if (!token_position) return nullptr;
    char* start = token_position + std::strspn(token_position, separators);
    if (*start == '\0') {
        token_position = start;
        return nullptr;
    }
    char* end = start + std::strcspn(start, separators);
    if (*end != '\0') {
        *end = '\0';
        token_position = end + 1;
    } else {
        token_position = end;
    }
    return start;
}

bool is_word(const char* word, const char* keyword) {
    return word && strcasecmp(word, keyword) == 0;
}

int dimension_word(const char* word) {
    static const char* const words[] = {"1D", "2D", "3D", "4D"};
    for (int d = 1; d <= 4; ++d)
        if (is_word(word, words[d - 1])) return d;
    return 0;
}
