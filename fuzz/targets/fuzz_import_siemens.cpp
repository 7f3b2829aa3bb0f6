// Siemens spectroscopy and RDA files, and GE MEDI files (detection only).
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.ima", "s.rda"}, {}, {"SIEMENS", "SIEMENS_RDA"});
    return 0;
}
