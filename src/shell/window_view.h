// WindowView (WV): choosing an apodisation window interactively. While it runs the current slice
// is replaced by a window vector that starts as all ones, so the window-function commands act on
// the window itself; every paint shows the FID, the window curve and the spectrum of the FID
// multiplied by the window. Enter keeps that spectrum as the data, Escape leaves the data as they
// were, Ctrl+Z steps back to the window before the last. WorkSheet (WO) opens a small modeless
// note dialog.
#pragma once

#include <cstdint>
#include <string>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// WV: enters the sub-routine on the current slice, zero-filled to a power of two first. Done (also
// when WindowView runs already); refused without a slice long enough, failed when the zero fill
// fails or memory is short.
outcome enter_window_view(HWND window, const char* word);
// Leaves it: keep (Enter) makes the weighted spectrum the data; otherwise (Escape) the data and
// their domain are as before. Nothing happens when it is not running.
void exit_window_view(HWND window, int keep);
// The weighted spectrum of the FID under the current window (the paint dispatcher's step before
// every paint); the window and the one before it are remembered.
void window_view_calc();
// Ctrl+Z: the window before the last computation becomes the window again.
void window_view_recalc();
// I (step 1) and D (step -1): the window as it stands over the next or previous slice of the set,
// whose data are as they were before WindowView. Refused at the first or last slice (WindowView
// stays on the slice it had); failed when the slice cannot be read.
outcome window_view_step_slice(HWND window, int step);
// Draws the FID, the window and the weighted spectrum.
void window_view_paint(const view_context& view, DC& dc, int width, int height);
// Over the real parts of n points: maximum and minimum (both counted from 0) and sum, each
// output optional; returns maximum - minimum.
float window_view_range(const fcomplex* v, long n, float* sum, float* maximum, float* minimum);
// The window vector while WindowView runs, else null.
const fcomplex* get_wv_window();

// WO: a new modeless WorkSheet dialog; refused when any word follows the command.
outcome do_worksheet(HWND window, const char* word);
HWND show_worksheet(HWND window);
// The WorkSheet's text (kept for the whole run).
const std::string& get_worksheet_text();

// Not running, no vectors, an empty worksheet.
void reset_window_view();
