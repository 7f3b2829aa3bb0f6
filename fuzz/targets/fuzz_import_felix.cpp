// Felix files: the AII and IRIS layouts.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.dat"}, {}, {"FLXAII", "IRIS_FELIX"});
    return 0;
}
