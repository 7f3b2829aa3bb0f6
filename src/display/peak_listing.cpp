// PP: the peaks of the shown 1D spectrum picked into the peak list through the define-peaks mode,
// their labels drawn at once, and the interpolated listing put on the clipboard. The listing is
// built in a string that grows with it, so no width of a number can overrun it.
#include "analysis/peak_listing.h"

#include <cmath>
#include <memory>
#include <string>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/define_peaks.h"
#include "display/mapping.h"
#include "display/peak_labels.h"
#include "display/view_context.h"
#include "platform/clipboard.h"

// The listing handed to the clipboard as text; 1 when the clipboard took it.
int PP_to_clipboard(HWND, const std::string& text) {
    return clipboard_set_text(text) ? 1 : 0;
}

void do_peak_listing(HWND window) {
    const long n = headerA.points[0];
    if (!show.cvNMRdata || n < 1) return;
    const bool zoomed = show.display_layout == LAYOUT_ZOOM;
    if (zoomed && (show.zoom_x0 < 0 || show.zoom_x1 >= n || show.zoom_x0 > show.zoom_x1)) return;
    find_data_min_max();
    const float noise = noise_rms(show.cvNMRdata, n);
    MH = clamp_threshold_percent(MH);
    const float threshold = (show.data_max - show.data_min) * MH / 100.0f;
    const float separation = std::fabs(RM * noise);
    const long first = zoomed ? show.zoom_x0 : 0;
    const long last = zoomed ? show.zoom_x1 : n - 1;

    clear_peak_list();
    (void)enter_DP(window);  // always done: it only sets the mode up
    set_DP_snap_to_peak(1);
    set_peak_info_label(0);
    const int count = pick_peaks_1D(window, nullptr);
    set_peak_labels_on(1);
    if (std::unique_ptr<DC> dc = get_drawing_dc(window))
        draw_peak_labels(view(), *dc, draw_width, draw_height);
    exit_DP(window);
    set_PP_draw_flag(1);

    PP_to_clipboard(window, peak_listing_text(first, last, threshold, separation, count));
}
