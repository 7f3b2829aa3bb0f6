// Bruker Unix data sets (fid or ser beside acqus, 1r beside procs).
#include "support/fuzz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The paths follow Bruker's own tree, with raw data and acquisition parameters in the
    // experiment folder and processed data under pdata/1, so each data file sits beside the
    // parameters that describe it.
    kavo_fuzz::import_files(
        data, size, {"set/1/fid", "set/1/ser", "set/1/pdata/1/1r", "set/1/pdata/1/2rr"},
        {"set/1/acqus", "set/1/acqu", "set/1/acqu2s", "set/1/acqu2", "set/1/acqu3s", "set/1/vdlist",
         "set/1/pdata/1/procs", "set/1/pdata/1/proc", "set/1/pdata/1/proc2s", "set/1/pdata/1/proc2",
         "set/1/pdata/1/1i", "set/1/pdata/1/2ii", "set/1/pdata/1/2ri", "set/1/pdata/1/2ir"},
        {"BRUKERUNIX1", "BRUKERUNIX2", "BRUKERUNIXSGI1", "BRUKERUNIXSGI2", "BRUKERUNIX3"});
    return 0;
}
