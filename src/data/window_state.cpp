/*
 * Holds the main window's shared state in plain variables. The three flag setters turn every
 * nonzero argument into 1, so their getters answer exactly 0 or 1.
 */
#include "data/window_state.h"

#include <cstdint>

int draw_width = 0;
int draw_height = 0;
int toolbar_height = 0;

namespace {
// Two signed 16-bit values, as the mouse messages carry them.
int16_t mouse_x = 0, mouse_y = 0;
int left_button = 0, right_button = 0;
int vscroll_suspended = 0;
}  // namespace

void set_vscroll_suspended(int on) {
    vscroll_suspended = on ? 1 : 0;
}
int is_vscroll_suspended() {
    return vscroll_suspended;
}

int get_mouse_x() {
    return mouse_x;
}
int get_mouse_y() {
    return mouse_y;
}
void set_mouse_position(int x, int y) {
    // The cast keeps the low 16 bits as a signed number: 65535 is held as -1.
    mouse_x = static_cast<int16_t>(x);
    mouse_y = static_cast<int16_t>(y);
}

int is_left_button_down() {
    return left_button;
}
void set_left_button_down(int down) {
    left_button = down ? 1 : 0;
}
int is_right_button_down() {
    return right_button;
}
void set_right_button_down(int down) {
    right_button = down ? 1 : 0;
}
