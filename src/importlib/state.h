// The import library's own settings, which its two setters store and which last from call to
// call until they are set again or the library is unloaded. The translators' state (the import
// record, the order flag, the header-dump flag) is the import subsystem's (import/import_header.h).
#pragma once

#include <cstdint>

// Nonzero: an existing output is replaced without the overwrite question.
extern int16_t library_ask_no_questions;
// Nonzero: the real and imaginary parts of every translated file are exchanged.
extern int16_t library_invert_ri;

// Both settings at their values at load (0), and no test detection.
void reset_importlib_state();
