#include "import/import_header.h"

#include <algorithm>
#include <iterator>

void reset_import_header(cdff_header& h) {
    std::fill(std::begin(h.domain), std::end(h.domain), int16_t{-1});
    std::fill(std::begin(h.axis_type), std::end(h.axis_type), int16_t{-1});
    std::fill(std::begin(h.acquisition_mode), std::end(h.acquisition_mode), int16_t{-1});
    // Dimension 3 starts at -1 rather than 1; the output stage lifts it to 1.
    h.points[0] = 1;
    h.points[1] = 1;
    h.points[2] = -1;
    h.points[3] = 1;
    h.averages = -1;
    h.dsp_firmware = 0;
    h.decimation = 0;
    for (int d = 0; d < 2; ++d) {
        h.sweep_width[d] = -1.0f;
        h.offset[d] = -1.0f;
        h.frequency[d] = -1.0f;
        h.total_lb[d] = 0.0f;
    }
    h.pulse_length = -1.0f;
    h.pulse_angle = -1.0f;
    h.delay = -1.0f;
    h.temperature = -1.0f;
    h.changer_slot = -1;
    h.freq_tms = -1.0;
    h.chi = 1.0;
    std::fill(std::begin(h.d1_list), std::end(h.d1_list), -1.0f);
    auto clear = [](auto& text) { std::fill(std::begin(text), std::end(text), '\0'); };
    clear(h.user);
    clear(h.comment);
    clear(h.pulse_program);
    // The scheme of one 2D set must not become that of the next file.
    clear(h.process_type);
    clear(h.solvent);
    clear(h.spectrometer);
    for (auto& nucleus : h.nucleus) clear(nucleus);
}
