// Where things lie on the display: which part of the data the 1D display shows (the layout and
// the zoom region of `show`), where a point lies across the plot and a value or slice up it (the
// conversions between points, Hz and ppm are the data model's, data/units.h). Also the drawing
// mapping of the main window, the drawing size and the XOR zoom box.
//
// N is the number of points of dimension 1 of headerA, S that of dimension 2 (slices).
#pragma once

#include <memory>

#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/units.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// display_layout values.
enum : int { LAYOUT_BOTH = 0, LAYOUT_REAL = 1, LAYOUT_IMAG = 2, LAYOUT_ZOOM = 3 };
// shown_parts results.
enum : int { SHOWN_REAL = 0, SHOWN_BOTH = 1, SHOWN_IMAG = 2 };

// Which parts of the current slice the 1D display shows.
int shown_parts(const cdff_header& header, const show_record& s);

// ---- Across the plot -----------------------------------------------------------------------------
// -1 unless 0 <= point < N.
int point_to_xpixel(long point, int width);
int point_to_xpixel_rect(long point, const dc_rect& plot);
int point_to_xpixel_rect_f(float point, const dc_rect& plot);
float xpixel_to_point_f(int x);
int xpixel_to_point(int x);  // rounded, within 0..N-1
float xpixel_to_point_rect_f(int x, const dc_rect& plot);
int xpixel_to_point_rect(int x, const dc_rect& plot);

// ---- Up the plot ---------------------------------------------------------------------------------
// A point's real value in the 1D display, or a slice in the 2D and image displays; -1 outside.
int point_to_ypixel(long index, int height);
int point_to_ypixel_rect(long index, const dc_rect& plot);
float ypixel_to_slice_f(int y, const dc_rect& plot);
int ypixel_to_slice(int y, const dc_rect& plot);
int ypixel_to_slice_main(int y);
// Height of a pixel as a percentage of the vertical range (0 for an empty range).
float ypixel_to_percent(int y);

// Points of dimension 1 a pixel of the drawing width stands for: the zoom region's in the zoom
// layout, else all of them; 0 without a drawing width. Dragged notes and inserts move by it.
double shown_points_per_pixel();

// ---- Point and percent (the horizontal scroll bar) -----------------------------------------------
int point_to_percent(long point);
int percent_to_point(int percent);
float point_to_percent_all(long point);

// ---- Drawing mapping and size ----------------------------------------------------------------------
// MM_ANISOTROPIC, extents (width, height), origin below the tool bar (at 0 while printing).
void set_drawing_mapping(DC& dc, int width, int height);
// A device context on the window outside a paint, with the drawing mapping set; null when none.
std::unique_ptr<DC> get_drawing_dc(HWND window);
// draw_width and draw_height: the printed page area while printing, else the client area.
void get_drawing_size(HWND window, const DC& dc);
// The client size into draw_width and draw_height, packed as a size message's parameter.
int get_client_size(HWND window);
// The display lays itself out again, as after a resize: MSG_SIZE with the client size (taken into
// draw_width and draw_height first).
void send_size(HWND window);

// ---- The zoom region and its XOR box ---------------------------------------------------------------
// A rectangle dragged with the mouse becomes the zoom region; an unchanged rectangle is ignored.
void zoom_to_rect(int x1, int x2, int y1, int y2);
void draw_region_box(HWND window, int first_point, int last_point, int first_slice, int last_slice);
void draw_zoom_box(HWND window, int x1, int x2, int y1, int y2);
// Inverts the remembered box again when it is shown; otherwise nothing.
void erase_zoom_box(HWND window);
int is_zoom_box_shown();
// A repaint wiped the box.
void forget_zoom_box();
int get_zoom_box_left();
int get_zoom_box_right();
