// Native data files of header types 1, 2 and 3, read as File A with the lists they carry.
#include <string>

#include "data/file.h"
#include "support/fuzz_files.h"
#include "support/fuzz_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::fresh_native_state();
    static_cast<void>(FileRead(nullptr, kavo_fuzz::input_file(data, size, "s.dat").c_str()));
    kavo_fuzz::fresh_native_state();
    return 0;
}
