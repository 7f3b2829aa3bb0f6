// The import library's own settings, which its two setters store and which last from call to
// call until they are set again or the library is unloaded. What one translation fills and knows
// (the record, the order flag, the header-dump flag, the input's size) is its import job's
// (import/import_dispatch.h).
#pragma once

#include <cstdint>

// Nonzero: an existing output is replaced without the overwrite question.
extern int16_t library_ask_no_questions;
// Nonzero: the real and imaginary parts of every translated file are exchanged.
extern int16_t library_invert_ri;

// Both settings at their values at load (0), and no test detection.
void reset_importlib_state();
