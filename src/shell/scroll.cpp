/*
 * Turns scroll, wheel and size messages into changes of the display's scale and zoom region, and
 * paints the window. A vertical message becomes a displacement, then a clamped position, then the
 * setting that the current view draws with; a horizontal one moves the zoom region, and the bar's
 * position is worked out again from where the region lands. Resizing goes the other way and
 * derives ranges and positions from the settings. The two directions have to stay inverse to each
 * other, or the bar would jump on the next resize.
 */
#include "shell/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "analysis/settings.h"
#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display/image_display.h"
#include "display/integral_display.h"
#include "display/mapping.h"
#include "display/peak_labels.h"
#include "platform/dc_devices.h"
#include "platform/scrollbar.h"
#include "platform/statusbar.h"
#include "shell/key_dispatch.h"
#include "shell/startup.h"
#include "shell/statusbar.h"
#include "simulation/shim_model.h"

int vscroll_pos = 0, vscroll_min = -5000, vscroll_max = 5000;
int hscroll_pos = 0, hscroll_min = 0, hscroll_max = 0;
int last_hscroll_pos = 0;
int horizontal_scroll_bars = 0;

namespace {

// The vertical bar's meaning depends on the view.
enum class bar_view { two_d, image, one_d };
// The 2D test comes first, so it wins should both tests hold.
bar_view current_view() {
    if (is_2D_display()) return bar_view::two_d;
    if (is_image_display()) return bar_view::image;
    return bar_view::one_d;
}

// The 2D display's steps follow the root of the minimum height MH, which sets its levels: a line
// its whole part, a page ten times.
int threshold_step(float factor) {
    // The factor is applied before the fraction is cut: with MH at 20 the root is 4.47, so a line
    // is 4 and a page 44, not 40. A negative MH counts as 0, and the lower bound of 1 keeps the
    // bar moving when the root is below 1.
    const int step = static_cast<int>(factor * std::sqrt(std::max(0.0f, MH)));
    return std::max(1, step);
}

// The result is a displacement from vscroll_pos, also for a dragged thumb, whose target position
// is turned into a difference. Unknown codes give 0.
int vertical_step(bar_view view, unsigned code, unsigned position) {
    switch (code) {
        case SCROLL_LINE_UP:
        case SCROLL_LINE_DOWN: {
            const int step = view == bar_view::two_d ? threshold_step(1.0f) : view == bar_view::image ? 1 : 5;
            return code == SCROLL_LINE_UP ? -step : step;
        }
        case SCROLL_PAGE_UP:
        case SCROLL_PAGE_DOWN: {
            const int step = view == bar_view::two_d ? threshold_step(10.0f) : 50;
            return code == SCROLL_PAGE_UP ? -step : step;
        }
        case SCROLL_THUMB_POSITION:
        case SCROLL_THUMB_TRACK: {
            // The 1D range reaches below zero, but the position arrives as an unsigned 16-bit
            // half: 65036 has to be read back as -500. The other views run from 0 to 1000 and need
            // no sign.
            const int to =
                view == bar_view::one_d ? static_cast<int16_t>(position) : static_cast<int>(position);
            return to - vscroll_pos;
        }
        case SCROLL_TOP:
            return vscroll_max - vscroll_pos;
        case SCROLL_BOTTOM:
            return -vscroll_pos;
        default:
            return 0;
    }
}

// A bar position moved by d as a 16-bit value and held within the range.
int moved(int pos, int d, int min, int max) {
    // With a maximum of 5000, position 4980 moved by 50 gives 5030 and is held at 5000.
    return std::clamp(static_cast<int>(static_cast<int16_t>(pos + d)), min, max);
}

void child_bar(HWND window, msg_wparam wparam, msg_lparam lparam) {
    // For a child bar, lparam carries the control id that selects the handler.
    switch (static_cast<int>(lparam)) {
        case DC_SCROLL_BAR_ID:
            dc_scroll(window, param_low_unsigned(wparam), static_cast<int>(param_high_unsigned(wparam)),
                      find_child(window, DC_SCROLL_BAR_ID));
            break;
        case ID_SCROLL_BAR_ID:
            scroll_ID_scroll_bar(window, wparam, lparam);
            break;
        case ID_ZERO_SCROLL_BAR_ID:
            scroll_ID_zero_scroll_bar(window, wparam, lparam);
            break;
        default:
            return;
    }
    // Reached only after one of the three bars took the message; an unknown id has already
    // returned.
    redraw_after_command(window);
}

// The new vertical position becomes the view's scale.
void apply_vertical_position(bar_view view) {
    // An active QEL takes the position before any view does, so MH, the image scroll and the 1D
    // scale stay untouched.
    if (is_QEL_active()) {
        set_QEL_vertical_scale(vscroll_pos);
    } else if (view == bar_view::two_d) {
        // Inverse of the position computed in set_ranges_for_view, which is 100 times the root of
        // MH: position 250 gives a root of 2.5 and an MH of 6.25.
        const float root = static_cast<float>(vscroll_pos) / 100.0f;
        MH = root * root;
    } else if (view == bar_view::image) {
        set_image_scroll(vscroll_pos);
    } else {
        // The sign turns because scrolling up lowers the position. Each 100 steps double or halve
        // the scale: position -100 gives a scroll of 100 and a scale of 2, position 100 a scale of
        // 0.5.
        show.vscale_scroll = static_cast<int16_t>(-vscroll_pos);
        show.vscale = std::pow(2.0f, static_cast<float>(show.vscale_scroll) / 100.0f);
    }
}

// The steps are percentages of the zoom region's width, the unit move_zoom_region expects.
int horizontal_step(unsigned code, unsigned position) {
    switch (code) {
        case SCROLL_LINE_LEFT:
            return -2;
        case SCROLL_LINE_RIGHT:
            return 2;
        case SCROLL_PAGE_LEFT:
            return -10;
        case SCROLL_PAGE_RIGHT:
            return 10;
        case SCROLL_THUMB_POSITION:
        case SCROLL_THUMB_TRACK:
            return static_cast<int>(position) - hscroll_pos;
        default:
            return 0;
    }
}

// Moves the zoom region by d percent of its width, at least one point, never past either end.
// Without two points there is no region to move.
void move_zoom_region(int d) {
    if (headerA.points[0] < 2) return;
    const int width = show.zoom_x1 - show.zoom_x0;
    int s = static_cast<int>(static_cast<float>(d) / 100.0f * static_cast<float>(width));
    // A narrow region would otherwise not move at all: 2 percent of a width of 30 is 0.6, cut to
    // 0. A d of 0 would land here as a move to the left, so callers must not pass it.
    if (s == 0) s = d > 0 ? 1 : -1;
    const int last = headerA.points[0] - 1;
    show.zoom_x0 = std::max(0, show.zoom_x0 + s);
    show.zoom_x1 = show.zoom_x0 + width;
    // The width survives a stop at the right end: with 1000 points, 895 to 995 moved by 10 becomes
    // 899 to 999. A width larger than the data leaves the region from 0 to the last point.
    if (show.zoom_x1 > last) {
        show.zoom_x1 = last;
        show.zoom_x0 = std::max(0, last - width);
    }
    check_zoom_region();
}

int middle_percent() {
    return point_to_percent((long{show.zoom_x0} + show.zoom_x1) / 2);  // no overflow at the int range's ends
}

void set_ranges_for_view() {
    if (is_2D_display() || is_image_display()) {
        vscroll_max = 1000;
        vscroll_min = 0;
        hscroll_min = hscroll_max = 0;
        vscroll_pos =
            is_2D_display() ? static_cast<int>(100.0f * std::sqrt(std::max(0.0f, MH))) : get_image_scroll();
    } else {
        vscroll_max = 5000;
        vscroll_min = -5000;
        hscroll_min = 0;
        hscroll_max = horizontal_scroll_bars ? 100 : 0;
        // Matches the turned sign in apply_vertical_position.
        vscroll_pos = -show.vscale_scroll;
    }
}

}  // namespace

void set_horizontal_scroll_bars(int flag) {
    horizontal_scroll_bars = flag;
}

void WM_VScroll(HWND window, msg_wparam wparam, msg_lparam lparam) {
    if (cursor_mode != 0) return;
    // A nonzero lparam marks a child bar. This comes before the suspension test, so child bars
    // keep working while the window's own bar is suspended.
    if (lparam != 0) return child_bar(window, wparam, lparam);
    if (is_vscroll_suspended()) return;
    const bar_view view = current_view();
    const int d = vertical_step(view, param_low_unsigned(wparam), param_high_unsigned(wparam));
    // The position is stored first because apply_vertical_position reads it from vscroll_pos.
    vscroll_pos = moved(vscroll_pos, d, vscroll_min, vscroll_max);
    set_scroll_pos(window, SCROLL_BAR_VERTICAL, vscroll_pos, true);
    apply_vertical_position(view);
    redraw_after_command(window);
}

void WM_HScroll(HWND window, msg_wparam wparam, msg_lparam) {
    const int d = horizontal_step(param_low_unsigned(wparam), param_high_unsigned(wparam));
    if (d == 0) return;
    hscroll_pos = moved(hscroll_pos, d, hscroll_min, hscroll_max);
    move_zoom_region(d);
    // The region may have stopped at an end of the data, so the position is taken from its middle
    // and not from the requested step.
    hscroll_pos = middle_percent();
    set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, hscroll_pos, true);
    redraw_after_command(window);
}

void WM_MouseWheel(HWND window, msg_wparam wparam, msg_lparam) {
    // The high half is signed: 65416 stands for -120, a turn downward. Only the sign is used
    // below, so a larger delta still makes one step.
    const int delta = static_cast<int16_t>(param_high_unsigned(wparam));
    if (delta == 0) return;
    const bool page = (param_low_unsigned(wparam) & MOUSE_SHIFT) != 0;
    const unsigned code = page ? (delta > 0 ? SCROLL_PAGE_UP : SCROLL_PAGE_DOWN)
                               : (delta > 0 ? SCROLL_LINE_UP : SCROLL_LINE_DOWN);
    // An lparam of 0 makes WM_VScroll treat this as the window's own bar, with its cursor and
    // suspension tests.
    send_message(window, MSG_VSCROLL, make_word_pair(code, 0), 0);
}

void WM_Size(HWND window, msg_wparam wparam, msg_lparam lparam) {
    draw_height = param_high(lparam);
    draw_width = param_low(lparam);
    size_dc_scroll(window);
    resize_ID_scroll_bar(window);
    resize_ID_zero_scroll_bar(window);
    // Has to run before the calls below, which pass on the ranges and the vertical position it
    // sets.
    set_ranges_for_view();
    set_scroll_range(window, SCROLL_BAR_VERTICAL, vscroll_min, vscroll_max, false);
    set_scroll_pos(window, SCROLL_BAR_VERTICAL, vscroll_pos, true);
    hscroll_pos = middle_percent();
    set_scroll_range(window, SCROLL_BAR_HORIZONTAL, hscroll_min, hscroll_max, false);
    set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, hscroll_pos, true);
    if (hscroll_pos != last_hscroll_pos) last_hscroll_pos = hscroll_pos;
    if (!hWndStatus) return;
    send_message(hWndStatus, MSG_SIZE, wparam, lparam);
    layout_status_bar(window, hWndStatus);
}

int WM_Paint(HWND window, int width, int height) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return 0;
    // The command box lies in the client area's own coordinates, not in the drawing's (which
    // start below the tool bar).
    const int client_state = dc->save_dc();
    set_drawing_mapping(*dc, width, height);
    const int drawn = paint_display(window, *dc, width, height);
    dc->restore_dc(client_state);
    if (drawn != 0) paint_command_line(window, *dc);
    return 0;
}
