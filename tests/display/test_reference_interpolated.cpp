// Referencing the tallest point (CH) with INTERPOLATE_PEAKS on: the interpolated peak, not its
// point, gets the frequency, and a peak whose centre equals a neighbour stays at its point.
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
        {"towards the larger neighbour after", 1, 2.0f, 10.0f, 6.0f, 37.5f},
        {"towards the larger neighbour before", 1, 6.0f, 10.0f, 2.0f, 36.5f},
        // The neighbour of larger magnitude is the dip before; the one after equals the peak.
        {"peak equal to the dividing neighbour", 1, -20.0f, 10.0f, 10.0f, 37.0f},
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
        EXPECT_TRUE(ch_command(nullptr, "CH").ok());
        EXPECT_TRUE(std::isfinite(headerA.offset[0]));
        EXPECT_NEAR(point_to_hz(c.at, headerA.sweep_width[0], 101, headerA.offset[0]), 0.0f, 1e-3f);
    }
}

}  // namespace
