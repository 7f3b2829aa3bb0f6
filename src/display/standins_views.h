// What the weak stand-ins of view_hooks.h answer and what they were asked to draw. Tests switch
// the views on here and read the calls; the record goes with the last stand-in. The fields of the
// flags the shell stands in (printing, DR, RE, QEL, image, BU, FB, DP, LF_state, NS, integrals)
// are read by the display tests' own definitions of those flags.
#pragma once

#include <string>
#include <vector>

struct view_standin_record {
    int printing = 0;
    int DR = 0, stacked = 0, LOOK = 0, RE = 0, QEL = 0;
    int image = 0;
    int molecules = 0, MT = 0, BU = 0, buffers_outside = 0, FB = 0, parameter_listing = 0, DP = 0;
    int PP_draw = 0, AI = 0;
    int LF_state = 0, LF_show_type = 0, dual = 0, NS = 0, NS_show_type = 0;
    int integrals = 0;
    int inserting = 0;
    // Painters and overlays in the order they were called, by name ("paint_DR", "draw_notes").
    std::vector<std::string> calls;
    // draw_integrals' arguments, as "base scale x_step first count".
    std::string integral_call;

    void reset() { *this = view_standin_record{}; }
};
view_standin_record& view_standins();
