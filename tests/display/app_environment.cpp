// One application object for the whole test program (offscreen, through QT_QPA_PLATFORM).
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
