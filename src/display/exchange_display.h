// The 1D display's overlay of the simulated two-site exchange spectrum and its parameters.
#pragma once

class DC;

void draw_exchange_data(DC& dc, int width, int height);
