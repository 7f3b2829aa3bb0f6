// One application object for a whole test program, on the platform QT_QPA_PLATFORM names
// (offscreen under CTest). A test folder that makes windows includes this header in one or more
// of its files; the environment is registered once.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace kavo_test {

class application_environment : public ::testing::Environment {
   public:
    void SetUp() override { headless::start_application(); }
    void TearDown() override { headless::stop_application(); }
};

[[maybe_unused]] inline ::testing::Environment* const application =
    ::testing::AddGlobalTestEnvironment(new application_environment);

}  // namespace kavo_test
