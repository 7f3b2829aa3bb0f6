// The lines of a page of the file viewer (LOOK): the title, the column headers and the dump lines
// of each layout, read from an open file. Used by the viewer's painter.
#pragma once

#include <cstddef>
#include <string>

// The viewer's layouts, by their numbers.
enum look_layout : int {
    LOOK_BINARY = 1,
    LOOK_CDFF = 2,
    LOOK_UNIX = 3,
    LOOK_MACINTOSH = 4,
    LOOK_1280 = 5,
    LOOK_ASPECT = 6,
};

// The number of words of a file of `size` bytes: bytes in the Binary layout, 32-bit words in the
// CDFF and big-endian layouts, 24-bit words (Aspect), 20-bit words packed two in five bytes (1280).
long long look_word_count(int layout, long long size);

// "<Layout> Look at <name>     <date>     <size> bytes".
std::string look_title(int layout, const char* name, const char* date, long long size);
// The column headers of the layout: one line in the Binary layout, two in the others; null
// after the last.
const char* look_header(int layout, int n);

// Dump line `line` of the page that starts at `offset` (a byte offset in the Binary layout, a
// word number in the others) of the file open as `handle` with `size` bytes. False when the
// layout has no more lines there: the 32-bit layouts end at the first word not whole in the file.
struct look_page {
    int handle = -1;
    long long size = 0;
    int layout = LOOK_BINARY;
    long long offset = 0;
};
bool look_dump_line(const look_page& page, long long line, std::string& out);
