// Chemagnetics data sets: d beside pb (type 2), data beside proc and acq (type 3).
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"set/d", "set/data"}, {"set/pb", "set/proc", "set/acq", "set/acq_2"},
                            {"CHEMAGNETICS2", "CHEMAGNETICS3"});
    return 0;
}
