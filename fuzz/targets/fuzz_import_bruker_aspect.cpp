// Bruker Aspect files in their five forms: XYDATA.FID, and beside it the BrukNet companion
// DATA.FID+.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"XYDATA.FID"}, {"DATA.FID+"},
                            {"BRUKERASPECT", "BRUKERASPECTBS", "BRUKERETHERNET", "BRUKNET"});
    return 0;
}
