// See pending.h.
#include "display/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell ---------------------------------------------------------
void set_Meta_object_rect(const drag_rect_record&) {
    not_available_yet("MO");
}

// ---- Sub-routine modes of the display ----------------------------------------------------------------
// MO Meta Objects
int is_MO_mode() {
    return 0;
}
void leave_MO(HWND) {}
void add_MO_view(HWND) {
    not_available_yet("MO");
}
void paste_Meta_object(HWND) {
    not_available_yet("MO");
}
void delete_Meta_object(HWND) {
    not_available_yet("MO");
}
void load_Meta_object(int) {
    not_available_yet("MO");
}
void previous_Meta_object() {
    not_available_yet("MO");
}
void next_Meta_object() {
    not_available_yet("MO");
}
void frame_Meta_object(HWND) {
    not_available_yet("MO");
}

// ---- Configuration and macro settings ----------------------------------------------------------------
int read_MO_ini_entry(HWND, const char*) {
    return not_available_yet("MO");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
void free_Meta_list() {}

// ---- Views and overlays of the paint dispatcher -------------------------------------------------------
void draw_Meta_objects(DC&, int, int) {}
DC* get_MO_reference_dc() {
    return nullptr;
}
