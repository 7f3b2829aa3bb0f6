// The letters of compared peak lists on the 2D display.
#pragma once

struct view_context;

class DC;

// Draws the compared peaks that fall strictly inside the shown region; 1 when it drew.
int draw_compare_markers(const view_context& view, DC& dc);
