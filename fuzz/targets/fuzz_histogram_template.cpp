// The histogram template: the bytes as a template file, read as the histogram command reads it.
#include <string>

#include "analysis/histogram.h"
#include "analysis/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once(reset_analysis_state);
    const std::string path = kavo_fuzz::input_file(data, size, "template.txt");
    reset_histogram_state();
    read_histogram_template(path.c_str());
    reset_histogram_state();
    return 0;
}
