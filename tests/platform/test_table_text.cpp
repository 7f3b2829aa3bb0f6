// Texts held in the rows of constant tables: whole up to their capacity, cut at a whole character
// beyond it when copied at run time.
#include <gtest/gtest.h>

#include <string>

#include "platform/table_text.h"

namespace {

using text8 = table_text<8>;

constexpr text8 constant = "seven!!";
static_assert(constant.c_str()[6] == '!' && constant.c_str()[7] == '\0');
static_assert(text8{}.empty() && text8{nullptr}.empty());

TEST(TableText, RunTimeCopiesKeepWholeCharactersAndSayWhenTheyCut) {
    struct {
        const char* given;
        const char* held;
        bool whole;
    } const cases[] = {
        {"", "", true},
        {nullptr, "", true},
        {"seven!!", "seven!!", true},
        {"eight!!!", "eight!!", false},
        {"abcde\xC3\xA9xyz", "abcde\xC3\xA9", false},  // the two bytes of é fit
        {"abcdef\xC3\xA9", "abcdef", false},           // é would be cut in two: left out
        {"ab\xE2\x82\xAC\xE2\x82\xAC", "ab\xE2\x82\xAC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(null)");
        text8 t = "old";
        EXPECT_EQ(t.assign(c.given), c.whole);
        EXPECT_EQ(std::string(t.c_str()), c.held);
    }
}

}  // namespace
