// Weak versions of the shell state and routines the display reads (links.h), so that the display
// links without the shell; the shell's own definitions take over in the program.
#include <cstdio>

#include "data/dataset.h"
#include "display/links.h"
#include "platform/dc.h"

#define STANDIN __attribute__((weak))

STANDIN int line_height = 0;
STANDIN int char_width = 0;
STANDIN int caps_width = 0;
STANDIN char dimension_label[4][DIMENSION_LABEL_CHARS] = {"Direct Dimension", "Indirect Dimension 1",
                                                          "Indirect Dimension 2", "Indirect Dimension 3"};

STANDIN void store_text_metrics(const DC& dc) {
    const text_metrics tm = dc.get_text_metrics();
    line_height = tm.height + tm.external_leading;
    char_width = tm.ave_char_width;
    caps_width = (tm.pitch_and_family & TMPF_VARIABLE_PITCH) ? char_width * 3 / 2 : char_width;
}

STANDIN void exit_all_subroutines(HWND) {}
STANDIN int open_acquisition_box(HWND, acquisition_field) {
    return 0;
}
STANDIN void set_zoom_start(int first_point, int first_slice) {
    show.zoom_x0 = first_point;
    show.zoom_y0 = first_slice;
}
STANDIN void set_zoom_end(int last_point, int last_slice) {
    show.zoom_x1 = last_point;
    show.zoom_y1 = last_slice;
}
