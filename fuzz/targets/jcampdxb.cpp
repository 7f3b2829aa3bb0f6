// The JCAMP-DXB header (native header type 3) and the list sections it carries, read from the
// stream the way File A, File C and the slice reader read it.
#include "data/jcampdxb.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "data/cdff_header.h"
#include "support/fuzz_files.h"
#include "support/fuzz_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::fresh_native_state();
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "s.dxb", std::string_view(reinterpret_cast<const char*>(data), size));
    std::FILE* file = std::fopen((folder + "s.dxb").c_str(), "rb");
    if (!file) return 0;
    if (JCAMPDXB_test(file)) {
        cdff_header header{};
        if (read_JCAMPDXB_header(file, header)) read_JCAMPDXB_sections(nullptr, file);
    }
    std::fclose(file);
    kavo_fuzz::fresh_native_state();
    return 0;
}
