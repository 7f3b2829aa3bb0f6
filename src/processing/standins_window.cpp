// Weak stand-ins; see standins_window.h.
#include "processing/standins_window.h"

#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "processing/phase.h"

namespace {
int shift_down = 0;
int control_down = 0;
int process_box_opened = 0;
cursor_kind cursor = CURSOR_ARROW;
cursor_kind window_cursor = CURSOR_ARROW;
}  // namespace

void standin_set_keys(int shift, int control) {
    shift_down = shift;
    control_down = control;
}
int standin_process_box_opened() {
    return process_box_opened;
}

__attribute__((weak)) void select_proc_TP() {}
__attribute__((weak)) int open_ProcessBox(HWND) {
    return ++process_box_opened, 0;
}

// Platform (implemented over Qt; these serve the builds that link no Qt).
__attribute__((weak)) bool is_key_down(unsigned vkey) {
    return (vkey == VKEY_SHIFT && shift_down) || (vkey == VKEY_CONTROL && control_down);
}
__attribute__((weak)) cursor_kind set_cursor(cursor_kind kind) {
    const cursor_kind previous = cursor;
    cursor = kind;
    return previous;
}
__attribute__((weak)) void set_window_cursor(HWND, cursor_kind kind) {
    window_cursor = kind;
}
__attribute__((weak)) cursor_kind get_window_cursor(HWND) {
    return window_cursor;
}
__attribute__((weak)) void set_capture(HWND) {}
__attribute__((weak)) void release_capture() {}
__attribute__((weak)) void get_client_size(HWND, int* width, int* height) {
    *width = draw_width;
    *height = draw_height;
}
__attribute__((weak)) msg_result send_message(HWND, unsigned, msg_wparam, msg_lparam) {
    return 0;
}
