// LYBRICS data files (code 33, keyword LYBRICS): a table of keyed block numbers, blocks of named
// parameters and a block of 32-bit integer samples, one or more decays in a row.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

// What one translation knows of its file; every translation starts from the start values.
struct lybrics_state {
    int64_t acquisition = 0, processing = 0, plot = 0, samples = 0;  // block offsets in bytes
    int interleaved = 1;  // complex samples as pairs (else a decay's reals, then its imaginary parts)

    bool operator==(const lybrics_state&) const = default;
};

// 1 when the file begins "KEYS", or "NMR" and a NUL followed by "KEYS".
int LYBRICS_test(std::FILE* input);
// The parameters; the rows are counted in the `file_size` bytes of the input.
int LYBRICS_Parm(std::FILE* input, cdff_header& header, lybrics_state& lybrics, int64_t file_size);
int LYBRICS_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                 const lybrics_state& lybrics, int64_t& nan_values);

int translate_lybrics(import_job& job);
int16_t detect_lybrics(detect_context& context);
