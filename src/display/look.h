// The file viewer (LOOK, command LO): a sub-routine that shows the raw contents of any file as a
// page of dump lines in one of six layouts (display/look_lines.h), moves the page with the keys,
// sets position, number of lines and layout in LOOKPARMS, and copies the page as text.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Command LO: asks for a file when no name is held, opens it (asking again while it cannot be
// opened) and turns the viewer on with its menu. Cancelled (after the "cannot start" warning,
// whose text is the reason) when no file was chosen.
outcome do_LOOK(HWND window);
// The shared open dialog on the held name; done when a file was chosen, else cancelled after the
// "cannot start" warning.
outcome choose_LOOK_file(HWND window);
// Return: closes the file, turns the viewer off, puts the main menu back, drops the text copy.
void leave_LOOK(HWND window);
void close_LOOK_file();
void clear_LOOK_file_name();
// The loaded LOOK_MENU goes (the main window is being destroyed).
void destroy_LOOK_menu();

int is_LOOK_mode();
void set_LOOK_mode(int on);
// The page start: a byte offset in the Binary layout, a word number in the others; below 0 is 0.
void set_LOOK_offset(long offset);
long get_LOOK_offset();
// Which LOOKPARMS field gets the focus: 1 the number of lines, 0 the position.
void set_LOOK_focus(int field);
// The layout (look_lines.h), the number of dump lines and the file's name, size and date.
int get_LOOK_layout();
int get_LOOK_lines();
const char* get_LOOK_file_name();
// The file to look at; an empty name means "ask".
void set_LOOK_file_name(const char* path);

// Moves the page: -2 a page back, -1 a line back, +1 a line forward, +2 a page forward; a move
// beyond the file beeps and holds the page at the first or the last full page.
void LOOK_move(int step);
// The LOOKPARMS dialog; OK keeps the values and asks for a redraw, Cancel puts back the layout,
// the position and the number of lines it opened with.
void LOOK_parms_dialog(HWND window);

// Paints the page: the title, the layout's headers and the dump lines, each also kept in the text
// copy. The paint dispatcher calls it while the viewer is on.
void draw_LOOK(const view_context& view, DC& dc, HWND window);

// The text copy of the last paint, for the clipboard.
void alloc_LOOK_text(HWND window);
void free_LOOK_text();
void add_LOOK_text(const char* line);
// The text copy of the last paint onto the clipboard (with a beep); 0 when there is none or the
// clipboard fails.
int copy_LOOK_to_clipboard(HWND window);

// The viewer off, its file closed and its settings at their start values (tests; start-up).
void reset_LOOK_state();
