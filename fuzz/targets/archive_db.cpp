// The archive search: the bytes as a master file, searched with every kind of criterion so that
// each record is read, split and its peak rows walked.
#include "simulation/archive_db.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "data/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        reset_data_state();
        kavo_fuzz::prepare_reader_process();
        return true;
    }();
    (void)prepared;
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "_MASTER.NDB", std::string_view(reinterpret_cast<const char*>(data), size));
    reset_archive_state();
    NDB_criteria.name = "benzene ring";
    NDB_criteria.nucleus[1] = "13C";
    NDB_criteria.shift[0] = "7.26";
    NDB_criteria.shift[1] = "3.5";
    NDB_criteria.plus[1] = "0.2";
    search_MASTER((folder + "/_MASTER.NDB").c_str(), (folder + "/_Results.NDB").c_str());
    reset_archive_state();
    return 0;
}
