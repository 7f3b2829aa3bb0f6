// Felix data files: the AII layout (code 45, keyword FLXAII) and the IRIS layout (code 38,
// keyword IRIS_FELIX).
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

constexpr int AII_HEADER_BYTES = 1036;

// What one translation knows of its file, from the test to the data reader.
struct felix_state {
    unsigned char aii_header[AII_HEADER_BYTES] = {};
    int64_t aii_data_position = 0;  // in bytes
    int aii_integers = 0;           // nonzero: 32-bit integer samples, else floats

    bool operator==(const felix_state&) const = default;
};

// AII: key word 0x04030201, word 24 in 0 to 10000, and a first row that ends before the file
// does (`file_size` bytes). Keeps the header and the data position.
int FLX_AII_Parm(HWND owner, std::FILE* input, int64_t file_size, felix_state& felix);
// True for the first 1036 bytes of an AII file of `file_size` bytes (shorter: zeros after it).
bool is_aii_header(const unsigned char* bytes, int64_t file_size);
int FLX_AII_Header(HWND owner, std::FILE* input, cdff_header& header, felix_state& felix);
int FLX_AII_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                 const felix_state& felix, int64_t& nan_values);

// IRIS: the bytes 00 02 00 04 or 00 01 00 04 at the start.
int IRIS_file_test(HWND owner, std::FILE* input);
int IRIS_parm(HWND owner, std::FILE* input, cdff_header& header);
int IRIS_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
              int64_t& nan_values);

int translate_aii_felix(import_job& job);
int translate_iris_felix(import_job& job);
int16_t detect_aii_felix(detect_context& context);
int16_t detect_iris_felix(detect_context& context);
