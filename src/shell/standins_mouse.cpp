// Weak stand-ins; see standins_mouse.h.
#include "shell/standins_mouse.h"

#include <algorithm>

#include "data/dataset.h"
#include "data/window_state.h"

#define STANDIN __attribute__((weak))

mouse_standin_record& mouse_standins() {
    static mouse_standin_record record;
    return record;
}

namespace {
void note(const std::string& call) {
    mouse_standins().calls.push_back(call);
}
}  // namespace

STANDIN int paint_display(HWND, DC& dc, int width, int height) {
    note("paint_display");
    mouse_standins().paint_origin = dc.get_viewport_org();
    if (mouse_standins().paint_black) {
        HBRUSH black = create_solid_brush(RGB(0, 0, 0));
        dc.fill_rect({0, 0, width, height}, black);
        delete_object(black);
    }
    return 1;
}
STANDIN void set_drawing_mapping(DC& dc, int width, int height) {
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(width, height);
    dc.set_viewport_ext(width, height);
    dc.set_viewport_org(0, toolbar_height);
}
STANDIN int point_to_percent(long point) {
    const long last = headerA.points[0] - 1;
    return last > 0 ? static_cast<int>(point * 100 / last) : 0;
}
STANDIN int dc_scroll(HWND, unsigned code, int position, HWND) {
    note("dc_scroll " + std::to_string(code) + " " + std::to_string(position));
    return 1;
}
STANDIN int size_dc_scroll(HWND) {
    return 1;
}
STANDIN int is_image_display() {
    return mouse_standins().image_display;
}
STANDIN int is_QEL_active() {
    return mouse_standins().QEL;
}
STANDIN float threshold_percent = 0;
STANDIN int get_image_scroll() {
    return mouse_standins().image_scroll;
}
STANDIN void set_image_scroll(int value) {
    mouse_standins().image_scroll = std::clamp(value, 0, 1000);
}

STANDIN void scroll_ID_scroll_bar(HWND, msg_wparam, msg_lparam) {
    note("scroll_ID_scroll_bar");
}
STANDIN void scroll_ID_zero_scroll_bar(HWND, msg_wparam, msg_lparam) {
    note("scroll_ID_zero_scroll_bar");
}
STANDIN void resize_ID_scroll_bar(HWND) {}
STANDIN void resize_ID_zero_scroll_bar(HWND) {}
STANDIN void set_QEL_vertical_scale(int position) {
    note("set_QEL_vertical_scale " + std::to_string(position));
}
