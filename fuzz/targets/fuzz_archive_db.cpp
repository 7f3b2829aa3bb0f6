// The archive search: the bytes as a master file, searched with every kind of criterion so that
// each record is read, split and its peak rows walked.
#include <cstdio>
#include <string>

#include "simulation/archive_db.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once();
    const std::string master = kavo_fuzz::input_file(data, size, "_MASTER.NDB");
    reset_archive_state();
    NDB_criteria.name = "benzene ring";
    NDB_criteria.nucleus[1] = "13C";
    NDB_criteria.shift[0] = "7.26";
    NDB_criteria.shift[1] = "3.5";
    NDB_criteria.plus[1] = "0.2";
    search_MASTER(master.c_str(), (kavo_fuzz::fresh_folder() + "_Results.NDB").c_str());
    reset_archive_state();
    return 0;
}
