/*
 * Turns mouse clicks on a 1D or 2D plot into peak records and lets the user drag the labels of
 * existing ones. A click runs define_peak_at_cursor, which has define_1D or define_2D fill the
 * shared current_peak, completes the record and calls add_peak. A label drag is a start, a move
 * for each pointer step and an end, linked by dp.dragged. enter_DP and exit_DP bracket the mode
 * and manage the brushes and the kept cursor in dp.
 */
#include "display/define_peaks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "display/peak_labels.h"
#include "display/view_context.h"
#include "platform/cursor.h"
#include "processing/point_interpolation.h"

namespace {

constexpr COLORREF LABEL_FRAME_COLOUR = RGB(0, 128, 128);
constexpr COLORREF DRAG_FRAME_COLOUR = RGB(128, 0, 128);

struct DP_state {
    int active = 0;
    // Points into peak_list and owns nothing; null means that no drag is on.
    PeakRecord* dragged = nullptr;
    // Both brushes are owned here: enter_DP creates them and free_brushes deletes them.
    HBRUSH label_brush = nullptr;
    HBRUSH drag_brush = nullptr;
    cursor_kind kept_cursor = CURSOR_ARROW;
};
DP_state dp;

bool is_DP_cursor(cursor_kind kind) {
    return kind == CURSOR_PEAK || kind == CURSOR_PEAK_LIGHT;
}

// Nulls the handles after deleting them, so it may be called repeatedly and frame_dragged_label
// sees that no brush is left.
void free_brushes() {
    if (dp.label_brush) delete_object(dp.label_brush);
    if (dp.drag_brush) delete_object(dp.drag_brush);
    dp.label_brush = dp.drag_brush = nullptr;
}

// Takes the real part only, not the complex modulus, so a negative peak counts by its depth.
float magnitude(const fcomplex* row, long i) {
    return std::fabs(row[i].real());
}

bool contains(const PeakRecord& r, int x, int y) {
    return r.label_left <= x && x <= r.label_right && r.label_top <= y && y <= r.label_bottom;
}

// Where labels overlap, the one earlier in the list wins; the edges count as inside.
PeakRecord* label_at(int x, int y) {
    for (PeakRecord* r = peak_list; r; r = r->next)
        if (contains(*r, x, y)) return r;
    return nullptr;
}

// The peak at (or, with snap to peak, uphill from) the clicked point of the current slice.
bool define_1D(int x) {
    const long n = headerA.points[0];
    const fcomplex* d = show.cvNMRdata;
    if (!d || n < 1) return false;
    // The relative intensity is of the slice as it stands, not of the extremes a paint last found.
    find_data_min_max();
    long p = xpixel_to_point(x);
    if (get_DP_snap_to_peak()) {
        // Walks right first, and left only if the right gave no step. With magnitudes 3, 7, 5, 6
        // and a click on the 5, the peak lands on the 6 although 7 is higher. Equal neighbours
        // stop the walk.
        const long start = p;
        while (p + 1 < n && magnitude(d, p) < magnitude(d, p + 1)) ++p;
        if (p == start)
            while (p > 0 && magnitude(d, p) < magnitude(d, p - 1)) --p;
    }
    current_peak.kind = PEAK_1D;
    current_peak.x_point = static_cast<int32_t>(p);
    current_peak.y_slice = 0;
    // The signed value, though the walk compared magnitudes.
    current_peak.intensity = d[p].real();
    current_peak.x_point_hz = peak_point_hz(p, 0);
    if (get_interpolate_peaks()) {
        point_interpolation(p, &current_peak.x_hz, &current_peak.intensity, &current_peak.rel_intensity);
    } else {
        // Percent of the full span: with a maximum of 150, a minimum of -50 and an intensity of 50
        // this gives 25. A flat slice has no span to divide by, so the raw intensity stands in.
        const float range = show.data_max - show.data_min;
        current_peak.x_hz = current_peak.x_point_hz;
        current_peak.rel_intensity =
            range != 0 ? current_peak.intensity / range * 100.0f : current_peak.intensity;
    }
    return true;
}

// Row j of the data set: in memory at the arrayed levels, else read from File A as the current
// slice (the caller makes its own slice current again).
const fcomplex* slice_row(long j) {
    if (get_arrayed_level() != LEVEL_NONE) return arrayed_slice(j);
    return Set_sliceA(j) ? show.cvNMRdata : nullptr;
}

// The clicked point and slice of the 2D plot; with snap to peak, the largest magnitude of the
// 5 x 5 points about it (row by row upwards, a later one wins only when larger). When every
// magnitude there is 0 the peak stays at the click.
bool define_2D(int x, int y) {
    const long n = headerA.points[0], m = headerA.points[1];
    const dc_rect plot = peak_plot_rect(view(), draw_width, draw_height);
    long px = xpixel_to_point_rect(x, plot);
    long py = ypixel_to_slice(y, plot);
    const fcomplex* row = py >= 0 && py < m ? slice_row(py) : nullptr;
    if (!row || px < 0 || px >= n) return false;
    // Read before the search, because slice_row may make another slice current.
    float intensity = row[px].real();
    if (get_DP_snap_to_peak()) {
        float best = 0;
        long bx = px, by = py;
        // The block is cut off at the borders: with 100 slices and a click on slice 99, rows 97 to
        // 99 are searched.
        for (long j = std::max(py - 2, 0L); j <= std::min(py + 2, m - 1); ++j) {
            const fcomplex* r = slice_row(j);
            if (!r) continue;
            for (long i = std::max(px - 2, 0L); i <= std::min(px + 2, n - 1); ++i) {
                // The negated comparison also skips a NaN, which is never greater than best.
                if (!(magnitude(r, i) > best)) continue;
                best = magnitude(r, i);
                bx = i;
                by = j;
                intensity = r[i].real();
            }
        }
        px = bx;
        py = by;
    }
    current_peak.kind = PEAK_2D;
    current_peak.x_point = static_cast<int32_t>(px);
    current_peak.y_slice = static_cast<int32_t>(py);
    current_peak.intensity = intensity;
    current_peak.x_point_hz = peak_point_hz(px, 0);
    // The span here is that of slices_min and slices_max, not of the current slice as in
    // define_1D.
    const float range = show.slices_max - show.slices_min;
    current_peak.x_hz = current_peak.x_point_hz;
    current_peak.rel_intensity = range != 0 ? intensity / range * 100.0f : intensity;
    if (get_interpolate_peaks())
        point_interpolation_1D(px, py, &current_peak.x_hz, &current_peak.intensity,
                               &current_peak.rel_intensity);
    current_peak.y_slice_hz = peak_point_hz(py, 1);
    // Only x is handed to the interpolation; y stays at the frequency of the whole slice.
    current_peak.y_hz = current_peak.y_slice_hz;
    return true;
}

void frame_dragged_label(HWND window) {
    if (!dp.dragged || !dp.drag_brush) return;
    if (std::unique_ptr<DC> dc = get_drawing_dc(window)) draw_label_frame(*dc, dp.drag_brush, *dp.dragged);
}

}  // namespace

// ---- The mode -------------------------------------------------------------------------------------

int is_DP_active() {
    return dp.active;
}

HBRUSH get_DP_label_brush() {
    return dp.label_brush;
}

outcome enter_DP(HWND window) {
    // Done first, so that the clean-up of a mode being left cannot undo the menu, title and cursor
    // set below.
    exit_all_subroutines(window);
    dp.active = 1;
    dp.dragged = nullptr;
    set_mode_menu(window, MODE_MENU_DP);
    // Releases brushes left from an earlier entry before their handles are overwritten.
    free_brushes();
    dp.label_brush = create_solid_brush(LABEL_FRAME_COLOUR);
    dp.drag_brush = create_solid_brush(DRAG_FRAME_COLOUR);
    if (peak_list) draw_peak_markers(view(), window, nullptr, draw_width, draw_height);
    mark_peak_menu(peak_menu_mark::snap_to_peak, get_DP_snap_to_peak());
    mark_peak_menu(peak_menu_mark::labels_on, get_peak_labels_on());
    mark_peak_menu(peak_menu_mark::labels_in_hz, get_peak_labels_hz());
    mark_peak_menu(peak_menu_mark::info_label, get_peak_info_label());
    mark_peak_menu(peak_menu_mark::labels_at_top, get_DP_labels_at_top());
    show_subroutine_title("Define Peaks");
    const cursor_kind cursor = get_DP_light_cursor() ? CURSOR_PEAK_LIGHT : CURSOR_PEAK;
    const cursor_kind before = set_cursor(cursor);
    // Entered again from inside the mode: the cursor to go back to is still the one kept first.
    if (!is_DP_cursor(before)) dp.kept_cursor = before;
    set_window_cursor(window, cursor);
    if (get_peak_labels_on()) redraw_after_command(window);
    return outcome::done();
}

void exit_DP(HWND window) {
    dp.active = 0;
    dp.dragged = nullptr;
    free_brushes();
    set_window_cursor(window, dp.kept_cursor);
    set_cursor(dp.kept_cursor);
    show_base_title();
    restore_main_menu(window);
}

// ---- The mouse ------------------------------------------------------------------------------------

void define_peak_at_cursor(HWND window, int x, int y) {
    const bool two_d = is_2D_display() != 0;
    const long kept_slice = slice_index;
    // Only in this case does define_2D change the current slice, so only then must it be put back.
    const bool reads_slices = two_d && get_arrayed_level() == LEVEL_NONE;
    if (!(two_d ? define_2D(x, y) : define_1D(x))) {
        // A failed definition may already have read another slice.
        if (reads_slices) Set_sliceA(kept_slice);
        return;
    }
    // current_peak is reused from click to click, so offsets and label text of the previous peak
    // must be cleared.
    current_peak.label_shift = 0;
    current_peak.x_offset = current_peak.y_offset = 0;
    current_peak.area = peak_area(window, current_peak.x_point, current_peak.y_slice);
    current_peak.label[0] = '\0';
    const int added = add_peak(PEAK_DEFAULT_ORIENTATION);
    if (added && peak_cursor)
        if (std::unique_ptr<DC> dc = get_drawing_dc(window))
            draw_peak_leader(view(), *dc, *peak_cursor, draw_width, draw_height);
    if (reads_slices) Set_sliceA(kept_slice);
}

int start_peak_label_drag(HWND window, int x, int y) {
    // A miss stores null, which turns the later drag calls into no-ops.
    dp.dragged = label_at(x, y);
    if (!dp.dragged) return 0;
    frame_dragged_label(window);
    return 1;
}

void drag_peak_label(HWND window, int, int) {
    if (!dp.dragged) return;
    // The step comes from the tracked pointer's last two positions; the coordinates passed in are
    // ignored.
    const tracked_position p = tracked_cursor_position();
    const int dx = p.x - p.previous_x, dy = p.y - p.previous_y;
    // Framed once at the old place and once at the new. The frame is drawn from the record, so
    // this call must come before the rectangle changes.
    frame_dragged_label(window);
    PeakRecord& r = *dp.dragged;
    // Horizontal pixels only add up here and become data points when the drag ends, whereas the
    // vertical step goes straight into y_offset in pixels.
    r.label_shift += dx;
    r.label_left += dx;
    r.label_right += dx;
    r.label_bottom += dy;
    r.label_top += dy;
    r.y_offset += static_cast<float>(dy);
    frame_dragged_label(window);
}

void end_peak_label_drag() {
    if (dp.dragged) {
        dp.dragged->x_offset += pixels_to_points(dp.dragged->label_shift);
        // Zeroed once converted, so that the next drag does not add the same pixels again.
        dp.dragged->label_shift = 0;
    }
    dp.dragged = nullptr;
}

int is_peak_label_dragging() {
    return dp.dragged ? 1 : 0;
}

float pixels_to_points(int pixels) {
    if (draw_width <= 0) return 0.0f;
    // Both ends of the zoom region count: points 100 to 299 are 200 points, so on a plot 800
    // pixels wide a move of 40 pixels is 10 points.
    const long shown =
        show.display_layout == LAYOUT_ZOOM ? show.zoom_x1 - show.zoom_x0 + 1 : headerA.points[0];
    return static_cast<float>(pixels) * (static_cast<float>(shown) / static_cast<float>(draw_width));
}

void show_peak_info_at_cursor(HWND window, int x, int y) {
    if (!peak_list) return;
    PeakRecord* r = label_at(x, y);
    if (!r) r = find_peak(find_nearest_peak(x, y));
    if (!r) return;
    // Set before the dialog opens, which takes its peak from peak_cursor.
    peak_cursor = r;
    show_peak_info_dialog(window);
}

void reset_define_peaks_state() {
    // Must precede the assignment, which would otherwise lose the brush handles.
    free_brushes();
    dp = DP_state{};
}
