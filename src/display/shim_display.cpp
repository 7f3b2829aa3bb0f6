/*
 * Draws the shimming simulator and runs the three dialogs that edit its model. A paint recomputes
 * the shared shim_model, writes the figures and settings, then draws the spectrum or the FID and,
 * on request, the answers; the text comes first because it leaves the clip font selected for what
 * follows. The dialogs edit shim_model, magnet_gradients and term_changed in place as the user
 * types, with no working copy. Their callers therefore save the old values first and pass them in
 * as the dialog's parameter, and Cancel copies them back.
 */
#include "display/shim_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/dialog.h"
#include "resources/shim_dialogs.h"
#include "simulation/shim_model.h"

namespace {

// A pixel coordinate from a computed float: NaN at the base line, far values held off the range
// where the drawing arithmetic could overflow.
int pixel(float v, int base) {
    // NaN has to be caught first: clamp would pass it through, and converting it to int is
    // undefined.
    if (std::isnan(v)) return base;
    return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// ---- The pictures ------------------------------------------------------------------------------

// The real parts from x = 0 across the width, one point per value.
void draw_trace(DC& dc, int width, float y0, float scale) {
    const int32_t n = shim_model.points;
    if (!QEL_spectrum || !QEL_FID || n < 1) return;
    const fcomplex* values = QEL_display_type == 2 ? QEL_FID : QEL_spectrum;
    const HPEN pen = create_pen(PS_SOLID, get_pen_width(), is_display_mono() ? RGB(0, 0, 0) : RGB(0, 0, 255));
    const HPEN old = dc.select_object(pen);
    // With 4 points over 400 pixels the step is 100, so the points fall at x = 0, 100, 200 and 300
    // and the last stays one step short of the right edge.
    const float step = static_cast<float>(width) / static_cast<float>(n);
    const int base = pixel(y0, 0);
    float x = 0.0f;
    dc.move_to(0, pixel(y0 - values[0].real() * scale, base));
    for (int32_t i = 1; i < n; ++i) {
        x += step;
        dc.line_to(static_cast<int>(x), pixel(y0 - values[i].real() * scale, base));
    }
    // The old pen goes back before the delete, as a pen still selected into a DC must not be
    // deleted.
    if (old) dc.select_object(old);
    delete_object(pen);
}

// Without a red pen the DC keeps the pen it has, so the axes are still drawn.
void select_red_pen(DC& dc) {
    if (RedPen) dc.select_object(RedPen);
}

// The ruler lies at the foot of the plot, and the trace's base line one text line above it.
void draw_spectrum_picture(DC& dc, int width, int plot, int line) {
    const int y0 = plot - line;
    select_red_pen(dc);
    dc.move_to(0, plot);
    dc.line_to(width, plot);
    dc.move_to(width / 2, 0);
    dc.line_to(width / 2, plot);
    for (int eighth = 0; eighth <= 8; ++eighth) {
        // Multiplying before dividing keeps the last tick at the full width: at 803 pixels, tick 4
        // is at 401 and tick 8 at 803.
        const int x = eighth * width / 8;
        dc.move_to(x, plot);
        dc.line_to(x, plot + (eighth % 2 ? line / 3 : 2 * (line / 3)));
    }
    const float normaliser = spectrum_normaliser();
    // At vertical scale 1 a value equal to the normaliser reaches from the base line to the top:
    // y0 = 380 and normaliser 1900 give 0.2 pixels per unit, and 1900 * 0.2 = 380. A zero
    // normaliser gives a flat trace.
    const float scale =
        normaliser != 0.0f ? static_cast<float>(y0) / normaliser * shim_model.vertical_scale : 0.0f;
    draw_trace(dc, width, static_cast<float>(y0), scale);
}

// The FID swings both ways, so its base line is at half the plot height and the ticks cross it.
void draw_FID_picture(DC& dc, int width, int plot, int line) {
    const int y0 = plot / 2;
    select_red_pen(dc);
    dc.move_to(0, y0);
    dc.line_to(width, y0);
    for (int eighth = 0; eighth <= 8; ++eighth) {
        const int x = eighth * width / 8;
        dc.move_to(x, y0 - line / 3);
        dc.line_to(x, y0 + line / 3);
    }
    const float normaliser = spectrum_normaliser();
    // At vertical scale 1 a twentieth of the normaliser already reaches the edge of the plot: plot
    // 400 and normaliser 2000 give 2 pixels per unit, so 100 moves the trace 200 pixels, half the
    // plot.
    const float scale =
        normaliser != 0.0f ? static_cast<float>(plot) / normaliser * shim_model.vertical_scale * 10.0f : 0.0f;
    draw_trace(dc, width, static_cast<float>(y0), scale);
}

// " +", "" or " -": the figure against the previous repaint's.
const char* trend(int32_t now, int32_t before) {
    return now > before ? " +" : now < before ? " -" : "";
}

}  // namespace

// Leaves the clip font selected; draw_QEL_score selects none of its own and so has to run after
// this.
void draw_QEL_text(DC& dc, int width, int height) {
    const shim_model_record& m = shim_model;
    const int plot = get_plot_height(height);
    char text[96];

    select_cmdline_font(dc);
    const int row = plot + line_height;
    dc.set_text_align(TA_LEFT | TA_TOP);
    static constexpr const char TITLE[] = "Q E L";
    dc.text_out(width / 2 - static_cast<int>(std::strlen(TITLE) / 2) * caps_width, row, TITLE);
    std::snprintf(text, sizeof text, "SW = %5.1f", static_cast<double>(m.sweep_width));
    dc.text_out(2, row, text);
    dc.set_text_align(TA_RIGHT | TA_TOP);
    dc.text_out(width - 4, row, "Shimming Simulator");

    select_clip_font(dc);
    // Read again here because the clip font has just replaced the command-line font.
    const int line = line_height;
    dc.set_text_align(TA_LEFT | TA_TOP);
    if (QEL_display_type == 2) {
        std::snprintf(text, sizeof text, " Current FID Area = %5d%s", m.fid_area,
                      trend(m.fid_area, m.previous_fid_area));
        dc.text_out(4, 4, text);
        std::snprintf(text, sizeof text, "Previous FID Area = %5d", m.previous_fid_area);
    } else {
        std::snprintf(text, sizeof text, " Current Lock Level = %5d%s", m.lock_level,
                      trend(m.lock_level, m.previous_lock_level));
        dc.text_out(4, 4, text);
        std::snprintf(text, sizeof text, "Previous Lock Level = %5d", m.previous_lock_level);
    }
    // Both branches leave the previous figure in the buffer for this shared call.
    dc.text_out(4, line + 4, text);
    std::snprintf(text, sizeof text, "Sensitivity = %d", m.sensitivity);
    dc.text_out(4, 3 * line + 4, text);

    // Each format takes a single int; a larger SHIM_ORDERS needs formats added here, or the new
    // rows would pass a null one. The space flag shows only when a number fills its six places:
    // 123456 gets a leading blank for Z2 but not for Z1.
    static constexpr const char* ROWS[SHIM_ORDERS] = {"%6d  Z0",  "%6d  Z1",  "% 6d  Z2",
                                                      "% 6d  Z3", "% 6d  Z4", "% 6d  Z5",
                                                      "% 6d  Z6", "% 6d  Z7", "% 6d  Z8"};
    dc.set_text_align(TA_RIGHT | TA_TOP);
    for (int i = 0; i < SHIM_ORDERS; ++i) {
        std::snprintf(text, sizeof text, ROWS[i], m.setting[i]);
        dc.text_out(draw_width - 9, 2 + i * line, text);
    }
    dc.set_text_align(TA_LEFT | TA_TOP);
}

void draw_QEL_score(DC& dc, int width) {
    char text[96];
    const int line = line_height;
    dc.set_text_align(TA_LEFT | TA_TOP);
    for (int i = 0; i < SHIM_ORDERS; ++i) {
        // The returned length sets the start, so a longer number begins further left: -42 is
        // padded to 6 characters and begins 16 capital widths from the right edge.
        const int length = std::snprintf(text, sizeof text, "%6d", magnet_gradients.setting[i]);
        dc.text_out(width - (10 + length) * caps_width, 5 + i * line, text);
    }
    dc.set_text_align(TA_RIGHT | TA_TOP);
    std::snprintf(text, sizeof text, "Elasped Time (seconds)         %d", QEL_challenge.elapsed_seconds);
    dc.text_out(width - 10, 10 * line + 5, text);
    std::snprintf(text, sizeof text, "Percent Lock Level Recovery     %4.1f", 100.0 * lock_recovery());
    dc.text_out(width - 10, 11 * line + 5, text);
    std::snprintf(text, sizeof text, "Score    %d", QEL_score());
    dc.text_out(width - 10, 12 * line + 5, text);
    dc.set_text_align(TA_LEFT | TA_TOP);
}

void draw_QEL_picture(const view_context& view, HWND, DC& dc, int width, int height) {
    if (!QEL_model_built()) return;
    // Has to come before the text, which prints the new figures and compares them with those of
    // the last call.
    recompute_shim_model();
    const int old_mode = dc.set_bk_mode(TRANSPARENT);
    // The pictures leave the red pen selected, so the caller's pen is remembered here and put back
    // at the end.
    const HPEN old_pen = dc.current_pen();
    draw_QEL_text(dc, width, height);
    const int plot = get_plot_height(height);
    if (QEL_display_type == 2) {
        draw_FID_picture(dc, width, plot, line_height);
    } else {
        draw_spectrum_picture(dc, width, plot, line_height);
    }
    if (get_shim_sim_answer_display()) draw_QEL_score(dc, width);
    if (old_pen) dc.select_object(old_pen);
    dc.set_bk_mode(old_mode);
}

// ---- The dialogs -------------------------------------------------------------------------------

namespace {

// What the settings dialog changes, for Cancel.
struct gradients_kept {
    int32_t setting[SHIM_ORDERS];
    // Kept with the settings, so that Cancel does not leave terms marked for edits that were
    // undone.
    int32_t changed[SHIM_ORDERS];
};

void gradients_proc(HWND dialog, const dialog_event& event) {
    auto* kept = static_cast<gradients_kept*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            for (int n = 0; n < SHIM_ORDERS; ++n)
                set_field_int(dialog, SHIM_SETTING_Z0 + n, shim_model.setting[n]);
            set_dialog_focus(dialog, SHIM_SETTING_Z0 + 1, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id >= SHIM_SETTING_Z0 && event.id < SHIM_SETTING_Z0 + SHIM_ORDERS) {
                // The ids of the fields run consecutively from SHIM_SETTING_Z0, so the difference
                // is the shim's index: base + 3 edits setting[3].
                const int n = event.id - SHIM_SETTING_Z0;
                shim_model.setting[n] = get_field_int(dialog, event.id);
                term_changed[n] = 1;
            }
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                std::copy(kept->setting, kept->setting + SHIM_ORDERS, shim_model.setting);
                std::copy(kept->changed, kept->changed + SHIM_ORDERS, term_changed);
                end_dialog(dialog, 0);
            } else if (event.id == SHIM_ZERO_ALL) {
                // The zeroing is left to QEL_set_gradients, which does it once the dialog has
                // closed with 2.
                end_dialog(dialog, 2);
            }
            break;
        default:
            break;
    }
}

// Works as gradients_proc does but sets no term_changed flags, so Cancel has only the increments
// to copy back.
void increments_proc(HWND dialog, const dialog_event& event) {
    auto* kept = static_cast<int32_t*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            for (int n = 0; n < SHIM_ORDERS; ++n)
                set_field_int(dialog, SHIM_INCREMENT_Z0 + n, shim_model.increment[n]);
            set_dialog_focus(dialog, SHIM_INCREMENT_Z0 + 1, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id >= SHIM_INCREMENT_Z0 && event.id < SHIM_INCREMENT_Z0 + SHIM_ORDERS)
                shim_model.increment[event.id - SHIM_INCREMENT_Z0] = get_field_int(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                std::copy(kept, kept + SHIM_ORDERS, shim_model.increment);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// Filled by position in QEL_edit_parameters, so the order of the members here and of the values
// there must match.
struct parameters_kept {
    float line_width, sweep_width, sample_length;
    int32_t points, minisamples, level, magnet_level;
};

void fill_parameters(HWND dialog) {
    const shim_model_record& m = shim_model;
    set_field_real(dialog, SHIM_LINE_WIDTH, "%5.1f", m.line_width);
    set_field_int(dialog, SHIM_POINTS, m.points);
    set_field_real(dialog, SHIM_SWEEP_WIDTH, "%5.1f", m.sweep_width);
    set_field_real(dialog, SHIM_SAMPLE_LENGTH, "%5.1f", m.sample_length);
    set_field_int(dialog, SHIM_MINISAMPLES, m.minisamples);
    set_field_int(dialog, SHIM_RANDOMIZE_LEVEL, magnet_gradients.level);
}

void parameter_changed(HWND dialog, int id) {
    shim_model_record& m = shim_model;
    switch (id) {
        case SHIM_LINE_WIDTH:
            m.line_width = static_cast<float>(get_field_real(dialog, id));
            break;
        case SHIM_POINTS:
            set_QEL_points(get_field_int(dialog, id));  // a count that cannot be had keeps the old one
            break;
        case SHIM_SWEEP_WIDTH:
            m.sweep_width = static_cast<float>(get_field_real(dialog, id));
            break;
        case SHIM_SAMPLE_LENGTH:
            m.sample_length = static_cast<float>(get_field_real(dialog, id));
            // The sample length and the minisample count affect all the terms; the line width and
            // sweep width mark none.
            mark_all_terms_changed();
            break;
        case SHIM_MINISAMPLES:
            m.minisamples = get_field_int(dialog, id);
            mark_all_terms_changed();
            break;
        case SHIM_RANDOMIZE_LEVEL:
            // One field sets both levels; they are saved separately because they may differ when
            // the dialog opens.
            m.level = magnet_gradients.level = get_field_int(dialog, id);
            break;
        default:
            break;
    }
}

void restore_parameters(const parameters_kept& kept) {
    shim_model_record& m = shim_model;
    m.line_width = kept.line_width;
    m.sweep_width = kept.sweep_width;
    // The comparison has to come before the assignments below, which would make both sides equal.
    // A length of 2.0 edited to 3.0 marks the terms again, so none computed from 3.0 stays in use.
    if (m.sample_length != kept.sample_length || m.minisamples != kept.minisamples) mark_all_terms_changed();
    m.sample_length = kept.sample_length;
    m.minisamples = kept.minisamples;
    m.level = kept.level;
    magnet_gradients.level = kept.magnet_level;
    if (m.points != kept.points) set_QEL_points(kept.points);
}

void parameters_proc(HWND dialog, const dialog_event& event) {
    auto* kept = static_cast<parameters_kept*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            fill_parameters(dialog);
            set_dialog_focus(dialog, SHIM_LINE_WIDTH, true);
            break;
        case DIALOG_EDIT_CHANGED:
            parameter_changed(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                restore_parameters(*kept);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int QEL_set_gradients(HWND window) {
    gradients_kept kept;
    std::copy(shim_model.setting, shim_model.setting + SHIM_ORDERS, kept.setting);
    std::copy(term_changed, term_changed + SHIM_ORDERS, kept.changed);
    const int result = run_dialog(window, QEL_SET_GRADIENTS_DIALOG, gradients_proc, &kept);
    if (result == 2) {
        // Zero All overrides whatever was typed before it, and every term is marked, even one that
        // was already 0.
        std::fill(shim_model.setting, shim_model.setting + SHIM_ORDERS, 0);
        mark_all_terms_changed();
    }
    return result;
}

int QEL_set_increments(HWND window) {
    int32_t kept[SHIM_ORDERS];
    std::copy(shim_model.increment, shim_model.increment + SHIM_ORDERS, kept);
    // The saved values can live on this stack frame because run_dialog returns only after the
    // dialog has ended.
    return run_dialog(window, QEL_SET_INCREMENTS_DIALOG, increments_proc, kept);
}

int QEL_edit_parameters(HWND window) {
    const shim_model_record& m = shim_model;
    parameters_kept kept{m.line_width,  m.sweep_width, m.sample_length,       m.points,
                         m.minisamples, m.level,       magnet_gradients.level};
    return run_dialog(window, QEL_PARAMETERS_DIALOG, parameters_proc, &kept);
}

void shim_sim_set_gradients(HWND window) {
    QEL_set_gradients(window);
}
void shim_sim_set_increments(HWND window) {
    QEL_set_increments(window);
}
void shim_sim_edit_parameters(HWND window) {
    QEL_edit_parameters(window);
}
