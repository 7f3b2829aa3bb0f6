// Referencing the tallest point (CH) with INTERPOLATE_PEAKS on: the interpolated peak, not its
// point, gets the frequency: the peak of a Lorentzian 4 points wide sampled between two points
// lands within 0.05 point of its centre, and a flat top of two equal points lies midway.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/dataset.h"
#include "display/mapping.h"
#include "display/vrange.h"
#include "display_fixture.h"

namespace {

using kavo_test::DisplayTest;

class ReferenceInterpolatedTest : public DisplayTest {
   protected:
    void TearDown() override {
        set_interpolate_peaks(0);
        DisplayTest::TearDown();
    }
};

TEST_F(ReferenceInterpolatedTest, CHPutsThePeakThatInterpolationFindsAtZeroHertz) {
    const struct {
        const char* name;
        int interpolate;
        float before, peak, after;
        float at;  // the position that must lie at 0 Hz
    } cases[] = {
        {"interpolation off", 0, 2.0f, 10.0f, 6.0f, 37.0f},
        // Points 36 to 38 of a Lorentzian of height 10 and full width 4 points centred at 37.25
        // (at 36.7): 10 / (1 + 4 ((i - centre) / 4)^2).
        {"a line a quarter point after", 1, 10.0f / 1.390625f, 10.0f / 1.015625f, 10.0f / 1.140625f, 37.25f},
        {"a line 0.3 point before", 1, 10.0f / 1.1225f, 10.0f / 1.0225f, 10.0f / 1.4225f, 36.7f},
        {"a flat top of two points", 1, -20.0f, 10.0f, 10.0f, 37.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> v(101, 0.5f);
        v[36] = c.before;
        v[37] = c.peak;
        v[38] = c.after;
        load(v);
        headerA.offset[0] = 250.0f;
        set_interpolate_peaks(c.interpolate);
        ch_command(nullptr, "CH");
        EXPECT_TRUE(std::isfinite(headerA.offset[0]));
        const float point_hz = headerA.sweep_width[0] / 101.0f;
        EXPECT_NEAR(point_to_hz(c.at, headerA.sweep_width[0], 101, headerA.offset[0]), 0.0f,
                    0.05f * point_hz);
    }
}

}  // namespace
