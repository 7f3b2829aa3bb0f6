// The simulation file and the virtual-sample file: the bytes read as either, into a spin system
// and a header of their own.
#include <cstdio>
#include <string>
#include <string_view>

#include "data/dataset.h"
#include "data/state.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"
#include "simulation/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        reset_data_state();
        reset_simulation_state();
        kavo_fuzz::prepare_reader_process();
        return true;
    }();
    (void)prepared;
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "sample.sim", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = folder + "sample.sim";
    init_spin_system(headerA, show);
    read_simulation_file(path.c_str());
    cdff_header header;
    vspec_sample_header values;
    float sum = 0;
    read_vspec_sample_file(path.c_str(), header, values, [&](float hz, float intensity) { sum += hz + intensity; });
    return 0;
}
