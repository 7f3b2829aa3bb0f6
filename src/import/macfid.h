// MacFID and MacNMR files: a 2048-byte big-endian header (at byte 0, after a 128-byte MacBinary
// header, at byte 1024, or where the first four bytes say), big-endian float samples and, in
// MacNMR files, a 2048-byte tail block. Codes 40 to 43 (MACFID1, MACFID2, MACNMR1, MACNMR2).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"

// Where one translation found the header.
struct macfid_state {
    int64_t header_position = 0;
};

// The type of the file, 1 to 4 (0 for none), and where its header stands.
int MACF_test(std::FILE* file, macfid_state& macf);
int16_t detect_macfid(detect_context& context);
// The 32-bit value of four bytes, the first the highest.
int32_t make_long_be(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3);
// The header and, with `read_tail`, the MacNMR tail block. 1, or 0 after a warning. Here and in
// the samples, values that are not numbers are added to `nan_values`.
int MACNMR2_parm(std::FILE* file, cdff_header& header, int read_tail, const macfid_state& macf,
                 const std::string& path, int64_t& nan_values);
int read_MacTail(std::FILE* file, cdff_header& header, const macfid_state& macf, int64_t& nan_values);
int MACF_data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
              const macfid_state& macf, int64_t& nan_values);

// Translator of codes 40 to 43.
int translate_macfid(import_job& job);
