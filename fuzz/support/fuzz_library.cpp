/*
 * Feeds the files that write_import_files lays out to the import library's driver, in place of the
 * one import_files calls, and stops early when the data holds no input file.
 */
#include <cstdio>
#include <vector>

#include "importlib/library_driver.h"
#include "importlib/state.h"
#include "support/fuzz_import.h"

namespace kavo_fuzz {

void library_import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                          std::initializer_list<const char*> companions,
                          std::initializer_list<const char*> keywords) {
    const import_input input = write_import_files(data, size, inputs, companions, keywords);
    if (input.path.empty()) return;
    // write_import_files resets the data and import layers but not this one, so it is put back
    // here before each conversion.
    reset_importlib_state();
    // The caller's buffers at the sizes the library asks of its hosts.
    std::vector<char> in(LIBRARY_PATH_SIZE), out(LIBRARY_PATH_SIZE),
        message(LIBRARY_PATH_SIZE + LIBRARY_MESSAGE_MARGIN);
    std::snprintf(in.data(), in.size(), "%s", input.path.c_str());
    std::snprintf(out.data(), out.size(), "%s", input.out_path.c_str());
    library_cdff_main(nullptr, in.data(), out.data(), input.temp_path.c_str(), input.keyword.c_str(),
                      message.data(), 1, 0);
}

}  // namespace kavo_fuzz
