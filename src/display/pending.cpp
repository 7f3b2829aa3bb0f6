// See pending.h.
#include "display/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell ---------------------------------------------------------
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
void set_Meta_object_rect(const drag_rect_record&) {
    not_available_yet("MO");
}

// ---- Sub-routine modes of the display ----------------------------------------------------------------
// Inserts
int is_inserts_mode() {
    return 0;
}
void leave_inserts(HWND) {}
void add_zoom_insert(HWND) {
    not_available_yet("Inserts");
}
void free_inserts() {}
void delete_insert(HWND) {
    not_available_yet("Inserts");
}
int get_inserts_shown() {
    return 0;
}
void set_inserts_shown(int) {
    not_available_yet("Inserts");
}
void step_insert_dc_offset(int) {
    not_available_yet("Inserts");
}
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
// MT regions
int is_MT_mode() {
    return 0;
}
void leave_MT(HWND) {}
void add_MT_region(HWND) {
    not_available_yet("MT");
}

// ---- Configuration and macro settings ----------------------------------------------------------------
int read_MO_ini_entry(HWND, const char*) {
    return not_available_yet("MO");
}
void set_insert_printer_fudge(float) {
    not_available_yet("Inserts");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
// No Mag Transfer region exists yet, so there is nothing to release.
void free_MT_regions() {}
void keep_clipboard_prompt() {}
void free_Meta_list() {}

// ---- Menu commands ------------------------------------------------------------------------------------
void save_metafile(HWND, const char*, int) {
    not_available_yet("Metafiles");
}
void write_enhanced_metafile(HWND, const char*, int) {
    not_available_yet("Metafiles");
}

// ---- Views and overlays of the paint dispatcher -------------------------------------------------------
void draw_Meta_objects(DC&, int, int) {}
void draw_inserts(HWND, DC&, int, int) {}
int is_MT_active() {
    return 0;
}
void draw_MT_regions(DC&) {}
int is_drawing_insert() {
    return 0;
}
HFONT get_insert_font() {
    return nullptr;
}
HFONT get_insert_print_font() {
    return nullptr;
}
COLORREF get_insert_color() {
    return 0;
}
DC* get_MO_reference_dc() {
    return nullptr;
}
