/*
 * Draws a second, stored spectrum on the 1D plot, either on its own or subtracted from the data on
 * show, and runs the dialog that adjusts it. The dialog writes the multiplier and the two offsets
 * to the buffer module while they are typed, and the drawing reads them from there the next time
 * it runs, so the two halves never call each other. AM asks for the focus, opens the dialog and
 * then redraws, in that order.
 */
#include "display/as_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/as_buffer.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/dialog_fields.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "platform/dialog.h"
#include "resources/as_parm_dialog.h"

namespace {

// A difference beyond this many pixels is put at the edge of the drawing.
constexpr float FIRST_POINT_LIMIT = 1000000.0f, POINT_LIMIT = 100000.0f;

// Works in buffer indices: buffer point k is set against data point k + offset, so the caller must
// already have cut the range until both indices lie inside their arrays.
void draw_difference(DC& dc, const fcomplex* buffer, int first, int last, float v, float g, int base,
                     int height) {
    const fcomplex* data = show.cvNMRdata;
    const int offset = get_AS_offset();
    const float m = get_AS_multiplier();
    float x = 0.0f;
    for (int k = first; k < last; ++k, x += g) {
        const float d = (data[k + offset].real() - m * buffer[k].real()) * v;
        const float limit = k == first ? FIRST_POINT_LIMIT : POINT_LIMIT;
        int y = 0;
        // The range is tested before the cast because converting a float too large for int is
        // undefined. A NaN fails both comparisons and ends up at height, the bottom edge.
        if (d > -limit && d < limit)
            y = base - static_cast<int>(d);
        else
            y = d > 0 ? 0 : height;
        if (k == first)
            dc.move_to(static_cast<int>(x), y);
        else
            dc.line_to(static_cast<int>(x), y);
    }
}

// The settings as they were when the dialog opened, for Cancel to put back.
struct kept_values {
    float multiplier, vertical;
    int offset;
};

void parm_proc(HWND dialog, const dialog_event& event) {
    auto* kept = static_cast<kept_values*>(dialog_param(dialog));
    if (!kept) return;
    switch (event.kind) {
        // The copy is taken before the fields are filled, so it holds the values from before the
        // first edit.
        case DIALOG_INIT: {
            *kept = {get_AS_multiplier(), get_AS_vertical_offset(), get_AS_offset()};
            set_field_real(dialog, AS_PARM_MULTIPLIER, "% 9.4f", kept->multiplier);
            set_field_int(dialog, AS_PARM_OFFSET, kept->offset);
            set_field_real(dialog, AS_PARM_VERTICAL, "% 9.4f", kept->vertical);
            set_dialog_focus(dialog, AS_PARM_MULTIPLIER, true);
            // The multiplier keeps the focus unless the pending request names one of the other two
            // fields.
            const AS_focus f = take_AS_focus_request();
            if (f == AS_FOCUS_OFFSET) set_dialog_focus(dialog, AS_PARM_OFFSET, true);
            if (f == AS_FOCUS_VERTICAL) set_dialog_focus(dialog, AS_PARM_VERTICAL, true);
            break;
        }
        case DIALOG_EDIT_CHANGED:
            if (event.id == AS_PARM_MULTIPLIER)
                set_AS_multiplier(static_cast<float>(get_field_real(dialog, event.id)));
            else if (event.id == AS_PARM_VERTICAL)
                set_AS_vertical_offset(static_cast<float>(get_field_real(dialog, event.id)));
            else if (event.id == AS_PARM_OFFSET)
                set_AS_offset(
                    static_cast<int>(std::strtol(get_field_text(dialog, event.id).c_str(), nullptr, 10)));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The values were stored during typing, so OK has nothing left to save.
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                set_AS_multiplier(kept->multiplier);
                set_AS_vertical_offset(kept->vertical);
                set_AS_offset(kept->offset);
                message_beep(0);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void draw_AS_buffer(const view_context& view, DC& dc, int width, int height) {
    const int n = headerA.points[0];
    const fcomplex* buffer = get_AS_vector();
    if (!buffer) {
        warning_box(DUAL_NOT_LOADED);
        set_dual_display(0);
        return;
    }
    // The code below bounds its indices into both arrays by the same n, so the sizes must agree.
    if (get_AS_points() != n) {
        warning_box(DUAL_DIFFERENT_SIZE);
        set_dual_display(0);
        return;
    }
    if (!show.cvNMRdata || show.display_layout == 0) return;
    const int plot_y = get_plot_height(height);
    const float range = get_display_range();
    // Pixels per data unit: a plot 400 high with a range of 200 and a vscale of 1 gives 2. A zero
    // range gives a flat trace rather than a division by zero.
    const float v = range != 0.0f ? static_cast<float>(plot_y) / range * show.vscale : 0.0f;
    // The vertical offset is a percentage of the plot height: 25 on 400 pixels lifts the baseline
    // by 100, to y = 300.
    const int lift = static_cast<int>(static_cast<float>(plot_y) * get_AS_vertical_offset() * 0.01f);
    const int base = plot_y - lift;
    int x0 = 0, x1 = n - 1;
    if (show.display_layout == 3) {
        x0 = show.zoom_x0;
        x1 = show.zoom_x1;
    }
    // One visible point has no width to spread over.
    if (x1 <= x0) return;
    const float g = static_cast<float>(width) / static_cast<float>(x1 - x0);
    const int offset = get_AS_offset();
    // The visible data points are turned into buffer indices and cut to the buffer: points 100 to
    // 600 with an offset of 20 need buffer points 80 to 580. A shift past the edge leaves first
    // above last, and no trace is drawn.
    const long first = std::max(0L, static_cast<long>(x0) - offset);
    const long last = std::min(static_cast<long>(n) - 1, static_cast<long>(x1) - offset);
    HPEN kept = ImagPen ? dc.select_object(ImagPen) : nullptr;
    if (first <= last) {
        if (get_AS_difference_mode())
            draw_difference(dc, buffer, static_cast<int>(first), static_cast<int>(last), v, g, base, height);
        else
            draw_spectrum_polyline(view, dc, width, height, first, last, plot_y, lift,
                                   v * get_AS_multiplier(), buffer);
    }
    if (AS_active) {
        char text[120];
        // The shift as a share of the sweep width: 16 of 1024 points at 4000 Hz is 62.50 Hz.
        std::snprintf(text, sizeof text, "Offset = %ld pts   %8.2f Hz", static_cast<long>(offset),
                      n > 0 ? double(offset) / n * headerA.sweep_width[0] : 0.0);
        dc.set_text_align(TA_LEFT | TA_TOP);
        dc.text_out(5, 5, text);
        dc.text_out(5, base - line_height,
                    get_AS_difference_mode() ? "Difference Mode" : "Buffer Display Mode");
    }
    if (kept) dc.select_object(kept);
}

// The kept values live in this stack frame, so the dialog must be finished with them when
// run_dialog returns. Its result is dropped: OK and Cancel both give 1.
int open_AS_Parm_Box(HWND window) {
    kept_values kept{};
    run_dialog(window, AS_PARM_DIALOG, parm_proc, &kept);
    return 1;
}

// The focus request has to come first, because the dialog takes it up while it initialises.
outcome AM_command(HWND window) {
    focus_AS_multiplier();
    open_AS_Parm_Box(window);
    redraw_after_command(window);
    return outcome::done();
}
