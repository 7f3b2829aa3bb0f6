// Services of the display that the data model and the processing commands call. The display
// defines them; whatever links core code links them too.
#pragma once

// Puts the zoom region in order and inside the data.
void check_zoom_region();
// Re-arms (0) the axis warnings about a missing sweep width.
void set_axis_warning_shown(int shown);
// The ppm value of point i of a dimension of n points: (sw/2 + offset - i sw/(n-1)) / sf; the
// Hz part is 0 when n is below 2, and the result 0 when sf is not positive.
float point_to_ppm(float sf, float i, float sw, int n, float offset);
