// XWinNMR and TopSpin data sets: an experiment folder with its raw or processed data.
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::import_experiment_folder(data, size, {"XWINNMR", "TOPSPIN"});
    return 0;
}
