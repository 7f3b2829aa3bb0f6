// Native data files of header types 1, 2 and 3, read as File A with the lists they carry.
#include <string>
#include <string_view>

#include "data/file.h"
#include "support/fuzz_files.h"
#include "support/fuzz_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::fresh_native_state();
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "s.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    FileRead(nullptr, (folder + "s.dat").c_str());
    kavo_fuzz::fresh_native_state();
    return 0;
}
