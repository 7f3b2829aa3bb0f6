// See pending.h.
#include "simulation/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell -----------------------------------------------------------
int is_QEL_active() {
    return 0;
}
void set_QEL_vertical_scale(int) {
    not_available_yet("Shim simulator");
}

// ---- Sub-routine modes of the simulation ------------------------------------------------------------
// Shim simulator: no Z1 profile can be begun, so there is none to end or remove.
void exit_shim_sim_mode(HWND) {}
void adjust_shim_by_key(int) {
    not_available_yet("Shim simulator");
}
int get_shim_sim_answer_display() {
    return 0;
}
void set_shim_sim_answer_display(int) {
    not_available_yet("Shim simulator");
}
int is_Z1_profile_active() {
    return 0;
}
void begin_Z1_profile() {
    not_available_yet("Shim simulator");
}
void end_Z1_profile() {}
void remove_Z1_profile() {}
void negative_Z1_profile() {
    not_available_yet("Shim simulator");
}
void positive_Z1_profile() {
    not_available_yet("Shim simulator");
}
void randomize_shim() {
    not_available_yet("Shim simulator");
}
void do_people_type_shimming(HWND) {
    not_available_yet("Shim simulator");
}
void do_CompUshim(HWND) {
    not_available_yet("Shim simulator");
}
void shim_sim_edit_parameters(HWND) {
    not_available_yet("Shim simulator");
}
void set_shim_sim_display_type(int) {
    not_available_yet("Shim simulator");
}
void shim_sim_set_gradients(HWND) {
    not_available_yet("Shim simulator");
}
void shim_sim_set_increments(HWND) {
    not_available_yet("Shim simulator");
}
void zero_magnet_gradients() {
    not_available_yet("Shim simulator");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
int is_shim_sim_active() {
    return shim_sim_active;
}
void decrease_shim_sensitivity() {
    not_available_yet("Shim simulator");
}
void increase_shim_sensitivity() {
    not_available_yet("Shim simulator");
}
// None of these lists or buffers exists yet, so there is nothing to release.
void free_QEL_buffers() {}

// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void draw_QEL_picture(HWND, DC&, int, int) {}
