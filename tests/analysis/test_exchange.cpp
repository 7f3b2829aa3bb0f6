/*
 * Drives the exchange command with text lines and checks the parameters, show flag and calculated
 * spectrum it leaves behind. That state outlives a call, so a later line in a test sees what the
 * earlier ones stored; the fixture resets it before and after each test and puts the saved header
 * back. The last test checks the line shape function directly, then the spectrum in the fast and
 * slow limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/exchange.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/units.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

constexpr const char* usage = "  -- Useage: exchange <freq1> <freq2> <lifetime> <linewidth>";

class Exchange : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_exchange_state();
        kept = headerA;
        // 5000 Hz over 1024 points is about 4.9 Hz a point; without an offset the sites at 1500
        // and 1660 Hz lie inside the +-2500 Hz range.
        headerA.points[0] = 1024;
        headerA.sweep_width[0] = 5000.0f;
        headerA.offset[0] = 0.0f;
        headerA.acquisition_mode[0] = 1;
        services().command_line.clear();
    }
    void TearDown() override {
        reset_exchange_state();
        headerA = kept;
    }
    int run(const char* text) {
        line = text;
        set_command_tokens(line.data());
        return exchange_command(nullptr, "exchange").result();
    }
    cdff_header kept;
    std::string line;
};

TEST_F(Exchange, UsageAndMissingValues) {
    struct {
        const char* line;
        int result;
        const char* reply;
    } cases[] = {
        {"?", 2, usage},
        {"/?", 2, usage},
        // Refused, with the reason and nothing calculated:
        {"", 0, usage},
        {"lifetime", 0, "  -- exchange lifetime: no value follows"},
        {"AMP", 0, "  -- exchange AMP: no value follows"},
        {"1500 1660 0.002", 0, usage},
        {"amp abc", 0, "   Exchange amp: \"abc\" is not a number"},
        {"freq1 1e308", 0, "   Exchange freq1: 1e308 is outside -3.40282e+38 to 3.40282e+38"},
        {"1500 1660 nan 48", 0, "   Exchange: \"nan\" is not a number"},
        {"1500 1660 0.002 48 9", 0, "   Exchange: one word too many, \"9\""},
    };
    // State is not reset between the cases, so the null check after the loop covers them all: one
    // line that calculated would leave data behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
    }
    EXPECT_EQ(get_exchange_data(), nullptr) << "nothing was calculated";
}

TEST_F(Exchange, ClearThenNumbersRestoresStartValuesAndShows) {
    ASSERT_EQ(run("clear"), 1);
    EXPECT_EQ(get_exchange_parameters().lifetime, 0.0f);
    EXPECT_EQ(get_exchange_parameters().amp, 40000000.0f) << "clear keeps the amplitude";
    // The stored lifetime is 0 here, so the four numbers must be accepted from the cleared state
    // too.
    ASSERT_EQ(run("1500 1660 0.002 48"), 1);
    const exchange_parameters& p = get_exchange_parameters();
    EXPECT_EQ(p.freq1, 1500.0f);
    EXPECT_EQ(p.freq2, 1660.0f);
    EXPECT_EQ(p.lifetime, 0.002f);
    EXPECT_EQ(p.linewidth, 48.0f);
    EXPECT_EQ(get_exchange_show(), 1);
    ASSERT_NE(get_exchange_data(), nullptr);
    EXPECT_EQ(get_exchange_points(), 1024);
}

TEST_F(Exchange, NumbersAreTakenWhileStoredLifetimeIsPositive) {
    // Guards the premise: with a lifetime of 0 this would only repeat the case after a clear.
    ASSERT_GT(get_exchange_parameters().lifetime, 0.0f);
    ASSERT_EQ(run("1000 1200 0.01 10"), 1);
    EXPECT_EQ(get_exchange_parameters().freq1, 1000.0f);
    EXPECT_EQ(get_exchange_parameters().freq2, 1200.0f);
    EXPECT_EQ(get_exchange_parameters().lifetime, 0.01f);
    EXPECT_EQ(get_exchange_parameters().linewidth, 10.0f);
    // A missing fourth number refuses them all: nothing read before it is kept.
    EXPECT_EQ(run("900 950 0.5"), 0);
    EXPECT_EQ(get_exchange_parameters().freq1, 1000.0f);
    EXPECT_EQ(get_exchange_parameters().lifetime, 0.01f);
    EXPECT_EQ(get_exchange_parameters().linewidth, 10.0f);
}

TEST_F(Exchange, OffHidesWithoutFreeingAndOnRecalculates) {
    ASSERT_EQ(run("on"), 1);
    ASSERT_NE(get_exchange_data(), nullptr);
    ASSERT_EQ(run("off"), 1);
    EXPECT_EQ(get_exchange_show(), 0);
    EXPECT_NE(get_exchange_data(), nullptr);
    // No "on" is needed: changing one parameter after "off" also shows the curve again.
    ASSERT_EQ(run("freq1 1400"), 1);
    EXPECT_EQ(get_exchange_parameters().freq1, 1400.0f);
    EXPECT_EQ(get_exchange_show(), 1);
}

TEST_F(Exchange, LineShapeAndWhereTheSpectrumPeaks) {
    exchange_parameters p;
    // At either site frequency the shape is 4 amp lifetime, whatever the lifetime.
    EXPECT_NEAR(exchange_line_shape(p, p.freq1), 4.0f * p.amp * p.lifetime, 1.0f);
    EXPECT_NEAR(exchange_line_shape(p, p.freq2), 4.0f * p.amp * p.lifetime, 1.0f);
    // Fast exchange collapses to one line at the mean frequency.
    ASSERT_EQ(run("1500 1660 0.00001 5"), 1);
    const fcomplex* v = get_exchange_data();
    ASSERT_NE(v, nullptr);
    const long n = get_exchange_points();
    const long top =
        std::max_element(v, v + n, [](fcomplex a, fcomplex b) { return a.real() < b.real(); }) - v;
    // The mean is (1500 + 1660) / 2 = 1580 Hz, and 10 Hz allows an error of about two points.
    EXPECT_NEAR(point_to_hz(static_cast<float>(top), 5000.0f, 1024, 0.0f), 1580.0f, 10.0f);
    // Slow exchange keeps two lines at the site frequencies.
    ASSERT_EQ(run("1500 1660 1 5"), 1);
    // Fetched again because the recalculation may have replaced the buffer behind the old pointer.
    v = get_exchange_data();
    auto at = [&](float hz) {
        const long i = std::lround(hz_to_point_f(hz, 5000.0f, 1024, 0.0f));
        return v[i].real();
    };
    EXPECT_GT(at(1500.0f), 5.0f * at(1580.0f));
    EXPECT_GT(at(1660.0f), 5.0f * at(1580.0f));
}

}  // namespace
