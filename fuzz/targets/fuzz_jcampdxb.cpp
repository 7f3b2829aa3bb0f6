// The JCAMP-DXB header (native header type 3) and the list sections it carries, read from the
// stream the way File A, File C and the slice reader read it.
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "data/jcampdxb.h"
#include "support/fuzz_files.h"
#include "support/fuzz_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::fresh_native_state();
    std::FILE* file = std::fopen(kavo_fuzz::input_file(data, size, "s.dxb").c_str(), "rb");
    if (!file) return 0;
    if (JCAMPDXB_test(file)) {
        cdff_header header{};
        if (read_JCAMPDXB_header(file, header)) read_JCAMPDXB_sections(nullptr, file);
    }
    std::fclose(file);
    kavo_fuzz::fresh_native_state();
    return 0;
}
