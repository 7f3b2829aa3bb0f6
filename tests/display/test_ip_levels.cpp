// The 2D display's settings: the level, colour and margin accessors the configuration and the
// level and colour dialogs use, with their range checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "display/ip_levels.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// The checked colours fit a step of 64 per level, held to 0..255. Positive levels darken from
// white, so level 1 gives 256 - 64 = 192 in all three components and level 4 reaches 0. Negative
// levels brighten red alone: -3 gives 3 * 64 = 192, and -10 would give 640 but stops at 255.
TEST(IPLevels, StartValuesPaintHalfwayGreyAndDeepNegativeRed) {
    EXPECT_EQ(get_color_level_count(), 11);
    EXPECT_EQ(level_colour(2), RGB(128, 128, 128));
    EXPECT_EQ(level_colour(-3), RGB(192, 0, 0));
    EXPECT_EQ(level_colour(1), RGB(192, 192, 192));
    EXPECT_EQ(level_colour(-1), RGB(64, 0, 0));
    EXPECT_EQ(level_colour(4), RGB(0, 0, 0));
    EXPECT_EQ(level_colour(-10), RGB(255, 0, 0));
    // Levels count from 1 and the array from 0, hence k - 1. Powers of two are exact in a float,
    // so plain equality is enough.
    const float factors[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(get_contour_level(k), factors[k - 1]) << k;
    EXPECT_FLOAT_EQ(get_left_2D_margin(), 0.2f);
    EXPECT_FLOAT_EQ(get_right_2D_margin(), 0.2f);
    EXPECT_FLOAT_EQ(get_top_2D_margin(), 0.1f);
    EXPECT_FLOAT_EQ(get_bottom_2D_margin(), 0.1f);
}

// Each refusal names the fault and leaves the stored value as it was.
TEST(IPLevels, OutOfRangeRequestsSayWhyAndChangeNothing) {
    // Each read looks at the nearest valid neighbour of the refused request. A setter that pulled
    // level 11 back to 10 instead of refusing it would turn the 512 there into 3.
    struct {
        const char* name;
        std::function<void()> call;
        std::function<float()> read;
        float before;
        const char* message;
    } cases[] = {
        {"count 0", [] { set_color_level_count(0); }, [] { return float(get_color_level_count()); }, 11,
         "Requested incorrect number of color levels in IP.CPP"},
        {"count 12", [] { set_color_level_count(12); }, [] { return float(get_color_level_count()); }, 11,
         "Requested incorrect number of color levels in IP.CPP"},
        {"level 11", [] { set_contour_level(11, 3.0f); }, [] { return get_contour_level(10); }, 512,
         "Contour level number 11 not allowed in IP.CPP"},
        {"level 0", [] { set_contour_level(0, 3.0f); }, [] { return get_contour_level(1); }, 1,
         "Contour level number 0 not allowed in IP.CPP"},
        {"colour level 11", [] { set_level_color(1, 11, 9); }, [] { return float(get_level_color(10, 1)); },
         0, "Requested an incorrect level in IP.CPP"},
        {"colour level -11", [] { set_level_color(1, -11, 9); },
         [] { return float(get_level_color(-10, 1)); }, 255, "Requested an incorrect level in IP.CPP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().boxes.clear();
        // The read comes before the boxes are counted, so it must itself stay in range: asking for
        // level 11 would raise a second box.
        c.call();
        EXPECT_EQ(c.read(), c.before);
        ASSERT_EQ(services().box_texts().size(), 1u);
        EXPECT_EQ(services().box_texts()[0], c.message);
    }
    services().boxes.clear();
    EXPECT_EQ(get_contour_level(11), 0.0f);
    EXPECT_EQ(services().box_texts().size(), 1u);
}

TEST(IPLevels, SettersStoreWithinTheirRange) {
    set_color_level_count(4);
    EXPECT_EQ(get_color_level_count(), 4);
    set_contour_level(3, 2.5f);
    EXPECT_EQ(get_contour_level(3), 2.5f);
    // The setter takes component, level, value, while the getter takes level, component.
    set_level_color(2, -4, 300);  // green of level -4, held to 255
    set_level_color(3, 4, -7);    // blue of level 4, held to 0
    set_level_color(4, 5, 99);    // no such component: ignored
    EXPECT_EQ(get_level_color(-4, 2), 255);
    EXPECT_EQ(get_level_color(4, 3), 0);
    EXPECT_EQ(level_colour(5), RGB(0, 0, 0));
    EXPECT_EQ(get_level_color(-4, 9), get_level_color(-4, 1));  // any other component reads red
    // Values held to the range and unknown components pass silently; only a bad count or level
    // number raises a box.
    EXPECT_TRUE(services().boxes.empty());

    // NaN fails every ordered comparison, so it needs its own case: simple tests against 0 and 0.5
    // would let it through.
    struct {
        float value, stored;
    } margins[] = {{0.7f, 0.5f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {0.3f, 0.3f}};
    for (const auto& m : margins) {
        set_right_2D_margin(m.value);
        EXPECT_FLOAT_EQ(get_right_2D_margin(), m.stored) << m.value;
    }
}

}  // namespace
