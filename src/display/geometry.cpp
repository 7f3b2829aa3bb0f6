/*
 * Works out how much of the window the plot may fill, and runs three interactive tools on top of
 * it: an inverting rubber band, a scroll bar for the DC offset and a text overlay from the
 * clipboard. The band lives in one shared record: a caller sets the rectangle and the anchor, a
 * hit test settles which part is gripped, and each later mouse point moves the edges by its
 * distance from the previous one. The scroll bar keeps its position and show.dc_offset as
 * negatives of each other. The overlay stores its place as fractions of the drawing area, and the
 * AD command changes the data itself.
 */
#include "display/geometry.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/nonfinite.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/printing.h"
#include "display/stacked_plot.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "resources/menu_ids.h"

// ---- Plot geometry ------------------------------------------------------------------------------

int get_plot_height(int height) {
    // Time-domain data gets its zero line at 45 % of the space below the tool bar: height 640 with
    // a tool bar of 40 gives 270.
    if (headerA.domain[0] == 0) return trunc_to_int((height - toolbar_height) * 0.45);
    return get_frequency_plot_height(height);
}

int get_frequency_plot_height(int height) {
    // Paper has no tool bar or command line, so room is kept for parameter and axis text instead.
    if (view().on_paper) return height - 3 * get_parm_font_height() - 4 * get_axis_font_height();
    return height - toolbar_height - 2 * get_cmdline_font_height() - 5 * get_axis_font_height();
}

int get_plot_width(int width) {
    if (view().stacked_view || !is_2D_display() || headerA.axis_type[1] == 0) return width;
    // Selecting the axis font refreshes char_width, which the next line depends on; without a
    // device context the value left by the last selected font is used. At 8 pixels a character, a
    // width of 1000 becomes 944.
    if (std::unique_ptr<DC> dc = get_window_dc(get_main_window())) select_axis_font(*dc);
    return width - 7 * char_width;
}

int scale_percent(double a, double b) {
    return trunc_to_int(static_cast<long double>(a) * b / 100.0L);
}

// ---- Rubber band ----------------------------------------------------------------------------------

namespace {

drag_rect_record drag_rect;
int drag_flag = 0;

// Mouse points count from the top of the window, while the band's edges count from below the tool
// bar.
mouse_point below_toolbar(mouse_point point) {
    return {point.x, static_cast<int16_t>(point.y - toolbar_height)};
}

// type and result number the corners differently: bottom-left is type 4 but result 3, top-right
// type 3 but result 4. Keep the two apart.
struct hit_area {
    int type;
    int16_t result;
    cursor_kind cursor;
};

// The edges themselves count as inside. Corners are tried before the body, and in a rectangle
// smaller than two handles the top-left one wins. With left 10 and handle 8, x from 10 to 17 lies
// in a left corner.
hit_area hit_of(int x, int y) {
    const drag_rect_record& r = drag_rect;
    const int h = r.handle;
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return {DRAG_NONE, 0, CURSOR_ARROW};
    if (x < r.left + h && y < r.top + h) return {DRAG_TOP_LEFT, 2, CURSOR_SIZE_NWSE};
    if (x < r.left + h && y > r.bottom - h) return {DRAG_BOTTOM_LEFT, 3, CURSOR_SIZE_NESW};
    if (x > r.right - h && y < r.top + h) return {DRAG_TOP_RIGHT, 4, CURSOR_SIZE_NESW};
    if (x > r.right - h && y > r.bottom - h) return {DRAG_BOTTOM_RIGHT, 5, CURSOR_SIZE_NWSE};
    return {DRAG_MOVE, 1, CURSOR_CROSS};
}

// Takes the band off the screen, lets `move` change it by the mouse movement, and draws it again.
template <typename Move>
void move_band(HWND window, mouse_point point, HBRUSH brush, Move move) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) {
        // The band must be drawn and erased under the same mapping, or the second inversion would
        // miss the pixels of the first.
        set_drawing_mapping(*dc, draw_width, draw_height);
        draw_drag_rect(*dc, brush);
    }
    // The record is updated even without a device context, so the rectangle keeps up with the
    // mouse although nothing is drawn.
    drag_rect.current = below_toolbar(point);
    move(drag_rect.current.x - drag_rect.previous.x, drag_rect.current.y - drag_rect.previous.y);
    if (dc) draw_drag_rect(*dc, brush);
    drag_rect.previous = drag_rect.current;
}

}  // namespace

// Expects left <= right and top <= bottom; with a pair swapped, hit_of finds no point inside.
void set_drag_rect(int left, int right, int top, int bottom, int handle) {
    drag_rect.left = left;
    drag_rect.right = right;
    drag_rect.top = top;
    drag_rect.bottom = bottom;
    drag_rect.handle = handle;
}

void get_drag_rect(drag_rect_record* record) {
    record->left = drag_rect.left;
    record->right = drag_rect.right;
    record->top = drag_rect.top;
    record->bottom = drag_rect.bottom;
    record->handle = drag_rect.handle;
}

// Handle size, drag type and active flag stay as they were.
void clear_drag_rect() {
    drag_rect.left = drag_rect.right = drag_rect.top = drag_rect.bottom = 0;
}

int is_drag_active() {
    return drag_rect.active;
}
void set_drag_active() {
    drag_rect.active = 1;
}
void clear_drag_active() {
    drag_rect.active = 0;
}
int get_drag_type() {
    return drag_rect.type;
}

// Call this when a drag begins: with both points equal, the first movement is measured from the
// press and the band does not jump.
void set_drag_anchor(mouse_point point) {
    drag_rect.current = drag_rect.previous = below_toolbar(point);
}

int16_t drag_rect_hit_test(HWND window, mouse_point point) {
    // During a drag the grip stays fixed, even when the pointer slips off the corner it started
    // on.
    if (drag_rect.active) return static_cast<int16_t>(drag_rect.type);
    const mouse_point at = below_toolbar(point);
    const hit_area hit = hit_of(at.x, at.y);
    set_window_cursor(window, hit.cursor);
    drag_rect.type = hit.type;
    return hit.result;
}

// PATINVERT makes drawing reversible: a second call with the same rectangle and brush restores the
// pixels. Each draw that is to vanish therefore needs its partner before any edge changes.
void draw_drag_rect(DC& dc, HBRUSH brush) {
    const drag_rect_record& r = drag_rect;
    const int h = r.handle;
    HBRUSH kept = brush ? dc.select_object(brush) : nullptr;
    // In these entries right and bottom hold a width and a height, as pat_blt takes them, not
    // coordinates.
    const dc_rect parts[] = {
        {r.left + 1, r.top + 1, h, h},         {r.right - h, r.top + 1, h, h},
        {r.right - h, r.bottom - h, h, h},     {r.left + 1, r.bottom - h, h, h},
        {r.left, r.top, r.right - r.left, 1},  {r.left, r.top, 1, r.bottom - r.top},
        {r.right, r.top, 1, r.bottom - r.top}, {r.left, r.bottom, r.right - r.left, 1},
    };
    for (const dc_rect& p : parts) dc.pat_blt(p.left, p.top, p.right, p.bottom, PATINVERT);
    if (kept) dc.select_object(kept);
}

// A drag that began outside the rectangle is ignored unless force is set; then the default branch
// moves the whole rectangle.
void drag_rect_update(HWND window, mouse_point point, HBRUSH brush, int force) {
    if (!force && drag_rect.type == DRAG_NONE) return;
    move_band(window, point, brush, [](int dx, int dy) {
        drag_rect_record& r = drag_rect;
        switch (r.type) {
            case DRAG_TOP_LEFT:
                r.left += dx, r.top += dy;
                break;
            case DRAG_TOP_RIGHT:
                r.right += dx, r.top += dy;
                break;
            case DRAG_BOTTOM_LEFT:
                r.left += dx, r.bottom += dy;
                break;
            case DRAG_BOTTOM_RIGHT:
                r.right += dx, r.bottom += dy;
                break;
            default:
                r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
        }
    });
}

// Ignores the drag type: the top-left corner stays put and the opposite one follows the mouse.
void drag_rect_stretch(HWND window, mouse_point point, HBRUSH brush) {
    move_band(window, point, brush, [](int dx, int dy) {
        drag_rect.right += dx;
        drag_rect.bottom += dy;
    });
}

void set_drag_flag(int flag) {
    drag_flag = flag > 0 ? 1 : 0;
}

// ---- DC-offset scroll bar ----------------------------------------------------------------------------

int dc_scroll_on = 0;

namespace {

constexpr int DC_SCROLL_MIN = -100;
constexpr int DC_SCROLL_MAX = 100;

HWND dc_scroll_bar = nullptr;
int dc_scroll_position = 0;
int dc_scroll_last_step = 0;

int bar_height() {
    return get_plot_height(draw_height) * 3 / 4;
}

void remove_bar() {
    if (dc_scroll_bar) destroy_window(dc_scroll_bar);
    dc_scroll_bar = nullptr;
}

}  // namespace

int enter_dc_scroll(HWND window) {
    exit_all_subroutines(window);
    // A bar left from an earlier entry is destroyed first, since its handle is about to be
    // overwritten.
    remove_bar();
    dc_scroll_on = 1;
    dc_scroll_bar =
        create_scroll_bar(window, DC_SCROLL_ID, true, 0, toolbar_height, scroll_thumb_width(), bar_height());
    // Moving the thumb up lowers the position but must raise the trace, hence the sign: an offset
    // of 25.7 starts the bar at -25.
    dc_scroll_position = -trunc_to_int(show.dc_offset);
    if (dc_scroll_bar) {
        set_scroll_range(dc_scroll_bar, SCROLL_BAR_CONTROL, DC_SCROLL_MIN, DC_SCROLL_MAX);
        set_scroll_pos(dc_scroll_bar, SCROLL_BAR_CONTROL, dc_scroll_position);
    }
    return 1;
}

// The offset reached stays in show.dc_offset; only the bar and its mode go away.
int leave_dc_scroll(HWND window) {
    dc_scroll_on = 0;
    cursor_mode = 0;
    set_vscroll_suspended(0);
    set_focus(window);
    remove_bar();
    return 1;
}

int size_dc_scroll(HWND) {
    if (dc_scroll_bar) move_window(dc_scroll_bar, 0, 0, scroll_thumb_width(), bar_height());
    return 1;
}

int dc_scroll(HWND window, unsigned code, int position, HWND) {
    const int step = child_bar_step(code, position, dc_scroll_position, DC_SCROLL_MAX);
    dc_scroll_last_step = step;
    set_dc_scroll_pos(window, dc_scroll_position + step);
    return 1;
}

// Returns a distance, not a target, so the caller adds it to `current`. A thumb at 40 with current
// 25 gives 15, and the sum lands on 40.
int child_bar_step(unsigned code, int position, int current, int max) {
    switch (code) {
        case SCROLL_LINE_UP:
            return -1;
        case SCROLL_LINE_DOWN:
            return 1;
        case SCROLL_PAGE_UP:
            return -10;
        case SCROLL_PAGE_DOWN:
            return 10;
        case SCROLL_THUMB_POSITION:
        case SCROLL_THUMB_TRACK:
            return position - current;
        case SCROLL_TOP:
            return max - current;
        case SCROLL_BOTTOM:
            return -current;
        default:
            return 0;
    }
}

// Bar, kept position and offset change together here, and steps past either end stop at the limit:
// position -95 with a page up becomes -100, an offset of 100. Redrawing is left to the caller.
void set_dc_scroll_pos(HWND window, int position) {
    if (!dc_scroll_bar) return;
    dc_scroll_position = std::clamp(position, DC_SCROLL_MIN, DC_SCROLL_MAX);
    set_scroll_pos(dc_scroll_bar, SCROLL_BAR_CONTROL, dc_scroll_position);
    show.dc_offset = static_cast<float>(-dc_scroll_position);
    // A click on the bar can take the keyboard focus; handing it back lets typed digits reach the
    // window.
    set_focus(window);
}

int is_dc_scroll_on() {
    return dc_scroll_on;
}

void dc_scroll_key(HWND window, int key) {
    if (!dc_scroll_bar || is_2D_display()) return;
    if (key < '0' || key > '9') {
        message_beep(0);
        return;
    }
    // Key 3 sets position -30, which is an offset of +30.
    set_dc_scroll_pos(window, -10 * (key - '0'));
    redraw_after_command(window);
}

// ---- Clipboard text ------------------------------------------------------------------------------------

namespace {
int16_t clipboard_text_shown = 0;
float clipboard_y = 0.0f;
float clipboard_x = 0.0f;

void check_clipboard_item(HWND window, bool on) {
    if (HMENU menu = get_menu(window)) check_menu_item(menu, IDM_CLIPBOARD_TEXT, on);
}

// An area of zero size gives 0, the top left, instead of a division by zero.
float fraction(int a, int whole) {
    return whole == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(whole);
}
}  // namespace

int16_t is_clipboard_text_on() {
    return clipboard_text_shown;
}

void clipboard_text_on(HWND window) {
    clipboard_text_shown = 1;
    check_clipboard_item(window, true);
}

void clipboard_text_off(HWND window) {
    clipboard_text_shown = 0;
    check_clipboard_item(window, false);
}

void reset_clipboard_text_state() {
    clipboard_text_shown = 0;
    clipboard_y = clipboard_x = 0.0f;
}

// Takes y before x. Fractions let the text keep its relative place when the area drawn on has
// another size.
void set_clipboard_text_pos(int y, int x) {
    clipboard_y = fraction(y, draw_height);
    clipboard_x = fraction(x, draw_width);
}

// Does not look at the shown flag; the caller decides whether to draw. A stored y of 0.25 with
// height 840 and a tool bar of 40 puts the top at 200. A clipboard without text draws nothing.
int draw_clipboard_text(const view_context& view, HWND, DC& dc, int width, int height) {
    dc_rect rect;
    rect.top = trunc_to_int(static_cast<float>(height - toolbar_height) * clipboard_y);
    rect.left = trunc_to_int(static_cast<float>(width) * clipboard_x);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    dc.set_text_align(TA_LEFT | TA_TOP);
    dc.set_bk_mode(TRANSPARENT);
    std::string text;
    if (clipboard_get_text(&text)) {
        select_clip_font(dc);
        dc.draw_text(text, &rect, DT_EXPANDTABS);
    }
    return 1;
}

// ---- Commands --------------------------------------------------------------------------------------------

outcome dc_command(HWND window, const char*) {
    // Its keys act on the 1D display alone: over the 2D display the mode would only hold the next
    // line's keys.
    if (is_2D_display())
        return refuse_reply("%s",
                            "  DC: the DC offset is set on the 1D display only (1D leaves the 2D display).");
    enter_dc_scroll(window);
    return outcome::done();
}

outcome ad_command(HWND, const char*) {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    if (!v || n < 1) return outcome::refused("AD: there is no data set to lift.", told_by::status);
    // The extremes of the slice as it stands: a batch run has drawn nothing that worked them out.
    find_data_min_max();
    // Data running from -1 to 5 is lifted by 2.
    const float lift = (show.data_max - show.data_min) / 3.0f;
    long bad = 0;
    // All sums are tried before one is written, so a refusal leaves the whole slice as it was.
    // Only real parts are lifted.
    for (long i = 0; i < n; ++i) bad += made_nonfinite(v[i], {v[i].real() + lift, v[i].imag()}) ? 1 : 0;
    if (const outcome finite = refuse_nonfinite_carried(bad, "a third of the data's height", "AD"); !finite)
        return finite;
    for (long i = 0; i < n; ++i) v[i].real(v[i].real() + lift);
    data_modified = 1;
    return outcome::done();
}
