// LYBRICS data files.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The empty list is for companions: s.dat is read alone.
    kavo_fuzz::import_files(data, size, {"s.dat"}, {}, {"LYBRICS"});
    return 0;
}
