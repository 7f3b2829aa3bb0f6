// Hitachi R-1500 sample files beside their .prm parameter file.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.dat"}, {"s.prm"}, {"HITACHI"});
    return 0;
}
