/*
 * Draws the relaxation pairs, the fitted curve and the numeric results, runs the dialog that edits
 * the fit, and handles entering, collecting, copying and leaving. All of it works on the one
 * record returned by get_relaxation_data, so dialog edits land there at once and Cancel has to put
 * the old values back. paint_DR moves the viewport origin to the left margin at mid-height, and
 * its helpers draw relative to that point.
 */
#include "display/dr_display.h"

#include <cmath>
#include <cstdio>

#include "analysis/integrals.h"
#include "analysis/relaxation.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "resources/dr_box_dialog.h"

namespace {

void draw_point_box(DC& dc, int x, int y, int u) {
    dc.move_to(x - u, y - u);
    dc.line_to(x + u, y - u);
    dc.line_to(x + u, y + u);
    dc.line_to(x - u, y + u);
    dc.line_to(x - u, y - u);
}

void draw_axes(DC& dc, int pw, int ph, float end_time) {
    dc.select_object(AxisPen);
    dc.move_to(0, -ph / 2);
    dc.line_to(0, ph / 2);
    dc.move_to(0, 0);
    dc.line_to(pw, 0);
    // Pixels per unit of time: pw 600 over an end time of 3 gives 200, with ticks at 0, 200 and
    // 400. The floor of 50 keeps the ticks apart and makes x grow on each pass, so the loop ends.
    float s = end_time > 0 ? pw / end_time : 50.0f;
    if (s < 50) s = 50;
    for (int k = 0;; ++k) {
        const int x = static_cast<int>(k * s);
        if (x >= pw) break;
        dc.move_to(x, char_width);
        dc.line_to(x, -char_width);
    }
}

// The rows are counted up from ph / 2, the lower edge of the plot, and the middle one stays blank
// for the fit functions excluded below. T is held as a time throughout, so the two kinetic fits
// show its reciprocal: 0.25 reads as a rate of 4.
void draw_results(DC& dc, int width, int ph) {
    const relaxation_data& d = get_relaxation_data();
    select_clip_font(dc);
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_RIGHT | TA_TOP);
    const int x = width - 2 * line_height;
    char text[96];
    if (d.fit_function == DR_T2_SINGLE)
        std::snprintf(text, sizeof text, "T2 = % 12.6f sec ", double(d.T));
    else if (d.fit_function == DR_PRODUCT || d.fit_function == DR_REACTANT)
        std::snprintf(text, sizeof text, "Rate = % 12.6f /sec ", d.T != 0 ? 1.0 / d.T : 0.0);
    else
        std::snprintf(text, sizeof text, "T1 = % 12.6f sec ", double(d.T));
    dc.text_out(x, ph / 2 - 3 * line_height, text);
    const int f = d.fit_function;
    if (f != DR_T1_IR && f != DR_T2_SINGLE && f != DR_T2_MULTIPLE && f != DR_PRODUCT && f != DR_REACTANT) {
        // A positive REL_VALUE turns the amplitude into a relative one; otherwise amplitudes above
        // 1000 are shown in thousands, so 2500 reads 2.50 K.
        if (REL_VALUE > 0)
            std::snprintf(text, sizeof text, "Rel. Amp. at Infinity = % 10.2f  ",
                          double(REL_VALUE * d.A_inf));
        else if (d.A_inf > 1000)
            std::snprintf(text, sizeof text, "A(inf) = % 10.2f K", double(d.A_inf / 1000));
        else
            std::snprintf(text, sizeof text, "A(inf) = % 10.2f", double(d.A_inf));
        dc.text_out(x, ph / 2 - 2 * line_height, text);
    }
    std::snprintf(text, sizeof text, "Inversion = % 8.2f %%", double(d.W * 100));
    dc.text_out(x, ph / 2 - line_height, text);
}

// ---- DR_Box ------------------------------------------------------------------------------------

// What the dialog found when it opened; Cancel puts it back.
struct DR_box_settings {
    int fit_function, selection_type;
    float x_scale, T, A_inf, W;

    DR_box_settings() {
        const relaxation_data& d = get_relaxation_data();
        fit_function = d.fit_function;
        selection_type = d.selection_type;
        x_scale = d.x_scale;
        T = d.T;
        A_inf = d.A_inf;
        W = d.W;
    }
    void restore() const {
        relaxation_data& d = get_relaxation_data();
        d.fit_function = fit_function;
        d.selection_type = selection_type;
        d.x_scale = x_scale;
        d.T = T;
        d.A_inf = A_inf;
        d.W = W;
    }
};

bool is_kinetics(int code) {
    return code == DR_PRODUCT || code == DR_REACTANT;
}

// The rate constant and relaxation time fields are two views of T, and the fit function decides
// which one is filled. x_scale is stored as a factor and shown as a percentage, 1.0 as 100.0.
void fill_DR_box(HWND dialog) {
    const relaxation_data& d = get_relaxation_data();
    if (is_kinetics(d.fit_function)) {
        set_field_real(dialog, DR_BOX_X_SCALE, "%6.1f", d.x_scale * 100.0);
        set_field_real(dialog, DR_BOX_RATE_CONSTANT, "%6.2f", d.T != 0 ? 1.0 / d.T : 0.0);
    } else {
        if (d.fit_function != DR_T2_SINGLE) {
            set_field_real(dialog, DR_BOX_INVERSION, "%6.1f", d.W);
            set_field_real(dialog, DR_BOX_MAXIMUM_AMP, "%6.1f", d.A_inf);
        }
        set_field_real(dialog, DR_BOX_X_SCALE, "%6.1f", d.x_scale * 100.0);
        set_field_real(dialog, DR_BOX_RELAXATION_TIME, "%6.1f", d.T);
    }
    set_dialog_focus(dialog, DR_BOX_X_SCALE, true);
    // Works because the fit function and selection type codes are also the ids of their buttons.
    check_dialog_button(dialog, d.fit_function);
    check_dialog_button(dialog, d.selection_type);
}

void DR_box_field_changed(HWND dialog, int id) {
    relaxation_data& d = get_relaxation_data();
    const float v = float(get_field_real(dialog, id));
    switch (id) {
        case DR_BOX_X_SCALE:
            d.x_scale = v / 100.0f;
            // paint_DR divides by x_scale, so it must stay above zero. An entry of 0.5 percent
            // becomes 0.005, which beeps and is raised to 0.01.
            if (d.x_scale < 0.01f) {
                message_beep(0);
                d.x_scale = 0.01f;
            }
            break;
        case DR_BOX_MAXIMUM_AMP:
            d.A_inf = v;
            break;
        case DR_BOX_RELAXATION_TIME:
            d.T = v;
            break;
        case DR_BOX_INVERSION:
            d.W = v;
            break;
        case DR_BOX_RATE_CONSTANT:
            // The rate is the reciprocal of T; a rate of 0 or less names no time and is not taken.
            if (v > 0) d.T = 1.0f / v;
            break;
        default:
            break;
    }
}

bool choose_fit_function(HWND, int id) {
    get_relaxation_data().fit_function = id;
    return true;
}

bool choose_selection_type(HWND, int id) {
    get_relaxation_data().selection_type = id;
    return true;
}

// The second entry is the dialog's result or DIALOG_STAYS_OPEN. The choice buttons change the
// record as they are pressed, which is why Cancel has to run restore.
const dialog_button DR_BUTTONS[] = {
    {DIALOG_ID_OK, 1},
    {DIALOG_ID_CANCEL, 0,
     [](HWND dialog, int) {
         static_cast<const DR_box_settings*>(dialog_param(dialog))->restore();
         return true;
     }},
    {DR_T1_IR, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_T1_3IR, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_T2_SINGLE, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_T2_MULTIPLE, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_PRODUCT, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_REACTANT, DIALOG_STAYS_OPEN, choose_fit_function},
    {DR_AREA, DIALOG_STAYS_OPEN, choose_selection_type},
    {DR_POINT_HEIGHT, DIALOG_STAYS_OPEN, choose_selection_type},
    {DR_INTERPOLATED_HEIGHT, DIALOG_STAYS_OPEN, choose_selection_type},
};

constexpr auto DR_Box_proc = fields_and_buttons_proc<fill_DR_box, DR_box_field_changed, DR_BUTTONS>;

}  // namespace

int show_DR_box(HWND window) {
    DR_box_settings kept;
    return run_dialog(window, DR_BOX_DIALOG, DR_Box_proc, &kept) == 1 ? 1 : 0;
}

// A plot 800 wide with an end time of 6 puts time 1.5 at x = 200; an end time of 0 puts every
// point at x = 0.
int DR_time_to_x(int pw, float t, float end_time) {
    return end_time != 0 ? static_cast<int>(pw * (t / end_time)) : 0;
}

int DR_value_to_y(int ph, float v, float largest) {
    // Without a non-zero value there is no scale: the points lie on the axis.
    if (largest == 0) return 0;
    // The factor 2.5 puts the largest value at 0.4 of ph, inside the half height above the axis:
    // ph 500 gives y = -200. Pixel y grows downwards, hence the minus sign.
    return -static_cast<int>(ph * (v / (2.5f * largest)));
}

void paint_DR(const view_context& view, DC& dc, int, int width, int height) {
    if (!is_DR_active()) return;
    const relaxation_data& d = get_relaxation_data();
    select_clip_font(dc);
    // The margin and box size below come from char_width, so the font must be selected and
    // measured first.
    store_text_metrics(dc);
    const int c = char_width;
    // A scale below 1 stretches the plot past the window: 800 usable pixels at 0.5 give pw = 1600.
    const int pw = static_cast<int>((width - c) / d.x_scale);
    const int ph = get_plot_height(height) + line_height;
    const int u = c / 2 > 1 ? c / 2 : 1;
    HPEN kept = dc.select_object(AxisPen);
    dc.set_viewport_org(c, ph / 2);
    draw_axes(dc, pw, ph, d.end_time);

    dc.select_object(ImagPen);
    const float dt = pw > 0 ? d.end_time / pw : 0;
    float t = 0;
    dc.move_to(0, DR_value_to_y(ph, DR_model(d.A_inf, d.W, d.T, 0), d.largest_value));
    for (int k = 0; k <= pw; ++k, t += dt)
        dc.line_to(DR_time_to_x(pw, t, d.end_time),
                   DR_value_to_y(ph, DR_model(d.A_inf, d.W, d.T, t), d.largest_value));

    for (int i = 0; i < d.count && i < DR_MAX_PAIRS; ++i) {
        const float time = DR_time(i);
        dc.select_object(time < 0 ? IntPen : RealPen);
        draw_point_box(dc, DR_time_to_x(pw, std::fabs(time), d.end_time),
                       DR_value_to_y(ph, d.values[i], d.largest_value), u);
    }
    draw_results(dc, width, ph);
    dc.set_viewport_org(0, 0);
    // kept is what was selected before the first pen, so this one call undoes all the pen changes
    // above.
    if (kept) dc.select_object(kept);
}

outcome DR_to_clipboard(HWND) {
    if (!clipboard_set_text(DR_table_text()))
        return refuse_with_box("Not enough memory for clipboard use in DR");
    return outcome::done();
}

outcome collect_DR_data(HWND window) {
    begin_wait_cursor();
    const outcome collected = collect_DR_values();
    end_wait_cursor();
    if (!collected) return collected;
    const outcome copied = DR_to_clipboard(window);
    // Runs even when the copy failed, because new values have been collected by then and the
    // earlier T belongs to the old ones.
    get_relaxation_data().T = -1;
    return copied;
}

outcome enter_DR(HWND window) {
    // Comes first because leaving a sub-routine can restore the main menu, as exit_DR does, which
    // would undo the menu set below.
    exit_all_subroutines(window);
    set_DR_active(1);
    send_size(window);
    set_mode_menu(window, MODE_MENU_DR);
    relaxation_data& d = get_relaxation_data();
    if (d.count > DR_MAX_PAIRS) d.count = DR_MAX_PAIRS;
    // A failed start backs out through exit_DR, so the flag and the menu do not stay set, and the
    // reason goes to the caller.
    if (const outcome started = init_DR_fit(); !started) {
        exit_DR(window);
        return started;
    }
    return outcome::done();
}

void exit_DR(HWND window) {
    set_DR_active(0);
    restore_main_menu(window);
    send_size(window);
}

outcome optimize_DR_fit(HWND) {
    return fit_DR();
}
