#include "support/platform_without_qt.h"

#include "data/window_state.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {
bool shift_down = false;
bool control_down = false;
cursor_kind cursor = CURSOR_ARROW;
cursor_kind window_cursor = CURSOR_ARROW;
}  // namespace

void kavo_test::set_keys_down(bool shift, bool control) {
    shift_down = shift;
    control_down = control;
}

bool is_key_down(unsigned vkey) {
    return (vkey == VKEY_SHIFT && shift_down) || (vkey == VKEY_CONTROL && control_down);
}
cursor_kind set_cursor(cursor_kind kind) {
    const cursor_kind previous = cursor;
    cursor = kind;
    return previous;
}
void set_window_cursor(HWND, cursor_kind kind) {
    window_cursor = kind;
}
cursor_kind get_window_cursor(HWND) {
    return window_cursor;
}
void set_capture(HWND) {}
void release_capture() {}
void get_client_area_size(HWND, int* width, int* height) {
    *width = draw_width;
    *height = draw_height;
}
msg_result send_message(HWND, unsigned, msg_wparam, msg_lparam) {
    return 0;
}
