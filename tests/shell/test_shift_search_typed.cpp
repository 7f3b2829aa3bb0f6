// The shift searches typed at the command line: JJ and JJC read the carbon tables, JJH the proton
// tables, and a word the command does not know gets its usage line.
#include <filesystem>

#include "data/path_util.h"
#include "simulation/shift_search.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class ShiftSearchTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        std::snprintf(path_now(browser_path), PATH_SIZE, "%s", "NONE");
        std::filesystem::create_directories(dir() / "data");
        kavo_test::write_file_bytes(path("data/!cppm.txt"), "KAVOCarbonShiftTable\n1-A\t1.5\tC1\n");
        kavo_test::write_file_bytes(path("data/!mycppm.txt"), "MyCarbonShiftTable\n");
        kavo_test::write_file_bytes(path("data/!hppm.enc"), "KAVOProtonShiftTable\n1-A\t1.5\tH1\n");
        kavo_test::write_file_bytes(path("data/!myhppm.txt"), "MyProtonShiftTable\n");
    }
};

TEST_F(ShiftSearchTyped, EachWordSearchesItsNucleusTables) {
    set_two_letter_mode(0);
    const struct {
        const char* typed;
        const char* reference;  // of the one hit, or null for a reply
        const char* reply;
    } cases[] = {
        {"JJ R 1-2", "C1", ""},
        {"jjc r 1-2", "C1", ""},
        {"JJH Range 1-2", "H1", ""},
        {"JJH P", nullptr, " - missing second argument"},
        {"JJC Q 4", nullptr, " - Usage: JJC [ pattern / p ] [string]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        free_hit_list();
        type(std::string(c.typed) + "\r");
        EXPECT_EQ(previous(), std::string(">") + c.typed + c.reply);
        if (c.reference) {
            ASSERT_EQ(hit_list.size(), 1u);
            EXPECT_EQ(hit_list[0].reference, c.reference);
        } else {
            EXPECT_TRUE(hit_list.empty());
        }
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(beep_count(), 2u) << "the two refusals";
}

}  // namespace
