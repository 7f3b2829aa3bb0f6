// See pending.h.
#include "processing/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse handlers of the shell ----------------------------------------------------------------------
void toggle_FB_segment(HWND, int) {
    not_available_yet("FB");
}

// ---- Sub-routine modes of the processing --------------------------------------------------------------
// FB baseline fit
int is_FB_active() {
    return 0;
}
void exit_FB(HWND) {}
void FB_linear_spline(HWND) {
    not_available_yet("FB");
}
void apply_FB_polynomial(HWND) {
    not_available_yet("FB");
}
void FB_simplex(HWND) {
    not_available_yet("FB");
}
void fudge_FB_baseline(HWND) {
    not_available_yet("FB");
}
void FB_least_squares(HWND) {
    not_available_yet("FB");
}
void write_FB_mask(HWND) {
    not_available_yet("FB");
}
void draw_FB_polynomial(HWND) {
    not_available_yet("FB");
}
void read_FB_mask(int) {
    not_available_yet("FB");
}
void select_all_FB_segments() {
    not_available_yet("FB");
}
void unselect_all_FB_segments() {
    not_available_yet("FB");
}
// PE two-region phasing
void exit_PE(HWND) {
    PE_active = 0;
}
void set_PE_region(int, int, int) {
    not_available_yet("PE");
}

// ---- Inline commands ---------------------------------------------------------------------------------
void zero_diagonal(int, int) {
    not_available_yet("ZeroDiagonal");
}
int interleave_2D_files(HWND, const char*, const char*) {
    return not_available_yet("Interleave");
}
int save_tags() {
    return not_available_yet("ST");
}

// ---- Configuration ------------------------------------------------------------------------------------
void set_FB_fit_method(int) {
    not_available_yet("FB");
}
void set_continuous_baseline(int) {
    not_available_yet("FB");
}

// ---- Shut-down: none of these exists yet, so there is nothing to release -------------------------
void free_tags() {}
int free_DF_buffer() {
    return 0;
}

// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void paint_PE(DC&, int, int) {}
void draw_FB_overlay(DC&, int, int) {}
