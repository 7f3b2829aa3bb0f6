// The parameter listing: the current data set's acquisition and processing parameters, one a line,
// for the clipboard (LP), for the parameter note, or drawn line by line; and the show-parameters
// switch (Ctrl+L) that keeps the parameter notes drawn while the other notes are hidden.
#pragma once

#include <string>
#include <vector>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// The clipboard copy holds at most this many characters.
constexpr int LP_CLIPBOARD_LIMIT = 2399;

// Where the listing goes.
enum parameter_target : int { PARAMETERS_TO_DC = 0, PARAMETERS_TO_CLIPBOARD = 1, PARAMETERS_TO_NOTE = 2 };

// The lines of File A's listing, each ending in CR LF, in order; lines whose condition fails are
// left out.
std::vector<std::string> parameter_lines();
// The lines one after the other, cut at `limit` characters.
std::string parameter_text(int limit);
// Each line without its line end at x = 0, y = line number x line_height.
void draw_parameter_lines(DC& dc);

// The listing on the clipboard as text; 0 when there is no clipboard.
int do_LP(HWND window);
// LP: the clipboard copy, then the parameter note; done also when the copy failed.
outcome LP_command(HWND window);

int get_show_parameters();
void set_show_parameters(int on);
// The overlay of the paint dispatcher while the switch is on: the parameter notes alone, when
// the notes are hidden (shown notes draw them with the others).
void draw_parameter_listing(const view_context& view, DC& dc, int width, int height);
// The clipboard owns what LP put there: nothing to give up at exit.
void free_LP_clipboard();
