// Nicolet NT and GE 1280 data: 20-bit words, two in five bytes (the instruments' own packing) or
// one in the low bits of a 32-bit big-endian integer (NicNet copies). NT Dexter (code 1), NT TMON
// (2), GE GN (3) and QE (4) files; detection gives 6 to 8 to the NicNet copies of 2 to 4.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"

// The value of words n and n + 1: a 30-bit fraction (w1 x 1024 + the low 10 bits of w2) / 2^29
// times 2 to the power w2 / 1024 (truncated toward zero).
double nic_value(int32_t w1, int32_t w2);
double NIC_read_value(std::FILE* file, int64_t n, int nicnet);
// The 40-bit value of five bytes (instrument packing).
float nic_40bit_value(const unsigned char bytes[5]);

// The precision mode that the parameter stage of one translation found for its data stage.
struct nicolet_state {
    bool forty_bit = false;  // 40-bit samples
    bool two_words = false;  // samples of two words
};

// The parameter stages: they count the points in the frame's file size and set its order of the
// parts.
void NT_Parm(std::FILE* file, cdff_header& header, int nicnet, int code, nicolet_state& nic,
             translation_frame& frame);
void GN_Parm(std::FILE* file, cdff_header& header, int nicnet, nicolet_state& nic, translation_frame& frame);
void QE_Parm(std::FILE* file, cdff_header& header, int nicnet, nicolet_state& nic, translation_frame& frame);
// A Dexter file of several rows (`file_size` bytes): sets its row count and gives 1 when two rows
// share each padded block of the file, else 0.
int NIC_dexter_rows(cdff_header& header, int64_t file_size);
// The smallest multiple of 352 not below n.
int64_t NIC_round_up_352(int64_t n);
// The data stage: rows that start at multiples of `header_words` words (instrument packing) or
// follow one another (NicNet). Words the file does not hold read as 0, and so do values that are not
// numbers (added to `nan_values`). 1, or 0 after a warning.
int NIC_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
             int header_words, int nicnet, int row_pairs, const std::string& path, const nicolet_state& nic,
             int64_t& nan_values);

// Translator of codes 1 to 4 and 6 to 8.
int translate_nicolet(import_job& job);
