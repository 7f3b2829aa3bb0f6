#include "display/peak_labels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"

namespace {

constexpr int LABEL_TEXT_SIZE = 128;

tracked_position pointer;

long points_1() {
    return headerA.points[0];
}
long points_2() {
    return headerA.points[1];
}
bool zoom_layout() {
    return show.display_layout == LAYOUT_ZOOM;
}

float real_at(long point) {
    if (!show.cvNMRdata || point < 0 || point >= points_1()) return 0.0f;
    return show.cvNMRdata[point].real();
}

}  // namespace

dc_rect peak_plot_rect(const view_context& view, int width, int height) {
    if (is_2D_display()) {
        const dc_rect* plot = &view.plot_2D;
        return plot ? *plot : layout_2D_plot_rect(width, height);
    }
    dc_rect r;
    r.left = 0;
    r.top = toolbar_height;
    r.right = width;
    r.bottom = get_plot_height(height);
    return r;
}

namespace {

void select_label_font(DC& dc, const PeakRecord& record) {
    if (record.vertical) {
        select_peak_font_ver(dc);
        dc.set_text_align(TA_LEFT | TA_TOP);
    } else {
        select_peak_font_hor(dc);
        dc.set_text_align(TA_LEFT | TA_BOTTOM);
    }
}

bool shown(const PeakRecord& r) {
    return get_peak_labels_on() || r.info_only;
}

bool visible(const PeakRecord& r) {
    const bool slices = points_2() >= 2;
    if (zoom_layout())
        return show.zoom_x0 < r.x_point && r.x_point < show.zoom_x1 &&
               (!slices || (show.zoom_y0 < r.y_slice && r.y_slice < show.zoom_y1));
    return r.x_point < points_1() && (!slices || r.y_slice < points_2());
}

// The point a label stands over: its peak's, moved by the user's offset.
long label_point(const PeakRecord& r) {
    // Offsets may come from a saved list as typed there: held to whole numbers an int can carry.
    return trunc_to_int(static_cast<float>(r.x_point) + r.x_offset);
}

// The layout or the user moved the label off the place its peak gives it.
bool label_moved(const PeakRecord& r) {
    return r.label_shift != 0 || label_point(r) != r.x_point;
}

}  // namespace

int label_x_pixel(const PeakRecord& r, const dc_rect& plot) {
    if (r.x_point < 0 || r.x_point >= points_1()) return -1;
    int x = point_to_xpixel_rect(label_point(r), plot) + r.label_shift;
    if (!is_2D_display()) x -= line_height / 2;
    return x;
}

int label_y_pixel(const PeakRecord& r, const dc_rect& plot) {
    if (is_2D_display()) return point_to_ypixel_rect(r.y_slice, plot) + trunc_to_int(r.y_offset);
    int y = trunc_to_int(static_cast<float>(point_to_ypixel_rect(r.x_point, plot)) + r.y_offset);
    return real_at(r.x_point) >= 0 ? y - 2 * line_height : y + 4 * line_height;
}

void layout_peak_label(const view_context& view, DC& dc, PeakRecord& r, const char* text, int prevent_overlap,
                       int reset_shift, int width, int height) {
    if (reset_shift) r.label_shift = 0;
    const dc_rect plot = peak_plot_rect(view, width, height);
    const int x = label_x_pixel(r, plot);
    int y = !is_2D_display() && r.at_top ? 0 : label_y_pixel(r, plot);
    DC* reference = view.text_reference;
    DC& measure = reference ? *reference : dc;
    select_label_font(measure, r);
    const dc_size size = measure.get_text_extent(text);
    const int h = r.vertical ? size.cx : size.cy;
    const int w = r.vertical ? size.cy : size.cx;
    // Below the tool bar, which lies over the top of the window (a page has none).
    const int top = view.on_paper ? 0 : toolbar_height;
    if (y < top + h + 4) y = top + h + 4;
    if (y > plot.bottom + 4 * line_height) y = plot.bottom + 4 * line_height;
    r.label_bottom = y;
    r.label_left = x;
    r.label_top = y - h;
    r.label_right = x + w;
    if (prevent_overlap && !is_2D_display()) push_label_past_overlaps(r);
}

namespace {

bool same_band(const PeakRecord& r, const PeakRecord& e) {
    return r.label_bottom > e.label_top && r.label_top < e.label_bottom;
}

bool labels_overlap(const PeakRecord& r, const PeakRecord& e) {
    return r.label_left < e.label_right && r.label_right > e.label_left && same_band(r, e);
}

// Moves the label right past `e`, marking both.
void push_past(PeakRecord& r, PeakRecord& e) {
    const int d = e.label_right - r.label_left + 1;
    r.label_left += d;
    r.label_right += d;
    r.label_shift += d;
    e.overlap_flag = 1;
    r.overlap_flag = 1;
}

}  // namespace

void push_label_past_overlaps(PeakRecord& r) {
    bool pushed = false;
    int right_most = INT_MIN;  // of the earlier labels in its band
    for (PeakRecord* e = peak_list; e && e != &r; e = e->next) {
        r.overlap_flag = 0;
        if (!same_band(r, *e)) continue;
        right_most = std::max(right_most, e->label_right);
        if (labels_overlap(r, *e)) {
            push_past(r, *e);
            pushed = true;
        }
    }
    if (!pushed || r.label_left >= right_most) return;
    bool still_overlaps = false;
    for (const PeakRecord* e = peak_list; e && e != &r && !still_overlaps; e = e->next)
        still_overlaps = labels_overlap(r, *e);
    if (!still_overlaps) return;
    // A push moved the label onto one it had already been compared with: in a crowded cluster two
    // labels would be printed over each other. Walk the earlier labels of its band from the left
    // and push it past each it meets; as it only moves right, one walk leaves it clear of all.
    static std::vector<PeakRecord*> band;  // kept, so that a paint allocates only while lists grow
    band.clear();
    for (PeakRecord* e = peak_list; e && e != &r; e = e->next)
        if (same_band(r, *e)) band.push_back(e);
    std::sort(band.begin(), band.end(),
              [](const PeakRecord* a, const PeakRecord* b) { return a->label_left < b->label_left; });
    for (PeakRecord* e : band) {
        if (e->label_left >= r.label_right) break;
        if (labels_overlap(r, *e)) push_past(r, *e);
    }
}

int label_shift_deviation(const PeakRecord* first, const PeakRecord* last, int a) {
    long sum = 0;
    for (const PeakRecord* r = first; r; r = r->next) {
        sum += r->label_shift - a;
        if (r == last) break;
    }
    return static_cast<int>(std::labs(sum));
}

void spread_overlapping_labels() {
    for (PeakRecord* s = peak_list; s;) {
        if (!s->overlap_flag) {
            s = s->next;
            continue;
        }
        PeakRecord* t = s;
        while (t->next && t->next->overlap_flag) t = t->next;
        // label_shift_deviation(s, t, a) is |sum - count x a|: summed once, it falls while a nears
        // the mean shift, so the walk ends there.
        long sum = 0, count = 0;
        for (const PeakRecord* r = s;; r = r->next) {
            sum += r->label_shift;
            ++count;
            if (r == t) break;
        }
        int a = 0;
        while (std::labs(sum - count * (a + 2)) < std::labs(sum - count * a)) a += 2;
        for (PeakRecord* r = s;; r = r->next) {
            r->label_left -= a;
            r->label_right -= a;
            r->label_shift -= a;
            if (r == t) break;
        }
        s = t->next;
    }
}

// ---- Labels that fit ------------------------------------------------------------------------------

namespace {

// Pixels between two rows of labels above the spectrum.
constexpr int ROW_GAP = 4;

// What the last fit left: the foot of its rows (0 without rows) and the labels it had no room for.
label_fit last_fit;

// The labels drawn, left to right, and those the rows hold; kept, so that a paint allocates only
// while lists grow.
std::vector<PeakRecord*> drawn_labels, kept_labels;

int label_width(const PeakRecord& r) {
    return r.label_right - r.label_left;
}
int label_height(const PeakRecord& r) {
    return r.label_bottom - r.label_top;
}

bool inside(const PeakRecord& r, const dc_rect& area) {
    return r.label_left >= area.left && r.label_right <= area.right && r.label_top >= area.top &&
           r.label_bottom <= area.bottom;
}

// The left edge the label's peak gives it (the layout's push taken off), held inside the area.
int wanted_left(const PeakRecord& r, const dc_rect& area) {
    const int left = r.label_left - r.label_shift;
    return std::clamp(left, area.left, std::max(area.left, area.right - label_width(r)));
}

// Places the kept labels in `rows` rows, neighbours in turn in the next row, each row packed left
// to right as near its peaks as the area's width lets it, `gap` pixels apart at least. False when
// a row is wider than the area.
bool pack_in_rows(int rows, const dc_rect& area, int row_height, int gap) {
    const int count = static_cast<int>(kept_labels.size());
    for (int row = 0; row < rows; ++row) {
        const int bottom = area.top + (row + 1) * row_height;
        // Left to right, each one past the one before it.
        int edge = area.left - gap;
        int last = -1;
        for (int i = row; i < count; i += rows) {
            PeakRecord& r = *kept_labels[static_cast<size_t>(i)];
            const int w = label_width(r), h = label_height(r);
            r.label_left = std::max(wanted_left(r, area), edge + gap);
            r.label_right = r.label_left + w;
            r.label_bottom = bottom;
            r.label_top = bottom - h;
            edge = r.label_right;
            last = i;
        }
        if (last < 0) continue;
        // Back from the right edge, each one before the one after it.
        edge = area.right + gap;
        for (int i = last; i >= row; i -= rows) {
            PeakRecord& r = *kept_labels[static_cast<size_t>(i)];
            const int w = label_width(r);
            if (r.label_right > edge - gap) {
                r.label_right = edge - gap;
                r.label_left = r.label_right - w;
            }
            edge = r.label_left;
        }
        if (kept_labels[static_cast<size_t>(row)]->label_left < area.left) return false;
    }
    return true;
}

// The smallest line first: the labels the rows leave out.
bool smaller_line(const PeakRecord* a, const PeakRecord* b) {
    return std::fabs(real_at(a->x_point)) < std::fabs(real_at(b->x_point));
}

}  // namespace

label_fit fit_peak_labels(const dc_rect& area, int rows_bottom) {
    last_fit = {};
    drawn_labels.clear();
    bool all_inside = true;
    for (PeakRecord* r = peak_list; r; r = r->next) {
        r->label_row = 0;
        if (!shown(*r) || !visible(*r)) continue;
        drawn_labels.push_back(r);
        all_inside = all_inside && inside(*r, area);
    }
    if (all_inside || drawn_labels.empty()) return last_fit;
    // Rows at the top, as many as the labels need, down to rows_bottom at most; the labels of the
    // smallest lines left out while even those rows cannot hold them all. A quarter of the widest
    // label between two labels of a row, and rows filled to three quarters at most while there are
    // rows enough, so that labels stay near their peaks.
    int tallest = 0, widest = 0;
    long total = 0;
    for (const PeakRecord* r : drawn_labels) {
        tallest = std::max(tallest, label_height(*r));
        widest = std::max(widest, label_width(*r));
    }
    int gap = std::max(1, widest / 4);
    for (const PeakRecord* r : drawn_labels) total += label_width(*r) + gap;
    const int row_height = tallest + ROW_GAP;
    const int most_rows = std::max(1, (rows_bottom - area.top - ROW_GAP) / row_height);
    const long room = std::max(1L, 3L * (area.right - area.left) / 4);
    kept_labels.assign(drawn_labels.begin(), drawn_labels.end());
    // An area lower than one row (a window made very small) has room for none.
    if (area.top + row_height > area.bottom) kept_labels.clear();
    int rows = static_cast<int>(std::clamp((total + room - 1) / room, 1L, static_cast<long>(most_rows)));
    while (!pack_in_rows(rows, area, row_height, gap)) {
        if (rows < most_rows) {
            ++rows;
            continue;
        }
        if (gap > 1) {  // closer together before any is left out
            gap = 1;
            continue;
        }
        // The last one too, when it is wider than the area (an empty row list always fits).
        kept_labels.erase(std::min_element(kept_labels.begin(), kept_labels.end(), smaller_line));
    }
    rows = std::min(rows, static_cast<int>(kept_labels.size()));
    for (size_t i = 0; i < kept_labels.size(); ++i)
        kept_labels[i]->label_row = static_cast<int16_t>(1 + static_cast<int>(i) % rows);
    for (PeakRecord* r : drawn_labels) {
        if (r->label_row != 0) continue;
        r->label_row = -1;
        r->label_left = r->label_right = r->label_top = r->label_bottom = -1;
        ++last_fit.left_out;
    }
    last_fit.rows_foot = area.top + rows * row_height;
    return last_fit;
}

void draw_peak_labels(const view_context& view, DC& dc, int width, int height) {
    dc.set_bk_mode(TRANSPARENT);
    if (!peak_list) return;
    char text[LABEL_TEXT_SIZE];
    const int prevent = get_DP_prevent_overlap();
    for (PeakRecord* r = peak_list; r; r = r->next) {
        peak_label_text(text, LABEL_TEXT_SIZE, *r);
        layout_peak_label(view, dc, *r, text, prevent, 1, width, height);
    }
    order_peak_list();
    spread_overlapping_labels();
    for (PeakRecord* r = peak_list; r; r = r->next) {
        peak_label_text(text, LABEL_TEXT_SIZE, *r);
        layout_peak_label(view, dc, *r, text, prevent, 0, width, height);
    }
    last_fit = {};
    for (PeakRecord* r = peak_list; r; r = r->next) r->label_row = 0;
    if (prevent && !is_2D_display()) {
        // Rows may take the upper half of the plot; the area is the window's below its tool bar,
        // or the page's.
        const dc_rect plot = peak_plot_rect(view, width, height);
        dc_rect area;
        area.left = 0;
        area.top = view.on_paper ? 0 : toolbar_height;
        area.right = width;
        area.bottom = height;
        fit_peak_labels(area, (plot.top + plot.bottom) / 2);
    }
    for (PeakRecord* r = peak_list; r; r = r->next) {
        if (!shown(*r) || !visible(*r) || r->label_row < 0) continue;
        peak_label_text(text, LABEL_TEXT_SIZE, *r);
        select_label_font(dc, *r);
        dc.text_out(r->label_left, r->label_bottom, text);
        draw_peak_leader(view, dc, *r, width, height);
        if (is_DP_active() && get_DP_label_brush()) draw_label_frame(dc, get_DP_label_brush(), *r);
    }
    if (last_fit.left_out > 0) {
        std::snprintf(text, LABEL_TEXT_SIZE, "%d peak label%s left out: no room", last_fit.left_out,
                      last_fit.left_out == 1 ? "" : "s");
        select_peak_font_hor(dc);
        dc.set_text_align(TA_LEFT | TA_TOP);
        // Under the leaders' bends.
        dc.text_out(ROW_GAP, last_fit.rows_foot + 4 * (height / 50) + ROW_GAP, text);
    }
}

label_fit last_label_fit() {
    return last_fit;
}

namespace {
// A leader from the label's foot at (lx, ly) straight down to `bend` + u, across to the peak's
// column px at `bend` + 3u and down to `bend` + 4u, with the peak's marker where one is drawn.
void draw_bent_leader(const view_context& view, DC& dc, const PeakRecord& r, int lx, int ly, int px, int bend,
                      int u) {
    dc.select_object(BlackPen);
    dc.move_to(lx, ly);
    dc.line_to(lx, bend + u);
    dc.line_to(px, bend + 3 * u);
    dc.line_to(px, bend + 4 * u);
    if (is_DP_active() || get_PP_draw_flag()) draw_peak_marker(view, dc, r);
}
}  // namespace

void draw_peak_leader(const view_context& view, DC& dc, const PeakRecord& r, int width, int height) {
    if (r.x_point >= points_1()) return;
    if (is_2D_display()) {
        if (is_DP_active() && r.y_slice < points_2()) draw_peak_marker(view, dc, r);
        return;
    }
    const int px = point_to_xpixel(r.x_point, width);
    const int py = point_to_ypixel(r.x_point, height);
    const int lx =
        r.label_left == 0 && r.label_right == 0 ? px : r.label_left + (r.label_right - r.label_left) / 2;
    int ly = r.label_bottom;
    const int u = height / 50;
    if (r.label_row > 0) {
        // Moved to a row above the spectrum: down past the last row, then across to its peak.
        draw_bent_leader(view, dc, r, lx, ly, px, last_fit.rows_foot, u);
        return;
    }
    if (r.at_top) {
        // A peak that reaches up into the row of labels needs no leader while its label stands
        // where the peak put it; a label pushed aside or moved by hand gets one all the same, or
        // nothing would say which peak it names.
        if (py <= ly && !label_moved(r)) return;
        draw_bent_leader(view, dc, r, lx, ly, px, ly, u);
        return;
    }
    if (!r.line_to_peak) return;
    if (py < ly) ly = r.label_top;
    if (py <= 0) return;
    dc.select_object(BlackPen);
    dc.move_to(px, py - u);
    dc.line_to(lx, ly);
}

void draw_peak_marker(const view_context& view, DC& dc, const PeakRecord& r) {
    dc.select_object(AxisPen);
    if (is_2D_display()) {
        const dc_rect plot = peak_plot_rect(view, draw_width, draw_height);
        const int half = line_height / 2;
        const int cx =
            (point_to_xpixel_rect(r.x_point, plot) + point_to_xpixel_rect(r.x_point + 1, plot)) / 2;
        const int cy =
            (point_to_ypixel_rect(r.y_slice, plot) + point_to_ypixel_rect(r.y_slice + 1, plot)) / 2;
        dc.move_to(cx + half, cy);
        dc.line_to(cx - half, cy);
        dc.move_to(cx, cy + half);
        dc.line_to(cx, cy - half);
        return;
    }
    const int u = draw_height / 50;
    const int px = point_to_xpixel(r.x_point, draw_width);
    const int py = point_to_ypixel(r.x_point, draw_height);
    const int start = real_at(r.x_point) >= 0 ? py - u : py + u / 2;
    const int end = real_at(r.x_point) >= 0 ? py - 2 * u : py + u / 2 + u;
    if (start > 0 && end < draw_height) {
        dc.move_to(px, start);
        dc.line_to(px, end);
    }
}

void draw_peak_markers(const view_context& view, HWND window, DC* dc, int width, int height) {
    std::unique_ptr<DC> own;
    if (!dc) {
        own = get_window_dc(window);
        if (!own) return;
        set_drawing_mapping(*own, width, height);
        dc = own.get();
    }
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        if (zoom_layout() && !(show.zoom_x0 < r->x_point && r->x_point < show.zoom_x1)) continue;
        if (r->x_point >= points_1()) continue;
        draw_peak_marker(view, *dc, *r);
    }
}

void draw_label_frame(DC& dc, HBRUSH brush, const PeakRecord& r) {
    HBRUSH previous = dc.select_object(brush);
    const int w = r.label_right - r.label_left;
    const int h = r.label_bottom - r.label_top;
    dc.pat_blt(r.label_left, r.label_bottom, w, 1, PATINVERT);
    dc.pat_blt(r.label_left, r.label_top, 1, h, PATINVERT);
    dc.pat_blt(r.label_right, r.label_top, 1, h, PATINVERT);
    dc.pat_blt(r.label_left, r.label_top, w, 1, PATINVERT);
    if (previous) dc.select_object(previous);
}

// ---- The pointer and the nearest peak -------------------------------------------------------------

void track_cursor_position(int x, int y) {
    pointer.previous_x = pointer.x;
    pointer.previous_y = pointer.y;
    pointer.x = x;
    pointer.y = y;
}

tracked_position tracked_cursor_position() {
    return pointer;
}

int find_nearest_peak(int x, int y) {
    if (is_2D_display()) {
        const dc_rect plot = peak_plot_rect(view(), draw_width, draw_height);
        return nearest_peak_id(xpixel_to_point_rect(x, plot), ypixel_to_slice(y, plot), true);
    }
    return nearest_peak_id(xpixel_to_point(x), 0, false);
}

namespace {
PeakRecord* nearest_to_pointer() {
    return find_peak(find_nearest_peak(pointer.x, pointer.y));
}

// Moves the label of the peak nearest the pointer by one step; 0 without a peak.
int nudge_nearest_label(float dx, float dy) {
    PeakRecord* r = nearest_to_pointer();
    if (!r) return 0;
    r->x_offset += dx;
    r->y_offset += dy;
    return 1;
}
}  // namespace

int kill_nearest_peak(HWND) {
    PeakRecord* r = nearest_to_pointer();
    if (!r || !delete_peak(r->id)) return 0;
    renumber_peaks();
    return 1;
}

int move_peak_label_right() {
    return nudge_nearest_label(1, 0);
}
int move_peak_label_left() {
    return nudge_nearest_label(-1, 0);
}
int move_peak_label_up() {
    return nudge_nearest_label(0, -1);
}
int move_peak_label_down() {
    return nudge_nearest_label(0, 1);
}
