// Read-outs of long work drawn through the display's hooks (the simplex's lines, the spin
// calculation's progress): this program links no display, so the
// hooks a test installs stand in for it and hand out recording drawing contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/memory.h"
#include "data/window_state.h"
#include "data/window_text.h"
#include "platform/dc_recording.h"
#include "simulation/eigen_solvers.h"
#include "simulation/ns_mode.h"
#include "simulation/spin_system.h"

namespace {

// What the stand-in display saw: every context's calls (kept when the read-out closes it), the
// fonts asked for, repaints and the times the window was brought to the screen.
struct seen_by_display {
    std::vector<std::string> calls;
    std::vector<readout_font> fonts;
    int opened = 0;
    int shown = 0;
};
seen_by_display seen;

class kept_recording : public recording_dc {
   public:
    ~kept_recording() override {
        for (const std::string& line : log()) seen.calls.push_back(line);
    }
};

HWND const WINDOW = reinterpret_cast<HWND>(0x1000);

class WindowReadout : public ::testing::Test {
   protected:
    void SetUp() override {
        seen = {};
        window_text_hooks hooks;
        hooks.open = [](HWND window) -> std::unique_ptr<DC> {
            ++seen.opened;
            return window == WINDOW ? std::make_unique<kept_recording>() : nullptr;
        };
        hooks.select_font = [](DC& dc, readout_font font) {
            seen.fonts.push_back(font);
            dc.set_text_color(RGB(0, 0, 128));
            return font == readout_font::command_line ? readout_metrics{16, 8, 11}
                                                      : readout_metrics{20, 9, 13};
        };
        hooks.background = [] { return RGB(255, 255, 224); };
        hooks.repaint = [](HWND, DC& dc) {
            dc.set_text_align(TA_CENTER);
            dc.move_to(0, 0);
        };
        hooks.show = [](HWND) { ++seen.shown; };
        install_window_text_hooks(hooks);
    }
    void TearDown() override { install_window_text_hooks({}); }
};

// The lines of a simplex read-out below the tool bar, a cleared band for a counter, and a repaint
// between them that leaves the read-out's font and alignment as they were.
TEST_F(WindowReadout, WritesInCharacterCellsOverTheDisplaysBackground) {
    {
        window_readout readout(WINDOW, readout_font::command_line);
        ASSERT_TRUE(readout);
        EXPECT_EQ(readout.metrics().line_height, 16);
        readout.text_in_cell(35, 4, "Simplex Loop   3", 21);
        readout.text_in_cell(1, 2, "Finished Simplex Loop 2");
        readout.clear_band(1000 - 21 * readout.metrics().caps_width, 21 + 16, 1000, 21 + 32);
        readout.repaint();
        readout.text_at(5, 7, "Done.  Total Scans =   8");
    }
    const std::vector<std::string> expected = {
        "set_text_color rgb(0,0,128)",
        "set_text_align 0",
        "set_bk_mode 2",
        "set_bk_color rgb(255,255,224)",
        "text_out 280 85 \"Simplex Loop   3\"",
        "text_out 8 32 \"Finished Simplex Loop 2\"",
        "fill_rect 769 37 1000 53 rgb(255,255,224)",
        "save_dc",
        "set_text_align 6",
        "move_to 0 0",
        "restore_dc 1",
        "text_out 5 7 \"Done.  Total Scans =   8\"",
    };
    EXPECT_EQ(seen.calls, expected);
    EXPECT_EQ(seen.fonts, std::vector<readout_font>{readout_font::command_line});
    EXPECT_EQ(seen.shown, 5) << "every write reaches the screen while the work goes on";
}

// No window, no context or no hooks at all: the work goes on and nothing is drawn.
TEST_F(WindowReadout, DrawsNothingWithoutAWindowOrHooks) {
    {
        window_readout readout(nullptr, readout_font::clipboard_text);
        EXPECT_FALSE(readout);
        readout.text_in_cell(1, 1, "x");
        readout.repaint();
    }
    {
        window_readout readout(reinterpret_cast<HWND>(0x2000), readout_font::clipboard_text);
        EXPECT_FALSE(readout);
        readout.clear_band(0, 0, 10, 10);
    }
    install_window_text_hooks({});
    {
        window_readout readout(WINDOW, readout_font::command_line);
        EXPECT_FALSE(readout);
        readout.text_at(0, 0, "x");
    }
    EXPECT_EQ(seen.opened, 1);
    EXPECT_TRUE(seen.calls.empty());
    EXPECT_EQ(seen.shown, 0);
}

}  // namespace

// ---- The spin calculation's read-outs ------------------------------------------------------------

namespace {

// One line per block below the tool bar, one character in; the rotation count at the right edge
// of the second line every thousand rotations.
TEST_F(WindowReadout, SpinCalculationProgress) {
    toolbar_height = 30;
    draw_width = 1000;
    spin_system& s = *init_spin_system(headerA, show);
    s.shift_ppm[0] = 1.0f;
    s.shift_ppm[1] = 2.0f;
    ASSERT_EQ(NS_calculate(WINDOW).result(), 1);
    for (const char* line : {"text_out 8 30 \"Spin #\"", "text_out 8 46 \"   1\"", "text_out 8 62 \"   2\""})
        EXPECT_NE(std::find(seen.calls.begin(), seen.calls.end(), line), seen.calls.end()) << line;

    seen = {};
    const int n = 60;
    float** a = alloc_fmatrix(n, n);
    float** v = alloc_fmatrix(n, n);
    std::vector<float> d(n);
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= r; ++c) a[r][c] = a[c][r] = value(generator);
    int rotations = 0;
    ASSERT_EQ(JACOBI(WINDOW, a, n, d.data(), v, &rotations), 1);
    ASSERT_GE(rotations, 1000);
    // 11 pixels a capital: the band from 1000 - 21 x 11 on the second line.
    EXPECT_NE(
        std::find(seen.calls.begin(), seen.calls.end(), "text_out 769 46 \"Matrix Rotations         1 K\""),
        seen.calls.end());
    free_fmatrix(a);
    free_fmatrix(v);
}

}  // namespace

namespace {

// One fit pass writes its loop, variance and evaluations to the right of the display, after a
// repaint, and stops at its budget of 512 evaluations.
TEST_F(WindowReadout, FitPassReadout) {
    toolbar_height = 30;
    headerA.points[0] = 256;
    headerA.sweep_width[0] = 255.0f;
    headerA.offset[0] = 100.0f;
    headerA.frequency[0] = 100.0f;
    ASSERT_EQ(make_empty_data_set(), 1);
    spin_system& s = *init_spin_system(headerA, show);
    s.shift_ppm[0] = 0.9f;
    s.shift_ppm[1] = 1.1f;
    s.line_width = 2.0f;
    ASSERT_EQ(allocate_NS_digitized(256), 1);
    ASSERT_EQ(NS_calculate(nullptr).result(), 1);
    for (int i = 0; i < 256; ++i) show.cvNMRdata[i] = get_NS_digitized()[i];
    s.shift_ppm[1] = 1.12f;
    seen = {};
    ASSERT_EQ(NS_optimize(WINDOW, 1).result(), 1);
    auto has = [](const std::string& prefix) {
        return std::any_of(seen.calls.begin(), seen.calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("text_out 280 94 \"Simplex Loop   1\""));
    EXPECT_TRUE(has("text_out 280 110 \"Normalized Variance = "));
    EXPECT_TRUE(has("text_out 280 126 \"# Simplex Iterations = "));
    EXPECT_TRUE(has("move_to 0 0")) << "the display was drawn again first";
    EXPECT_NEAR(s.shift_ppm[1], 1.1f, 0.005f);
}

}  // namespace
