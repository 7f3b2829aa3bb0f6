// The coder library keeps nothing of the program's: nothing to put back before a test.
#include "support/program_state.h"

void kavo_test::reset_program_state() {}
