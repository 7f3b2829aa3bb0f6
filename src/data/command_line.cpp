#include "data/command_line.h"

#include <cstring>

char command_line[COMMAND_LINE_SIZE] = {'>'};

char* get_command_line() {
    return command_line;
}

void set_command_line(const char* text) {
    // The text may be a part of the line itself.
    const size_t n = strnlen(text ? text : "", COMMAND_LINE_SIZE - 1);
    if (n) std::memmove(command_line, text, n);
    command_line[n] = '\0';
}
