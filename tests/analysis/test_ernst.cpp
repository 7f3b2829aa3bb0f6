#include <gtest/gtest.h>

#include <string>

#include "analysis/ernst.h"
#include "data/command_args.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

TEST(Ernst, AnswersAngleOrSaysWhyNot) {
    struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {"1 2", "  - Ernst Angle for Recycle Time =   1.0 sec. with T1 =   2.0 sec. is  52.7 degrees"},
        {"1,2", "  - Ernst Angle for Recycle Time =   1.0 sec. with T1 =   2.0 sec. is  52.7 degrees"},
        {"0.1\t10", "  - Ernst Angle for Recycle Time =   0.1 sec. with T1 =  10.0 sec. is   8.1 degrees"},
        {"2 2", "  - Error, Total Recycle Time (TR) must be less that T1"},
        {"5 2", "  - Error, Total Recycle Time (TR) must be less that T1"},
        {"1", "  -Incorrect T1, Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >"},
        {"", "  -Usage: ERNST <Total Recycle Time (sec)> < T1 (sec) >"},
        // A negative recycle time makes the cosine exceed 1: no angle, no NaN in the reply.
        {"-1 2", "  - Error, Cosine of Tip Angle = 1.648721 --  Illegal Value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        std::string line = c.line;
        set_command_tokens(line.data());
        EXPECT_EQ(ERNST_command(nullptr, "Ernst"), 2);
        EXPECT_EQ(services().command_line, c.reply);
    }
}

}  // namespace
