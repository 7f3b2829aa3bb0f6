// JCAMP-DX files of every flavour the translator reads.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.dx"}, {}, {"JCAMP"});
    return 0;
}
