// Tecmag NT files (code 72, reached by detection only): a 1056-byte little-endian header tagged
// "TMAG" at byte 8, the complex samples, a 2080-byte second block with the domains and the pulse
// sequence's name, and tagged sections after it, among them the comment ("CMNT").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"

// 1 when bytes 8 to 11 read "TMAG" in any case.
int TecMagNT_test(std::FILE* file);
int16_t detect_tecmag(detect_context& context);
// The header, the second block and the comment, and the order of the parts into `ri_order`. 1, or
// 0 after a warning.
int TecMagNT_parm(std::FILE* file, cdff_header& header, int64_t file_size, const std::string& path,
                  int16_t& ri_order);
// The samples, their imaginary parts negated. 1, or 0 after a warning.
int TecMagNT_data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
                  int64_t& nan_values);

int translate_tecmag(import_job& job);
