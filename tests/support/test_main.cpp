// The main of every test program: GoogleTest and GoogleMock, with the program's state put back to
// its start values before each test, whatever ran before it (tests pass in any order).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/program_state.h"

namespace {

class fresh_state_listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { kavo_test::reset_program_state(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new fresh_state_listener);
    return RUN_ALL_TESTS();
}
