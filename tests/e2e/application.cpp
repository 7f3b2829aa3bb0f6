// One application object for the whole test program, on the platform the environment names
// (offscreen under CTest; the window smoke test's child runs on xcb).
#include <gtest/gtest.h>

#include "platform/headless.h"

namespace {

class application_environment : public ::testing::Environment {
   public:
    void SetUp() override { headless::start_application(); }
    void TearDown() override { headless::stop_application(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new application_environment);

}  // namespace
