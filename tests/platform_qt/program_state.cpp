// Before each test: the platform, both halves, as the program starts.
#include "support/program_state.h"

#include "platform/headless.h"
#include "platform/state.h"

void kavo_test::reset_program_state() {
    reset_platform_state();
    headless::reset();
}
