/*
 * Checks the integer helpers, the comma formatter, the plane-to-ppm conversion, the
 * fractional-year date and the fixed-point sine against tables of worked cases, with edge values
 * such as INT32_MIN beside the ordinary ones. Two tests depend on shared state: format_with_commas
 * answers in result_text_buffer, and plane_to_ppm takes its axis from the global headerA. The sine
 * is checked in two stages, first the stored entries and then the values between them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "data/dataset.h"
#include "data/numbers.h"
#include "data/sine_table.h"
#include "data/text_util.h"

// One is not counted as a power, while INT32_MIN is, its single set bit outweighing its sign.
// Below 2 the next power is 1, and from 2^30 + 1 upward it is 0 because 2^31 does not fit an
// int32_t.
TEST(PowerOfTwo, CountsFromTwoAndRoundsUp) {
    struct {
        int32_t n;
        int16_t is_power;
        int32_t next;
    } cases[] = {
        {INT32_MIN, 1, 1},
        {-5, 0, 1},
        {0, 0, 1},
        {1, 0, 1},
        {2, 1, 2},
        {5, 0, 8},
        {6, 0, 8},
        {8, 1, 8},
        {1 << 30, 1, 1 << 30},
        {(1 << 30) + 1, 0, 0},
        {INT32_MAX, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(is_power_of_two(c.n), c.is_power);
        EXPECT_EQ(next_power_of_two(c.n), c.next);
    }
}

TEST(SmallNumbers, MinimumMaximumAndAbsoluteValues) {
    EXPECT_EQ(max_int(-3, 2), 2);
    EXPECT_EQ(min_int(-3, 2), -3);
    EXPECT_EQ(abs_int(-7), 7);
    // Positive 2147483648 has no int32_t, so the result stays negative; callers cannot rely on a
    // non-negative value here.
    EXPECT_EQ(abs_int(INT32_MIN), INT32_MIN);
    EXPECT_EQ(abs_float(-0.5f), 0.5f);
    EXPECT_EQ(abs_double(-1e300), 1e300);
    EXPECT_EQ(sqrt_float(2.0f), static_cast<float>(std::sqrt(2.0)));
}

TEST(FormatWithCommas, GroupsDigitsRightAlignedIn15Characters) {
    struct {
        double x;
        const char* text;
    } cases[] = {
        {1234567, "      1,234,567"},
        {-123456, "       -123,456"},
        {0, "              0"},
        {999, "            999"},
        {1000, "          1,000"},
        {-1000, "         -1,000"},
        {2.5e6 + 0.4, "      2,500,000"},
        {123456789012.0, "123,456,789,012"},
        {-12345678901.0, "-12,345,678,901"},
        // Too wide for the field: shown whole rather than cut.
        {-123456789012.0, "-123,456,789,012"},
        {1234567890123.0, "1,234,567,890,123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The result is the shared buffer itself, so the next call overwrites the text of the
        // previous one.
        EXPECT_EQ(format_with_commas(c.x), result_text_buffer);
        EXPECT_STREQ(result_text_buffer, c.text);
    }
    // 1e308 has 309 digits and so (309 - 1) / 3 = 102 commas; the buffer must hold all 411
    // characters and the closing zero.
    EXPECT_EQ(std::string(format_with_commas(1e308)).size(), 309u + 102u);
}

TEST(PlaneToPpm, StepsDownFromTheHighEdgeOfDimensionThree) {
    // The checks below are all EXPECTs, which do not leave the function, so the restore on its
    // last line is reached even after a failure.
    const cdff_header saved = headerA;
    headerA.points[2] = 5;
    headerA.sweep_width[2] = 500.0f;
    headerA.offset[2] = 50.0f;
    // With frequency 0 the result stays in hertz: 50 + 500 / 2 = 300 for plane 0, and 300 - 4 *
    // 100 = -100 for plane 4.
    headerA.frequency[2] = 0.0f;
    // Planes SW/N = 100 Hz apart; plane 0 at the high edge, SW/2 above the offset.
    EXPECT_FLOAT_EQ(plane_to_ppm(0), 300.0f);
    EXPECT_FLOAT_EQ(plane_to_ppm(4), -100.0f);
    headerA.frequency[2] = 100.0f;
    EXPECT_FLOAT_EQ(plane_to_ppm(1), 2.0f);
    headerA.points[2] = 1;  // a single plane too lies at the high edge
    EXPECT_FLOAT_EQ(plane_to_ppm(0), 3.0f);
    headerA = saved;
}

TEST(Stardate, CountsTheDayOfTheYear) {
    struct {
        system_time t;
        double value;
    } cases[] = {
        {{2024, 3, 0, 1, 0, 0, 0, 0}, 2024 + 61.0 / 366},
        {{2026, 1, 4, 1, 0, 0, 0, 0}, 2026 + 1.0 / 365},
        {{2026, 3, 0, 1, 0, 0, 0, 0}, 2026 + 60.0 / 365},
        {{2026, 12, 0, 31, 23, 59, 59, 999}, 2026 + (365 + 86399.0 / 86400) / 365},
        {{2026, 0, 0, 1, 0, 0, 0, 0}, 2026 + 335.0 / 365},  // a month out of range counts as December
        {{2026, 7, 0, 4, 12, 30, 0, 0}, 2026 + (185 + 0.5 + 30.0 / 1440) / 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.t.month) + "/" + std::to_string(c.t.day));
        EXPECT_DOUBLE_EQ(get_stardate(c.t), c.value);
    }
    // Days count from 1, so 31 December already adds 365 / 365 and any time on that day passes the
    // next year's number.
    EXPECT_GT(get_stardate({2026, 12, 0, 31, 23, 59, 59, 0}), 2027.0);
}

TEST(SineTable, HoldsTruncatedMillionthsOfTheSine) {
    EXPECT_EQ(sine_table[0], 0);
    EXPECT_EQ(sine_table[1], 1745);
    EXPECT_EQ(sine_table[900], 999999);
    EXPECT_EQ(sine_table[1799], 1745);
    // Each entry as the C library's sine gives it, from the single-precision pi.
    const double step = static_cast<double>(static_cast<float>(M_PI)) / SINE_TABLE_SIZE;
    for (int i = 0; i < SINE_TABLE_SIZE; ++i) {
        ASSERT_LT(sine_table[i], 1000000) << i;
        ASSERT_EQ(sine_table[i], static_cast<int32_t>(std::sin(i * step) * 1000000.0)) << i;
        ASSERT_NEAR(sine_table[i], std::sin(i * M_PI / 1800) * 1e6, 1.1) << i;  // truncation, float pi
    }
}

TEST(SineTable, InterpolatesMillidegreeAngles) {
    struct {
        int32_t angle;
        int32_t sine;
    } cases
        [] =
            {
                {90000, 999999},   {-90000, -999999},    {180000, 0},
                {45, 785},         {359999, -18},        {0, 0},
                {270000, -999999}, {450000, 999999},     {-45, -785},
                {30000, 500000},   {INT32_MIN, -993859},  // -83.648 degrees after whole turns
            };
    for (const auto& c : cases) EXPECT_EQ(isin_mdeg(c.angle), c.sine) << c.angle;
    EXPECT_EQ(icos_mdeg(0), 999999);
    EXPECT_EQ(icos_mdeg(90000), 0);
    // INT32_MAX is reduced to 83647 before the quarter turn is added, since INT32_MAX + 90000
    // would overflow.
    EXPECT_EQ(icos_mdeg(INT32_MAX), isin_mdeg(INT32_MAX % 360000 + 90000));
    for (int32_t a = -400000; a <= 400000; a += 777) {
        ASSERT_NEAR(isin_mdeg(a), std::sin(a * M_PI / 180000) * 1e6, 3.0) << a;
    }
}
