/*
 * Gives the shared display, header and running-state globals fixed start-up values; the current
 * slice pointer is only cleared, nothing is freed.
 */
#include "data/defaults.h"

#include "data/dataset.h"
#include "data/services.h"

namespace {
constexpr int REAL_PART_LAYOUT = 1;
constexpr int HEADER_LENGTH = 256;
}  // namespace

void set_data_defaults() {
    show.cvNMRdata = nullptr;
    show.display_layout = REAL_PART_LAYOUT;
    set_output_byte_order(1);
    show.zoom_x0 = 0;
    show.zoom_x1 = 1;
    show.vscale = 1.0f;
    slice_index = 1;
    headerA.header_length = HEADER_LENGTH;
    link_running = 0;
    macro_running = 0;
}
