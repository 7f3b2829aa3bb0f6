// Services and state of other subsystems that the mouse, scroll and size handlers call or read,
// whose owners have not landed yet. Each definition (standins_mouse.cpp) is weak and does the least
// its caller needs; an owner that lands deletes its entries here and in the .cpp, and the handlers
// include the owner's header instead. The record lets tests switch views on and see the calls.
#pragma once

#include <string>
#include <vector>

#include "display/geometry.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Display ----------------------------------------------------------------------------------------
int is_image_display();
int is_QEL_active();
extern float threshold_percent;  // the 2D display's threshold, percent of its largest value
int get_image_scroll();
void set_image_scroll(int value);

// ---- Integrals' scroll bars, the shim simulator's scale ---------------------------------------------
void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void resize_ID_scroll_bar(HWND window);
void resize_ID_zero_scroll_bar(HWND window);
void set_QEL_vertical_scale(int position);

// ---- Display: the read-out cursor and the rubber band's brush --------------------------------------
// The XOR crosshair at (x, y), removing the previous one; the read-out of the position under it.
void draw_crosshair(HWND window, int x, int y);
void show_cursor_readout(HWND window, int x, int y);
// The brush of the active mode's rubber band (inserts, Meta Objects, molecules); null: the DC's.
HBRUSH get_drag_brush();

// ---- Inserts and notes -----------------------------------------------------------------------------
int find_insert_at(int x, int y);
void drag_current_insert();
int is_insert_moving();
void set_insert_moving(int moving);
void add_insert_at(HWND window);
void drop_insert();
void move_insert(const drag_rect_record& rect);
void hit_insert_frame(HWND window, mouse_point point);
void edit_insert(HWND window);
void set_note_position(int x, int y);
int find_note_at(int x, int y);
void add_note_at(HWND window, int x, int y);
void drop_note();
void drag_note(HWND window);
void edit_note(HWND window);

// ---- Meta Objects and molecules ---------------------------------------------------------------------
void set_Meta_object_rect(const drag_rect_record& rect);
void set_molecule_mouse_position(int x, int y);
void fit_molecule_to_rect(const drag_rect_record& rect);
void pattern_search_at_point(HWND window, int x, int y);

// ---- Buffers, baseline fit, integrals, peaks, line fit, data table, PPM lines ------------------------
int select_buffer_at_cursor(int x, int y);
void draw_buffer_drag_line(HWND window, int y);
void erase_buffer_drag_line(HWND window);
int is_buffer_dragging();
void drop_current_buffer();
void flash_current_buffer(HWND window);
void toggle_FB_segment(HWND window, int x);
void draw_ID_cursor_line(HWND window, int x);
void show_ID_cursor_readout(HWND window, int x);
void begin_integral(HWND window, int x);
void end_integral(HWND window, int x);
void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void resize_ID_scroll_bar(HWND window);
void resize_ID_zero_scroll_bar(HWND window);
void track_cursor_position(int x, int y);
int start_peak_label_drag(int x, int y);
void define_peak_at_cursor(HWND window, int x, int y);
void end_peak_label_drag();
int is_peak_label_dragging();
void drag_peak_label(HWND window, int x, int y);
void show_peak_info_at_cursor(HWND window, int x, int y);
void set_LF_state(int state);
void add_LF_line_at_cursor(HWND window, int x, int y);
void set_LF_width_at_cursor(HWND window, int x, int y);
int select_cell_at_cursor(HWND window, int x, int y);
int edit_cell_at_cursor(HWND window, int x, int y);
int find_PPM_line_at(int x, int y);
void drag_PPM_line(HWND window);
void move_PPM_line(int x, int y);

// ---- Phasing: PE's drag state, the two regions' flags and steps -------------------------------------
extern int PE_drag_1, PE_drag_2;
extern int PE_step_1, PE_step_2;

// ---- What the stand-ins saw and answer -------------------------------------------------------------
struct mouse_standin_record {
    // In order: the operation's name, then its arguments separated by blanks.
    std::vector<std::string> calls;
    int image_display = 0, image_scroll = 0, QEL = 0;
    // Answers of the finds and tests.
    int insert_found = 0, insert_moving = 0, note_found = 0, buffer_found = 0, buffer_dragging = 0;
    int label_drag = 0, label_dragging = 0, cell_selected = 0, cell_edited = 0, PPM_line_found = 0;

    void reset() { *this = mouse_standin_record{}; }
};
mouse_standin_record& mouse_standins();
