// Lines that every type-3 header ends with, whoever writes it (the native file writer and the
// import library's header writer): a line writer that keeps only CR, LF and bytes 32-126, the
// NTUPLES labels of the table of complex points, and the binary end after which the data begin.
#pragma once

#include <cstdio>

#include "data/cdff_header.h"

// Formats one line, adds CR LF and writes it through write_text; false when the write failed.
class jcamp_line_writer {
   public:
    explicit jcamp_line_writer(std::FILE* file) : file_(file) {}

    // A line longer than the buffer (a long path) is formatted again at its full length.
    [[gnu::format(printf, 2, 3)]] bool put(const char* format, ...);

   private:
    std::FILE* file_;
    char line_[2048];
};

// "$$ End of KAVO specific parameters" and the labels of the table: the data type, the variables
// (time or frequency by the domain of dimension 1), the form (ASDF when `compressed`), the sizes
// and the units.
bool write_jcamp_ntuples(jcamp_line_writer& out, const cdff_header& h, bool compressed,
                         const char* data_type);

// The end of the binary form: the count of complex points that follow (`total`) and their bytes,
// a pad that puts the data at a multiple of 4 bytes from the start of the file, and Ctrl-Z.
bool write_jcamp_binary_end(std::FILE* file, jcamp_line_writer& out, long long total);
