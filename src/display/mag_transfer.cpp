/*
 * Keeps a list of data regions and shows them as inverted bands across the plot. Entering the mode
 * draws the bands already held, and leaving it keeps the list; free_MT_regions empties it. Regions
 * are stored as data points and turned into pixels at each drawing, so they follow the current
 * layout and window width.
 */
#include "display/mag_transfer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"

namespace {

std::vector<MT_region> regions;
int MT_mode = 0;

// A point of a region as a pixel of the drawing. Points beyond the current data (the data may
// have been shortened since the region was added) are taken at the nearest end of the data.
int band_edge(int point) {
    const long last = std::max(long(headerA.points[0]) - 1, 0L);
    return point_to_xpixel(std::clamp(long(point), 0L, last), draw_width);
}

void invert_bands(DC& dc) {
    HBRUSH kept = ZoomBrush ? dc.select_object(ZoomBrush) : nullptr;
    const int depth = get_plot_height(draw_height) + line_height;
    for (const MT_region& r : regions) {
        // A region may run right to left on the screen, so the left edge and the width are taken
        // from the ordered pair. Where two regions overlap, the second inversion undoes the first.
        const int x0 = band_edge(r.start), x1 = band_edge(r.end);
        dc.pat_blt(std::min(x0, x1), 0, std::abs(x1 - x0), depth, PATINVERT);
    }
    if (kept) dc.select_object(kept);
}

}  // namespace

int is_MT_mode() {
    return MT_mode;
}

outcome enter_MT(HWND window) {
    // The other sub-routines are left before this one counts itself in; leave_MT takes that count
    // back.
    exit_all_subroutines(window);
    MT_mode = 1;
    set_mode_menu(window, MODE_MENU_MT);
    show_subroutine_title("Mag Transfer");
    if (!regions.empty()) draw_MT_regions(view(), window, nullptr);
    subroutine_depth(1);
    return outcome::done();
}

void leave_MT(HWND window) {
    MT_mode = 0;
    show_base_title();
    restore_main_menu(window);
    subroutine_depth(-1);
}

void draw_MT_regions(const view_context& view, HWND window, DC* dc) {
    if (regions.empty()) return;
    if (dc) return invert_bands(*dc);
    if (std::unique_ptr<DC> window_dc = window ? get_drawing_dc(window) : nullptr) invert_bands(*window_dc);
}

int add_MT_region() {
    try {
        regions.push_back({show.zoom_x0, show.zoom_x1});
    } catch (const std::bad_alloc&) {
        warning_box("Could not allocate memory in add_MT_region");
        return 0;
    }
    return 1;
}

void free_MT_regions() {
    // Clearing alone would keep the vector's capacity.
    regions.clear();
    regions.shrink_to_fit();
}

int MT_region_count() {
    return static_cast<int>(regions.size());
}

void reset_MT_state() {
    free_MT_regions();
    MT_mode = 0;
}
