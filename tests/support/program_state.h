// Every test starts from the program's start values: the test programs' main (test_main.cpp) calls
// reset_program_state before each test, and each test folder defines it in its program_state.cpp
// for the layers it links (their reset_*_state functions) and the user services it installs.
#pragma once

namespace kavo_test {

void reset_program_state();

}  // namespace kavo_test
