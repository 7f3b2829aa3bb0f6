// Azara data sets (code 73, keyword AZARA): a text parameter file that names a blocked data file
// of big-endian real floats, of one or two dimensions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"

// What the parameter file of one translation gave beyond the header record; every parse starts
// from the start values.
struct azara_state {
    std::string data_name;  // the data file's name without its folders
    std::string data_path;  // where it was found beside the parameter file, else empty
    int ndim = 0;
    int32_t block[4] = {};
    float ref_ppm[4] = {};
    float ref_point[4] = {};

    bool operator==(const azara_state&) const = default;
};

// 1 when the first line begins with the tokens "!", "this", "file", "=" (any letter case).
int AZARA_Test(std::FILE* input);
// Reads the parameter file into `header` and the state; `folder` is where the data file is
// looked for. 1, or 0 (after a warning where the parse says why).
int AZARA_Parm(std::FILE* input, cdff_header& header, const std::string& folder, azara_state& azara);
// Writes the data file's values row by row into the scratch files (imaginary parts 0).
int AZARA_Data(std::FILE* temp1, std::FILE* temp2, cdff_header& header, azara_state& azara,
               int64_t& nan_values);

int translate_azara(import_job& job);
int16_t detect_azara(detect_context& context);
