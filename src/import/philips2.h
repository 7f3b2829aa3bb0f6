// Philips spectroscopy files of the second kind (code 75, keyword PHILIPS2): a text parameter file
// of "key : value" lines and, beside it under the same name, the ".sdat" file of VAX floats.
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_philips2(detect_context& context);
// A ".sdat" data file (any letter case) beside a Philips2 parameter file of its name (".spar").
int16_t detect_philips2_data(detect_context& context);
int translate_philips2(import_job& job);
