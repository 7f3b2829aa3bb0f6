// Entries of the display that the rest of the program calls before the display builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (nothing shown, none found); ending or clearing
// what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "display/geometry.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: image display, read-out cursor, inserts, notes,
// Meta Objects, PPM lines --------------------------------------------------------------------------
int get_image_scroll();
void set_image_scroll(int value);
// The read-out cursor: the XOR crosshair at (x, y), the read-out of the position under it, the
// second cursor and the reference marker, the target dialog a key opens at the cursor.
void draw_crosshair(HWND window, int x, int y);
void show_cursor_readout(HWND window, int x, int y);
void erase_crosshair(HWND window);
void clear_readout_box(HWND window);
void set_second_cursor(HWND window, int x);
void clear_second_cursor();
int is_reference_marker_set();
void set_target_point(int x, int y);
void snap_to_maximum(int x);
void set_target_focus();
int open_TargetBox(HWND window);
// The 2D display's slice trace at a row, drawn in XOR while the right button is held.
int get_2D_cursor_state();
void set_2D_cursor_state(int on);
void draw_slice_trace_at(HWND window, int y);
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
void set_Meta_object_rect(const drag_rect_record& rect);
int find_PPM_line_at(int x, int y);
void drag_PPM_line(HWND window);
void move_PPM_line(int x, int y);

// ---- Macro statements: the stored zoom regions (SET ZOOM_REGION, DO MATH ZOOM_REGION) -----------
// Edges of stored zoom region n (0..9).
void set_zoom_store_x0(int n, double left);
void set_zoom_store_x1(int n, double right);
