/*
 * Draws a list of stored spectra over the current 1D spectrum and lets the user edit, select and
 * move them. draw_buffers numbers each buffer and stores the drawing size in it; draw_buffer, the
 * baseline hit test and the drag functions later read that size back, so a buffer must have been
 * drawn before the mouse can work on it. Editing writes straight into the current buffer and keeps
 * a copy for Cancel. A drag lives in drag_y, which is set by drawing the mark, read by the drop
 * and cleared by the erase.
 */
#include "display/buffer_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "resources/buffers_dialog.h"

namespace {

int drag_y = 0;  // y of the drag mark; 0 while none is shown

// Points are sent to the device in runs of this length, so the line vector never grows past its
// reserved size.
constexpr int POLYLINE_POINTS = 256;

// A pixel position from a value that may lie far outside any drawing.
int pixel(double v) {
    // NaN is the one value unequal to itself; it would pass through clamp, and casting it to int
    // is undefined. The limit of 1e9 also leaves room in a 32-bit int for the sums made by
    // callers: a baseline near 1e9 less another 1e9 still fits.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

// The mapping is set to the same draw_width and draw_height as the main drawing, so that marks and
// flashes land on the pixels already shown. The result is null when the window gives no context,
// and callers test for that.
std::unique_ptr<DC> window_dc(HWND window) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

// The visible points x0..x1 of dimension 1.
void visible_points(int n, int* x0, int* x1) {
    *x0 = 0;
    *x1 = n - 1;
    // Only this layout follows the zoom region; the others span the full spectrum, 0 to 1023 for
    // 1024 points.
    if (show.display_layout == 3) {
        *x0 = show.zoom_x0;
        *x1 = show.zoom_x1;
    }
}

// Screen and paper have separate widths and separate monochrome settings. The caller owns the pen
// and must delete it after selecting another one.
HPEN make_pen(const view_context& view, const Buffer& b) {
    int width = b.penWscr;
    COLORREF colour = b.colour;
    if (view.on_paper) {
        width = b.penWprt;
        if (!is_print_color()) colour = RGB(0, 0, 0);
    } else if (is_display_mono()) {
        colour = RGB(0, 0, 0);
    }
    // Style and width are limited again here, because a buffer's values need not have come through
    // the dialog, which applies the same limits.
    return create_pen(std::clamp(b.pen_style, 0, 3), std::max(1, width), colour);
}

// Writes the label one capital's width to the right of x, above the baseline y0. A comment that
// starts with '!' is hidden: in BU mode only the number is shown, and outside it nothing.
void draw_label(DC& dc, const Buffer& b, int number, int x, int y0, int plot_y) {
    HFONT kept_font = dc.current_font();
    select_integral_font_hor(dc);
    dc.set_text_align(TA_LEFT | TA_BOTTOM);
    dc.set_bk_color(get_background_color());
    dc.set_bk_mode(b.transparent == 1 ? TRANSPARENT : OPAQUE);
    const bool hidden = b.comment[0] == '!';
    // The extra 16 bytes hold the longest int (11 characters), the " - " and the closing null in
    // front of a full comment.
    char text[BUFFER_COMMENT_SIZE + 16];
    text[0] = '\0';
    if (BU_active)
        hidden ? std::snprintf(text, sizeof text, "%d", number)
               : std::snprintf(text, sizeof text, "%d - %s", number, b.comment);
    else if (!hidden)
        std::snprintf(text, sizeof text, "%s", b.comment);
    // offsety counts text lines, so 1.5 with a line height of 12 raises the label by 18 pixels.
    const int lift = pixel(line_height * double(b.offsety));
    if (text[0]) dc.text_out(x + caps_width, y0 - lift, text);
    // The spectrum's own comment is written along with the first buffer, so it appears once per
    // pass through the list. It sits at the spectrum's baseline plot_y, not at the buffer's, but
    // is raised by the same offset.
    if (&b == get_buffer_list() && headerA.comment[0] && headerA.comment[0] != '!')
        dc.text_out(x + caps_width, plot_y - lift, headerA.comment);
    dc.set_bk_mode(TRANSPARENT);
    if (kept_font) dc.select_object(kept_font);
}

// ---- The dialog -----------------------------------------------------------------------------------

struct buffer_edit {
    Buffer* buffer = nullptr;
    // What Cancel puts back.
    char comment[BUFFER_COMMENT_SIZE] = {};
    float amp = 0, dc = 0, offsety = 0;
    int show = 0, transparent = 0, pen_screen = 0, pen_printer = 0, style = 0;
    COLORREF colour = 0;
    // Kept apart from the buffer, because the three parts are joined into b.colour only on OK.
    int red = 0, green = 0, blue = 0;  // the colour being edited
};

// Each edit except the colour parts goes into the buffer as it is typed, so Cancel has to copy the
// old values back. The dialog ends with 1 for OK, 0 for Cancel and 2 when the colour chooser is
// wanted; edit_current_buffer acts on these numbers.
void buffers_proc(HWND dialog, const dialog_event& event) {
    auto* e = static_cast<buffer_edit*>(dialog_param(dialog));
    if (!e || !e->buffer) return;
    Buffer& b = *e->buffer;
    switch (event.kind) {
        case DIALOG_INIT:
            std::memcpy(e->comment, b.comment, sizeof e->comment);
            e->amp = b.amp;
            e->dc = b.dc;
            e->offsety = b.offsety;
            e->show = b.show;
            e->transparent = b.transparent;
            e->pen_screen = b.penWscr;
            e->pen_printer = b.penWprt;
            e->style = b.pen_style;
            e->colour = b.colour;
            e->red = red_of(b.colour);
            e->green = green_of(b.colour);
            e->blue = blue_of(b.colour);
            set_dialog_text(dialog, BUFFER_COMMENT, b.comment);
            set_field_real(dialog, BUFFER_AMPLITUDE, "%12.3f", b.amp);
            set_field_real(dialog, BUFFER_DC, "%4.2f", b.dc);
            set_field_int(dialog, BUFFER_SHOW, b.show);
            set_field_int(dialog, BUFFER_TRANSPARENT, b.transparent);
            set_field_real(dialog, BUFFER_LABEL_OFFSET, "%6.2f", b.offsety);
            set_field_real(dialog, BUFFER_SF, "%24.12E", b.sf);
            set_field_int(dialog, BUFFER_PTS, b.pts);
            set_field_real(dialog, BUFFER_START_PPM, "%12.3f", b.startPPM);
            set_field_real(dialog, BUFFER_END_PPM, "%12.3f", b.endPPM);
            set_field_int(dialog, BUFFER_PEN_SCREEN, b.penWscr);
            set_field_int(dialog, BUFFER_PEN_PRINTER, b.penWprt);
            set_field_int(dialog, BUFFER_PEN_STYLE, b.pen_style);
            set_field_int(dialog, BUFFER_RED, e->red);
            set_field_int(dialog, BUFFER_GREEN, e->green);
            set_field_int(dialog, BUFFER_BLUE, e->blue);
            set_dialog_focus(dialog, BUFFER_AMPLITUDE, true);
            break;
        case DIALOG_EDIT_CHANGED:
            switch (event.id) {
                case BUFFER_COMMENT: {
                    const std::string text = get_field_text(dialog, BUFFER_COMMENT);
                    // The text is cut at 79 characters, and sizeof bounds the write as well, so
                    // the comment stays terminated.
                    std::snprintf(b.comment, sizeof b.comment, "%.79s", text.c_str());
                    break;
                }
                case BUFFER_AMPLITUDE:
                    b.amp = static_cast<float>(get_field_real(dialog, event.id));
                    break;
                case BUFFER_DC:
                    b.dc = static_cast<float>(get_field_real(dialog, event.id));
                    break;
                case BUFFER_LABEL_OFFSET:
                    b.offsety = static_cast<float>(get_field_real(dialog, event.id));
                    break;
                case BUFFER_SHOW:
                    // Stored without a limit; draw_buffer only asks whether it is zero.
                    b.show = get_field_int(dialog, event.id);
                    break;
                case BUFFER_TRANSPARENT:
                    b.transparent = std::clamp(get_field_int(dialog, event.id), 0, 1);
                    break;
                case BUFFER_PEN_SCREEN:
                    // A width of 0 or less, as while the field is being retyped, becomes 1.
                    b.penWscr = std::max(1, get_field_int(dialog, event.id));
                    break;
                case BUFFER_PEN_PRINTER:
                    b.penWprt = std::max(1, get_field_int(dialog, event.id));
                    break;
                case BUFFER_PEN_STYLE:
                    b.pen_style = std::clamp(get_field_int(dialog, event.id), 0, 3);
                    break;
                case BUFFER_RED:
                    // Limited to what one byte of a COLORREF holds, so 300 becomes 255.
                    e->red = std::clamp(get_field_int(dialog, event.id), 0, 255);
                    break;
                case BUFFER_GREEN:
                    e->green = std::clamp(get_field_int(dialog, event.id), 0, 255);
                    break;
                case BUFFER_BLUE:
                    e->blue = std::clamp(get_field_int(dialog, event.id), 0, 255);
                    break;
                default:
                    break;
            }
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                b.colour = RGB(e->red, e->green, e->blue);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // A member made editable above must also be copied in DIALOG_INIT and put back
                // here, or Cancel would keep its new value.
                std::memcpy(b.comment, e->comment, sizeof b.comment);
                b.amp = e->amp;
                b.dc = e->dc;
                b.offsety = e->offsety;
                b.show = e->show;
                b.transparent = e->transparent;
                b.penWscr = e->pen_screen;
                b.penWprt = e->pen_printer;
                b.pen_style = e->style;
                b.colour = e->colour;
                end_dialog(dialog, 0);
            } else if (event.id == BUFFER_COLOUR_CHOOSER) {
                // The chooser runs after this dialog has closed; the loop in edit_current_buffer
                // then opens the dialog again.
                end_dialog(dialog, 2);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---- The mode ---------------------------------------------------------------------------------------

outcome enter_BU(HWND window) {
    // Set before the redraw, because draw_label reads the flag to decide whether numbers are
    // shown.
    BU_active = 1;
    set_mode_menu(window, MODE_MENU_BU);
    mark_buffers_outside_BU();
    hide_toolbar_for_subroutine();
    show_subroutine_title("BUffer Control");
    redraw_after_command(window);
    return outcome::done();
}

void exit_BU(HWND window) {
    // Cleared before the redraw, so that the labels lose their numbers.
    BU_active = 0;
    show_base_title();
    restore_toolbar_after_subroutine(window);
    restore_main_menu(window);
    redraw_after_command(window);
}

// ---- Keys -------------------------------------------------------------------------------------------

outcome add_spectrum_as_buffer(HWND) {
    // Checked first so that a missing spectrum gets its own message; the failure below covers an
    // empty zoom region or lack of memory.
    if (!show.cvNMRdata || headerA.points[0] <= 0)
        return outcome::refused("There is no spectrum to add as a buffer.", told_by::status);
    if (!add_buffer_from_spectrum(get_real_color(), get_pen_width_screen(), get_pen_width_print()))
        return outcome::failed(
            "The spectrum was not added as a buffer: the zoom region is empty or memory is short.",
            told_by::status);
    mark_buffers_outside_BU();
    return outcome::done();
}

outcome edit_current_buffer(HWND window) {
    // The pointer is held through every pass of the loop, so the buffer must not be removed while
    // the dialog or the chooser is open.
    Buffer* b = get_current_buffer();
    if (!b) return refuse_with_box("No Current Buffer to edit.");
    for (;;) {
        // A new record for each opening; DIALOG_INIT fills it from the buffer as it then stands,
        // including a colour just chosen.
        buffer_edit edit;
        edit.buffer = b;
        const int result = run_dialog(window, BUFFERS_DIALOG, buffers_proc, &edit);
        if (result != 2) {
            // Only OK marks the data as modified; the redraw after the loop happens for Cancel
            // too, since edits may have been drawn meanwhile.
            if (result == 1) data_modified = 1;
            break;
        }
        b->colour = choose_color(window, b->colour);
        // Shows the chosen colour behind the dialog before it opens again.
        redraw_after_command(window);
    }
    redraw_after_command(window);
    return outcome::done();
}

void toggle_buffers_outside_BU() {
    set_buffers_outside_BU(!get_buffers_outside_BU());
    redraw_after_command(get_main_window());
}

// ---- Drawing ------------------------------------------------------------------------------------

void draw_buffers(const view_context& view, DC& dc, int width, int height) {
    Buffer* list = get_buffer_list();
    if (!list) return;
    // draw_buffer puts back whatever pen it found, so RealPen stays selected between buffers and
    // the caller's pen returns at the end.
    HPEN kept = RealPen ? dc.select_object(RealPen) : nullptr;
    int number = 1;
    for (Buffer* b = list; b; b = b->next, ++number) {
        // These three must be stored before the call, because draw_buffer takes its size from the
        // buffer and not from its arguments.
        b->number = number;
        b->draw_width = width;
        b->draw_height = height;
        draw_buffer(view, dc, *b, number);
    }
    if (kept) dc.select_object(kept);
}

// Walks the buffer's points from high to low frequency, turns each into a pixel on the spectrum's
// Hz scale and joins them with lines. Points left of the view are skipped and the walk stops past
// the right edge. Nothing, not even the label, is drawn when all the points lie to the left.
void draw_buffer(const view_context& view, DC& dc, Buffer& b, int number) {
    const int width = b.draw_width, height = b.draw_height;
    const int n = headerA.points[0];
    const int plot_y = get_plot_height(height);
    const float range = get_display_range();
    // Pixels per data unit, shared with the spectrum's scale: a plot_y of 400, a range of 200 and
    // a vscale of 1 give 2. With a flat spectrum or a zero range the factor is 0, which avoids the
    // division and draws the buffer as a level line.
    const double v =
        (show.data_max == show.data_min || range == 0.0f) ? 0.0 : plot_y / double(range) * show.vscale;
    int x0 = 0, x1 = 0;
    visible_points(n, &x0, &x1);
    const double sw = headerA.sweep_width[0], offset = headerA.offset[0];
    const double left = point_to_hz_d(x0, sw, n, offset), right = point_to_hz_d(x1, sw, n, offset);
    // One pixel column cannot carry a frequency scale.
    if (width < 2 || left == right) return;
    // Frequency falls from left to right. With 1000 Hz at the left, 0 at the right and a width of
    // 501, a pixel is 2 Hz and a point at 900 Hz falls on x = 50.
    const double hz_per_pixel = (left - right) / (width - 1);
    if (!b.show || b.pts <= 0 || !b.points) return;

    HPEN pen = make_pen(view, b);
    HPEN kept = dc.select_object(pen);
    const double amplitude = v * b.amp;
    // dc is a fraction of the whole drawing height, positive upwards: 0.25 of 400 raises the
    // baseline by 100 pixels.
    const int y0 = plot_y - pixel(height * double(b.dc));
    const double base = reference_frequency(headerA, 0);
    // ppm times the reference frequency in MHz gives Hz, so 2 ppm at 500 is 1000 Hz. This puts a
    // buffer recorded at another frequency on the current spectrum's ppm scale.
    const double end_hz = b.endPPM * base, step = b.PPMperpt * base;
    double h = b.startPPM * base;
    int i = 0;
    bool any = true;
    while (h > left) {
        // Bounds the search by the number of points, so it ends even if the step is 0.
        if (i >= b.pts) {
            any = false;
            break;
        }
        h -= step;
        ++i;
    }
    int label_x = 0;
    if (any) {
        std::vector<dc_point> line;
        line.reserve(POLYLINE_POINTS);
        bool first = true;
        while (i < b.pts && !(h < end_hz)) {
            const int x = pixel((left - h) / hz_per_pixel);
            if (x > width) break;
            // The label starts at the first point drawn, which may lie well inside the plot.
            if (first) label_x = x;
            first = false;
            line.push_back({x, y0 - pixel(amplitude * b.points[i].real())});
            if (static_cast<int>(line.size()) == POLYLINE_POINTS) {
                dc.polyline(line.data(), static_cast<int>(line.size()));
                const dc_point last = line.back();
                line.clear();
                // The last point opens the next run; without it there would be a gap after every
                // 256 points.
                line.push_back(last);
            }
            h -= step;
            ++i;
        }
        // A single point left over draws no line; after a full run it is just the joint already
        // drawn.
        if (line.size() > 1) dc.polyline(line.data(), static_cast<int>(line.size()));
    }
    // A GDI pen must be selected out of the context before it is deleted.
    dc.select_object(kept);
    delete_object(pen);
    if (!any) return;
    draw_label(dc, b, number, label_x, y0, plot_y);
}

// ---- Mouse ------------------------------------------------------------------------------------------

int select_buffer_at_cursor(int, int y) {
    int found = 0;
    const int plot_y = get_plot_height(draw_height);
    for (Buffer* b = get_buffer_list(); b; b = b->next) {
        // The same baseline formula as in draw_buffer, so the two must change together. A baseline
        // at 300 is hit from 296 to 304. The loop runs on after a match, which lets the last one
        // win.
        if (std::abs(plot_y - pixel(b->draw_height * double(b->dc)) - y) < 5) {
            set_current_buffer(b);
            found = 1;
        }
    }
    return found;
}

namespace {
// PATINVERT combines the brush with the screen by XOR, so a second call at the same y restores the
// pixels. That needs the same current buffer, since its draw_width sets the length. The two rows
// are y - 1 and y.
void invert_drag_line(HWND window, int y) {
    const Buffer* b = get_current_buffer();
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc || !b) return;
    HBRUSH kept = ZoomBrush ? dc->select_object(ZoomBrush) : nullptr;
    dc->pat_blt(0, y - 1, b->draw_width, 2, PATINVERT);
    if (kept) dc->select_object(kept);
}
}  // namespace

// An earlier mark is not removed here, so a caller following the mouse must call
// erase_buffer_drag_line before each new position.
void draw_buffer_drag_line(HWND window, int y) {
    if (!get_current_buffer()) return;
    invert_drag_line(window, y);
    drag_y = y;
}

void erase_buffer_drag_line(HWND window) {
    if (!drag_y) return;
    invert_drag_line(window, drag_y);
    drag_y = 0;
}

int is_buffer_dragging() {
    return drag_y != 0 ? 1 : 0;
}

void drop_current_buffer() {
    Buffer* b = get_current_buffer();
    // Must run before erase_buffer_drag_line, which sets drag_y to 0 and would make this return
    // without moving anything. The height test guards the division below.
    if (!b || !drag_y || b->draw_height <= 0) return;
    // The reverse of the baseline formula in draw_buffer: a plot height of 400, a mark at 300 and
    // a drawing height of 500 give 0.2, which draws the baseline at 300 again.
    b->dc = static_cast<float>(get_plot_height(b->draw_height) - drag_y) / static_cast<float>(b->draw_height);
    redraw_after_command(get_main_window());
}

void flash_current_buffer(HWND window) {
    Buffer* b = get_current_buffer();
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc || !b) return;
    // Drawing a line a second time in this mode gives back the pixels beneath it, so the curve
    // flashes without a full redraw. The wait in between blocks the calling thread.
    dc->set_rop2(R2_NOTXORPEN);
    draw_buffer(view(), *dc, *b, 0);
    sleep_milliseconds(100);
    draw_buffer(view(), *dc, *b, 0);
    dc->set_rop2(R2_COPYPEN);
}

void reset_buffer_display_state() {
    drag_y = 0;
    BU_active = 0;
}
