// Nicolet NT and GE 1280 files, in the instruments' packing or as NicNet copies.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"nt.dat"}, {}, {"NTDEX", "NTTMON", "GN", "QE"});
    return 0;
}
