// The paint dispatcher: one routine draws the whole display on whatever device context it is
// handed (the window during a paint, a printer page, a metafile being recorded). It picks one view
// by the active sub-routine, lets that view's painter draw, then draws the overlays that may lie
// over any view. The line primitives every painter uses are the view context's
// (display/view_context.h). Also the wait cursor that frames long commands (the shell's
// begin_wait_cursor and end_wait_cursor of data/services.h).
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// 0 when a view that owns the whole window (PH, PE, LOOK) has painted, else 1.
int paint_display(HWND window, DC& dc, int width, int height);
// The PH view: the preview's real parts, the axis, the pivot line and the phase found so far.
void paint_PH(const view_context& view, DC& dc, int width, int height);
// The PE view: the real parts of the region shown, expanded to the window, and its axis.
void paint_PE(const view_context& view, DC& dc, int width, int height);
// The phasing views' trace: a polyline of `count` points with RealPen.
void draw_phasing_trace(DC& dc, const int* x, const int* y, int count);

// The hourglass while a long command works. Calls do not nest: a second show changes nothing.
// While a macro runs nothing is shown; a restore while a macro runs forgets the kept cursor.
void show_wait_cursor();
void restore_cursor_after_wait();
