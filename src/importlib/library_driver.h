// The import library's driver: one conversion of a foreign file into a native file, with the
// library's keywords and codes, its own header writer and its own output stage. The translators
// are the import subsystem's; the driver speaks to them in their codes (library_formats.h).
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// Room of the caller's path buffers: a full path of at most 511 characters and its terminator.
constexpr int LIBRARY_PATH_SIZE = 512;
// Room that the caller's message buffer has beyond the input's full path.
constexpr int LIBRARY_MESSAGE_MARGIN = 100;

// Converts the file at `input_path` into a native file at `output_path` and returns the library
// code of its format, 0 after a failure. `format_keyword` names the format (empty, an unknown word,
// "SR0" or "SR1": detect it; "SR1" also exchanges the real and imaginary parts). `input_path`
// comes back as the full path; `output_path` may be renamed. The scratch files CDFF1.TMP to
// CDFF3.TMP go to the folder of `temp_path` and are gone when the call returns. `message` receives
// the start text or the reason of a failure, cut to the full path's length plus
// LIBRARY_MESSAGE_MARGIN bytes. `no_questions` replaces an existing translated output without
// asking; `header_dump` lets translators dump the foreign header.
int16_t library_cdff_main(HWND owner, char* input_path, char* output_path, const char* temp_path,
                          const char* format_keyword, char* message, int16_t no_questions,
                          int16_t header_dump);

// Test seam: while non-zero, an input given without a keyword is taken to be of this library
// code instead of being detected.
void set_library_test_detection(int16_t code);
