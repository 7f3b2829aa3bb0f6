// Peak-list sections of another file's header, read as COMPARE reads them.
#include <cstdio>
#include <string>

#include "analysis/compare_2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reset_compare_state();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.empty()) text.push_back('\n');
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    if (file) {
        compare_read_header('A', file);
        std::fclose(file);
    }
    reset_compare_state();
    return 0;
}
