/*
 * Answers platform calls from two file-level cursor variables, the shared drawing size and the
 * user services, ignoring the window handle in each call that takes one.
 */
#include "support/platform_without_qt.h"

#include "data/user_services.h"
#include "data/window_state.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "support/recording_services.h"

namespace {
cursor_kind cursor = CURSOR_ARROW;
// Separate from cursor: set_cursor leaves it unchanged, and all windows share this one value.
cursor_kind window_cursor = CURSOR_ARROW;
}  // namespace

void kavo_test::set_keys_down(bool shift, bool control) {
    services().shift_down = shift;
    services().control_down = control;
}

bool is_key_down(unsigned vkey) {
    return installed_user_services().key_down(vkey);
}
// Returns the kind it replaces, so a caller can put it back later.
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
// Both pointers must be non-null.
void get_client_area_size(HWND, int* width, int* height) {
    *width = draw_width;
    *height = draw_height;
}
// Drops the message, so no handler runs before the 0 comes back.
msg_result send_message(HWND, unsigned, msg_wparam, msg_lparam) {
    return 0;
}
