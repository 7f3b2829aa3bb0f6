// The shell's reset puts every global of its state header back to the value the program starts
// with.
#include <gtest/gtest.h>

#include <vector>

#include "shell/state.h"
#include "support/state_reset.h"

namespace {

std::vector<kavo_test::global_probe> take_fresh() {
    std::vector<kavo_test::global_probe> all;
#define KAVO_PROBE(name) all.push_back(kavo_test::probe_of(#name, name, {}));
    KAVO_SHELL_RESET_GLOBALS(KAVO_PROBE)
#undef KAVO_PROBE
    return all;
}

// Taken while the program starts, before any case ran.
const std::vector<kavo_test::global_probe> fresh = take_fresh();

TEST(ShellStateReset, EveryGlobalOfTheStateHeaderComesBack) {
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(kavo_test::globals_left_by(fresh, reset_shell_state), "")
        << "reset_shell_state leaves these as a case left them";
}

}  // namespace
