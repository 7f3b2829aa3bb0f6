// Bruker Aspect data: 24-bit words, most significant byte first (code 11) or least significant
// first (19), an Ethernet transfer copy cut into blocks (20), a BrukNet header whose samples lie
// in a companion file (29), and a single-file copy in 32-bit words (64).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"

// The three 7-bit characters of an Aspect word (bits 22-16, 14-8, 6-0) into `buffer` (4 bytes):
// 32-126 as they are, 0 a NUL, anything else ".".
void Aspect_word_ascii(char* buffer, int32_t word);
// The packed decimal in the low 15 bits of a word (a 12-bit mantissa q above a 3-bit power of ten
// p): q x 10^p / 10^7, and q x 10^p / 10.
float Aspect_packed_value(int32_t word);
float Aspect_packed_int(int32_t word);
// The BCD date of a word (six digits D5..D0): "D3D2/D5D4/year", the year 2000 + D1D0 below 80,
// else 1900 + D1D0. `buffer` holds at least 16 bytes.
void Aspect_date_text(int32_t word, char* buffer);

// The parameter stages: the header of a plain (swapped 0) or byte-swapped (1) Aspect file, or of
// a file of BrukNet words; the rows are counted in the `input_size` bytes of the input. Values
// that are not numbers are added to `nan_values`.
void ASPECT_Parm(std::FILE* file, cdff_header& header, int swapped, int64_t input_size, int64_t& nan_values);
void BRUKNET_Parm(std::FILE* file, cdff_header& header, int flag, int64_t input_size, int64_t& nan_values);
// Rebuilds the Aspect file an Ethernet transfer copy holds into `scratch`. 1, or 0 when a block
// ends before its length says.
int ASPECT_strip_ethernet(std::FILE* input, std::FILE* scratch);
// The data stages: the samples into the scratch files; values the file does not hold read as 0.
// 1, or 0 after a warning.
int ASPECT_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header);
int ASPECT_Data_BS(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header);
int BRUKNET_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                 int header_in_file, const std::string& path);

// Translators of codes 11 (and of a BRUKERASPECT file of no known form), 19, 20, 29 and 64.
int translate_aspect(import_job& job);
int translate_aspect_swapped(import_job& job);
int translate_aspect_ethernet(import_job& job);
int translate_bruknet(import_job& job);
int translate_aspect_32bit(import_job& job);
