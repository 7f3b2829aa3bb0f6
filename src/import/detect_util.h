// The small tests that the formats' detection steps are made of: names in any letter case, a
// companion that opens, the native key word at the start, an extension with its parameter file.
#pragma once

#include <cstdint>
#include <string>

#include "import/import_detect.h"

// `text` is `name` in any letter case.
bool named(const std::string& text, const char* name);
// True when `name` in the input's folder (any letter case) opens with `mode`.
bool companion_opens(const detect_context& c, const std::string& name, const char* mode = "rb");
// The input opens with the native key word.
bool starts_with_native_key(const detect_context& c);
bool power_of_two(int64_t n);
// Formats known by their extension (and a parameter file of the same name): `code`, or
// DETECT_NATIVE_KEY for a native file under such a name; 0 for another extension.
int16_t by_extension(detect_context& c, const char* ext, const char* companion_ext, int16_t code);
