// Before each test: the program runs in processes of its own here; none of its state is linked.
#include "support/program_state.h"

void kavo_test::reset_program_state() {}
