/*
 * Keeps the 2D display settings in one file-local object that setters change and the painter reads
 * through a const reference. Setters with a limited range either refuse a bad value with a message
 * and keep the old one, as for level numbers and counts, or clamp it, as for margins and colour
 * values. The modes and the contour sign are stored unchecked. Nothing here redraws, so a caller
 * that changes a setting has to see to that itself.
 */
#include "display/ip_levels.h"

#include <algorithm>
#include <cstdio>

#include "data/services.h"
#include "data/view_range.h"

namespace {

display_2D_state state;

void say(const char* text) {
    warning_box(text);
}

// A margin as stored: NaN and negatives 0, at most one half.
float held_margin(float fraction) {
    // Written as a negated comparison because each comparison with NaN is false, which sends NaN
    // to 0 too. So -0.1 gives 0 and 0.7 gives 0.5.
    if (!(fraction >= 0.0f)) return 0.0f;
    return std::min(fraction, 0.5f);
}

// The table of component c (1 red, 2 green, 3 blue; any other red) for the sign of k.
int* colour_table(int k, int component) {
    // Level 0 counts as positive here, so its colour comes from entry 0 of the positive tables.
    const bool negative = k < 0;
    switch (component) {
        case 2:
            return negative ? state.level_green_minus : state.level_green;
        case 3:
            return negative ? state.level_blue_minus : state.level_blue;
        default:
            return negative ? state.level_red_minus : state.level_red;
    }
}

}  // namespace

const display_2D_state& display_2D() {
    return state;
}

// Assigning a fresh object brings back the default member values. The on flag lives outside that
// object and has to be cleared separately.
void reset_display_2D_state() {
    state = display_2D_state{};
    display_2D_on = 0;
}

void set_2D_display(int on) {
    display_2D_on = on;
}
int get_2D_contour_mode() {
    return state.contour_mode;
}
void set_2D_contour_mode(int mode) {
    state.contour_mode = mode;
}
int get_contour_sign() {
    return state.contour_sign;
}
void set_contour_sign(int sign) {
    state.contour_sign = sign;
}
int get_2D_cursor_state() {
    return state.trace_state;
}
void set_2D_cursor_state(int on) {
    state.trace_state = on;
}

int get_color_level_count() {
    return state.level_count;
}
void set_color_level_count(int count) {
    if (count < 1 || count > IP_LEVEL_COUNT) {
        say("Requested incorrect number of color levels in IP.CPP");
        return;
    }
    state.level_count = count;
}

float get_contour_level(int k) {
    // Level 0 is refused as well, so entry 0 of the factors cannot be reached through these two
    // functions. The message is built in the shared message_buffer and overwrites what was there.
    if (k < 1 || k >= IP_LEVEL_COUNT) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Contour level number %d not allowed in IP.CPP",
                      k);
        say(message_buffer);
        return 0.0f;
    }
    return state.contour_level[k];
}
void set_contour_level(int k, float factor) {
    if (k < 1 || k >= IP_LEVEL_COUNT) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Contour level number %d not allowed in IP.CPP",
                      k);
        say(message_buffer);
        return;
    }
    state.contour_level[k] = factor;
}

int get_level_color(int k, int component) {
    // The range test comes before the sign is dropped, so -k can neither overflow nor pass the
    // table's end: -10 reads entry 10 of the negative table, -11 gives 0.
    if (k >= IP_LEVEL_COUNT || k <= -IP_LEVEL_COUNT) return 0;
    return colour_table(k, component)[k < 0 ? -k : k];
}
// The component comes first here, whereas get_level_color takes the level first; both are ints, so
// the compiler will not notice a swap.
void set_level_color(int component, int k, int value) {
    if (k >= IP_LEVEL_COUNT || k <= -IP_LEVEL_COUNT) {
        say("Requested an incorrect level in IP.CPP");
        return;
    }
    if (component < 1 || component > 3) return;
    colour_table(k, component)[k < 0 ? -k : k] = std::clamp(value, 0, 255);
}

COLORREF level_colour(int k) {
    // A level outside -10..10 comes out black, since each component is then 0.
    return RGB(get_level_color(k, 1), get_level_color(k, 2), get_level_color(k, 3));
}

float get_right_2D_margin() {
    return state.right_2D_margin;
}
void set_right_2D_margin(float fraction) {
    state.right_2D_margin = held_margin(fraction);
}
float get_left_2D_margin() {
    return state.left_2D_margin;
}
void set_left_2D_margin(float fraction) {
    state.left_2D_margin = held_margin(fraction);
}
float get_top_2D_margin() {
    return state.top_2D_margin;
}
void set_top_2D_margin(float fraction) {
    state.top_2D_margin = held_margin(fraction);
}
float get_bottom_2D_margin() {
    return state.bottom_2D_margin;
}
void set_bottom_2D_margin(float fraction) {
    state.bottom_2D_margin = held_margin(fraction);
}
