/*
 * Changes the bounds of the zoom region while keeping, for each bound on its own, the value it
 * held before. A bound that a setter does not name keeps both its current and its previous value,
 * so the four previous values need not come from the same change.
 */
#include "display/previous_zoom.h"

#include <utility>

#include "data/dataset.h"
#include "display/state.h"

namespace {
int prev_zoom_x0 = 0, prev_zoom_x1 = 0, prev_zoom_y0 = 0, prev_zoom_y1 = 0;

// Setting a bound to the value it already has also overwrites the previous one: 10 set over 10
// leaves 10 in both, and a swap then changes nothing.
void keep_and_set(int& member, int& previous, int value) {
    previous = member;
    member = value;
}
}  // namespace

void set_zoom_x(int x0, int x1) {
    keep_and_set(show.zoom_x0, prev_zoom_x0, x0);
    keep_and_set(show.zoom_x1, prev_zoom_x1, x1);
}
void set_zoom_x0(int x0) {
    keep_and_set(show.zoom_x0, prev_zoom_x0, x0);
}
void set_zoom_x1(int x1) {
    keep_and_set(show.zoom_x1, prev_zoom_x1, x1);
}
void set_zoom_y(int y0, int y1) {
    keep_and_set(show.zoom_y0, prev_zoom_y0, y0);
    keep_and_set(show.zoom_y1, prev_zoom_y1, y1);
}
void set_zoom_start(int x0, int y0) {
    keep_and_set(show.zoom_x0, prev_zoom_x0, x0);
    keep_and_set(show.zoom_y0, prev_zoom_y0, y0);
}
void set_zoom_end(int x1, int y1) {
    keep_and_set(show.zoom_x1, prev_zoom_x1, x1);
    keep_and_set(show.zoom_y1, prev_zoom_y1, y1);
}

int get_prev_zoom_x0() {
    return prev_zoom_x0;
}
int get_prev_zoom_x1() {
    return prev_zoom_x1;
}
int get_prev_zoom_y0() {
    return prev_zoom_y0;
}
int get_prev_zoom_y1() {
    return prev_zoom_y1;
}

void swap_previous_zoom() {
    std::swap(show.zoom_x0, prev_zoom_x0);
    std::swap(show.zoom_x1, prev_zoom_x1);
    std::swap(show.zoom_y0, prev_zoom_y0);
    std::swap(show.zoom_y1, prev_zoom_y1);
}

outcome swap_previous_zoom_action(HWND, const char*, int) {
    swap_previous_zoom();
    return outcome::done();
}

// Clears the kept values only; the region in show stays as it is.
void reset_previous_zoom() {
    prev_zoom_x0 = prev_zoom_x1 = prev_zoom_y0 = prev_zoom_y1 = 0;
}
