// The Nucleus command: reports and sets the nucleus of a dimension, always with a reply.
#include "shell/nucleus.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

// Sends NU lines to the command interpreter and checks what each leaves behind: the reply added to
// the command line, the result code, the nucleus name in headerA, last_query_value and
// data_modified. The rows of the main table run in order on one headerA, so a name set by one row
// is what a later row reads back. The second test types the command as keys instead and finds the
// reply in the previous line.
class NucleusTest : public KeyRoadTest {};

TEST_F(NucleusTest, RepliesAndSets) {
    // The two lengths sit on either side of the limit: 40 characters are stored whole, while 41
    // are cut to 39, not to 40.
    const std::string name41(41, 'n'), name40(40, 'm');
    struct {
        std::string line;
        std::string reply;  // what follows the typed line
        int dimension;      // 1-based nucleus that holds `stored` afterwards, 0 none
        std::string stored;
        const char* last_query;  // null: unchanged
    } cases[] = {
        {">NU", " - Current Nucleus[1] is:  1H", 1, "1H", "1H"},
        {">nucleus 2", " - Current Nucleus[2] is: 13C", 2, "13C", "13C"},
        {">NU [3] 15N", "  - Nucleus[3] set to: 15N", 3, "15N", "15N"},
        {">NU [3]", " - Current Nucleus[3] is: 15N", 3, "15N", "15N"},
        {">NU 4 31P extra", "   Nucleus: one word too many, \"extra\"", 0, "", nullptr},
        {">NU 2x 19F", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "",
         nullptr},
        {">NU 1e308", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "",
         nullptr},
        {">NU ?", "   Nucleus <WhichOne> [SetTo]", 0, "", nullptr},
        {">NU /?", "   Nucleus <WhichOne> [SetTo]", 0, "", nullptr},
        {">NU 5", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "", nullptr},
        {">NU 0 1H", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "", nullptr},
        {">NU abc", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "", nullptr},
        {">NU -1", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.", 0, "", nullptr},
        {">NU 99999999999999999999", "   Illegal Nucleus Index Number, use index between 1 and 4 inclusive.",
         0, "", nullptr},
        {">NU 1 " + name41, "  - Nucleus[1] set to: " + name41.substr(0, 39), 1, name41.substr(0, 39),
         nullptr},
        {">NU 1 " + name40, "  - Nucleus[1] set to: " + name40, 1, name40, nullptr},
    };
    // Dimension 3 gets no name here. The row that sets 15N fills it and the next row reports it,
    // so those two must stay in this order.
    std::strcpy(headerA.nucleus[0], "1H");
    std::strcpy(headerA.nucleus[1], "13C");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Planted again for each row, so that "kept" afterwards shows the row did not write the
        // query value.
        std::strcpy(last_query_value, "kept");
        data_modified = 0;
        // A reply answers 2; an index out of range is refused (0).
        const bool refused = c.reply.find("Illegal Nucleus Index") != std::string::npos ||
                             c.reply.find("one word too many") != std::string::npos;
        EXPECT_EQ(interpret(c.line.c_str()), refused ? 0 : 2);
        EXPECT_EQ(line(), c.line + c.reply);
        if (c.dimension) {
            EXPECT_EQ(std::string(headerA.nucleus[c.dimension - 1]), c.stored);
        }
        // A null last_query stands for two things: with a dimension the stored name is expected,
        // as in the two long-name rows, and with dimension 0 the marker must still be there.
        EXPECT_STREQ(last_query_value,
                     c.last_query ? c.last_query : (c.dimension ? c.stored.c_str() : "kept"));
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(NucleusTest, TypedWithTwoLettersReportsDimensionOne) {
    std::strcpy(headerA.nucleus[0], "2H");
    type("NU");
    EXPECT_EQ(previous(), ">NU - Current Nucleus[1] is:  2H");
    EXPECT_EQ(status(), "");
}

}  // namespace
