// JEOL GX data (code 16): a .GXD sample file beside its .gxp parameter file, in text or binary
// form, or damaged by a Macintosh resource fork; and the JEOL generic export (code 17): a .BIN
// sample file beside its .hdr text header.
#pragma once

#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"
#include "import/state.h"

// The record readers of a .gxp file: a blank (32) with the five-character name and the value,
// 0 at the end. Values are cut to 127 characters; the binary reader also gives the raw name and
// value bytes.
constexpr int JEOL_VALUE_MAX = 127;
int JEOL_read_text_record(std::FILE* file, std::string& name, std::string& value);
int JEOL_read_binary_record(std::FILE* file, std::string& name, std::string& value, std::string& raw);

// What the parameter stage of one translation leaves for its data stage.
struct jeol_gx_state {
    // The parameter file carries a resource fork: the data file then holds 128 bytes before its
    // first sample.
    bool mac_fork_found = false;
    // The generic export's samples: 64-bit floats, or 32-bit integers.
    bool generic_float = true;
    // The row count as the parameter file gives it, for the warning that names a damaged one.
    std::string rows_given;
};

// The parameter stages: 1, or 0 after a warning (or silently where the file gives nothing to
// go on). JEOLParm lists the parameters in "JEOL.PAR" when `header_dump` is on. In all the stages,
// values that are not numbers are added to `nan_values`.
int JEOLParm(const std::string& path, cdff_header& header, jeol_gx_state& gx, bool header_dump,
             int64_t& nan_values);
int JEOL_mac_fork(std::FILE* file, cdff_header& header, int64_t& nan_values);
int JEOL_GENERIC_Parm(const std::string& path, cdff_header& header, jeol_gx_state& gx, int64_t& nan_values);
// The data stages: the samples into the scratch files; what the file does not hold reads as 0.
// JEOLData bounds the points by the `file_size` bytes of the data file.
int JEOLData(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
             const jeol_gx_state& gx, int64_t file_size, int64_t& nan_values);
int JEOL_GENERIC_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                      const jeol_gx_state& gx, int64_t& nan_values);

// Translators of codes 16 and 17: the parameter file of the input's name beside it, then the
// input's samples.
int translate_jeol_gx(import_job& job);
int translate_jeol_generic(import_job& job);
