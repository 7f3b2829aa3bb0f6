// The text forms of the peak list: the section written inside native data files (mode 0 the text
// tailer, 1 the "##$" section of a type-3 header, 2 the short form of the archive), its two
// readers, and the full and short tables for the clipboard. Every line ends with CR LF.
#pragma once

#include <cstdio>
#include <string>

#include "platform/window_handle.h"

enum : int { PEAK_TEXT_TAILER = 0, PEAK_TEXT_HEADER = 1, PEAK_TEXT_ARCHIVE = 2 };

// Writes the block of `mode`; nothing for a null stream or an empty list. Non-zero when the last
// line was written.
int write_peak_list(std::FILE* stream, int mode);
// Called just after the line "##$PEAKLIST": reads up to and including "##$END_PEAKLIST" (at most
// 1024 peaks). 1 when the end line was met. A section that ends at once leaves the list.
int read_tailer_peak_list(HWND window, std::FILE* stream);
// With a stream, called just after the line "PEAKLIST" of a tailer (at most 512 peaks, every row
// read as a 1D row). 1 when an end line was met.
int read_peak_list_file(HWND window, std::FILE* stream);

// The full (T) and short (P) clipboard tables of the list, for the display in use.
std::string format_peak_table();
std::string format_peak_ppm_labels();

// Makes the peak list the owner of the "PEAKLIST" sections of native files.
void install_peak_list_section();
