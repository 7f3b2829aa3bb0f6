// Hitachi R-1500 data (code 78, keyword HITACHI): a sample file of 4096 big-endian 16-bit
// samples beside a parameter file of the same name with the extension ".prm", 384 bytes long.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"

constexpr int HITACHI_PRM_BYTES = 384;
constexpr int HITACHI_POINTS = 4096;

// What the test read of the parameter file; every translation starts from the start values.
struct hitachi_state {
    bool read = false;
    unsigned char prm[HITACHI_PRM_BYTES] = {};

    bool operator==(const hitachi_state&) const = default;
};

// 1 when `folder` + `name` + ".prm" (any letter case) is exactly 384 bytes long; its bytes are
// then kept for the header.
int Hitachi_Test(const std::string& folder, const std::string& name, hitachi_state& hitachi);
int Hitachi_Parm(std::FILE* input, cdff_header& header, const hitachi_state& hitachi);
int Hitachi_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                 int64_t& nan_values);

int translate_hitachi(import_job& job);
int16_t detect_hitachi(detect_context& context);
