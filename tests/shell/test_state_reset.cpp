// The shell's reset puts every global of its state header back to the value the program starts
// with.
#include <gtest/gtest.h>

#include <vector>

#include "shell/state.h"
#include "support/state_reset.h"

namespace {

KAVO_STATE_RESET_TEST(ShellStateReset, KAVO_SHELL_RESET_GLOBALS, reset_shell_state, kavo_test::no_owned)

}  // namespace
