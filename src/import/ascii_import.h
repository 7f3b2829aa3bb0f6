// Text files of numbers: ASCII columns with an optional keyword header (code 13, by its keyword
// only; the files of the ASCII exports read back), and ATI files of slash-command header lines
// followed by text or binary points (code 18).
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"

// ASCII columns: the keyword lines up to "DATA" (or the second "/G"), then one point a line: "re",
// "re im", or "x re im" (the first of three columns is dropped). A file without that header is all
// data. 1, or 0 after a warning when the file ends before any point or a file cannot be used.
// Here and in ATI_Data, values that are not numbers read as 0 and are added to `nan_values`.
int ASC_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
             int64_t& nan_values);

// True when ten lines can be read and none is without a word, and one of them begins with "/C".
bool ATI_file_test(HWND owner, std::FILE* input);
// ATI: the header commands up to the second "/G" line, which names the points and whether they
// follow as text pairs (1) or as little-endian float pairs (2). Data that end early end the
// points read. 1, or 0 when the header ends or lacks a value, or names another data type.
int ATI_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
             int64_t& nan_values);

// Translators of codes 13 and 18, and the detection step of ATI files.
int translate_asc(import_job& job);
int translate_ati(import_job& job);
int16_t detect_ati(detect_context& context);
