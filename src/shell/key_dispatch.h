// The key road: every character that reaches the main window (typed, posted by a menu item, a link
// or a macro) goes through WM_Char. Control keys act at once, the active sub-routine's table gets
// its keys, and every other key builds the command line, which runs at its second letter in
// two-letter mode or at Enter otherwise. This module also owns the command line, the previous
// line and the command box drawn at the bottom of the window.
#pragma once

#include <cstdint>
#include <string>

#include "data/command_line.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/command_outcome.h"
#include "shell/state.h"

// ---- The command line ---------------------------------------------------------------------------
// The line (data/command_line.h): the prompt ">" and what was typed, zero-terminated. Typing keeps
// it at most COMMAND_TYPED_MAX characters, prompt included; replies appended to it stay below
// COMMAND_LINE_SIZE bytes with the terminator.
constexpr int COMMAND_TYPED_MAX = 255;
// The last finished line (a command with any reply), shown above the current one.
// previous_line: shell state (shell/state.h).
// 0 while nothing of the current line has been typed, else its first character (sign-extended).
// first_key_latch: shell state (shell/state.h).

// 1 (the start): a command runs when the second character of a line is typed; 0: only at Enter.
int get_two_letter_mode();
void set_two_letter_mode(int value);

// ">" and nothing else.
void clear_command_line();
// Copies at most 79 characters of `text` over the line.
void put_command_line(const char* text);
// ">" followed by `key`.
void start_command_line(int key);
// Appends `key` while the line is shorter than COMMAND_TYPED_MAX.
void command_line_append(int key);
// A command's reply after the line (the shell's to_command_line); the line stays within its buffer.
void append_reply(const char* text);
// Removes the last character unless only the prompt is left; with only the prompt left the next
// key starts a new line. Returns the length before the removal.
int command_line_backspace();
// A non-empty line becomes the previous line; the line is reset to ">".
void keep_command_history();

// The command box: previous line and current line on the background colour, at the bottom of
// the drawing area. Nothing while a page is being printed.
void draw_command_line(HWND window);
void draw_command_line(HWND window, DC& dc);
// The box as the window's paint draws it: like draw_command_line(window), headless while a macro
// runs it is left for the macro's end.
void paint_command_line(HWND window, DC& dc);
// Paints the command box left unpainted while a headless macro ran, once no macro runs.
void draw_stale_command_line(HWND window);
// The top of the command box for the command font's pixel height (the bottom is draw_height).
int command_box_top(int draw_height, int font_height);

// ---- Keys ---------------------------------------------------------------------------------------
// The handler of every typed character; returns 0.
msg_result WM_Char(HWND window, int key, msg_lparam lparam);
// Enter (13) and line feed (10).
void do_enter(HWND window, int key);

// The client rectangle (device pixels) as a bitmap on the clipboard, in black and white when
// asked; false when nothing was copied.
bool bitmap_to_clipboard(HWND window, const dc_rect& rect, bool black_and_white);
// What Ctrl+C copies: the drawing area below the tool bar, without the command box (and without
// the integral scroll bar in ID).
dc_rect clipboard_copy_area();

// 1 while a zoom box is being dragged with the mouse; a key ends the drag.
// zoom_dragging: shell state (shell/state.h).
