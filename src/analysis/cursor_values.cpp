/*
 * Keeps the last ppm of each cursor and one Hz difference in static storage, cursor n at index n -
 * 1, until overwritten or reset to zero.
 */
#include "analysis/cursor_values.h"

namespace {

double cursor_ppm[2] = {};
float cursor_J = 0.0f;

}  // namespace

void set_cursor_ppm_value(int cursor, double ppm) {
    if (cursor == 1 || cursor == 2) cursor_ppm[cursor - 1] = ppm;
}
double get_cursor_ppm_value(int cursor) {
    return cursor == 1 || cursor == 2 ? cursor_ppm[cursor - 1] : 0.0;
}
void set_cursor_J_value(float hz) {
    cursor_J = hz;
}
float get_cursor_J_value() {
    return cursor_J;
}
void reset_cursor_values() {
    cursor_ppm[0] = cursor_ppm[1] = 0.0;
    cursor_J = 0.0f;
}
