// The "Relaxation Data" file: the bytes as the file RR reads, for a series of 80 slices (more
// than the table holds) so that every line can reach the times and values.
#include <string>

#include "analysis/relaxation.h"
#include "analysis/state.h"
#include "data/dataset.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once(reset_analysis_state);
    const std::string path = kavo_fuzz::input_file(data, size, "relax.txt");
    headerA = cdff_header{};
    headerA.points[0] = 16;
    headerA.points[1] = 80;
    reset_relaxation_state();
    if (read_relaxation_file(path.c_str()) && get_relaxation_data().count > 0)
        (void)init_DR_fit();  // any end will do: the target looks for crashes and leaks
    reset_relaxation_state();
    return 0;
}
