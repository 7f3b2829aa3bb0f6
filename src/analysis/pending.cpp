// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Sub-routine modes of the analysis ------------------------------------------------------------------
// DR relaxation
int is_DR_active() {
    return 0;
}
void exit_DR(HWND) {}
void show_DR_box(HWND) {
    not_available_yet("DR");
}
void optimize_DR_fit(HWND) {
    not_available_yet("DR");
}
void DR_to_clipboard(HWND) {
    not_available_yet("DR");
}

// ---- Inline commands -------------------------------------------------------------------------------


// ---- Key road and shut-down ------------------------------------------------------------------------
// None of these lists or buffers exists yet, so there is nothing to clear or release.
void free_AI_segments() {}
int free_histogram_list() {
    return 0;
}


// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void paint_DR(DC&, int, int, int) {}
int get_AI_show() {
    return 0;
}
void draw_AI_segments(DC&) {}
