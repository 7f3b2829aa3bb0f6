// The number words of commands: a word is taken only when it is a number whole, finite and within
// the command's range; anything else is refused with its reason and leaves the value alone.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "data/command_args.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// Planted in the output before each call. No accepted word in the table is -7, so the same
// constant marks a refusal in the value column, and c.value != UNSET doubles as the expected ok().
constexpr double UNSET = -7.0;

// The bounds are inclusive: 10 passes with a high of 10. A word that does not parse whole, such as
// 2x, is quoted as not a number, while one that parses but lies outside the range is shown bare
// with the limits. 1e308 is a finite double above FLT_MAX, so it fails by range, and a null word
// has a reply of its own.
TEST(CommandArgs, NumberWordsAreTakenWholeFiniteAndInRange) {
    struct {
        const char* word;
        double low, high;
        double value;        // UNSET when refused
        const char* reason;  // the refusal's reply
    } cases[] = {
        {"2.5", 0, 10, 2.5, ""},
        {"-1e3", -FLT_MAX, FLT_MAX, -1000.0, ""},
        {"+4", 0, 10, 4.0, ""},
        {"10", 0, 10, 10.0, ""},
        {"abc", 0, 10, UNSET, "   X: \"abc\" is not a number"},
        {"2x", 0, 10, UNSET, "   X: \"2x\" is not a number"},
        {"", 0, 10, UNSET, "   X: \"\" is not a number"},
        {"nan", 0, 10, UNSET, "   X: \"nan\" is not a number"},
        {"inf", -FLT_MAX, FLT_MAX, UNSET, "   X: inf is outside -3.40282e+38 to 3.40282e+38"},
        {"1e308", -FLT_MAX, FLT_MAX, UNSET, "   X: 1e308 is outside -3.40282e+38 to 3.40282e+38"},
        {"1e999", -DBL_MAX, DBL_MAX, UNSET, "   X: 1e999 is outside -1.79769e+308 to 1.79769e+308"},
        {"-0.5", 0, 10, UNSET, "   X: -0.5 is outside 0 to 10"},
        {nullptr, 0, 10, UNSET, "   X: a number is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(none)");
        // Clears the last row's reply, so that an accepted word can be checked against an empty
        // command line.
        services().reset();
        double value = UNSET;
        EXPECT_EQ(number_word("X", c.word, c.low, c.high, &value).ok(), c.value != UNSET);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(services().command_line, c.reason);
    }
}

// Hexadecimal is not taken, and 1e308 counts as whole but out of range. The twenty-digit word
// fails although the range is all of long, so overflow is refused, not clamped to LONG_MAX.
TEST(CommandArgs, IntegerWordsAreWholeNumbers) {
    struct {
        const char* word;
        long low, high;
        long value;  // -7 when refused
        const char* reason;
    } cases[] = {
        {"3", 1, 8, 3, ""},
        {"-2147483648", INT_MIN, INT_MAX, INT_MIN, ""},
        {"2.5", 1, 8, -7, "   N: \"2.5\" is not a whole number"},
        {"0x10", 0, 100, -7, "   N: \"0x10\" is not a whole number"},
        {"nan", 1, 8, -7, "   N: \"nan\" is not a whole number"},
        {"9", 1, 8, -7, "   N: 9 is outside 1 to 8"},
        {"1e308", 1, 8, -7, "   N: 1e308 is outside 1 to 8"},
        {"99999999999999999999", LONG_MIN, LONG_MAX, -7,
         "   N: 99999999999999999999 is outside -9223372036854775808 to 9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        services().reset();
        long value = -7;
        EXPECT_EQ(integer_word("N", c.word, c.low, c.high, &value).ok(), c.value != -7);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(services().command_line, c.reason);
    }
}

TEST(CommandArgs, AWordAfterTheLastIsRefused) {
    char line[] = "5 extra";
    set_command_tokens(line);
    EXPECT_STREQ(next_command_token(ARG_SEPARATORS), "5");
    EXPECT_FALSE(no_word_left("Y").ok());
    EXPECT_EQ(services().command_line, "   Y: one word too many, \"extra\"");
    services().reset();
    // Passes with no new line set, since the first refusal has already used up the extra word.
    EXPECT_TRUE(no_word_left("Y").ok());
    EXPECT_EQ(services().command_line, "");
}

}  // namespace
