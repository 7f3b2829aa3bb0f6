// The PE view: while the phase of the two regions is turned with the mouse, the region shown
// fills the window as the zoom region, with its axis.
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/axes.h"
#include "display/display.h"
#include "display/geometry.h"
#include "processing/phase_expanded.h"

void paint_PE(const view_context& view, DC& dc, int width, int height) {
    if (!show.cvNMRdata || !update_PE_view()) return;
    const fcomplex* copy = nullptr;
    const int points = get_PE_copy(get_PE_shown_region(), &copy);
    if (points > 0) {
        PE_frame frame;
        frame.draw_width = width;
        frame.draw_height = height;
        frame.base = get_plot_height(height) - scale_percent(height, show.dc_offset);
        frame.range = get_display_range();
        frame.vscale = show.vscale;
        std::vector<int> x(points), y(points);
        const int count = PE_trace_polyline(frame, x.data(), y.data(), points);
        draw_phasing_trace(dc, x.data(), y.data(), count);
    }
    draw_axes(view, dc, get_main_window(), width, height, headerA, show, 1);
}
