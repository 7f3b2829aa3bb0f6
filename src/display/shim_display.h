// The shimming simulator's window side: the picture (the simulated spectrum or FID with a panel of
// the figures of merit and the shim settings, and the challenge's answers on request) and the three
// dialogs of its keys G, I and E. The model is the simulation's (simulation/shim_model.h).
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Recomputes the model (the current figures become the previous ones) and draws the picture in
// width x height.
void draw_QEL_picture(const view_context& view, HWND window, DC& dc, int width, int height);
// The panel of figures, sensitivity and shim rows; the answer panel of the challenge.
void draw_QEL_text(DC& dc, int width, int height);
void draw_QEL_score(DC& dc, int width);

// G: the nine shim settings. 1 OK; 0 Cancel (settings and changed flags put back); 2 "Zero All"
// (every shim 0 afterwards).
int QEL_set_gradients(HWND window);
// I: the nine increments. 1 OK; 0 Cancel (increments put back).
int QEL_set_increments(HWND window);
// E: line width, points, sweep width, sample length, minisamples and the randomize level. 1 OK;
// 0 Cancel (all six values, both levels and the buffers' size put back).
int QEL_edit_parameters(HWND window);

// The names the sub-routine's key table calls them by.
void shim_sim_set_gradients(HWND window);
void shim_sim_set_increments(HWND window);
void shim_sim_edit_parameters(HWND window);
