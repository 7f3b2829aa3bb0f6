// PPM lines: marker lines across the 2D display at chosen shifts, a vertical line at a ppm of
// dimension 1 or a horizontal one at a ppm of dimension 2, each with its own pen. They are added at
// the read-out cursor (keys V and H while the left button holds it) or in the "Edit PPM Line List"
// sub-routine (LL), where the line under the mouse is highlighted, edited in the PPMLine dialog and
// deleted. They live for the run and are saved nowhere.
#pragma once

#include <vector>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

struct PPM_line {
    COLORREF colour = 0;
    int pen_width = 1;
    int width_copy = 1;  // kept equal to the pen width
    int pen_style = 2;   // 0 solid, 1 dash, 2 dot, 3 dash-dot
    double ppm = 0;      // of dimension 1 for a vertical line, of dimension 2 for a horizontal one
    int vertical = 0;
    int drawn[4] = {};  // x1, y1, x2, y2 as last drawn: for hit tests and the highlight
};

// The lines in creation order, and the index of the current one (-1 for none).
const std::vector<PPM_line>& get_PPM_lines();
int get_current_PPM_line();
int has_PPM_lines();

// LL (ppmlines): the sub-routine and a redraw. Refused with a reply for any further word (the usage)
// and outside the 2D display, where its keys and mouse would not act.
outcome PPM_lines_command(HWND window, const char* word);
int is_PPM_line_mode();  // the mode ends when the 2D display is left
void enter_PPM_lines(HWND window);
void leave_PPM_lines(HWND window);

// The cursor position in ppm that new lines are made at.
void set_PPM_line_cursor(double ppm1, double ppm2);
// A vertical (1) or horizontal (0) line at the cursor, appended; it becomes the current line.
void add_PPM_line(int vertical);
void delete_all_PPM_lines();
// The last line goes; the one before it becomes current.
void delete_last_PPM_line();
// The current line goes; the next becomes current when it was the first, else the one before it.
// Refused without a current line.
outcome delete_current_PPM_line();

// Every line inside the shown range of the 2D display (nothing outside the display).
void draw_PPM_lines(const view_context& view, DC& dc, int width, int height);
// The same on the window, outside a paint.
void draw_PPM_lines(HWND window);
// The line within 4 pixels of (x, y) becomes current (the last one in the list that is); 1 when
// any is.
int find_PPM_line_at(int x, int y);
// Draws the current line twice in an inverting pen a moment apart.
void flash_PPM_line(HWND window);
// The cursor position from the mouse at (x, y) over the 2D plot.
void track_PPM_line_cursor(int x, int y);
// The PPMLine dialog for the current line ("GUI Color Edit" goes through the colour chooser and
// back), then a redraw. Refused without a current line; cancelled when the dialog was.
outcome edit_PPM_line(HWND window);

void reset_PPM_lines_state();
