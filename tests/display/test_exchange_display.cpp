// The two-site exchange overlay on the 1D plot: the simulated spectrum and its parameter texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/exchange.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "display/exchange_display.h"
#include "display_fixture.h"

namespace kavo_test {
namespace {

// Drives the exchange overlay through its text command and checks what a recording device context
// captured. The exchange state is reset before and after each case, because it is global and would
// carry over.
class ExchangeDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_exchange_state();
        load(std::vector<float>(64, 1.0f));
    }
    void TearDown() override {
        reset_exchange_state();
        DisplayTest::TearDown();
    }
    void command(const char* text) {
        // set_command_tokens takes a mutable pointer, so the text is copied into a local string
        // that lives until the handler has returned.
        std::string line = text;
        set_command_tokens(line.data());
        ASSERT_EQ(exchange_command(nullptr, "exchange").result(), 1);
    }
};

TEST_F(ExchangeDisplayTest, OverlayDrawsSpectrumAndParameters) {
    command("clear");
    command("1500 1660 0.002 48");
    show.display_layout = 1;
    recording_dc dc;
    draw_exchange_data(view(), dc, draw_width, draw_height);
    EXPECT_FALSE(polyline_sizes(dc).empty());
    // The command gives two frequencies, the lifetime and the line width, but the overlay lists
    // the line width before the lifetime. The amplitude is not among the arguments.
    const std::vector<std::string> expected = {"Exchange Data Display", "Freq1 = 1500.000000",
                                               "Freq2 = 1660.000000",   "LineWidth = 48.000000",
                                               "Lifetime = 0.002000",   "Amp = 40000000.000000"};
    EXPECT_EQ(texts(dc), expected);
}

TEST_F(ExchangeDisplayTest, NothingWhenHiddenOrSideBySide) {
    command("on");
    command("off");
    recording_dc hidden;
    draw_exchange_data(view(), hidden, draw_width, draw_height);
    EXPECT_TRUE(polyline_sizes(hidden).empty());
    EXPECT_TRUE(texts(hidden).empty());
    command("on");
    // The overlay is on here, so layout 0 alone suppresses it.
    show.display_layout = 0;
    recording_dc side;
    draw_exchange_data(view(), side, draw_width, draw_height);
    EXPECT_TRUE(polyline_sizes(side).empty());
    EXPECT_TRUE(texts(side).empty());
}

}  // namespace
}  // namespace kavo_test
