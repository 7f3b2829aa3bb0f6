// The stacked plot: the slices of the displayed range drawn as a pseudo-three-dimensional stack of
// 1D traces, the first slice at the front (bottom left) and each further slice shifted right and
// up. The whitewash hides what lies behind the traces already drawn (hidden-line removal). It is a
// sub-routine with its own menu, title and single keys; while it is on, the paint dispatcher draws
// it in place of the 1D trace, with the notes and Meta Objects over it.
#pragma once

#include <vector>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// The command words StackedPlot and SP: the plot is entered and a redraw asked for; 1.
outcome SP_command(HWND window, const char* word);

// Turns the plot on: the title "Stacked Plot", its menu, one sub-routine level more; an unzoomed
// slice range (0..1) is widened to every slice. Other sub-routines stay on. Entering while on
// changes nothing.
int enter_SP(HWND window);
// Turns it off (nothing when it is off): the base title and main menu back, one level less, the
// tallest slice found again and a redraw asked for.
void leave_SP(HWND window);
int is_SP_mode();
// The paint dispatcher's switch: the same as is_SP_mode.
int is_stacked_plot();

// The whitewash switch (0 or 1).
int get_SP_whitewash();
void set_SP_whitewash(int on);
// The horizontal room of the stack in percent of the drawing width (stored as a fraction); a
// value below 0 or above 99.9 stores 0.
void set_SP_x_offset(float percent);
// The vertical offset factor between planes, 0..10; any other value stores 0.
void set_SP_y_offset(float offset);
float get_SP_x_offset();  // the fraction
float get_SP_y_offset();

// SP_Box, the two offsets: 1 and both stored when ended with OK, 0 (nothing stored) otherwise.
int SP_box_dialog(HWND window);

// The y pixel of a value on a plane whose foot is at `base`: trunc(base - offset - scale x value)
// while the scaled value lies within +-10000 pixels, else `top` (above) or `bottom` (below).
int SP_plane_ypixel(float value, float scale, int base, int offset, int top, int bottom);

// The line from (x0, y0) to (x1, y1), x0 <= x1, drawn with hidden-line removal against `horizon`,
// the smallest y drawn so far in each pixel column (one entry per column, x1 included; y grows
// downward, a point at or below the horizon is hidden). The pen starts at (x0, y0) and ends at
// (x1, y1); the horizon rises where the line is drawn.
class SP_pen;
void draw_SP_segment(SP_pen& pen, int x0, int y0, int x1, int y1, std::vector<int>& horizon);

// The pen the stacked plot draws with: moves and lines gathered into polylines, each sent to the
// device when the pen jumps or is flushed.
class SP_pen {
   public:
    explicit SP_pen(DC& dc) : dc_(dc) {}
    ~SP_pen() { flush(); }
    SP_pen(const SP_pen&) = delete;
    SP_pen& operator=(const SP_pen&) = delete;
    void move_to(int x, int y);
    void line_to(int x, int y);
    void flush();
    dc_point position() const { return at_; }

   private:
    DC& dc_;
    dc_point at_{};
    std::vector<dc_point> run_;
    // The points of run_ from column_start_ on lie in one pixel column, spanning these rows.
    size_t column_start_ = 0;
    int column_low_ = 0, column_high_ = 0;
};

// The plot in a drawing of width x height: caption, planes, and the axes of the front plane.
void draw_stacked_plot(const view_context& view, HWND window, DC& dc, int width, int height);
// The paint dispatcher's entry (draw_stacked_plot).
void paint_stacked_plot(const view_context& view, HWND window, DC& dc, int width, int height);

// Everything back to its start (the display state's reset calls it).
void reset_stacked_plot();
