// Automatic integration: the segment layout, the runs that become integrals and how far they are
// widened, the 0-ppm pass and the scale of the smallest kept integral, and the typed command.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/auto_integrate.h"
#include "analysis/integrals.h"
#include "analysis/settings.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/subroutine_state.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

struct span {
    int start, end;
    bool operator==(const span& o) const { return start == o.start && end == o.end; }
};
std::ostream& operator<<(std::ostream& out, const span& s) {
    return out << "{" << s.start << ", " << s.end << "}";
}

std::vector<span> spans() {
    std::vector<span> out;
    for (const integral* r = get_integral_list(); r; r = r->next) out.push_back({r->start, r->end});
    return out;
}

class AutoIntegrateTest : public ::testing::Test {
   protected:
    // 2048 points at 100 MHz whose point i lies at (1023 - i) Hz, so point 1023 is exactly 0 ppm
    // and 0.01 ppm is one point. A low alternating noise of +-0.01 everywhere gives every quiet
    // segment the same spread; the display range is 0..100, so the peak threshold (MH 20) is 20.
    void SetUp() override {
        reset_integral_state();
        reset_AI_state();
        MH = 20.0f;
        RM = 3.0f;
        data.assign(2048, fcomplex(0, 0));
        for (size_t i = 0; i < data.size(); ++i) data[i] = fcomplex(i % 2 ? -0.01f : 0.01f, 0);
        headerA.points[0] = 2048;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 2047.0f;
        headerA.offset[0] = -0.5f;
        show.cvNMRdata = data.data();
        show.display_layout = 1;
        show.data_max = 100.0f;
        show.data_min = 0.0f;
        set_show_integrals(0);
    }
    void TearDown() override {
        reset_integral_state();
        reset_AI_state();
        show = show_record{};
        headerA = cdff_header{};
    }
    // A flat-topped peak of `height` over first..last.
    void peak(int first, int last, float height) {
        for (int i = first; i <= last; ++i) data[i] = fcomplex(height, 0);
    }
    // The data are the slice shown (a case may have made them anew).
    int run() {
        show.cvNMRdata = data.data();
        return auto_integrate(data.data(), static_cast<int>(data.size()));
    }
    static float shown(const integral* r) { return REL_VALUE * r->value; }
    std::vector<fcomplex> data;
};

TEST_F(AutoIntegrateTest, SegmentLayoutHalvesUntilEightPointsEach) {
    struct layout_case {
        int points, count, length, last_end;
    };
    const layout_case cases[] = {
        {2048, 256, 8, 2047},
        {1000, 64, 15, 959},  // 3 and 7 points are too few: the last 40 points are not examined
        {4096, 256, 16, 4095},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        data.assign(c.points, fcomplex(0.01f, 0));
        headerA.points[0] = c.points;
        run();
        ASSERT_EQ(get_AI_segment_count(), c.count);
        const AI_segment* t = get_AI_segment_table();
        EXPECT_EQ(t[0].start, 0);
        EXPECT_EQ(t[1].start, c.length);
        EXPECT_EQ(t[c.count - 1].end, c.last_end);
    }
}

TEST_F(AutoIntegrateTest, TooFewPointsEmptiesTheListOnlyOutsideTheZoomLayout) {
    add_integral_range(5, 4, 0);
    ASSERT_TRUE(have_integrals());
    show.display_layout = 3;
    show.zoom_x0 = 100;
    show.zoom_x1 = 106;  // 7 points
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(have_integrals()) << "the zoom layout keeps the existing integrals";
    show.display_layout = 1;
    EXPECT_EQ(auto_integrate(data.data(), 7), 0);
    EXPECT_FALSE(have_integrals());
    EXPECT_EQ(auto_integrate(nullptr, 2048), 0);
}

TEST_F(AutoIntegrateTest, ThreePeaksGiveThreeWidenedIntegralsScaledToTheSmallest) {
    peak(200, 203, 100);   // segment 25
    peak(600, 605, 60);    // segment 75
    peak(1500, 1501, 50);  // segment 187, the smallest area
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(spans(), (std::vector<span>{{184, 223}, {584, 623}, {1480, 1519}}));
    const integral* r = get_integral_list();
    EXPECT_NEAR(r->value, 400, 0.01);
    EXPECT_NEAR(r->next->value, 360, 0.01);
    char label[16];
    std::snprintf(label, sizeof label, "%.2f", static_cast<double>(shown(r->next->next)));
    EXPECT_STREQ(label, "1.00");
    EXPECT_EQ(get_show_integrals(), 1);

    const AI_segment* t = get_AI_segment_table();
    EXPECT_EQ(t[25].marked, 1);
    EXPECT_EQ(t[25].above, 1);
    EXPECT_EQ(t[24].marked, 0) << "only segments that stand out are marked";
    EXPECT_FLOAT_EQ(t[75].max, 60);
    EXPECT_FLOAT_EQ(t[75].min, -0.01f);
}

TEST_F(AutoIntegrateTest, RunsAtTheEndsAndRunsBelowTheThreshold) {
    peak(0, 3, 100);        // segment 0: widened only to the right
    peak(8, 9, 100);        // segment 1 joins segment 0's run
    peak(400, 407, 10);     // marked, but no point above 20: no integral
    peak(2044, 2047, 100);  // the last segment
    peak(2030, 2031, 100);  // segment 253, widened up to the last segment's run of its own
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(spans(), (std::vector<span>{{0, 31}, {2008, 2039}, {2040, 2047}}));
    EXPECT_EQ(get_AI_segment_table()[50].marked, 1);
}

TEST_F(AutoIntegrateTest, RunsAFewSegmentsApartShareNoPoint) {
    // Two peaks whose runs lie 1 to 4 segments apart: widening each by two segments would give the
    // quiet segments between them to both. The left integral takes its widening first, the right
    // one starts after it, and together they hold each peak's area once.
    struct gap_case {
        int gap;
        std::vector<span> expected;
    };
    const gap_case cases[] = {
        {1, {{784, 815}, {816, 839}}},
        {2, {{784, 823}, {824, 847}}},
        {3, {{784, 823}, {824, 855}}},
        {4, {{784, 823}, {824, 863}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        SetUp();
        peak(800, 807, 100);                   // segment 100
        const int second = 8 * (101 + c.gap);  // first point of the right run
        peak(second, second + 7, 50);
        ASSERT_EQ(run(), 1);
        const auto got = spans();
        EXPECT_EQ(got, c.expected);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_LT(got[0].end, got[1].start);
        const integral* r = get_integral_list();
        EXPECT_NEAR(r->value + r->next->value, 800 + 400, 0.1);
    }
}

TEST_F(AutoIntegrateTest, IntegralsStraddlingZeroPpmAreDropped) {
    // Point 1023 is 0 ppm. A run ending at segment 125 is widened to end exactly there and stays;
    // one over segments 127 and 128 reaches from +0.23 to -0.24 ppm and goes.
    struct straddle_case {
        int first, last;
        std::vector<span> kept;
    };
    const straddle_case cases[] = {
        {1000, 1003, {{984, 1023}}},
        {1020, 1027, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SetUp();
        peak(c.first, c.last, 100);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(spans(), c.kept);
        EXPECT_EQ(get_show_integrals(), c.kept.empty() ? 0 : 1);
        if (c.kept.empty()) {
            EXPECT_EQ(REL_VALUE, 0.0f);
        }
    }
}

TEST_F(AutoIntegrateTest, TheSmallestKeptIntegralReadsOneWhenTheFirstIsDropped) {
    peak(1020, 1027, 30);   // the first and smallest, dropped at 0 ppm
    peak(1500, 1503, 100);  // kept
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(spans(), (std::vector<span>{{1480, 1519}}));
    EXPECT_NEAR(shown(get_integral_list()), 1.0f, 1e-5);
}

TEST_F(AutoIntegrateTest, TheZoomLayoutAddsToTheListAndScalesOnlyByIntegralsInside) {
    add_integral_range(9.0, 8.5, 0);  // points 123..173: outside the zoom region
    get_current_integral()->value = 1;
    show.display_layout = 3;
    show.zoom_x0 = 1024;
    show.zoom_x1 = 2047;
    peak(1300, 1303, 100);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(spans(), (std::vector<span>{{123, 173}, {1280, 1319}}));
    EXPECT_EQ(get_AI_segment_table()[0].start, 1024);
    EXPECT_NEAR(shown(get_integral_list()->next), 1.0f, 1e-5)
        << "the integral outside does not set the scale";
}

// In the zoom layout the integrals already set stay as they are: AI run again adds no twin of one,
// a run whose peak lies in one adds nothing, and a widening stops short of one beside it.
TEST_F(AutoIntegrateTest, TheZoomLayoutAddsNoIntegralOverThePointsOfOneItKeeps) {
    show.display_layout = 3;
    show.zoom_x0 = 1024;
    show.zoom_x1 = 2047;
    peak(1300, 1303, 100);
    peak(1600, 1603, 100);
    EXPECT_EQ(run(), 1);
    const std::vector<span> first{{1280, 1319}, {1584, 1623}};
    ASSERT_EQ(spans(), first);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(spans(), first) << "a second AI doubles no integral";

    clear_integrals();
    const auto keep = [](int start, int end) {
        ASSERT_TRUE(add_integral());
        get_current_integral()->start = start;
        get_current_integral()->end = end;
    };
    keep(1310, 1330);  // inside the first run's widening, right of its peak
    keep(1598, 1602);  // on the second peak
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(spans(), (std::vector<span>{{1310, 1330}, {1598, 1602}, {1280, 1309}}));
}

TEST_F(AutoIntegrateTest, TypedCommand) {
    struct command_case {
        const char* line;
        int result;
        const char* reply;
        int segments, show;
    };
    const command_case cases[] = {
        {"?", 2, "  Usage: AI <segments> <# segments>", 256, 0},
        {"-?", 2, "  Usage: AI <segments> <# segments>", 256, 0},
        {"segments 3", 0, "  Illegal argument for AI segments, must be 4 or more.", 256, 0},
        {"segments", 0, "  No argument for AI segments", 256, 0},
        {"SEGMENTS,64", 1, "", 64, 0},
        {"show", 1, "", 64, 1},
        {"show", 1, "", 64, 0},
        {"show on", 1, "", 64, 1},
        {"show off", 1, "", 64, 0},
        {"show maybe", 0, "  Illegal argument for AI show command.", 64, 0},
        {"frobnicate", 0, "  Illegal argument for AI: frobnicate.  Usage: AI <segments> <# segments>", 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        std::string line = c.line;
        set_command_tokens(line.data());
        EXPECT_EQ(AI_command(nullptr, "AI").result(), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_AI_segments(), c.segments);
        EXPECT_EQ(get_AI_show(), c.show);
    }

    peak(200, 203, 100);
    std::string empty;
    set_command_tokens(empty.data());
    const int redraws = services().redraws;
    EXPECT_EQ(AI_command(nullptr, "AI").result(), 1);
    EXPECT_EQ(spans(), (std::vector<span>{{128, 287}})) << "64 segments of 32 points";
    EXPECT_EQ(services().redraws, redraws + 1);
}

}  // namespace
