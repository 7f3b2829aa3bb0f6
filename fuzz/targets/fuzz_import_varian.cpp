// Varian data sets: fid (or phasefile) beside procpar and text.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"set.fid/fid", "set.fid/phasefile"},
                            {"set.fid/procpar", "set.fid/text"}, {"VARUNIX"});
    return 0;
}
