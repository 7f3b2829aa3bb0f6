// GE Omega exports: a text header of keyword lines and big-endian float samples, in one file
// (code 9: the samples follow a BEGIN DATA line) or in two (code 10: the samples alone, the header
// beside them as <name>.hed or <name>.h).
#pragma once

#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"

// What the header reader leaves for the data reader of one translation.
struct omega_state {
    bool data_in_file = false;  // the samples follow a BEGIN DATA line of the header's own file
};

// 1 when the file's first line starts with block_size and its second with groupnum.
int OMEGA_Test(std::FILE* file);
// The detection step of the one-file form: code 9 or 0.
int16_t detect_omega_one_file(detect_context& context);
// The header lines until BEGIN or the end of the file; "reverse0" gives the order of the parts
// (`ri_order`). 1, or 0 when the file does not start with a header line (or a warning said why).
int OMEGAParm(std::FILE* header_file, cdff_header& header, omega_state& omega, int16_t& ri_order,
              int64_t& nan_values);
// The text after leading blanks and tabs, up to index n of `source` (counted from its start).
std::string OMEGA_copy_text(const std::string& source, size_t n);
// The samples: from where OMEGAParm stopped when it found BEGIN DATA, else from the file's start.
// A row count (dim1) below 1 is settled against the rows the file holds (settle_count); `path`
// names the file then.
int OMEGA_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
               const omega_state& omega, int64_t& nan_values, const std::string& path = {});

// Translators of codes 9 and 10.
int translate_omega_one_file(import_job& job);
int translate_omega_two_file(import_job& job);
