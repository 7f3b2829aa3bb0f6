// Stand-ins for the display's fixed vertical scale, as View Slices calls it, until the display
// lands. Each definition is weak; the display's real one takes over once it is linked.
#pragma once

// 1 while the vertical scale is fixed; set_fixed_scale freezes it, clear_fixed_scale lets it
// follow the data again.
int is_fixed_scale();
void set_fixed_scale();
void clear_fixed_scale();
