// Azara parameter files and the blocked data files they name.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"set.par"}, {"x.dat"}, {"AZARA"});
    return 0;
}
