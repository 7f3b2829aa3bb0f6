// Bruker X32 data sets (codes 27 and 28): the fid or ser of the Bruker folder layout with binary
// parameter files of 28-byte records. The record readers also serve the WinNMR translator.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/bruker_params.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

// One parameter record: a name of up to 20 bytes, then 8 value bytes read as a double, as two
// 32-bit integers (long1, long2) and as two floats (float1, float2); little-endian.
struct x32_record {
    char name[21] = {};
    unsigned char value[8] = {};
    double number = 0;
    int32_t long1 = 0, long2 = 0;
    float float1 = 0, float2 = 0;
};
constexpr int X32_RECORD_BYTES = 28;
constexpr int X32_RECORD_LIMIT = 1024;

// Reads the record at the current position; false when the file ends first.
bool read_x32_record(std::FILE* file, x32_record& record);

// 1 when the file begins with the four bytes "A000" (any case), else 0.
int16_t BRUX_Test(HWND owner, std::FILE* file);
// Dimension 1 from an acquisition file; 0 after a warning when it cannot be rewound. Dumps the
// records to "BruXhdr.txt" when the frame's header dumps are on; TD is bounded by the frame's
// file size; values that are not numbers are added to `nan_values`. `words` (when given) receives
// TD, SFO1 and SW_h as texts for the checks of bruker_params.h.
int BRUX_Parm_1D(HWND owner, std::FILE* file, cdff_header& header, const translation_frame& frame,
                 int64_t& nan_values, bruker_acquisition_words* words = nullptr);
// The offset of dimension 1 from a procs file. Here and below, values that are not numbers are
// added to `nan_values`.
int BRUX_Procs_1D(HWND owner, std::FILE* file, cdff_header& header, int64_t& nan_values);
// Dimension 2 from acqu2s.
int BRUX_Parm_2D(HWND owner, std::FILE* file, cdff_header& header, int64_t& nan_values);
// The (real, imaginary) pairs of 32-bit integers of a fid or ser; given `held`, into its rows
// instead of the scratch files.
int BRUX_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
              cdff_header& header, int64_t& nan_values);

// Translator of codes 27 and 28.
int translate_bruker_x32(import_job& job);
