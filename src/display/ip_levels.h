// The settings of the 2D intensity and contour display that last for the whole run: the map or
// contour form, which signs are drawn, the intensity levels with their factors and colours, the
// margins of the plot rectangle and the slice-trace cursor's state. The configuration file, the
// commands and the level and colour dialogs set them; nothing saves them. Whether the display is
// on is the data model's flag (is_2D_display, data/view_range.h).
#pragma once

#include "platform/dc.h"

// Level 0 and the ten levels above it; level 0 is never drawn.
constexpr int IP_LEVEL_COUNT = 11;

struct display_2D_state {
    int contour_mode = 0;  // 1 contour plot, 0 intensity map
    int contour_sign = 0;  // 1 positive only, -1 negative only, 0 both
    int trace_state = 0;   // 1 while the slice-trace cursor is drawn
    int level_count = IP_LEVEL_COUNT;
    float contour_level[IP_LEVEL_COUNT] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    // Positive levels: light grey, grey, dark grey, then black. Negative levels: dark red,
    // brighter reds, then pure red. Entry 0 belongs to level 0.
    int level_red[IP_LEVEL_COUNT] = {255, 192, 128, 64, 0, 0, 0, 0, 0, 0, 0};
    int level_green[IP_LEVEL_COUNT] = {255, 192, 128, 64, 0, 0, 0, 0, 0, 0, 0};
    int level_blue[IP_LEVEL_COUNT] = {255, 192, 128, 64, 0, 0, 0, 0, 0, 0, 0};
    int level_red_minus[IP_LEVEL_COUNT] = {255, 64, 128, 192, 255, 255, 255, 255, 255, 255, 255};
    int level_green_minus[IP_LEVEL_COUNT] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int level_blue_minus[IP_LEVEL_COUNT] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Fractions of the drawing width (left, right) and of the usable height (top, bottom).
    float right_2D_margin = 0.2f, bottom_2D_margin = 0.1f, left_2D_margin = 0.2f, top_2D_margin = 0.1f;
};

// The one instance; the painter reads it.
const display_2D_state& display_2D();
// Every setting back to its start value (the display state's reset calls it).
void reset_display_2D_state();

// The display on or off (the data model's flag).
void set_2D_display(int on);
int get_2D_contour_mode();
void set_2D_contour_mode(int mode);
int get_contour_sign();
void set_contour_sign(int sign);
int get_2D_cursor_state();
void set_2D_cursor_state(int on);

// Levels including level 0, 1 to 11; another count says "Requested incorrect number of color
// levels in IP.CPP" and changes nothing.
int get_color_level_count();
void set_color_level_count(int count);
// The factor of level k (1 to 10); another k says "Contour level number %d not allowed in
// IP.CPP" and changes nothing (the getter then gives 0).
float get_contour_level(int k);
void set_contour_level(int k, float factor);
// One component (1 red, 2 green, 3 blue) of the colour of level k: 1..10 positive, -1..-10
// negative. The getter reads any other component as red and gives 0 for a k beyond 10 either
// way; the setter ignores another component, holds the value to 0..255 and answers a k outside
// -10..10 with "Requested an incorrect level in IP.CPP".
int get_level_color(int k, int component);
void set_level_color(int component, int k, int value);
// The colour of level k (negative k: the negative table) as a COLORREF.
COLORREF level_colour(int k);

// The margins: below 0 (or not a number) stores 0, above 0.5 stores 0.5.
float get_right_2D_margin();
void set_right_2D_margin(float fraction);
float get_left_2D_margin();
void set_left_2D_margin(float fraction);
float get_top_2D_margin();
void set_top_2D_margin(float fraction);
float get_bottom_2D_margin();
void set_bottom_2D_margin(float fraction);
