// Tecmag NT files, reached by detection only.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"exp.tnt"}, {});
    return 0;
}
