// The 1D display's overlay of the simulated two-site exchange spectrum and its parameters.
#pragma once

struct view_context;

class DC;

void draw_exchange_data(const view_context& view, DC& dc, int width, int height);
