// The "Relaxation Data" file: the bytes as the file RR reads, for a series of 80 slices (more
// than the table holds) so that every line can reach the times and values.
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/relaxation.h"
#include "analysis/state.h"
#include "data/dataset.h"
#include "data/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        reset_data_state();
        reset_analysis_state();
        kavo_fuzz::prepare_reader_process();
        return true;
    }();
    (void)prepared;
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "relax.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    headerA = cdff_header{};
    headerA.points[0] = 16;
    headerA.points[1] = 80;
    reset_relaxation_state();
    if (read_relaxation_file((folder + "relax.txt").c_str()) && get_relaxation_data().count > 0)
        init_DR_fit();
    reset_relaxation_state();
    return 0;
}
