// ACR-NEMA images and Philips MR files, and Elscint files.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.mag", "s.spc", "s.dat"}, {},
                            {"ARC_NEMA_IMAGE", "PHILIP_MR", "ELCINT"});
    return 0;
}
