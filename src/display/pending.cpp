// See pending.h.
#include "display/pending.h"

#include "data/pending.h"
#include "display/view_hooks.h"

// ---- Mouse and scroll handlers of the shell ---------------------------------------------------------
int is_image_display() {
    return 0;
}
int get_image_scroll() {
    return 0;
}
void set_image_scroll(int) {
    not_available_yet("Image display");
}
void draw_crosshair(HWND, int, int) {
    not_available_yet("Read-out cursor");
}
void show_cursor_readout(HWND, int, int) {
    not_available_yet("Read-out cursor");
}
// No crosshair, read-out or second cursor is drawn yet, so there is none to take away.
void erase_crosshair(HWND) {}
void clear_readout_box(HWND) {}
void set_second_cursor(HWND, int) {
    not_available_yet("Read-out cursor");
}
void clear_second_cursor() {}
int is_reference_marker_set() {
    return 0;
}
void set_target_point(int, int) {
    not_available_yet("TargetBox");
}
void snap_to_maximum(int) {
    not_available_yet("TargetBox");
}
void set_target_focus() {
    not_available_yet("TargetBox");
}
int open_TargetBox(HWND) {
    return not_available_yet("TargetBox");
}
int get_2D_cursor_state() {
    return 0;
}
// Switching the trace off needs nothing while none can be on.
void set_2D_cursor_state(int on) {
    if (on) not_available_yet("Slice trace");
}
void draw_slice_trace_at(HWND, int) {
    not_available_yet("Slice trace");
}
int find_insert_at(int, int) {
    return 0;
}
void drag_current_insert() {
    not_available_yet("Inserts");
}
int is_insert_moving() {
    return 0;
}
void set_insert_moving(int) {
    not_available_yet("Inserts");
}
void add_insert_at(HWND) {
    not_available_yet("Inserts");
}
void drop_insert() {}
void move_insert(const drag_rect_record&) {
    not_available_yet("Inserts");
}
void hit_insert_frame(HWND, mouse_point) {
    not_available_yet("Inserts");
}
void edit_insert(HWND) {
    not_available_yet("Inserts");
}
void set_note_position(int, int) {
    not_available_yet("Notes");
}
int find_note_at(int, int) {
    return 0;
}
void add_note_at(HWND, int, int) {
    not_available_yet("Notes");
}
void drop_note() {}
void drag_note(HWND) {
    not_available_yet("Notes");
}
void edit_note(HWND) {
    not_available_yet("Notes");
}
void set_Meta_object_rect(const drag_rect_record&) {
    not_available_yet("MO");
}
int find_PPM_line_at(int, int) {
    return 0;
}
void drag_PPM_line(HWND) {
    not_available_yet("PPM lines");
}
void move_PPM_line(int, int) {
    not_available_yet("PPM lines");
}

// ---- Macro statements --------------------------------------------------------------------------------
void set_zoom_store_x0(int, double) {
    not_available_yet("Stored zoom regions");
}
void set_zoom_store_x1(int, double) {
    not_available_yet("Stored zoom regions");
}
