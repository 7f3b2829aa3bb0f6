// The processing settings alone, in an object of their own: programs without windows link them
// without the phase commands.
#include "processing/state.h"

#include "processing/ft.h"
#include "processing/group_delay.h"
#include "processing/window.h"
#include "processing/zero_fill.h"

void reset_processing_settings() {
    set_LB(0.0f);
    set_GF(0.0f);
    set_sine_shift(0.0f);
    set_T1(0);
    set_T2(0);
    set_shrink_points(0);
    RD_points = 0;
    RD_direction = 0;
    free_ft_temp();
}
