// The water line shape over the 1D display: the simulation drawn with the imaginary-part pen, and
// a panel of its parameters and the standard deviation.
#pragma once

#include "platform/dc.h"

struct view_context;

void draw_water_data(const view_context& view, DC& dc, int width, int height);
