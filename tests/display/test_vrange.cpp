// The vertical range: extremes and sums, the fixed scale, scaling to the tallest point (MF, CH),
// the tallest slice (SS) and the vertical-scale scroll position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/memory.h"
#include "data/noise.h"
#include "display/geometry.h"
#include "display/vrange.h"
#include "display_fixture.h"
#include "processing/phase.h"
#include "support/native_file_builder.h"
#include "support/random_slices.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

class RangeTest : public DisplayTest {
   protected:
    void TearDown() override {
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
        if (cvmxSlices) free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        set_arrayed_level(LEVEL_NONE);
        DisplayTest::TearDown();
    }
    // The height in pixels over the zero line of the tallest point as the painter draws it.
    int drawn_height() {
        recording_dc dc;
        draw_spectrum_1D(view(), dc, 1000, draw_height);
        int top = draw_height;
        for (const dc_record& r : records(dc, dc_op::polyline))
            for (const dc_point& p : r.points) top = std::min(top, p.y);
        return get_plot_height(draw_height) - top;
    }
};

TEST_F(RangeTest, ExtremesAndSumsOfTheCurrentSlice) {
    load({1.0f, -4.0f, 2.5f, 0.5f}, {3.0f, 1.0f, -2.0f, 0.0f});
    EXPECT_EQ(std::vector<float>({show.data_min, show.data_max, show.real_sum}),
              std::vector<float>({-4.0f, 2.5f, 0.0f}));
    EXPECT_EQ(std::vector<float>({show.imag_min, show.imag_max, show.imag_sum}),
              std::vector<float>({-2.0f, 3.0f, 2.0f}));
    EXPECT_EQ(get_display_range(), 6.5f);
    headerA.points[0] = 0;
    find_data_min_max();
    EXPECT_EQ(std::vector<float>({show.data_min, show.data_max, show.real_sum}),
              std::vector<float>({0, 0, 0}));
    EXPECT_EQ(get_display_range(), 0.0f);
}

// The figures of a slice as a plain loop over its points finds them: extremes and sums of the
// real parts, then of the imaginary parts (a larger or smaller value replaces the one held, the
// sums add point after point), and the noise level.
std::vector<float> point_by_point(const std::vector<fcomplex>& v) {
    float least[2] = {v[0].real(), v[0].imag()}, most[2] = {v[0].real(), v[0].imag()};
    float sum[2] = {v[0].real(), v[0].imag()};
    for (size_t i = 1; i < v.size(); ++i)
        for (int p = 0; p < 2; ++p) {
            const float x = p == 0 ? v[i].real() : v[i].imag();
            sum[p] += x;
            most[p] = x > most[p] ? x : most[p];
            least[p] = x < least[p] ? x : least[p];
        }
    return {least[0],
            most[0],
            sum[0],
            least[1],
            most[1],
            sum[1],
            noise_rms(v.data(), static_cast<long>(v.size()))};
}

// The scan takes the extremes several points at a time beside the sums, which keep their order:
// the same figures to the bit as the plain loop (NaN where it gives NaN), on slices of every kind
// (NaN first or anywhere, infinities, denormals, constant and zero slices, lengths below a
// vector's), with the processor's widest lanes and with the plain ones.
TEST_F(RangeTest, ScanGivesWhatAPlainLoopGivesToTheBit) {
    kavo_test::check_random_slices(3, 3000, [this](const std::vector<fcomplex>& v) {
        data = v;
        headerA.points[0] = static_cast<int32_t>(data.size());
        show.cvNMRdata = data.data();
        find_data_min_max();
        const float got[] = {show.data_min, show.data_max, show.real_sum,   show.imag_min,
                             show.imag_max, show.imag_sum, show.noise_level};
        const std::vector<float> want = point_by_point(data);
        for (size_t f = 0; f < want.size(); ++f)
            if (!kavo_test::same_bits_or_both_nan(got[f], want[f]))
                return "figure " + std::to_string(f) + ": " + kavo_test::against(got[f], want[f]);
        return std::string();
    });
}

// MH's rms form reads the level the scan measures: a quiet stretch of baseline sets it.
TEST_F(RangeTest, ScanMeasuresTheNoiseLevelOfTheQuietestStretch) {
    std::vector<float> real(1024);
    for (size_t i = 0; i < real.size(); ++i) real[i] = (i % 2 ? -1.0f : 1.0f) * (i < 16 ? 0.25f : 3.0f);
    load(real);
    EXPECT_NEAR(show.noise_level, 0.25f * std::sqrt(16.0f / 15.0f), 1e-6f);
}

TEST_F(RangeTest, PhasingKeepsTheExtremesItBeganWith) {
    load({1.0f, 2.0f, 3.0f});
    ASSERT_GT(enter_PH(nullptr), 0);
    data[1] = {50.0f, 0.0f};
    find_data_min_max();
    EXPECT_EQ(show.data_max, 3.0f);
}

TEST_F(RangeTest, FixedScaleDrawsALargerSpectrumLarger) {
    load_peak(200, 50, 1.0f);
    show.vscale = 0.05f;
    const int normal = drawn_height();
    ASSERT_GT(normal, 10);
    EXPECT_TRUE(fs_command(nullptr, "FS").ok());
    load_peak(200, 50, 10.0f);
    EXPECT_NEAR(drawn_height(), 10 * normal, 10);
    EXPECT_TRUE(cs_command(nullptr, "CS").ok());
    EXPECT_EQ(drawn_height(), normal);
}

TEST_F(RangeTest, MFScalesTheTallestShownPointToThePlotHeight) {
    std::vector<float> v(100, 0.0f);
    v[30] = 4.0f;
    v[70] = 9.0f;
    v[80] = 9.0f;
    load(v);
    EXPECT_EQ(find_tallest_point(nullptr), 70);
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 10;
    show.zoom_x1 = 70;
    EXPECT_EQ(find_tallest_point(nullptr), 30);
    show.display_layout = LAYOUT_REAL;
    // A point that is not a finite number is passed over: CH put 0 Hz on an infinite point.
    for (const float other :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<float> with = v;
        with[50] = other;
        load(with);
        EXPECT_EQ(find_tallest_point(nullptr), 70) << other;
    }
    load(v);
    EXPECT_TRUE(mf_command(nullptr, "MF").ok());
    EXPECT_FLOAT_EQ(show.vscale, 1.0f);
    EXPECT_NEAR(drawn_height(), get_plot_height(draw_height), 1);
}

TEST_F(RangeTest, MFOnNegativeDataTakesPointZeroAndKeepsTheScrollPosition) {
    load({-3.0f, -1.0f, -8.0f, -2.0f});
    show.vscale_scroll = 123;
    EXPECT_EQ(find_tallest_point(nullptr), 0);
    EXPECT_TRUE(mf_command(nullptr, "MF").ok());
    EXPECT_LT(show.vscale, 0.0f);
    EXPECT_EQ(show.vscale_scroll, 123);
}

TEST_F(RangeTest, CHPutsTheTallestPointAtZeroHertzEightyPlotsHigh) {
    std::vector<float> v(101, 0.5f);
    v[37] = 6.0f;
    load(v);
    headerA.offset[0] = 250.0f;
    EXPECT_TRUE(ch_command(nullptr, "CH").ok());
    EXPECT_NEAR(point_to_hz(37.0f, headerA.sweep_width[0], 101, headerA.offset[0]), 0.0f, 1e-3f);
    EXPECT_NEAR(show.vscale * 6.0f / (show.data_max - show.data_min), 80.0f, 1e-3f);
}

TEST_F(RangeTest, ScaleToAPointThatCannotBeScaledChangesNothing) {
    load({0.0f, 2.0f, 1.0f});
    show.vscale = 0.7f;
    const struct { long point; } cases[] = {{0}, {-1}, {3}};
    for (const auto& c : cases) {
        EXPECT_EQ(scale_to_point(nullptr, c.point, 100.0f), 0) << c.point;
        EXPECT_EQ(show.vscale, 0.7f);
    }
    load({2.0f, 2.0f});
    EXPECT_EQ(scale_to_point(nullptr, 1, 100.0f), 0);
    EXPECT_EQ(show.vscale, 0.7f);
}

TEST_F(RangeTest, ScrollPositionFollowsWholeDoublingsOfTheScale) {
    const struct {
        float vscale;
        int scroll;
    } cases[] = {{1.0f, 0},
                 {2.0f, 100},
                 {3.0f, 100},
                 {0.5f, -100},
                 {1024.0f, 1000},
                 {0.0f, 77},
                 {-4.0f, 77},
                 {std::numeric_limits<float>::infinity(), 77},
                 {std::numeric_limits<float>::quiet_NaN(), 77}};
    for (const auto& c : cases) {
        show.vscale_scroll = 77;
        show.vscale = c.vscale;
        set_scale_scrollbar();
        EXPECT_EQ(show.vscale_scroll, c.scroll) << c.vscale;
    }
}

TEST_F(RangeTest, TallestSliceOfArrayedRows) {
    const int n = 8, slices = 3;
    cvmxSlices = alloc_cvmx(slices, n);
    const float peaks[slices] = {2.0f, 7.0f, 5.0f};
    const float dips[slices] = {-1.0f, -0.5f, -3.0f};
    for (int s = 0; s < slices; ++s) {
        cvmxSlices[s][2] = {peaks[s], 0.0f};
        cvmxSlices[s][5] = {dips[s], 0.0f};
    }
    set_arrayed_level(LEVEL_COMPLEX);
    headerA.points[0] = n;
    headerA.points[1] = slices;
    slice_index = 2;
    show.cvNMRdata = cvmxSlices[slice_index];
    show.slices_max = 100.0f;
    EXPECT_TRUE(ss_command(nullptr, "SS").ok());
    EXPECT_EQ(show.slices_max, 7.0f);
    EXPECT_EQ(show.slices_max_slice, 1);
    EXPECT_EQ(show.slices_min, -3.0f);
    EXPECT_EQ(show.slices_min_slice, 2);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[2]);
    EXPECT_EQ(show.data_max, 5.0f);
}

TEST_F(RangeTest, TallestSliceReadsUnchangedSlicesFromFileA) {
    const int n = 16;
    const std::string file = path("four.nmr");
    kavo_test::native_file_builder(2, n)
        .word(2, 2)
        .group(2, 0, 4)
        .group(3, 0, 1)
        .group(4, 0, 1)
        .numbered_slices(4)
        .write(file);
    ASSERT_TRUE(FileRead(nullptr, file.c_str()));
    std::snprintf(fileA_name, sizeof fileA_name, "%s", file.c_str());
    ASSERT_EQ(get_arrayed_level(), LEVEL_NONE);
    const auto max_of = [](int s) { return kavo_test::native_file_builder::numbered(s, n - 1).real(); };

    data_modified = 1;
    show.slices_max = -1.0f;
    find_tallest_slice(nullptr);
    EXPECT_EQ(show.slices_max, max_of(slice_index)) << "only the current slice when the data were changed";

    data_modified = 0;
    find_tallest_slice(nullptr);
    EXPECT_EQ(show.slices_max, max_of(3));
    EXPECT_EQ(show.slices_max_slice, 3);
    EXPECT_EQ(show.slices_min, 0.0f);
    EXPECT_EQ(show.data_max, max_of(slice_index));
}

}  // namespace
