// ASCII data pairs (by keyword only) and ATI files.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_files(data, size, {"s.asc", "s.ati"}, {}, {"ASC", "ATI"});
    return 0;
}
