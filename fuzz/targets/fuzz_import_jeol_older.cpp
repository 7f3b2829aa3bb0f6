// The older JEOL single-file formats: Lambda, ALS, Alpha and FXQ.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.dat"}, {}, {"JEOL_LAMBDA", "JEOL_ALS", "JEOL_ALPHA", "FXQ"});
    return 0;
}
