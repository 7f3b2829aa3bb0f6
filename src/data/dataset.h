// The current data set: its header records, the slice tables of the arrayed levels, the current
// position and the files that belong to it. Only the table of the current level holds data.
#pragma once

#include "data/cdff_header.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "data/state.h"

// The displayed data set. The data model sets cvNMRdata; the display owns the other members.
struct show_record {
    fcomplex* cvNMRdata = nullptr;  // the current slice: points[0] complex points, or null
    float vscale = 1.0f;
    int vscale_scroll = 0;         // 100 x log2(vscale), the vertical-scale scroll position
    float dc_offset = 0.0f;        // percent of the drawing height the 1D trace is lifted
    int zoom_x0 = 0, zoom_x1 = 0;  // zoom region, points of dimension 1
    int zoom_y0 = 0, zoom_y1 = 0;  // zoom region, slices of dimension 2
    int zoom_z0 = 0, zoom_z1 = 0, zoom_w0 = 0, zoom_w1 = 0;  // dimensions 3 and 4
    int layout_points = 1;    // values that the both-parts layout spreads over the plot width
    int display_layout = 0;   // 0 both parts, 1 real, 2 imaginary, 3 zoom region
    int integral_offset = 0;  // integral curve scale, tenths of a doubling
    int integral_zero = 10;   // integral curve zero position
    // Extremes as the display last worked them out: real and imaginary of the current slice,
    // real over all slices of a 2D-4D set (with the slice each was met in), the sums and the
    // noise level of the current slice.
    float data_min = 0, data_max = 0;
    float imag_min = 0, imag_max = 0;
    float slices_min = 0, slices_max = 0;
    int slices_min_slice = 0, slices_max_slice = 0;
    float real_sum = 0, imag_sum = 0;
    float noise_level = 0;

    bool operator==(const show_record&) const = default;
};

enum arrayed_levels {
    LEVEL_NONE = 0,
    LEVEL_COMPLEX = 1,
    LEVEL_PAIRWISE = 2,
    LEVEL_3D = 3,
    LEVEL_4D = 4,
};

// Points of the current slice whose real or imaginary part is NaN or infinite.
long nonfinite_points();
// When the current slice holds such points, a warning that counts them and ends with `consequence`
// ("the peak list made from them may be wrong."); true when it warned.
bool warn_nonfinite_points(const char* consequence);
// The same warning as the running command's failure: done when every point is finite, else the box
// and the failure with its text.
outcome fail_nonfinite_points(const char* consequence);
// Done when every point of the current slice is finite; else `command` is refused in a box that
// counts the points, and the refusal returned: a command that would spread them into their neighbours
// (smoothing, filters, fits) or store a result made from them (integrals, a phase) does not run on them.
outcome refuse_nonfinite_points(const char* command);
// The same refusal for `bad` points counted elsewhere (over the whole set): done when bad is 0.
outcome refuse_nonfinite_count(long bad, const char* command);
// The warning of warn_nonfinite_points for `bad` points counted elsewhere; true when it warned.
bool warn_nonfinite_count(long bad, const char* consequence);

int get_arrayed_level();
void set_arrayed_level(int level);  // values outside 0..4 store 0

int get_header_type();
int set_header_type(int type);  // 1 for 1, 2 or 3; otherwise stores 3 and returns 0
int get_output_byte_order();
void set_output_byte_order(int order);
int get_native_order();
void set_native_order(int native);
int get_no_overwrite();
void set_no_overwrite(int v);  // 1 only for v == 1
int get_axis_from_header();
void set_axis_from_header(int v);
int get_default_axis();
void set_default_axis(int axis);
int get_interpolate_peaks();
void set_interpolate_peaks(int v);
int get_snap_to_peak();
void set_snap_to_peak(int v);

// The message every writer gives when the configuration forbids replacing a file.
inline constexpr const char* NO_OVERWRITE_MESSAGE =
    "System configured to prevent Overwriting of existing files.";
