// JEOL Delta data files (code 68): one file holding a fixed binary header, a section of
// parameter records and the samples as 64-bit floats, of one, two or three dimensions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "data/memory.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

// Bytes of the fixed header at the start of every file.
constexpr int DELTA_HEADER_BYTES = 1360;

// The fixed header as the test read it: what one translation keeps from its test to its data
// stage (a record of its import job).
struct jeol_delta_header {
    unsigned char bytes[DELTA_HEADER_BYTES] = {};
};

// Reads the header of `input` into `header` (a file shorter than the header reads as zeros beyond
// its end): 1 when it begins with "JEOL.NMR", 2 with "RMN.LOEJ" (either in any letter case; the
// header's numbers are then put in the machine's order), else 0.
int16_t JEOL_DELTA_Test(HWND owner, std::FILE* input, jeol_delta_header& header);
// Fills `header` from the header the test read and from the parameter section, which it lists in
// "DELTAHDR.TXT" when `header_dump` is on. 1, or 0 after a warning. Here and in JEOL_DELTA_Data,
// values that are not numbers are added to `nan_values`.
int JEOL_DELTA_Parm(HWND owner, std::FILE* input, cdff_header& header, const jeol_delta_header& delta,
                    bool header_dump, int64_t& nan_values);
// Writes the samples into the scratch files, reassembling the submatrices of two- and
// three-dimensional files into rows; hypercomplex data double the points of dimension 2 (and 3).
// Work files go to the folder of `temp_path` and are gone when it returns. 1, or 0 after a
// warning.
int JEOL_DELTA_Data(HWND owner, const char* temp_path, std::FILE* input, std::FILE* temp1, std::FILE* temp2,
                    cdff_header& header, const jeol_delta_header& delta, int64_t& nan_values);

// The packed creation time as "Mmm d, yyyy   hh:mm:ss" (month "Nonsense" when out of range).
void JEOL_DELTA_date(uint32_t packed, char* text, size_t size);
// Puts the numeric fields of the header from big-endian into the machine's order.
void JEOL_DELTA_swap_header(jeol_delta_header& header);
// Reverses the bytes of each of the four words of a parameter-section header.
void JEOL_DELTA_swap_param_header(uint32_t words[4]);

// One section of a two-dimensional file, a x b submatrices of edge x edge values, from the
// input's position into rows of a x edge values in `output`, through `edge` work files. 1, or 0
// when a work file cannot be made or the input ends before a line of a submatrix. The values are
// big-endian when `big_endian` (the header's endian flag is 0). In all three reorders, values that
// are not numbers read as 0 and are added to `nan_values`.
int JEOL_DELTA_reorder(int a, int b, int edge, const char* temp_path, std::FILE* input, std::FILE* output,
                       bool big_endian, int64_t& nan_values);
// One pair of three-dimensional sections (real, then imaginary) of a x b x c cubes of 8 x 8 x 8
// values into `array` [plane][row][point]; values beyond the end of the input read as 0.
int JEOL_DELTA_reorder2(int a, int b, int c, fcomplex*** array, std::FILE* input, bool big_endian,
                        int64_t& nan_values);
// One three-dimensional section into rows of a x 8 values through 64 work files: for each block
// of 8 planes and 8 rows, its 64 lines plane by plane. 1, or 0 as JEOL_DELTA_reorder.
int JEOL_DELTA_reorder_3D(int a, int b, int c, const char* temp_path, std::FILE* input, std::FILE* output,
                          bool big_endian, int64_t& nan_values);

// The translator of code 68 and its step in the detection chain.
int translate_jeol_delta(import_job& job);
int16_t detect_jeol_delta(detect_context& context);
