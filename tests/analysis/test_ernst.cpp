/*
 * Feeds lines to ERNST_command and checks its result and the reply that the recording services
 * keep. The angle is the arc cosine of exp(-TR / T1): for "1 2", exp(-0.5) = 0.607 gives 52.7
 * degrees. An answer has result 2; a refusal has 0 and a reply with the reason, and a recycle time
 * equal to T1 is already refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/ernst.h"
#include "data/command_args.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// The angle is the reply; a refusal (result 0) says why and gives no angle.
TEST(Ernst, AnswersAngleOrSaysWhyNot) {
    struct {
        const char* line;
        int result;
        const char* reply;
    } cases[] = {
        {"1 2", 2, "  - Ernst Angle for Recycle Time =   1.0 sec. with T1 =   2.0 sec. is  52.7 degrees"},
        {"1,2", 2, "  - Ernst Angle for Recycle Time =   1.0 sec. with T1 =   2.0 sec. is  52.7 degrees"},
        {"0.1\t10", 2, "  - Ernst Angle for Recycle Time =   0.1 sec. with T1 =  10.0 sec. is   8.1 degrees"},
        {"2 2", 0, "  - Error, Total Recycle Time (TR) must be less that T1"},
        {"5 2", 0, "  - Error, Total Recycle Time (TR) must be less that T1"},
        {"1", 0, "  -Incorrect T1, Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >"},
        {"", 0, "  -Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >"},
        // Times are positive numbers: a negative one would make the cosine exceed 1.
        {"-1 2", 0, "   ERNST: -1 is outside 0 to 1.79769e+308"},
        {"0 2", 0, "  - Error, Total Recycle Time (TR) must be above 0"},
        {"abc 2", 0, "   ERNST: \"abc\" is not a number"},
        {"1 inf", 0, "   ERNST: inf is outside 0 to 1.79769e+308"},
        {"1 2 3", 0, "   ERNST: one word too many, \"3\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        // The tokens are set from a writable buffer, so the literal is copied into a string that
        // stays alive until the command has returned.
        std::string line = c.line;
        set_command_tokens(line.data());
        EXPECT_EQ(ERNST_command(nullptr, "Ernst").result(), c.result);
        EXPECT_EQ(services().command_line, c.reply);
    }
}

}  // namespace
