// Chemical-shift-imaging data as a ".raw" sample file and a ".ddf" data descriptor file of the
// same name (code 81, found by detection; the keyword DDF_RAW alone cannot translate them).
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_ddf_raw(detect_context& context);
int translate_ddf_raw(import_job& job);
