// Weak stand-ins; see standins_fft.h.
#include "processing/standins_fft.h"

namespace {
int display_2D_on = 0;
int window_view_on = 0;
}  // namespace

void standin_set_2D_display(int on) {
    display_2D_on = on;
}
void standin_set_window_view(int on) {
    window_view_on = on;
}

__attribute__((weak)) int is_2D_display() {
    return display_2D_on;
}
__attribute__((weak)) int16_t in_window_view() {
    return int16_t(window_view_on);
}
