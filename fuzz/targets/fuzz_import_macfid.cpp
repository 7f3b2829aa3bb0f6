// MacFID and MacNMR files, their header wherever the file says.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"mac.fid"}, {}, {"MACFID1", "MACFID2", "MACNMR1", "MACNMR2"});
    return 0;
}
