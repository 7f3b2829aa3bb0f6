// The histogram template: the bytes as a template file, read as the histogram command reads it.
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/histogram.h"
#include "analysis/state.h"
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
    kavo_fuzz::write_file(folder, "template.txt",
                          std::string_view(reinterpret_cast<const char*>(data), size));
    reset_histogram_state();
    read_histogram_template((folder + "template.txt").c_str());
    reset_histogram_state();
    return 0;
}
