// The main of every test program: GoogleTest and GoogleMock, with the program's state put back to
// its start values before each test, whatever ran before it (tests pass in any order).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/program_state.h"

namespace {

class fresh_state_listener : public ::testing::EmptyTestEventListener {
   public:
    fresh_state_listener() {
        char here[4096];
        if (::getcwd(here, sizeof here)) start_folder_ = here;
    }

   private:
    // Reading a file makes its folder the current one, and a test's own folder is gone after it:
    // each test starts in the folder the program started in.
    void OnTestStart(const ::testing::TestInfo&) override {
        if (!start_folder_.empty() && ::chdir(start_folder_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << start_folder_;
        kavo_test::reset_program_state();
    }
    std::string start_folder_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new fresh_state_listener);
    return RUN_ALL_TESTS();
}
