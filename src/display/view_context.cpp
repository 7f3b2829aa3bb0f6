/*
 * Keeps the one context that painters draw through and derives page and plot geometry from it.
 * view() hands out a reference to that object, so a change made through it shows at once in
 * is_printing and layout_2D_plot_rect. The three print-area functions share one conversion of
 * millimetre margins into device pixels. The dotted-pen pair shares a slot beside the context, so
 * the selection has to come before the restore.
 */
#include "display/view_context.h"

#include <utility>

#include "data/numeric.h"
#include "display/ip_levels.h"
#include "display/pens.h"
#include "display/text_metrics.h"

namespace {

view_context context;

HPEN kept_dotted_pen = nullptr;

// The page less four pixels on each side, and what the margins leave of it.
struct page_geometry {
    int width = 0, height = 0;  // inside the margins
    int origin_x = 0, origin_y = 0;
};

// On a device 4808 pixels and 200 mm wide, w is 4800 and sx is 24 pixels per mm; margins of 10 mm
// on each side leave a width of 4320 and put origin_x at 240.
page_geometry geometry_of(const DC& dc) {
    const print_page_setup& page = context.page;
    page_geometry g;
    const int w = dc.get_device_caps(HORZRES) - 8;
    const int h = dc.get_device_caps(VERTRES) - 8;
    const int mm_x = dc.get_device_caps(HORZSIZE);
    const int mm_y = dc.get_device_caps(VERTSIZE);
    // A device that gives no paper size has no scale for the margins: they print as 0.
    const float sx = mm_x > 0 ? static_cast<float>(w) / static_cast<float>(mm_x) : 0.0f;
    const float sy = mm_y > 0 ? static_cast<float>(h) / static_cast<float>(mm_y) : 0.0f;
    g.width = w - static_cast<int>(static_cast<float>(page.left + page.right) * sx);
    g.height = h - static_cast<int>(static_cast<float>(page.top + page.bottom) * sy);
    g.origin_x = static_cast<int>(static_cast<float>(page.left) * sx);
    g.origin_y = static_cast<int>(static_cast<float>(page.top) * sy);
    return g;
}

}  // namespace

view_context& view() {
    return context;
}

// The printer is moved out first because assigning a fresh context would destroy the DC that the
// old one owns.
void reset_view_context() {
    // The printer and the page set-up are printing's (reset_printing).
    printer_state printer = std::move(context.printer);
    const print_page_setup page = context.page;
    context = view_context{};
    context.printer = std::move(printer);
    context.page = page;
    // With the slot empty, a restore after the reset selects nothing and returns 0.
    kept_dotted_pen = nullptr;
}

int is_printing() {
    return context.on_paper ? 1 : 0;
}

void set_printing(int flag) {
    context.on_paper = flag != 0;
}

DC* get_held_printer_dc() {
    // The context keeps ownership, so the pointer is good only until the printer's DC is replaced
    // or released.
    return context.printer.dc && context.printer.held ? context.printer.dc.get() : nullptr;
}

int print_area_width(const DC& dc) {
    return geometry_of(dc).width;
}

int print_area_height(const DC& dc) {
    return geometry_of(dc).height;
}

dc_point print_page_origin(const DC& dc) {
    const page_geometry g = geometry_of(dc);
    return {g.origin_x, g.origin_y};
}

dc_rect layout_2D_plot_rect(int width, int height) {
    const display_2D_state& st = display_2D();
    const int usable = height - 4 * line_height;
    dc_rect r;
    r.left = trunc_to_int(static_cast<float>(width) * st.left_2D_margin);
    r.right = width - trunc_to_int(static_cast<float>(width) * st.right_2D_margin);
    r.top = trunc_to_int(static_cast<float>(usable) * st.top_2D_margin);
    // Measured up from usable, not from height, so the text lines at the foot stay clear of the
    // plot.
    r.bottom = usable - trunc_to_int(static_cast<float>(usable) * st.bottom_2D_margin);
    if (context.on_paper && context.page.square_2D) {
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        // The longer side is trimmed equally at both ends to keep the plot centred: 400 by 500
        // loses 50 at the top and 50 at the bottom. An odd difference leaves that side one pixel
        // longer.
        if (w <= h) {
            r.top += (h - w) / 2;
            r.bottom -= (h - w) / 2;
        } else {
            r.left += (w - h) / 2;
            r.right -= (w - h) / 2;
        }
    }
    return r;
}

// ---- Line primitives ---------------------------------------------------------------------------------

int move_to(DC& dc, int x, int y) {
    return dc.move_to(x, y) ? 1 : 0;
}

int line_to(DC& dc, int x, int y) {
    return dc.line_to(x, y) ? 1 : 0;
}

int set_pixel(DC& dc, int x, int y, COLORREF colour) {
    return dc.set_pixel(x, y, colour) ? 1 : 0;
}

int select_dotted_gray_pen(DC& dc) {
    kept_dotted_pen = DottedGrayPen ? dc.select_object(DottedGrayPen) : nullptr;
    return kept_dotted_pen ? 1 : 0;
}

int restore_dotted_pen(DC& dc) {
    return kept_dotted_pen && dc.select_object(kept_dotted_pen) ? 1 : 0;
}
