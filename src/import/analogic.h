// Analogic free-induction decays (code 32, keyword ANALOGIC): a data file with a 256-byte header
// and 32-bit integer samples, beside a companion of the same name with the extension ".ANM" that
// holds the acquisition parameters.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

constexpr int ANALOGIC_HEADER_BYTES = 256;

// 1 when byte 1 of the file is "M".
int Analogic_test(HWND owner, std::FILE* input);
// The points from the `file_size` bytes of the input.
int Analogic_SPCparm(HWND owner, std::FILE* input, cdff_header& header, int64_t file_size);
// The frequencies and sweep width of the ".ANM" companion; a value the file does not reach keeps
// its reset value.
int Analogic_ANMparm(HWND owner, std::FILE* companion, cdff_header& header);
int Analogic_data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                  int64_t& nan_values);
// A stored sample: two 16-bit words, the more significant first, each least significant byte first.
int32_t analogic_value(const unsigned char bytes[4]);

int translate_analogic(import_job& job);
int16_t detect_analogic(detect_context& context);
