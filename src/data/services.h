// The few services of the shell that core code (data, processing, import, analysis, simulation)
// calls to reach the user. The program's shell implements them; the import library has its own
// quiet versions; tests link a recording stand-in (tests/support/recording_services.cpp).
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// Message-box styles and results (the values callers compare with).
enum : unsigned {
    MB_OK_ONLY = 0x0,
    MB_OK_CANCEL = 0x1,
    MB_YES_NO_CANCEL = 0x3,
    MB_YES_NO = 0x4,
    MB_ICON_STOP = 0x10,
    MB_ICON_QUESTION = 0x20,
    MB_ICON_WARNING = 0x30,
    MB_ICON_INFORMATION = 0x40,
};
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

// Size of the one shared text buffer into which messages and replies are formatted.
constexpr int MESSAGE_BUFFER_SIZE = 2048;
extern char message_buffer[MESSAGE_BUFFER_SIZE];

// Set while a macro or a link runs: no redraw after each command, most questions skipped.
extern int macro_running;
extern int link_running;
int is_macro_or_link_running();

// The debug-messages flag (command NB, configuration key KAVOBUG): when non-zero, routines of
// every subsystem show extra boxes and texts. The setter stores n as a 16-bit value and returns it.
int16_t set_debug_messages(int n);
int16_t get_debug_messages();

HWND get_main_window();
// A message box owned by `owner` with the program's caption unless `caption` is given.
int message_box(HWND owner, const char* text, const char* caption, unsigned style);
int warning_box(const char* text);
int file_warning_box(HWND owner, const char* format, const char* file_name);
void message_beep(unsigned kind);

void to_command_line(const char* text);
void to_status_bar(int part, const char* text);
void redraw_after_command(HWND window);
void begin_wait_cursor();
void end_wait_cursor();
// True when the abort key (Q or Esc) was pressed since the last poll; long loops call it.
bool abort_key_pressed();
