// The DR sub-routine: the relaxation pairs with the fitted curve, its keys' actions and the typed
// commands GR and DR.
#pragma once

#include <string>

#include "data/outcome.h"
#include "platform/window_handle.h"

struct view_context;

class DC;

outcome collect_DR_data(HWND window);  // GR
outcome enter_DR(HWND window);         // DR
void exit_DR(HWND window);
// Keys F, K and X: the DR_Box dialog of the fit function, selection type, X scale and the fit's
// parameters. 1 after OK; Cancel puts back what it found.
int show_DR_box(HWND window);
outcome optimize_DR_fit(HWND window);  // key O
// Key T: the table to the clipboard, or the warning "Not enough memory for clipboard use in DR".
outcome DR_to_clipboard(HWND window);
void paint_DR(const view_context& view, DC& dc, int unused, int width, int height);

int DR_time_to_x(int pw, float t, float end_time);
int DR_value_to_y(int ph, float v, float largest);
