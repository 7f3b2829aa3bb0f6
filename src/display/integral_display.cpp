/*
 * Runs the interactive integration of the 1D spectrum: the mode and its scroll bars, the cursor
 * read-out, the clicks that open and close an integral, and the keys that act on the one under the
 * cursor. begin_integral appends an entry to the shared integral list and remembers it in begun;
 * end_integral gives that entry its end and its sum, while abandon_integral takes it out again.
 * The bars write show.integral_offset and show.integral_zero. The value dialog sets REL_VALUE, the
 * one factor that turns raw sums into displayed values for the whole list.
 */
#include "display/integral_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/integral_table.h"
#include "analysis/integrals.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/readout.h"
#include "display/text_metrics.h"
#include "display/zoom.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "resources/integral_value_dialog.h"

namespace {

constexpr int SCALE_BAR_ID = 401;
constexpr int ZERO_BAR_ID = 402;
// Both bars hold the negated setting, because scroll positions grow downwards: an integral_zero of
// 30 puts the thumb at -30, above the middle, and lifts the curves by 30 percent of the plot
// height.
constexpr int BAR_MIN = -100;
constexpr int BAR_MAX = 100;

HWND scale_bar = nullptr;
HWND zero_bar = nullptr;

// The start line of the second click, and the integral that click added (null when the list could
// not grow): the third click ends that one and no other.
struct start_marker {
    bool shown = false;
    int x = 0;
} start;
integral* begun = nullptr;

// Compares addresses and never follows r, so it can be asked about a pointer whose integral may
// have been deleted since. Null gives false.
bool is_listed(const integral* r) {
    for (const integral* i = get_integral_list(); i; i = i->next)
        if (i == r) return true;
    return false;
}

std::unique_ptr<DC> window_dc(HWND window) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

// Takes the handle by reference so that the stored one is cleared with the window; a second call
// then does nothing.
void remove_bar(HWND& bar) {
    if (bar) destroy_window(bar);
    bar = nullptr;
}

HWND make_bar(HWND window, int id, int x, int height, int position) {
    HWND bar = create_scroll_bar(window, id, true, x, toolbar_height, scroll_thumb_width(), height);
    if (bar) {
        set_scroll_range(bar, SCROLL_BAR_CONTROL, BAR_MIN, BAR_MAX);
        set_scroll_pos(bar, SCROLL_BAR_CONTROL, position);
    }
    return bar;
}

int scale_bar_height() {
    return get_plot_height(draw_height) * 3 / 4;
}
int zero_bar_height() {
    return get_plot_height(draw_height) / 2;
}
int zero_bar_x() {
    return scroll_thumb_width() + 2;
}

// The bar's new position after the action in wparam, from `current`.
int moved_bar(HWND bar, int current, msg_wparam wparam) {
    const unsigned code = param_low_unsigned(wparam);
    // The cast brings the sign back, since the range goes below zero: a thumb at -30 arrives as
    // 65506 in the unsigned word.
    const int position = static_cast<int16_t>(param_high_unsigned(wparam));
    current = std::clamp(current, BAR_MIN, BAR_MAX);
    // The step is a difference added to the current position; from 95 a step of 10 stops at 100.
    const int to = std::clamp(current + child_bar_step(code, position, current, BAR_MAX), BAR_MIN, BAR_MAX);
    if (bar) set_scroll_pos(bar, SCROLL_BAR_CONTROL, to, true);
    return to;
}

// Hz and ppm of dimension 1 at a data point, as the read-out shows them.
float hz_at(int p) {
    return point_to_hz(static_cast<float>(p), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
}
float ppm_at(int p) {
    return readout_hz_to_ppm(hz_at(p), 0, 0.0f);
}

float sum_between(int a, int b) {
    const int n = headerA.points[0];
    if (!show.cvNMRdata || n <= 0) return 0.0f;
    // The two points may come in either order and may lie outside the data: with 1024 points, 1100
    // and 1000 become 1000 to 1023.
    const int lo = std::clamp(std::min(a, b), 0, n - 1);
    const int hi = std::clamp(std::max(a, b), 0, n - 1);
    return sum_real_points(show.cvNMRdata, lo, hi);
}

// ---- The value dialog -------------------------------------------------------------------------------

struct value_entry {
    float raw = 0;
    float entered = 0;
};

void value_proc(HWND dialog, const dialog_event& event) {
    auto* v = static_cast<value_entry*>(dialog_param(dialog));
    if (!v) return;
    switch (event.kind) {
        case DIALOG_INIT:
            set_field_real(dialog, REL_VALUE_ABSOLUTE, "% 9.1f", v->raw);
            v->entered = REL_VALUE * v->raw;
            set_field_real(dialog, REL_VALUE_CURRENT, "% 6.2f", v->entered);
            set_dialog_focus(dialog, REL_VALUE_CURRENT, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == REL_VALUE_CURRENT) {
                char text[81];
                get_dialog_text(dialog, REL_VALUE_CURRENT, text, sizeof text);
                // Text without a number reads as 0. OK then makes REL_VALUE 0, which turns the
                // curve labels off and leaves the cursor read-out showing raw sums.
                v->entered = std::strtof(text, nullptr);
            }
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // An integral summing to 0 cannot carry a scale: the old one stays.
                const float scale = v->raw != 0.0f ? v->entered / v->raw : 0.0f;
                // The typed value fixes the scale for every integral, not just this one: 2.5 typed
                // for a raw sum of 5000 gives 0.0005, so a sum of 10000 then shows as 5.00. The
                // finite test refuses a quotient that overflows.
                if (v->raw != 0.0f && std::isfinite(scale))
                    REL_VALUE = scale;
                else
                    message_beep(0);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 1);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---- The mode ---------------------------------------------------------------------------------------

void enter_ID(HWND window) {
    ID_active = 1;
    // With this off, the curves are drawn integral by integral as soon as the list has an entry;
    // an empty list still gives one curve over the whole range.
    full_integrals = 0;
    // Whatever a mode left by another's entry had begun is no longer drawn.
    start = {};
    begun = nullptr;
    remove_bar(scale_bar);
    scale_bar = make_bar(window, SCALE_BAR_ID, 0, scale_bar_height(), -show.integral_offset);
    set_mode_menu(window, MODE_MENU_ID);
    show_subroutine_title(ZO_active ? "ID and ZO" : "Integral");
}

outcome ID_command(HWND window) {
    // Its keys and its mouse act on the 1D display alone: over the 2D display the mode would only
    // hold the next line's keys.
    if (is_2D_display())
        return refuse_reply("%s",
                            "  ID: integrals are made on the 1D display only (1D leaves the 2D display).");
    exit_all_subroutines(window);
    enter_ID(window);
    return outcome::done();
}

void exit_ID(HWND window) {
    // An integral begun and never ended goes, rather than stay with its end before its start.
    abandon_integral();
    ID_active = 0;
    // Must follow abandon_integral, which acts only while cursor_mode is 2; clearing it earlier
    // would leave the unfinished integral in the list.
    cursor_mode = 0;
    restore_main_menu(window);
    // Only the scale bar goes with the mode. The zero bar has its own create and destroy calls.
    remove_bar(scale_bar);
    if (ZO_active)
        show_subroutine_title("Zoom");
    else
        show_base_title();
    send_size(window);
}

// ---- The scroll bars --------------------------------------------------------------------------------

void resize_ID_scroll_bar(HWND) {
    if (ID_active && scale_bar) move_window(scale_bar, 0, 0, scroll_thumb_width(), scale_bar_height());
}

void resize_ID_zero_scroll_bar(HWND) {
    if (zero_bar) move_window(zero_bar, zero_bar_x(), 0, scroll_thumb_width(), zero_bar_height());
}

void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam) {
    // Negated on the way in and again on the way out: an offset of 10 is bar position -10, and a
    // step of 5 gives -5, stored as 5.
    show.integral_offset = -moved_bar(scale_bar, -show.integral_offset, wparam);
    // Takes the focus back from the bar, so that key presses go to the window again.
    set_focus(window);
    redraw_after_command(window);
}

void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam) {
    show.integral_zero = -moved_bar(zero_bar, -show.integral_zero, wparam);
    set_focus(window);
}

void create_ID_zero_scroll_bar(HWND window) {
    remove_bar(zero_bar);
    zero_bar = make_bar(window, ZERO_BAR_ID, zero_bar_x(), zero_bar_height(), -show.integral_zero);
}

void destroy_ID_zero_scroll_bar() {
    remove_bar(zero_bar);
}

int is_ID_zero_scroll_bar() {
    return zero_bar ? 1 : 0;
}

// ---- The cursor and the three clicks ----------------------------------------------------------------

void draw_ID_cursor_line(HWND window, int x) {
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc) return;
    HBRUSH kept = ZoomBrush ? dc->select_object(ZoomBrush) : nullptr;
    // PATINVERT XORs the column, so a second call with the same x wipes the line. The caller has
    // to pass the old x before drawing at a new one.
    dc->pat_blt(x, 0, 1, draw_height, PATINVERT);
    if (kept) dc->select_object(kept);
}

void show_ID_cursor_readout(HWND window, int x) {
    clear_readout_box(window);
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc) return;
    select_clip_font(*dc);
    dc->set_text_align(TA_RIGHT);
    dc->set_bk_mode(TRANSPARENT);
    const int p = xpixel_to_point(x);
    char text[200];
    if (start.shown) {
        // Once the start line is down, an extra line of text gives the sum and the distances from
        // it. The point count is unsigned, but Hz and ppm are cursor minus start and change sign
        // with the side the cursor is on.
        const int p0 = xpixel_to_point(start.x);
        float sum = sum_between(p, p0);
        if (REL_VALUE > 0.0f) sum *= REL_VALUE;
        std::snprintf(text, sizeof text, "% 9.2f Integral   PT=% 6ld   % 6.1f Hz   % 6.2f PPM",
                      static_cast<double>(sum), static_cast<long>(std::abs(p - p0)),
                      static_cast<double>(hz_at(p) - hz_at(p0)), static_cast<double>(ppm_at(p) - ppm_at(p0)));
        dc->text_out(draw_width, draw_height - 3 * line_height, text);
    }
    std::snprintf(text, sizeof text, "PT=% 6ld   % 6.1f Hz   % 6.2f PPM", static_cast<long>(p),
                  static_cast<double>(hz_at(p)), static_cast<double>(ppm_at(p)));
    dc->text_out(draw_width, draw_height - 2 * line_height, text);
}

void begin_integral(HWND window, int x) {
    start = {true, x};
    invert_marker_column(window, x);
    // Cleared before the list is asked to grow, so that after a failure the closing click finds no
    // integral and only wipes the marker.
    begun = nullptr;
    if (add_integral()) {
        begun = get_current_integral();
        begun->start = xpixel_to_point(x);
    } else {
        message_beep(0);
    }
}

void end_integral(HWND window, int x) {
    // Inverting the same column again removes the marker. Without the test, a call with no marker
    // on screen would draw one.
    if (start.shown) invert_marker_column(window, start.x);
    start.shown = false;
    // The integral may have been deleted between the two clicks, so the list is searched before
    // the pointer is used.
    integral* r = is_listed(begun) ? begun : nullptr;
    begun = nullptr;
    if (r) {
        const int n = headerA.points[0];
        // A click past the last point ends the integral on it, 1023 for 1024 points; the outer max
        // keeps the result at 0 when there are no points.
        r->end = std::max(std::min(xpixel_to_point(x), n - 1), 0);
        // Dragging leftwards is allowed: a start of 700 and an end of 300 become 300 to 700. The
        // curve drawing skips an integral whose start lies after its end.
        if (r->end < r->start) std::swap(r->start, r->end);
        r->value = sum_between(r->start, r->end);
    }
    redraw_after_command(window);
}

void abandon_integral() {
    if (cursor_mode == 2) {
        const integral* last = get_integral_list();
        while (last && last->next) last = last->next;
        // delete_last_integral works on the tail, so the begun integral is removed only when it is
        // the tail; otherwise a finished one would be lost.
        if (begun && begun == last) delete_last_integral();
    }
    forget_begun_integral();
}

void forget_begun_integral() {
    // Neither the list nor the screen is touched here, so an integral already added stays in the
    // list.
    start.shown = false;
    begun = nullptr;
}

// ---- Keys on the integral under the cursor ----------------------------------------------------------

void set_integral_label_position(int x, int position) {
    // A hit also makes the integral current, which is why get_current_integral is used straight
    // after. Where labels follow the curve's end, the position counts lines from there: 1 is level
    // with it, 3 is two lines lower.
    if (find_integral_at(xpixel_to_point(x))) get_current_integral()->label_position = position;
}

void delete_integral_at_cursor(int x) {
    if (find_integral_at(xpixel_to_point(x))) remove_current_integral();
}

void set_integral_value_at_cursor(HWND window, int x) {
    if (!find_integral_at(xpixel_to_point(x))) {
        message_beep(0);
        return;
    }
    // The entry lives on this stack frame while the dialog runs. Nothing is read back from it, as
    // the dialog's OK writes REL_VALUE itself.
    value_entry entry;
    entry.raw = get_current_integral()->value;
    run_dialog(window, INTEGRAL_VALUE_DIALOG, value_proc, &entry);
}

// ---- Clipboard --------------------------------------------------------------------------------------

outcome integrals_to_clipboard(HWND window) {
    if (!have_integrals()) {
        message_beep(0);
        return refuse_with_box("No Sub-Integrals defined yet.");
    }
    // Ordering comes before formatting, and it changes the shared list itself, not a copy.
    order_integrals();
    if (!clipboard_set_text(format_integral_table())) {
        message_beep(0);
        constexpr const char* no_memory = "Not enough memory to\nmove Sub-Integrals to Clipboard.";
        message_box(window, no_memory, nullptr, MB_OK_ONLY | MB_ICON_WARNING);
        return outcome::failed(no_memory, told_by::box).as_shown();
    }
    return outcome::done();
}

void reset_integral_display_state() {
    remove_bar(scale_bar);
    remove_bar(zero_bar);
    start = {};
    begun = nullptr;
}
