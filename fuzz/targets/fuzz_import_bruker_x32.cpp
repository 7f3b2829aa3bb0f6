// Bruker X32 data sets: fid or ser beside acqus in the X32 parameter form.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_experiment_folder(data, size, {"BRUKERX32_1D", "BRUKERX32_2D"});
    return 0;
}
