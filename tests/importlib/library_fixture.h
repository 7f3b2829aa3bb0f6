// The import library's entry points as a host program reaches them, either linked into the test
// program or opened from the built library file, and a fixture that converts files through them
// with buffers of exactly the sizes a host must give (so that AddressSanitizer sees any write
// beyond them) and keeps what the call printed on stderr.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kavo_test {

using cdff_main_fn = int16_t (*)(void*, char*, char*, const char*, int16_t, const char*, char*, int16_t,
                                 int16_t);
using setter_fn = int16_t (*)(int16_t);

struct library_entries {
    cdff_main_fn convert = nullptr;
    setter_fn ask_no_questions = nullptr;
    setter_fn invert_ri = nullptr;
};

// The library's code as linked into this program (its test seams reach it).
library_entries linked_library();
// The built library, opened once with dlopen and looked up with dlsym; null with the reason in
// `why` when that fails.
const library_entries* loaded_library(std::string* why);

// What one call gave back.
struct conversion {
    int16_t code = 0;
    std::string message, in_path, out_path, err;  // err: what the call wrote on stderr
};

// The full path the library makes of `path`.
std::string full_path_of(const std::string& path);

// A small JCAMP-DX spectrum: 8 points in one XYDATA table.
std::string small_jcamp();

class LibraryTest : public TempDirTest {
   protected:
    void SetUp() override;

    // Converts `input` into `output` (paths below the test folder unless absolute or beginning with
    // "./"). The buffers
    // are the sizes the library's callers give: 512 for the paths, and the full path plus 100 (at
    // most 611) for the message.
    conversion convert(const library_entries& library, const std::string& input, const std::string& output,
                       const char* keyword, int16_t no_questions = 1, int16_t header_dump = 0);
    // True when a scratch file of the library is left in the temporary folder.
    bool scratch_left() const;
    std::string temp_path() const { return path("tmp") + "/KAVOFILE.TMP"; }
};

}  // namespace kavo_test
