// Elscint spectroscopy files (code 74, keyword ELCINT): big-endian ACR-NEMA tags found by a
// four-byte window moved through the file, the samples as 16-bit integer pairs in a private
// element.
#pragma once

#include <cstdint>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

int16_t detect_elscint(detect_context& context);
int translate_elscint(import_job& job);
