/*
 * Draws the model resonance over the 1D spectrum, lets the user edit its parameters in a dialog,
 * and prints the results of the line fit. The dialog and the curve share RE_parameters: an edit is
 * written there at once, and the next draw_RE_resonance uses it. Cancel therefore works by putting
 * back a copy taken before the dialog opened.
 */
#include "display/resonance_display.h"

#include <cstdio>

#include "analysis/line_fit.h"
#include "analysis/lorentzian_fit.h"
#include "analysis/resonance.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/dialog.h"
#include "resources/re_parm_dialog.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;

// ---- RE_Parm ------------------------------------------------------------------------------------

void fill_fields(HWND dialog) {
    // The fields show Hz and degrees, the set holds radians: an omega of 628.32 appears as 100.0
    // and a phase of 1.5708 as 90.0. field_changed converts back, so the two must be changed
    // together.
    const RE_parameter_set& p = RE_parameters;
    set_field_real(dialog, RE_AMPLITUDE, "%12.1f", p.amplitude);
    set_field_real(dialog, RE_FREQUENCY, "%6.1f", p.omega / TWO_PI);
    set_field_real(dialog, RE_PHASE, "%6.1f", p.phase * 180.0f / PI);
    set_field_real(dialog, RE_WIDTH_LORENTZIAN, "%6.1f", p.width_lorentzian);
    set_field_real(dialog, RE_WIDTH_GAUSSIAN, "%6.1f", p.width_gaussian);
}

void field_changed(HWND dialog, int id) {
    const float v = float(get_field_real(dialog, id));
    RE_parameter_set& p = RE_parameters;
    switch (id) {
        case RE_AMPLITUDE:
            p.amplitude = v;
            break;
        case RE_FREQUENCY:
            p.omega = v * TWO_PI;
            break;
        case RE_PHASE:
            p.phase = v * TWO_PI / 360.0f;
            break;
        case RE_WIDTH_LORENTZIAN:
            p.width_lorentzian = v;
            break;
        case RE_WIDTH_GAUSSIAN:
            p.width_gaussian = v;
            break;
        default:
            break;
    }
}

void parm_proc(HWND dialog, const dialog_event& event) {
    // Points to the copy in show_RE_parm_box, which stays alive until run_dialog returns.
    auto* kept = static_cast<RE_parameter_set*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            fill_fields(dialog);
            set_dialog_focus(dialog, RE_WIDTH_LORENTZIAN, true);
            break;
        case DIALOG_EDIT_CHANGED:
            field_changed(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // Restores all five values at once, before the dialog ends, so the caller already
                // finds the old set.
                RE_parameters = *kept;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void draw_RE_resonance(const view_context& view, DC& dc) {
    int first = 0, last = 0;
    if (!show.cvNMRdata || !LF_region(&first, &last)) return;
    // The order is the one RE_model reads by position; omega and phase go in as radians, not as
    // the dialog shows them.
    const float p[] = {RE_parameters.amplitude, RE_parameters.omega, RE_parameters.phase,
                       RE_parameters.width_lorentzian, RE_parameters.width_gaussian};
    const int old_mode = dc.set_bk_mode(TRANSPARENT);
    const HPEN old = dc.select_object(DiffPen);
    const float y0 = float(get_plot_height(draw_height));
    const float range = show.data_max - show.data_min;
    // At a vscale of 1 the data range fills the plot height: 400 pixels for a range of 2000 give
    // 0.2 pixel per unit, so a value of 500 lies 100 pixels above y0. Flat data would divide by
    // zero and gets a fixed 100 instead.
    const float s = (range != 0.0f ? y0 / range : 100.0f) * show.vscale;
    // Spreads the region over the full drawing width: points 100 to 300 on 800 pixels lie 4 apart.
    // A region of one point has no step and must not divide by zero.
    const float step = last > first ? float(draw_width) / float(last - first) : 0.0f;
    dc.move_to(0, int(y0 - s * RE_model(p, first).real()));
    float x = 0.0f;
    for (int i = first + 1; i <= last; ++i) {
        // Summed as a float and cut to a whole pixel only for drawing; a whole-number step would
        // drift away from the spectrum.
        x += step;
        dc.line_to(int(x), int(y0 - s * RE_model(p, i).real()));
    }
    dc.select_object(old);
    dc.set_bk_mode(old_mode);
}

int show_RE_parm_box(HWND window) {
    RE_parameter_set kept = RE_parameters;
    return run_dialog(window, RE_PARM_DIALOG, parm_proc, &kept) == 1 ? 1 : 0;
}

void draw_lfit_results(DC& dc) {
    select_clip_font(dc);
    dc.set_text_align(TA_LEFT | TA_TOP);
    char text[128];
    // Only a scale strictly between 0 and 1 brings up the message; at exactly 0 or 1 the first row
    // stays blank, and the other rows keep their places.
    if (lfit_result.scale > 0.0 && lfit_result.scale < 1.0)
        dc.text_out(char_width, line_height, "lfit routine overflow");
    std::snprintf(text, sizeof text, "Frequency = %6.3f Hz  %6.4f PPM", lfit_result.centre_hz,
                  hz_to_ppm(headerA, 0, lfit_result.centre_hz));
    dc.text_out(char_width, 2 * line_height, text);
    std::snprintf(text, sizeof text, "Width     = %6.3f Hz", lfit_result.width_hz);
    dc.text_out(char_width, 3 * line_height, text);
    std::snprintf(text, sizeof text, "Amplitude = %6.3f", lfit_result.amplitude);
    dc.text_out(char_width, 4 * line_height, text);
}
