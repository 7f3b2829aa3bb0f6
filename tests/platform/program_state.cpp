// Before each test: the core platform as the program starts.
#include "platform/state.h"
#include "support/program_state.h"

void kavo_test::reset_program_state() {
    reset_platform_state();
}
