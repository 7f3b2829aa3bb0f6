// The water overlay: the text panel and the simulation drawn over the 1D trace, nothing in the
// side-by-side layout, and a data set of another length made anew instead of read past.
#include <string>
#include <vector>

#include "data/dataset.h"
#include "display/mapping.h"
#include "display/water_display.h"
#include "display_fixture.h"
#include "simulation/water.h"
#include "support/recording_services.h"

namespace {

using kavo_test::DisplayTest;

// Draws the water overlay into a recording device context and reads back the texts and polylines
// it received. Each test starts from a reset water state and 256 zero points over 1000 Hz in the
// real layout; TearDown resets the state again because it outlives the test.
class WaterDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_water_state();
        load(std::vector<float>(256, 0.0f));
        headerA.sweep_width[0] = 1000.0f;
        show.display_layout = LAYOUT_REAL;
    }
    void TearDown() override {
        reset_water_state();
        DisplayTest::TearDown();
    }
};

TEST_F(WaterDisplayTest, PanelAndSimulationAreDrawnOverTheTrace) {
    // Only the frequency is set here; the coupling, amplitude, line width and lifetime expected
    // below are what stands after the reset and recompute.
    water_state.freq = 100.0f;
    ASSERT_EQ(recompute_water(), 1);
    recording_dc dc;
    draw_water_data(view(), dc, draw_width, draw_height);
    const std::vector<std::string> t = texts(dc);
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0], "O17 Water Data Display");
    EXPECT_EQ(t[1], "Freq      = 100.000000 Hz");
    EXPECT_EQ(t[2], "Coupling  = 80.000000 Hz");
    EXPECT_EQ(t[3], "Amp       = 20.000000");
    EXPECT_EQ(t[4], "LineWidth = 48.000000 Hz");
    EXPECT_EQ(t[5], "Lifetime      = 0.002000 seconds");
    EXPECT_EQ(t[6].rfind("Exchange Rate = 499.9999", 0), 0u) << t[6];  // 1 / 0.002 in single precision
    // Only the label is checked, not the number after it.
    EXPECT_EQ(t[7].rfind("Standard Deviation = ", 0), 0u);
    EXPECT_FALSE(polyline_sizes(dc).empty());

    show.display_layout = LAYOUT_BOTH;
    recording_dc both;
    draw_water_data(view(), both, draw_width, draw_height);
    EXPECT_TRUE(texts(both).empty());
    EXPECT_TRUE(polyline_sizes(both).empty());

    water_state.show = 0;
    // Back to the layout that drew the panel above, so show = 0 alone accounts for the missing
    // text.
    show.display_layout = LAYOUT_REAL;
    recording_dc off;
    draw_water_data(view(), off, draw_width, draw_height);
    EXPECT_TRUE(texts(off).empty());
}

TEST_F(WaterDisplayTest, LongerDataSetGetsItsOwnSimulation) {
    ASSERT_EQ(recompute_water(), 1);
    // The simulation was made for 256 points; drawing over 1024 must bring it to the new length,
    // keep it shown and raise no message box.
    load(std::vector<float>(1024, 0.0f));
    recording_dc dc;
    draw_water_data(view(), dc, draw_width, draw_height);
    EXPECT_EQ(water_state.data.size(), 1024u);
    EXPECT_EQ(water_state.show, 1);
    EXPECT_TRUE(kavo_test::services().box_texts().empty());
}

}  // namespace
