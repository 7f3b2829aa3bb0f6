// uudecode's reader: the body of an encoded file decoded line by line, as the command decodes it.
#include <cstdio>
#include <string>

#include "shell/uucode.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* in = std::fopen(kavo_fuzz::input_file(data, size, "in.uu").c_str(), "rb");
    std::FILE* out = std::fopen((kavo_fuzz::fresh_folder() + "out.bin").c_str(), "wb");
    if (in && out) uu_decode_body(in, out);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    return 0;
}
