// The toy format of this test build (toy_format.cpp).
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

// Its code in the import and in the import library: numbers no other format has.
constexpr int16_t CODE_TOY = 90;
constexpr int16_t LIBRARY_TOY = 70;

int16_t detect_toy(detect_context& context);
int translate_toy(import_job& job);
