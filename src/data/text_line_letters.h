// The line reader of macro files, which keeps the letters of a path outside ASCII.
#pragma once

#include <cstdio>

// As read_file_line (data/text_util.h), and keeps the bytes 128 to 255 as well, so that a path
// named with letters outside ASCII (UTF-8) comes through whole.
char* read_file_line_with_letters(char* buffer, int n, FILE* stream);
