// SMIS .MRD files with their text tail.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.mrd"}, {}, {"SMIS"});
    return 0;
}
