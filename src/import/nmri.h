// NMRi data files (code 46, keyword NMRI): a header of 512 32-bit reals, VAX F-floating or
// big-endian IEEE, then the samples in the same number form.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

constexpr int NMRI_HEADER_BYTES = 2048;
constexpr int NMRI_HEADER_WORDS = NMRI_HEADER_BYTES / 4;

enum class nmri_form { none, vax, ieee };

// What the test found of one file.
struct nmri_state {
    nmri_form form = nmri_form::none;
    float words[NMRI_HEADER_WORDS] = {};  // the header converted in that form

    bool operator==(const nmri_state&) const = default;
};

// The number form in which `header` (2048 raw bytes) is an NMRi header: none when its word 0 is
// not zero or its words 106, 107 and 119 are out of range in both forms; VAX before IEEE.
nmri_form nmri_form_of(const unsigned char* header);

// Reads and converts the header; 1 when the file is an NMRi file. Its words that are not numbers
// read as 0 and are added to `nan_values`, as the samples' are by NMRi_Data.
int NMRi_test(std::FILE* input, nmri_state& nmri, int64_t& nan_values);
int NMRi_Parm(std::FILE* input, cdff_header& header, const nmri_state& nmri);
int NMRi_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
              const nmri_state& nmri, int64_t& nan_values);

int translate_nmri(import_job& job);
int16_t detect_nmri(detect_context& context);
