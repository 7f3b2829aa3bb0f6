/*
 * Puts back state held by several modules through their own functions; nothing is stored here.
 */
#include "platform/state.h"

#include "platform/fft.h"
#include "platform/random.h"
#include "platform/system.h"

void reset_platform_state() {
    clear_system_requests();
    pin_clock(std::nullopt);
    replace_monotonic_clock(nullptr);
    reset_random();
    fft_plan_quick_only(false);
    fft_hold_planner(false);
}
