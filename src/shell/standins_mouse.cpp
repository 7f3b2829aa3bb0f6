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
