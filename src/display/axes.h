// The axes of the main views: the base line, major ticks with value labels, minor ticks, the
// unit label and the dotted grid lines, in points, Hz, ppm, mm or seconds. The tick step is 1, 2
// or 5 times a power of ten; the values at the two ends come from the header and the zoom region.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/view_range.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// axis_type values.
enum : int { AXIS_NONE = 0, AXIS_POINTS = 1, AXIS_HZ = 2, AXIS_PPM = 3, AXIS_MM = 4 };

// The axis being drawn; callers fill it before draw_axis.
struct axis_state_record {
    int x_origin = 0;    // left end of a horizontal axis, or the x of a vertical one
    int length = 0;      // right end of a horizontal axis
    int baseline_y = 0;  // y of a horizontal axis, bottom end of a vertical one
    int tick_y = 0;      // the baseline for a horizontal axis, the top end of a vertical one
    int vertical = 0;    // 0 dimension 1, 1 dimension 2
    int label_flag = 0;  // 1 draws the unit label
    int plot_height = 0;
    int axis_type = 0;
    float tick_density = 1.0f;  // multiplies the number of minor ticks
};
axis_state_record* get_axis_state();
// Values not above 0 become 1.
void set_axis_tick_density(float density);
float get_axis_tick_density();

// The unit labels (at most 15 characters of a configured text).
void set_axis_label_ppm(const char* label);
void set_axis_label_hz(const char* label);
void set_axis_label_mm(const char* label);
void set_axis_label_sec(const char* label);
void set_axis_label_pts(const char* label);
void set_axis_label_slice(const char* label);
const char* get_axis_label_ppm();
const char* get_axis_label_hz();
const char* get_axis_label_mm();
const char* get_axis_label_sec();
const char* get_axis_label_pts();
const char* get_axis_label_slice();

// Grid lines.
int16_t is_gridlines();
void set_gridlines(int flag);
// Flips the flag; returns the old value.
int16_t toggle_gridlines();
void draw_gridline_x(DC& dc, int x, int y, const dc_rect& plot);
void draw_gridlines_y(DC& dc, int x, int y, const dc_rect& plot, int plot_height);

// The axes of the main views: dimension 1 under the plot, and in the 2D display dimension 2
// beside it. 0 when dimension 1 has no axis type.
int draw_axes(const view_context& view, DC& dc, HWND window, int width, int height, const cdff_header& header,
              const show_record& s, int label_flag);
void draw_axis(const view_context& view, DC& dc, HWND window, const cdff_header& header, const show_record& s,
               const dc_rect& plot);
void draw_axis_with_base(const view_context& view, DC& dc, HWND window, const dc_rect& plot,
                         const cdff_header& header, const show_record& s);
void draw_insert_axis(const view_context& view, DC& dc, HWND window, const cdff_header& header,
                      const show_record& s, int width, int height);

// The four dimension labels (dimension_label) are display state (display/state.h).

// The acquisition-parameter dialog, which the shell registers at start: opened with the focus on
// one field when an axis finds the sweep width or spectrometer frequency missing; the user may
// correct them in headerA there. With none registered (tests of the display alone) nothing opens.
enum acquisition_field { ACQ_SW1, ACQ_SW2, ACQ_SF1, ACQ_SF2 };
using acquisition_dialog_fn = int (*)(HWND window, acquisition_field field);
void set_acquisition_dialog(acquisition_dialog_fn dialog);

// Which parts the 1D display shows: see mapping.h.
// The values at the start (left, or bottom) and the end of the axis of dimension 1 (2) in the
// given axis type. A missing spectrometer frequency is asked for (a ppm axis falls back to Hz).
struct axis_ends {
    double start = 0.0;
    double end = 0.0;
};
axis_ends axis_limits_1(HWND window, int type, const cdff_header& header, const show_record& s);
axis_ends axis_limits_2(HWND window, int type, const cdff_header& header, const show_record& s);

// 1, 2, 5 or 10 times the power of ten of x: the first not below x (nearest 0) or the nearest
// (nearest 1); -1 when x is not above 0.
float nice_tick_step(float x, int nearest);

// Commands HZPERMM and Axis.
outcome hzpermm_command(HWND window, const char* word);
outcome axis_command(HWND window, const char* word);
