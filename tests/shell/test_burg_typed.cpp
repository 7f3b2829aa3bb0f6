// ME and its synonyms typed at the command line: the table reaches the command, the usage reply
// lands on the command line, and the coefficients file only asks for the editor headless.
#include <string>

#include "platform/system.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

TEST_F(KeyRoadTest, MaximumEntropyWordsReachTheCommand) {
    struct Case {
        const char* line;
        int result;
        const char* reply;  // the end of the command line afterwards
        int domain;         // of dimension 1 afterwards
        size_t editors;     // editor requests recorded
    } cases[] = {
        {">ME", 1, "", 1, 0},
        {">ME ?", 2, "   Usage: ME [# Coefficients]", 0, 0},
        {">mem autocorrelation", 1, "", 0, 0},
        {">BURG coefficents 3", 1, "", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(64);
        headerA.domain[0] = 0;
        data_modified = 0;
        clear_system_requests();
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        ASSERT_GE(line().size(), reply.size());
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        EXPECT_EQ(headerA.domain[0], c.domain);
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(system_requests().size(), c.editors);
    }
}

}  // namespace
