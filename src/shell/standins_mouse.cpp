// Weak stand-ins; see standins_mouse.h.
#include "shell/standins_mouse.h"

#include <algorithm>

#include "data/dataset.h"
#include "data/window_state.h"

// Weak linkage lets an ordinary definition elsewhere take over at link time, for the variables
// below as well as the functions.
#define STANDIN __attribute__((weak))

// The local static is built on first use, so it is ready even for a call made during another
// file's static initialisation.
mouse_standin_record& mouse_standins() {
    static mouse_standin_record record;
    return record;
}

namespace {
// Appends, so the list keeps the order of the calls, which matters for press, drag and release
// sequences.
void note(const std::string& call) {
    mouse_standins().calls.push_back(call);
}
}  // namespace

// The plain queries answer from the record and log nothing, so asking them does not disturb the
// list of calls.
STANDIN int is_image_display() {
    return mouse_standins().image_display;
}
STANDIN int is_QEL_active() {
    return mouse_standins().QEL;
}
// A weak variable, not a function: callers read and write it directly, and mouse_standins() does
// not hold it.
STANDIN float threshold_percent = 0;
STANDIN int get_image_scroll() {
    return mouse_standins().image_scroll;
}
// Keeps the position within 0 to 1000, so 1200 is stored as 1000 and -5 as 0; get_image_scroll
// then returns the clamped value.
STANDIN void set_image_scroll(int value) {
    mouse_standins().image_scroll = std::clamp(value, 0, 1000);
}

// Only the name is logged; the message parameters are dropped, so the record cannot tell one
// scroll request from another.
STANDIN void scroll_ID_scroll_bar(HWND, msg_wparam, msg_lparam) {
    note("scroll_ID_scroll_bar");
}
STANDIN void scroll_ID_zero_scroll_bar(HWND, msg_wparam, msg_lparam) {
    note("scroll_ID_zero_scroll_bar");
}
// The two resize calls leave no trace in the record.
STANDIN void resize_ID_scroll_bar(HWND) {}
STANDIN void resize_ID_zero_scroll_bar(HWND) {}
STANDIN void set_QEL_vertical_scale(int position) {
    note("set_QEL_vertical_scale " + std::to_string(position));
}

// Plain shared variables that start at 0; nothing in the functions here changes them.
STANDIN int PE_drag_1 = 0, PE_drag_2 = 0;
STANDIN int PE_step_1 = 0, PE_step_2 = 0;
// The std::string at the front makes each + a string join; x 12 and y 30 give "draw_crosshair 12
// 30".
STANDIN void draw_crosshair(HWND, int x, int y) {
    note(std::string("draw_crosshair ") + std::to_string(x) + " " + std::to_string(y));
}
STANDIN void show_cursor_readout(HWND, int x, int y) {
    note(std::string("show_cursor_readout ") + std::to_string(x) + " " + std::to_string(y));
}
// There is no brush to hand out, so callers get null.
STANDIN HBRUSH get_drag_brush() {
    return nullptr;
}
// The answer is the preset insert_found whatever the point; the coordinates only reach the log.
STANDIN int find_insert_at(int x, int y) {
    note(std::string("find_insert_at ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().insert_found;
}
STANDIN void drag_current_insert() {
    note("drag_current_insert");
}
STANDIN int is_insert_moving() {
    return mouse_standins().insert_moving;
}
// Logs and also stores the flag, so is_insert_moving returns the new value from the next call on.
STANDIN void set_insert_moving(int moving) {
    note(std::string("set_insert_moving ") + std::to_string(moving));
    mouse_standins().insert_moving = moving;
}
STANDIN void add_insert_at(HWND) {
    note("add_insert_at");
}
// Only logs: insert_moving stays as it was until set_insert_moving is called.
STANDIN void drop_insert() {
    note("drop_insert");
}
// The rectangle is not logged, so the record shows that a move was asked for but not where to.
STANDIN void move_insert(const drag_rect_record&) {
    note("move_insert");
}
STANDIN void hit_insert_frame(HWND, mouse_point point) {
    note(std::string("hit_insert_frame ") + std::to_string(point.x) + " " + std::to_string(point.y));
}
STANDIN void edit_insert(HWND) {
    note("edit_insert");
}
STANDIN void set_note_position(int x, int y) {
    note(std::string("set_note_position ") + std::to_string(x) + " " + std::to_string(y));
}
// Like find_insert_at, answers from a preset field and not from the point.
STANDIN int find_note_at(int x, int y) {
    note(std::string("find_note_at ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().note_found;
}
STANDIN void add_note_at(HWND, int x, int y) {
    note(std::string("add_note_at ") + std::to_string(x) + " " + std::to_string(y));
}
STANDIN void drop_note() {
    note("drop_note");
}
STANDIN void drag_note(HWND) {
    note("drag_note");
}
STANDIN void edit_note(HWND) {
    note("edit_note");
}
STANDIN void set_Meta_object_rect(const drag_rect_record&) {
    note("set_Meta_object_rect");
}
STANDIN void set_molecule_mouse_position(int x, int y) {
    note(std::string("set_molecule_mouse_position ") + std::to_string(x) + " " + std::to_string(y));
}
STANDIN void fit_molecule_to_rect(const drag_rect_record&) {
    note("fit_molecule_to_rect");
}
STANDIN void pattern_search_at_point(HWND, int x, int y) {
    note(std::string("pattern_search_at_point ") + std::to_string(x) + " " + std::to_string(y));
}
// Logs the point, then returns the preset buffer_found, which decides the path the caller takes.
STANDIN int select_buffer_at_cursor(int x, int y) {
    note(std::string("select_buffer_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().buffer_found;
}
// Takes only the height, so y 85 gives "draw_buffer_drag_line 85".
STANDIN void draw_buffer_drag_line(HWND, int y) {
    note(std::string("draw_buffer_drag_line ") + std::to_string(y));
}
STANDIN void erase_buffer_drag_line(HWND) {
    note("erase_buffer_drag_line");
}
// Reads a field that drawing, erasing and dropping here leave alone; the drag state lasts until
// the record itself is changed.
STANDIN int is_buffer_dragging() {
    return mouse_standins().buffer_dragging;
}
STANDIN void drop_current_buffer() {
    note("drop_current_buffer");
}
STANDIN void flash_current_buffer(HWND) {
    note("flash_current_buffer");
}
STANDIN void toggle_FB_segment(HWND, int x) {
    note(std::string("toggle_FB_segment ") + std::to_string(x));
}
STANDIN void draw_ID_cursor_line(HWND, int x) {
    note(std::string("draw_ID_cursor_line ") + std::to_string(x));
}
STANDIN void show_ID_cursor_readout(HWND, int x) {
    note(std::string("show_ID_cursor_readout ") + std::to_string(x));
}
// Start and end are logged as separate entries, each with its own x; nothing pairs them or checks
// their order.
STANDIN void begin_integral(HWND, int x) {
    note(std::string("begin_integral ") + std::to_string(x));
}
STANDIN void end_integral(HWND, int x) {
    note(std::string("end_integral ") + std::to_string(x));
}
STANDIN void track_cursor_position(int x, int y) {
    note(std::string("track_cursor_position ") + std::to_string(x) + " " + std::to_string(y));
}
// Returns label_drag, a different field from the label_dragging that is_peak_label_dragging reads,
// so a successful start does not by itself make the drag count as running.
STANDIN int start_peak_label_drag(int x, int y) {
    note(std::string("start_peak_label_drag ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().label_drag;
}
STANDIN void define_peak_at_cursor(HWND, int x, int y) {
    note(std::string("define_peak_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
}
// Leaves label_dragging unchanged, so the query below gives the same answer before and after.
STANDIN void end_peak_label_drag() {
    note("end_peak_label_drag");
}
STANDIN int is_peak_label_dragging() {
    return mouse_standins().label_dragging;
}
STANDIN void drag_peak_label(HWND, int x, int y) {
    note(std::string("drag_peak_label ") + std::to_string(x) + " " + std::to_string(y));
}
STANDIN void show_peak_info_at_cursor(HWND, int x, int y) {
    note(std::string("show_peak_info_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
}
// The state goes to the log only; no field keeps it.
STANDIN void set_LF_state(int state) {
    note(std::string("set_LF_state ") + std::to_string(state));
}
STANDIN void add_LF_line_at_cursor(HWND, int x, int y) {
    note(std::string("add_LF_line_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
}
STANDIN void set_LF_width_at_cursor(HWND, int x, int y) {
    note(std::string("set_LF_width_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
}
// Selecting and editing have separate answers, cell_selected and cell_edited, so one can succeed
// while the other returns 0.
STANDIN int select_cell_at_cursor(HWND, int x, int y) {
    note(std::string("select_cell_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().cell_selected;
}
STANDIN int edit_cell_at_cursor(HWND, int x, int y) {
    note(std::string("edit_cell_at_cursor ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().cell_edited;
}
// PPM_line_found is returned for every point; the two calls below only add to the log and do not
// change it.
STANDIN int find_PPM_line_at(int x, int y) {
    note(std::string("find_PPM_line_at ") + std::to_string(x) + " " + std::to_string(y));
    return mouse_standins().PPM_line_found;
}
STANDIN void drag_PPM_line(HWND) {
    note("drag_PPM_line");
}
STANDIN void move_PPM_line(int x, int y) {
    note(std::string("move_PPM_line ") + std::to_string(x) + " " + std::to_string(y));
}
