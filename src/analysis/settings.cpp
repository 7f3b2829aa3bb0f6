/*
 * Defines analysis settings with their starting values, and changes the peak-label flag only
 * through a setter that also updates the menu mark.
 */
#include "analysis/settings.h"

#include <cmath>

#include "analysis/peak_list.h"

float MH = 20.0f;
int16_t ID_label_position = 1;
int calculation_type = 0;

namespace {
int peak_labels_on = 0;
}  // namespace

int get_peak_labels_on() {
    return peak_labels_on;
}
void set_peak_labels_on(int on) {
    peak_labels_on = on;
    mark_peak_menu(peak_menu_mark::labels_on, on);
}

float clamp_threshold_percent(float percent) {
    // The sign is dropped before the limits apply: -5 gives 5, -250 gives 100.
    const float magnitude = std::fabs(percent);
    if (!(magnitude >= 1e-7f)) return 1e-7f;  // NaN too
    return magnitude > 100.0f ? 100.0f : magnitude;
}
