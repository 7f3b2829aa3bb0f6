// Siemens RDA files (code 83): a text header from ">>> Begin of header <<<" to a ">>> End" line,
// then the samples as pairs of 64-bit little-endian floats.
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_siemens_rda(detect_context& context);
int translate_siemens_rda(import_job& job);
