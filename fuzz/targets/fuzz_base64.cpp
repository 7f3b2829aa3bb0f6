// The base64 decoder as BASE64 -d and the GAML import read text: the whole text, and as many
// groups as a count of 32-bit words needs (the first byte of an input is the count, the rest the
// text); then the coder's round trip, the text's bytes encoded and decoded back to themselves.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/base64.h"
#include "support/fuzz_files.h"

namespace {

std::string bytes_of(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once();
    if (size < 1) return 0;
    const std::string path = kavo_fuzz::input_file(data + 1, size - 1, "in.b64");
    const std::string folder = path.substr(0, path.size() - std::string("in.b64").size());
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen((folder + "out.bin").c_str(), "w+b");
    std::FILE* text = std::fopen((folder + "text.b64").c_str(), "w+b");
    if (in && out && text) {
        base64_file(1, in, out);
        std::rewind(in);
        base64_decode_words(data[0], in, out);
        // Round trip: the input's bytes as text, and that text decoded.
        std::rewind(in);
        if (base64_file(0, in, text)) {
            std::FILE* back = std::fopen((folder + "back.bin").c_str(), "w+b");
            std::rewind(text);
            if (back && base64_file(1, text, back) && bytes_of(back) != bytes_of(in)) std::abort();
            if (back) std::fclose(back);
        }
    }
    for (std::FILE* f : {in, out, text})
        if (f) std::fclose(f);
    return 0;
}
