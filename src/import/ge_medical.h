// Raw spectroscopy files of GE Medical Systems MR scanners (code 44, keyword GEMS), versions 7 to
// 14: one binary header whose layout the version at byte 0 gives, then the samples of one or more
// receivers.
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_ge_medical(detect_context& context);
int translate_ge_medical(import_job& job);
