// The simulation file and the virtual-sample file: the bytes read as either, into a spin system
// and a header of their own, and built into a virtual-spectrometer scan, whose every value must
// come out as a number within the digitiser's range.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"
#include "simulation/state.h"
#include "simulation/vspec.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once(reset_simulation_state);
    const std::string path = kavo_fuzz::input_file(data, size, "sample.sim");
    init_spin_system(headerA, show);
    (void)read_simulation_file(path.c_str());  // any end will do: the target looks for crashes
    cdff_header header;
    vspec_sample_header values;
    float sum = 0;
    // Any end will do here too.
    (void)read_vspec_sample_file(path.c_str(), header, values,
                                 [&](float hz, float intensity) { sum += hz + intensity; });

    constexpr long POINTS = 64;
    cdff_header acquisition;
    acquisition.points[0] = POINTS;
    acquisition.sweep_width[0] = 1000.0f;
    acquisition.acquisition_mode[0] = 1;
    acquisition.receiver_gain = 1;
    acquisition.pulse_length = 10.0f;
    set_vspec_file_path(path.c_str());
    std::vector<fcomplex> fid(POINTS), scan(POINTS), sum_of_scans(POINTS);
    (void)read_vspec_sample(fid.data(), acquisition, 0.0f);
    add_vspec_scan(sum_of_scans.data(), scan.data(), fid.data(), POINTS, acquisition.receiver_gain);
    for (const fcomplex& p : sum_of_scans)
        if (!(std::fabs(p.real()) <= VSPEC_CLIP) || !(std::fabs(p.imag()) <= VSPEC_CLIP)) std::abort();
    return 0;
}
