// GE Medical Systems raw files, Philips2 parameter files with their .sdat, and DDF .raw files with
// their .ddf.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.7", "s.spar", "s.raw"}, {"s.sdat", "s.ddf"},
                            {"GEMS", "PHILIPS2", "DDF_RAW"});
    return 0;
}
