// ACR-NEMA tag files, little-endian (16-bit group, 16-bit element, 32-bit value length, value, the
// first entry at byte 0): the magnitude image of a ".mag" file (code 79) and the Philips MR
// spectroscopy file (code 47), which share one tag walk and one printable form of the values.
#pragma once

#include <cstdint>
#include <string>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

class import_probe;

// 16- and 32-bit little-endian values from their bytes.
uint16_t make_short_le(unsigned char b0, unsigned char b1);
int32_t make_long_le(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3);

// The printable form of a value of `length` bytes, of which `held` (at most `length`) are at
// `bytes`: bytes 32 to 126 as they are, NUL as a blank, any other byte as " <hex> Hex " in place of
// itself and the seven bytes after it (a one-digit hex number ends the text after it). A value of
// 500 bytes or more reads "String too long".
std::string tag_value_text(const unsigned char* bytes, int64_t held, int64_t length);

int16_t detect_acr_nema_image(detect_context& context);
int16_t detect_philips_mr(detect_context& context);
int translate_acr_nema_image(import_job& job);
int translate_philips_mr(import_job& job);
