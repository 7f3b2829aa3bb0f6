// JEOL GX pairs (data.GXD beside data.gxp; a name of 8 characters, so a resource-fork copy can
// name itself) and generic-export pairs (data.BIN beside data.hdr).
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"data.GXD", "data.BIN"}, {"data.gxp", "data.hdr"},
                            {"JEOL", "JEOL_GENERIC"});
    return 0;
}
