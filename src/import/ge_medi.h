// GE MEDI spectroscopy files (code 77, reached by detection only): the outward form of the Siemens
// spectroscopy file (siemens.h), with the whole file read as samples.
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_ge_medi(detect_context& context);
int translate_ge_medi(import_job& job);
