// The read-out cursor: the strip's lines, the XOR marks that a press and release leave no trace
// of, the snap to a neighbouring maximum, and TargetBox's referencing played by scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/cursor_values.h"
#include "data/file.h"
#include "data/slice.h"
#include "data/units.h"
#include "display/readout.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "processing/point_interpolation.h"
#include "resources/target_dialog.h"

namespace {

using kavo_test::DisplayTest;

class ReadoutTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        clear_dialog_log();
        // 100 points over 1000 Hz at 100 MHz, SW/N = 10 Hz apart: point i lies at 500 - 10 i Hz,
        // (5 - i / 10) ppm; the last, point 99, at -490 Hz.
        load(std::vector<float>(100, 1.0f));
        set_interpolate_peaks(0);
        set_snap_to_peak(0);
    }
    // The lines drawn for pixel (x, y), bottom line first.
    std::vector<std::string> readout(int x, int y) {
        recording_dc dc;
        draw_cursor_readout(dc, x, y);
        return texts(dc);
    }
    static std::string format(const char* pattern, long point, double hz, double ppm, double last) {
        char text[160];
        std::snprintf(text, sizeof text, pattern, point, hz, ppm, last);
        return text;
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("TargetBox", text, &error)) << error;
    }
    static float hz_of(float point) {
        return point_to_hz(point, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    }
};

constexpr const char* PT_LINE = "PT=% 6ld   % 6.1f Hz   % 7.3f PPM   HT=%6.2f";

// Without interpolation the Hz follows the point under the pixel; with it, the Hz runs linearly
// across the plot from the left edge shown to the right one (the zoom region in its layout).
TEST_F(ReadoutTest, TheLineReadsPointHzPpmAndHeight) {
    const int right = draw_width - 1;
    struct Case {
        const char* name;
        int interpolate, layout, x;
        long point;
        double hz;
    } cases[] = {
        {"left edge", 0, LAYOUT_REAL, 0, 1, 500.0},
        {"right edge", 0, LAYOUT_REAL, right, 100, -490.0},
        {"zoom, left edge interpolated", 1, LAYOUT_ZOOM, 0, 21, 300.0},
        {"zoom, right edge interpolated", 1, LAYOUT_ZOOM, right, 61, -100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_interpolate_peaks(c.interpolate);
        show.display_layout = c.layout;
        show.zoom_x0 = 20, show.zoom_x1 = 60;
        EXPECT_EQ(
            readout(c.x, 200),
            std::vector<std::string>({format(PT_LINE, c.point, c.hz, c.hz / 100.0, ypixel_to_percent(200))}));
        EXPECT_FLOAT_EQ(get_cursor_ppm_value(1), static_cast<float>(c.hz / 100.0));
    }
}

// Without a spectrometer frequency the cursor's ppm is 0 and the reference's -1, so the average
// shift is -0.5 and the difference 1. The two lie on the first and the last point, 99 steps of
// 10 Hz apart.
TEST_F(ReadoutTest, ReferenceLineWithoutSpectrometerFrequency) {
    HWND window = kavo_test::create_test_window(draw_width, draw_height);
    ASSERT_NE(window, nullptr);
    headerA.frequency[0] = 0.0f;
    set_second_cursor(window, draw_width - 1);
    const std::vector<std::string> lines = readout(0, 200);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "AvgShift  -0.500 PPM    Difference==> PT=   -99    990.0 Hz     1.000 PPM");
    EXPECT_EQ(lines[1], format(PT_LINE, 1, 500.0, 0.0, ypixel_to_percent(200)));
    EXPECT_FLOAT_EQ(get_cursor_J_value(), 990.0f);
    clear_second_cursor(window);
    destroy_window(window);
}

class ReadoutMarksTest : public ReadoutTest {
   protected:
    void SetUp() override {
        ReadoutTest::SetUp();
        // Wide enough for the read-out's lines, which the strip's clearing starts 3 capitals in.
        draw_width = 800, draw_height = 150;
        window = kavo_test::create_test_window(draw_width, draw_height);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        destroy_window(window);
        ReadoutTest::TearDown();
    }
    std::vector<COLORREF> pixels() const { return kavo_test::window_pixels(window, draw_width, draw_height); }
    HWND window = nullptr;
};

// A press shows the crosshair, a reference and the strip; the release takes every mark away.
TEST_F(ReadoutMarksTest, PressAndReleaseLeaveThePictureAsItWas) {
    set_background_color(window, RGB(255, 255, 255));
    clear_readout_box(window);
    const std::vector<COLORREF> before = pixels();
    draw_crosshair(window, 50, 40);
    show_cursor_readout(window, 50, 40);
    set_second_cursor(window, 120);
    EXPECT_NE(pixels(), before);
    clear_second_cursor(window);
    erase_crosshair(window);
    clear_readout_box(window);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(is_reference_marker_set(), 0);
}

// After a repaint wiped them, erasing the marks inverts nothing.
TEST_F(ReadoutMarksTest, EraseAfterARepaintDrawsNothing) {
    draw_crosshair(window, 50, 40);
    set_second_cursor(window, 120);
    forget_readout_marks();
    const std::vector<COLORREF> repainted = pixels();
    erase_crosshair(window);
    clear_second_cursor(window);
    EXPECT_EQ(pixels(), repainted);
}

// One step towards a larger neighbour, the left one first; equal sizes keep the point.
TEST_F(ReadoutTest, SnapMovesOneStepTowardsTheLargerNeighbour) {
    struct Case {
        const char* name;
        int snap;
        std::vector<float> around;  // points 9, 10, 11
        int at;                     // the point under the cursor
        int want;
    } cases[] = {
        {"both larger: the left wins", 1, {-5, 2, 4}, 10, 9},
        {"only the right larger", 1, {1, 2, -4}, 10, 11},
        {"equal sizes keep the point", 1, {-2, 2, 2}, 10, 10},
        {"snap off", 0, {5, 2, 4}, 10, 10},
        {"first point has no left neighbour", 1, {0, 0, 0}, 0, 1},
        {"last point has no right neighbour", 1, {0, 0, 0}, 100, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> real(101, 0.0f);
        for (int k = 0; k < 3; ++k) real[static_cast<size_t>(9 + k)] = c.around[static_cast<size_t>(k)];
        real[1] = 3.0f;
        real[99] = 3.0f;
        load(real);
        set_snap_to_peak(c.snap);
        EXPECT_EQ(snap_to_maximum(point_to_xpixel(c.at, draw_width)), c.want);
        EXPECT_EQ(get_target_point(), static_cast<float>(c.want));
    }
}

// OK moves the offset so that the point reads what was typed last (Hz or ppm); Exit keeps only
// the check boxes; Cancel changes nothing and beeps.
TEST_F(ReadoutTest, TargetBoxButtons) {
    struct Case {
        const char* script;
        int result;
        float hz_at_point;  // point 30 afterwards (200 Hz before)
        int interpolate, snap, modified;
    } cases[] = {
        {"set 512 \"123.5\"; click 1", 1, 123.5f, 0, 1, 1},
        {"set 512 \"123.5\"; set 515 \"-2\"; click 1", 1, -200.0f, 0, 1, 1},
        {"set 515 \"-2\"; set 512 \"123.5\"; click 1", 1, 123.5f, 0, 1, 1},
        {"check 151; uncheck 173; set 512 \"7\"; click 32779", 1, 200.0f, 1, 0, 0},
        {"check 151; uncheck 173; set 512 \"7\"; click 2", 0, 200.0f, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        headerA.offset[0] = 0.0f;
        data_modified = 0;
        set_interpolate_peaks(0);
        set_snap_to_peak(1);
        set_target_point_value(30.0f);
        script(c.script);
        EXPECT_EQ(open_TargetBox(nullptr), c.result);
        // The carrier's frequency moves with the offset, so -2 ppm lies a fraction of a mHz
        // from -200 Hz.
        EXPECT_NEAR(hz_of(30.0f), c.hz_at_point, 1e-3);
        EXPECT_EQ(get_interpolate_peaks(), c.interpolate);
        EXPECT_EQ(get_snap_to_peak(), c.snap);
        EXPECT_EQ(data_modified, c.modified);
    }
    EXPECT_EQ(kavo_test::services().beeps, 1);
}

TEST_F(ReadoutTest, TargetBoxShowsThePointAndFocusesWhereAsked) {
    set_target_point_value(30.6f);
    headerA.offset[0] = 1000000.0f;  // ppm over SF less 1 MHz
    open_TargetBox(nullptr);
    const dialog_snapshot& opened = headless::dialogs().back().opened;
    EXPECT_EQ(std::vector<std::string>(
                  {opened.text(TARGET_POINT), opened.text(TARGET_HZ_1), opened.text(TARGET_PPM_1)}),
              std::vector<std::string>({"    31", " 1000194.0", " 10102.9697"}));
    EXPECT_EQ(opened.focus, TARGET_HZ_1);
    EXPECT_TRUE(opened.focus_all_selected);
    set_target_focus();
    open_TargetBox(nullptr);
    EXPECT_EQ(headless::dialogs().back().opened.focus, TARGET_PPM_1);
}

// With interpolation on, the interpolated peak position gets the typed Hz.
TEST_F(ReadoutTest, TargetBoxReferencesTheInterpolatedPeak) {
    std::vector<float> real(101, 0.0f);
    real[39] = 6.0f, real[40] = 10.0f, real[41] = 2.0f;
    load(real);
    set_interpolate_peaks(1);
    set_target_point_value(40.0f);
    script("set 512 \"250\"; click 1");
    ASSERT_EQ(open_TargetBox(nullptr), 1);
    float hz = 0, height = 0, percent = 0;
    const float position = point_interpolation(40, &hz, &height, &percent);
    EXPECT_NE(position, 40.0f);
    EXPECT_NEAR(hz, 250.0f, 1e-3f);
}

// A 2D set read slice by slice from its file has the new offsets written into the file's header
// at once, and is not marked modified.
TEST_F(ReadoutTest, TargetBoxRewritesTheHeaderOfA2DSetOnDisk) {
    const std::string file = path("a.dat");
    headerA = cdff_header{};
    headerA.points[0] = 16, headerA.points[1] = 4, headerA.points[2] = headerA.points[3] = 1;
    headerA.sweep_width[0] = 1500.0f, headerA.frequency[0] = 100.0f;
    headerA.sweep_width[1] = 300.0f, headerA.frequency[1] = 25.0f;
    cvmxSlices = alloc_cvmx(4, 16);
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 16; ++k) cvmxSlices[s][k] = fcomplex(float(s + k), 0.0f);
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(LEVEL_COMPLEX);
    ASSERT_EQ(write_MD_file(nullptr, file.c_str()), 1);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    ASSERT_TRUE(FileRead(nullptr, file.c_str()));
    std::snprintf(fileA_name, PATH_SIZE, "%s", file.c_str());
    data_modified = 0;
    set_target_point_value(5.0f);
    set_target_slice_value(2.0f);
    script("set 512 \"10\"; set 513 \"-20\"; click 1");
    ASSERT_EQ(open_TargetBox(nullptr), 1);
    EXPECT_EQ(data_modified, 0);
    headerA = cdff_header{};
    ASSERT_TRUE(FileRead(nullptr, file.c_str()));
    EXPECT_FLOAT_EQ(hz_of(5.0f), 10.0f);
    EXPECT_FLOAT_EQ(point_to_hz(2.0f, headerA.sweep_width[1], headerA.points[1], headerA.offset[1]), -20.0f);
}

}  // namespace
