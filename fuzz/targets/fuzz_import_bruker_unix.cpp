// Bruker Unix data sets (fid or ser beside acqus, 1r beside procs).
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_experiment_folder(
        data, size, {"BRUKERUNIX1", "BRUKERUNIX2", "BRUKERUNIXSGI1", "BRUKERUNIXSGI2", "BRUKERUNIX3"});
    return 0;
}
