// The older single-file JEOL formats: Lambda (code 48), ALS (66), Alpha (67) and FXQ (31). Each
// is a fixed-offset binary header and the samples after it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

constexpr int LAMBDA_HEADER_BYTES = 5632;
constexpr int ALPHA_HEADER_BYTES = 16384;
constexpr int ALS_HEADER1_BYTES = 2564, ALS_HEADER2_BYTES = 2560;
constexpr int FXQ_HEADER_BYTES = 256;

// What one translation knows of its file, from the test to the data reader; every translation
// starts from the start values.
struct jeol_older_state {
    int16_t als_version = 0;  // 1: 2564-byte header, 2: 2560-byte header
    unsigned char als_header1[ALS_HEADER1_BYTES] = {};
    unsigned char als_header2[ALS_HEADER2_BYTES] = {};
    unsigned char alpha_header[ALPHA_HEADER_BYTES] = {};
    int fxq_scale_exponent = 0;
    // Where the header gives the row count (0: it gives none) and where the samples begin.
    int rows_at = 0;
    int64_t samples_at = 0;

    bool operator==(const jeol_older_state&) const = default;
};

// Each stage reads the translation's frame (the input's size, the header-dump flag); FXQ's
// parameter stage sets its order of the parts.

// Lambda: the identifier "JEOLUSF001" in any letter case.
int16_t JEOL_test(HWND owner, std::FILE* input, jeol_older_state& jeol_older);
int16_t JEOL_Lambda_parm(HWND owner, std::FILE* input, cdff_header& header, jeol_older_state& jeol_older,
                         translation_frame& frame);
int16_t JEOL_Lambda_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2,
                         cdff_header& header, jeol_older_state& jeol_older, translation_frame& frame);

// ALS: "WIN NMR VERSION" at byte 82 (version 1) or 258 (version 2).
int16_t JEOL_ALS_test(HWND owner, std::FILE* input, jeol_older_state& jeol_older);
int16_t JEOL_ALS_Parm(HWND owner, std::FILE* input, cdff_header& header, jeol_older_state& jeol_older,
                      translation_frame& frame);
int16_t JEOL_ALS_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                      jeol_older_state& jeol_older, translation_frame& frame);

// Alpha: "NFT1" then "DT01"; a VAX header.
int16_t JEOL_ALPHA_Test(HWND owner, std::FILE* input, jeol_older_state& jeol_older);
int16_t JEOL_ALPHA_Parm(HWND owner, std::FILE* input, cdff_header& header, jeol_older_state& jeol_older,
                        translation_frame& frame);
int16_t JEOL_ALPHA_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                        jeol_older_state& jeol_older, translation_frame& frame);
// A VAX D-floating value from its first four bytes.
float vax_double(const unsigned char bytes[8]);

// FXQ: the big-endian word 50369 at byte 0.
int FXQ_test(HWND owner, std::FILE* input, jeol_older_state& jeol_older);
int FXQ_parm(HWND owner, std::FILE* input, cdff_header& header, jeol_older_state& jeol_older,
             translation_frame& frame);
int FXQ_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
             jeol_older_state& jeol_older, translation_frame& frame);

// The translators and their steps in the detection chain.
int translate_jeol_lambda(import_job& job);
int translate_jeol_als(import_job& job);
int translate_jeol_alpha(import_job& job);
int translate_fxq(import_job& job);
int16_t detect_jeol_lambda(detect_context& context);
int16_t detect_jeol_als(detect_context& context);
int16_t detect_jeol_alpha(detect_context& context);
int16_t detect_fxq(detect_context& context);
