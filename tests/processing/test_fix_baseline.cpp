// FX: the baseline fit applied to every vector of the level, with automatic segments or an
// FB_Mask template, its option replies, its refusals (another number of points, level 4), the
// zoom region kept apart when the baseline is not continuous, and a failing vector stopping the
// walk with the vectors before it corrected.
#include <gtest/gtest.h>

#include <cmath>

#include "processing/baseline_segments.h"
#include "processing/fit_baseline.h"
#include "processing/fix_baseline.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

constexpr int ZOOM_LAYOUT = 3;

// Small deterministic noise in [-0.5, 0.5).
float ripple(long i, int slice) {
    const unsigned h = unsigned(i) * 2654435761u + unsigned(slice) * 40503u;
    return float((h >> 8) % 1000) / 1000.0f - 0.5f;
}

// Slice k: noise, a peak and the baseline (10 + k) + 0.02 (k + 1) i + 1e-5 i^2.
fcomplex sloped(long i, const row_position& at) {
    const float k = float(at.slice) + (at.plane ? 5.0f : 0.0f);
    const float x = float(i);
    const float peak = 200.0f / (1.0f + std::pow((x - 300.0f) / 3.0f, 2.0f));
    return {10.0f + k + 0.02f * (k + 1.0f) * x + 1e-5f * x * x + ripple(i, at.slice) + peak, 1.0f};
}

// The mean real part over the quiet stretch 600..663.
double quiet_mean(const row_values& v) {
    double sum = 0;
    for (long i = 600; i < 664; ++i) sum += v[size_t(i)].real();
    return sum / 64.0;
}

}  // namespace

class FixBaseline : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        reset_FB_state();
        reset_FX_state();
        RM = 3.0f;
        show.display_layout = 1;
    }
    void TearDown() override {
        reset_FX_state();
        reset_FB_state();
        show.display_layout = 0;
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
    int fx(const std::string& words = "") { return command(do_FX, words); }
    // A full-display template of 64 segments of 16 points for n = 1024, all selected but those
    // under the peak; or, given `only`, that segment alone.
    std::string full_template(int only = -1) {
        std::string text = "FB_Mask\r\nPoints = 1024\r\nFull_Display \r\nSegments = 64\r\n";
        for (int j = 0; j < 64; ++j) {
            const bool selected = only >= 0 ? j == only : !(j >= 17 && j <= 20);
            text += std::to_string(selected ? 1 : 0) + ", " + std::to_string(16 * j) + ", " +
                    std::to_string(16 * j + 15) + "\r\n";
        }
        const std::string file = path("t.msk");
        kavo_test::write_file_bytes(file, text);
        return file;
    }
};

TEST_F(FixBaseline, OptionRepliesChangeNothing) {
    make(LEVEL_COMPLEX, 1024, 4, 1, 1, sloped);
    const auto before = rows();
    struct Case {
        const char* words;
        const char* reply;
    } cases[] = {
        {"-x t.msk", "  Error - Invalid option used"},
        {"-p", "  Error - No template on command line"},
        {"-3", "  Error - No template on command line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        services().command_line.clear();
        EXPECT_EQ(fx(c.words), 0);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(rows(), before);
    }
}

// With a template, or with automatic segments, every one of 16 slices loses its own baseline.
TEST_F(FixBaseline, CorrectsEverySliceOfTheLevel) {
    for (bool with_template : {true, false}) {
        SCOPED_TRACE(with_template ? "template" : "automatic");
        make(LEVEL_COMPLEX, 1024, 16, 1, 1, sloped);
        const std::string words = with_template ? full_template() : "";
        EXPECT_EQ(fx(words), 1);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_EQ(data_modified, 1);
        const auto after = rows();
        ASSERT_EQ(after.size(), 16u);
        for (size_t k = 0; k < after.size(); ++k) {
            EXPECT_NEAR(quiet_mean(after[k]), 0.0, 0.5) << k;
            EXPECT_EQ(after[k][10].imag(), 1.0f);
        }
    }
}

// The pairs of level 2 and the planes of level 3 are walked too.
TEST_F(FixBaseline, WalksPairsAndPlanes) {
    for (int level : {LEVEL_PAIRWISE, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make(level, 1024, 3, level == LEVEL_3D ? 2 : 1, 1, sloped);
        EXPECT_EQ(fx(full_template()), 1);
        for (const auto& row : rows()) EXPECT_NEAR(quiet_mean(row), 0.0, 0.5);
    }
}

// A template for another number of points is refused before any slice is touched; level 4 is
// refused with its message and counts as done.
TEST_F(FixBaseline, RefusalsLeaveTheDataAsItWas) {
    make(LEVEL_COMPLEX, 2048, 3, 1, 1, sloped);
    auto before = rows();
    EXPECT_EQ(fx(full_template()), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Template is for a different number of points in 1st dimension."});
    EXPECT_EQ(rows(), before);

    make(LEVEL_4D, 1024, 2, 2, 2, sloped);
    before = rows();
    EXPECT_EQ(fx(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"FX not supported in Arrayed mode level 4"});
    EXPECT_EQ(rows(), before);
}

// A least-squares fit that cannot be made (one segment selected) fails FX with the fit's box and
// subtracts nothing, instead of ending done with the data as they were.
TEST_F(FixBaseline, AFitThatCannotBeMadeFailsAndSubtractsNothing) {
    make(LEVEL_COMPLEX, 1024, 3, 1, 1, sloped);
    const auto before = rows();
    EXPECT_EQ(fx(full_template(5)), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Least Squares failure - Not enough points"});
    EXPECT_EQ(rows(), before);
}

// A vector without noise stops the walk; the slices before it stay corrected, those after it
// are not touched.
TEST_F(FixBaseline, AFailingSliceStopsTheWalk) {
    make(LEVEL_COMPLEX, 1024, 6, 1, 1,
         [](long i, const row_position& at) { return at.slice == 3 ? fcomplex(0.0f, 0.0f) : sloped(i, at); });
    const auto before = rows();
    EXPECT_EQ(fx(), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Minimum noise region is zero, can not continue."});
    const auto after = rows();
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(quiet_mean(after[k]), 0.0, 0.5) << k;
    for (size_t k = 3; k < 6; ++k) EXPECT_EQ(after[k], before[k]) << k;
}

// In the zoom layout only the region is fitted; without the continuous baseline no point outside
// it changes, with it the real parts outside shift by the step at each end.
TEST_F(FixBaseline, ZoomRegionWithAndWithoutJoin) {
    for (int continuous : {0, 1}) {
        SCOPED_TRACE(continuous);
        make(LEVEL_COMPLEX, 1024, 4, 1, 1, sloped);
        show.display_layout = ZOOM_LAYOUT;
        show.zoom_x0 = 200;
        show.zoom_x1 = 799;
        set_continuous_baseline(continuous);
        const auto before = rows();
        EXPECT_EQ(fx(), 1);
        const auto after = rows();
        for (size_t k = 0; k < after.size(); ++k) {
            const float left_step = before[k][200].real() - after[k][200].real();
            const float right_step = before[k][799].real() - after[k][799].real();
            for (long i = 0; i < 1024; ++i) {
                if (i >= 200 && i <= 799) continue;
                const float step = continuous ? (i < 200 ? left_step : right_step) : 0.0f;
                ASSERT_NEAR(after[k][size_t(i)].real(), before[k][size_t(i)].real() - step, 1e-3f)
                    << k << " " << i;
                ASSERT_EQ(after[k][size_t(i)].imag(), before[k][size_t(i)].imag());
            }
            EXPECT_NEAR(quiet_mean(after[k]), 0.0, 0.5) << k;
        }
    }
}

// The fudge and the spline of FX give each slice what FB's own fit gives it with the same
// template.
TEST_F(FixBaseline, FudgeAndSplineMatchFB) {
    for (const char* option : {"-f", "-s", "-2", "-3"}) {
        SCOPED_TRACE(option);
        make(LEVEL_COMPLEX, 1024, 3, 1, 1, sloped);
        const auto original = rows();
        const std::string mask = full_template();
        EXPECT_EQ(fx(std::string(option) + " " + mask), 1);
        const auto by_fx = rows();
        for (size_t k = 0; k < original.size(); ++k) {
            make_1D(original[k]);
            show.display_layout = 1;
            ASSERT_EQ(enter_FB(nullptr, 0, 0.0f, nullptr).result(), 1);
            ASSERT_EQ(read_FB_mask(nullptr, mask.c_str()).result(), 1);
            if (option[1] == 'f' || option[1] == '2')
                fudge_FB_baseline(nullptr);
            else
                FB_linear_spline(nullptr);
            exit_FB(nullptr);
            EXPECT_EQ(current(), by_fx[k]) << k;
        }
    }
}
