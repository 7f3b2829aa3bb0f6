// A click of the define-peaks mode over the 2D display: the peak at the clicked point and slice,
// or with snap to peak at the largest magnitude of the 5 x 5 points about it.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/peak_list.h"
#include "display/define_peaks.h"
#include "display/peak_labels.h"
#include "display_2d_fixture.h"
#include "platform/dc_devices.h"

namespace {

using kavo_test::Display2DTest;

class DefinePeaks2DTest : public Display2DTest {
   protected:
    void SetUp() override {
        Display2DTest::SetUp();
        reset_peak_list_state();
        set_interpolate_peaks(0);
    }
    void TearDown() override {
        reset_peak_list_state();
        Display2DTest::TearDown();
    }
    // Painted once, so that the 2D plot rectangle is laid out.
    static void paint(HWND window) {
        std::unique_ptr<DC> wdc = get_window_dc(window);
        ASSERT_TRUE(wdc);
        set_drawing_mapping(*wdc, draw_width, draw_height);
        paint_2D(view(), window, *wdc, draw_width, draw_height);
        ASSERT_NE(get_2D_plot_rect(), nullptr);
    }
    // A pixel of the plot that the conversions take for (point, slice).
    static void pixel_of(long point, long slice, int* x, int* y) {
        const dc_rect plot = peak_plot_rect(view(), draw_width, draw_height);
        *x = *y = -1;
        for (int i = plot.left; i <= plot.right && *x < 0; ++i)
            if (xpixel_to_point_rect(i, plot) == point) *x = i;
        for (int j = plot.top; j <= plot.bottom && *y < 0; ++j)
            if (ypixel_to_slice(j, plot) == slice) *y = j;
        ASSERT_GE(*x, 0);
        ASSERT_GE(*y, 0);
    }
};

TEST_F(DefinePeaks2DTest, ClickSnapsToTheLargestMagnitudeNearby) {
    // Small values everywhere, a negative maximum at (20, 9), a smaller one at (18, 8) and a
    // larger one out of reach at (26, 9); the corner near (2, 2) is all zero.
    load_plane(32, 16, [](int s, int k) {
        if (k < 6 && s < 6) return 0.0f;
        if (s == 9 && k == 20) return -80.0f;
        if (s == 8 && k == 18) return 40.0f;
        if (s == 9 && k == 26) return 95.0f;
        return 1.0f;
    });
    HWND window = kavo_test::create_test_window(320, 240);
    ASSERT_NE(window, nullptr);
    paint(window);
    struct {
        const char* name;
        int snap;
        long point, slice;
        long peak_point, peak_slice;
        float intensity;
    } cases[] = {
        {"snap off takes the click", 0, 19, 8, 19, 8, 1.0f},
        {"snap on finds the largest magnitude", 1, 19, 8, 20, 9, -80.0f},
        {"only two points and slices away; the first of equals", 1, 23, 10, 21, 8, 1.0f},
        {"all zero stays at the click", 1, 2, 2, 2, 2, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_peak_list();
        set_DP_snap_to_peak(c.snap);
        int x = 0, y = 0;
        pixel_of(c.point, c.slice, &x, &y);
        define_peak_at_cursor(window, x, y);
        ASSERT_EQ(count_peaks(), 1);
        const PeakRecord& r = *peak_list;
        EXPECT_EQ(r.kind, PEAK_2D);
        EXPECT_EQ(r.x_point, c.peak_point);
        EXPECT_EQ(r.y_slice, c.peak_slice);
        EXPECT_EQ(r.intensity, c.intensity);
        EXPECT_EQ(r.line_to_peak, 0) << "no leader lines in the 2D display";
        EXPECT_EQ(slice_index, 0) << "the current slice stays";
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    }
}

}  // namespace
