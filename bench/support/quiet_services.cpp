// Shell services and the few platform calls of core code, for benchmarks that link no Qt: boxes
// answer their default, nothing is shown, no key is down.
#include <cstdio>

#include "data/cmdlog.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window.h"

HWND get_main_window() { return nullptr; }
int message_box(HWND, const char* text, const char*, unsigned style) {
    unsigned buttons = style & 0xF;
    return (buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL) ? ID_YES : ID_OK;
}
int warning_box(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return ID_OK;
}
int file_warning_box(HWND, const char* format, const char* name) {
    std::fprintf(stderr, format, name);
    std::fputc('\n', stderr);
    return ID_OK;
}
void message_beep(unsigned) {}
void to_command_line(const char*) {}
char* get_command_line() {
    static char line[] = ">";
    return line;
}
void set_command_logged() {}
void to_status_bar(int, const char*) {}
void redraw_after_command(HWND) {}
void end_link(HWND) { link_running = 0; }
int get_link_pass() { return 0; }
int16_t macro_named_fileA() { return 0; }
int16_t macro_named_fileB() { return 0; }
// Weak: the display's own wait cursor takes over where the display is linked.
__attribute__((weak)) void begin_wait_cursor() {}
__attribute__((weak)) void end_wait_cursor() {}
bool abort_key_pressed() { return false; }
void show_transient_text(HWND, const char*, int) {}
void set_window_title(HWND, const char*) {}
int show_file_dialog(HWND, const file_dialog_request&, char*, char*, int* error) {
    if (error) *error = 0;
    return 0;
}
// No sub-routine runs in a benchmark of core code.
void exit_all_subroutines(HWND) {}

// Weak: a benchmark that links the Qt half of the platform (the display's) takes the real calls.
#define QUIET_PLATFORM __attribute__((weak))
QUIET_PLATFORM bool is_key_down(unsigned) { return false; }
QUIET_PLATFORM cursor_kind set_cursor(cursor_kind) { return CURSOR_ARROW; }
QUIET_PLATFORM void set_window_cursor(HWND, cursor_kind) {}
QUIET_PLATFORM cursor_kind get_window_cursor(HWND) { return CURSOR_ARROW; }
QUIET_PLATFORM void set_capture(HWND) {}
QUIET_PLATFORM void release_capture() {}
QUIET_PLATFORM void get_client_size(HWND, int* width, int* height) {
    *width = draw_width;
    *height = draw_height;
}
QUIET_PLATFORM msg_result send_message(HWND, unsigned, msg_wparam, msg_lparam) { return 0; }
