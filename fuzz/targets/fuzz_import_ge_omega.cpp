// GE Omega exports: one file (om.dat), or om.dat beside its header om.hed or om.h.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"om.dat"}, {"om.hed", "om.h"}, {"OMEGA_ONE_FILE", "OMEGA_TWO_FILE"});
    return 0;
}
