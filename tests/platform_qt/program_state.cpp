// Before each test: nothing of the layers above the platform is linked here.
#include "support/program_state.h"

void kavo_test::reset_program_state() {}
