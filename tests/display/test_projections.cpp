// Edge spectra of the 2D display: skylines, spectra read from files (hostile ones included), the
// chemical-shift walk that places them under the displayed range, clipping, the warning for a
// range outside the spectrum and the sides that cannot be placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "data/file.h"
#include "display/projections.h"
#include "display/text_metrics.h"
#include "display_2d_fixture.h"
#include "support/native_file_builder.h"

namespace {

using kavo_test::Display2DTest;
using kavo_test::native_file_builder;
using kavo_test::services;

// Drives the four edge spectra of a 2D plot and checks the state and the pen strokes that result.
// A test loads a plane, fills a side by computing a skyline, by loading a file or with
// put_spectrum, then lets draw_projections draw into a recording device, whose moves and lines
// pen_path turns into points. The sides are global state, so they are reset before and after each
// test, and some loops reset them again between cases. Device y grows downward, so the tip of a
// top or bottom spectrum is the smallest y in the path.
class ProjectionTest : public Display2DTest {
   protected:
    void SetUp() override {
        Display2DTest::SetUp();
        reset_projections_state();
    }
    void TearDown() override {
        reset_projections_state();
        Display2DTest::TearDown();
    }

    // A plane whose dimension 1 runs from +5 to -5 ppm and dimension 2 from +2.5 to -2.5 ppm.
    void load_scaled_plane(int points, int slices, const std::function<float(int, int)>& value) {
        load_plane(points, slices, value);
        // The range in ppm is width over frequency: 1000 Hz / 100 MHz is 10 ppm and 500 / 100 is 5
        // ppm. The zero offsets below centre both on 0 ppm.
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[1] = 500.0f;
        headerA.frequency[1] = 100.0f;
        headerA.offset[0] = headerA.offset[1] = 0.0f;
    }

    // An edge spectrum set straight into a side: n values on the given scale, shown.
    static edge_projection& put_spectrum(projection_edge edge, std::vector<float> values, float sw,
                                         float offset) {
        edge_projection& p = *get_edge_projection(edge);
        // The count and the extremes are taken before the vector is moved into the side. The list
        // must not be empty, since max_element would then return end(), which may not be
        // dereferenced.
        p.point_count = static_cast<int>(values.size());
        // Both extremes are widened to take in the base line at 0: values that are all 1 give a
        // maximum of 1 and a minimum of 0.
        p.max_value = std::max(0.0f, *std::max_element(values.begin(), values.end()));
        p.min_value = std::min(0.0f, *std::min_element(values.begin(), values.end()));
        p.values = std::move(values);
        p.sweep_width = sw;
        p.offset_hz = offset;
        p.frequency_mhz = 100.0f;
        p.amplitude = 1.0f;
        p.from_file = 1;
        p.shown = 1;
        // The caller gets the live side, not a copy, so it can still change the amplitude, clip or
        // frequency before drawing.
        return p;
    }

    // Every point the pen went to: the move, then each line end.
    std::vector<dc_point> pen_path() const {
        std::vector<dc_point> out;
        // Other operations are skipped, so an empty path means that no line was drawn. Points of
        // several sides follow one another in drawing order, with nothing to mark where one ends.
        for (const dc_record& r : dc.records())
            if (r.op == dc_op::move_to || r.op == dc_op::line_to) out.push_back({r.args[0], r.args[1]});
        return out;
    }

    const dc_rect plot{0, 60, 512, 360};  // 300 high: a tenth is 30 pixels
};

// ---- Skylines -------------------------------------------------------------------------------------------

TEST_F(ProjectionTest, SkylinesTakeTheLargestRealPartFromZero) {
    // Whole numbers from -6 to 4, both reached: slice 0, point 0 gives 0 % 11 - 6 = -6, and slice
    // 3, point 0 gives 21 % 11 - 6 = 4. Point 0 reads -6, 1, -3 and 4 over the slices, so its
    // skyline value is 4.
    const auto value = [](int s, int k) { return static_cast<float>((s * 7 + k * 3) % 11) - 6.0f; };
    load_scaled_plane(6, 4, value);
    for (projection_edge edge : {EDGE_TOP, EDGE_BOTTOM, EDGE_LEFT, EDGE_RIGHT}) {
        SCOPED_TRACE(edge);
        ASSERT_EQ(compute_projection(edge), 1);
        const edge_projection& p = *get_edge_projection(edge);
        const bool across = edge == EDGE_TOP || edge == EDGE_BOTTOM;
        // Top and bottom have one value per point, left and right one per slice. Starting from 0
        // keeps negative data from pulling the expected skyline below the base.
        std::vector<float> want(across ? 6 : 4, 0.0f);
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 6; ++k) {
                float& w = want[across ? k : s];
                w = std::max(w, value(s, k));
            }
        EXPECT_EQ(p.values, want);
        EXPECT_EQ(p.point_count, across ? 6 : 4);
        EXPECT_EQ(p.sweep_width, across ? 1000.0f : 500.0f);
        EXPECT_EQ(p.max_value, 4.0f);
        // The minimum is that of the plane, not of the skyline, whose values do not go below 0.
        EXPECT_EQ(p.min_value, -6.0f);
        EXPECT_EQ(p.amplitude, 1.0f);
    }
}

TEST_F(ProjectionTest, AllNegativeDataGiveAFlatSkylineAtTheBase) {
    load_scaled_plane(64, 8, [](int s, int k) { return -1.0f - static_cast<float>(s + k); });
    show_edge_projection(EDGE_TOP, 1);
    const edge_projection& p = *get_top_projection();
    EXPECT_EQ(p.values, std::vector<float>(64, 0.0f));
    EXPECT_EQ(p.max_value, 0.0f);
    // Slice 7, point 63 holds the lowest value, -1 - 70. With this minimum the side is drawn
    // although its maximum is 0; a spectrum with both at 0 is left out, as a later test checks.
    EXPECT_EQ(p.min_value, -71.0f);
    draw_projections(view(), nullptr, dc, plot);
    const std::vector<dc_point> path = pen_path();
    ASSERT_GT(path.size(), 10u);
    for (const dc_point& at : path) EXPECT_EQ(at.y, plot.top - line_height / 8);
}

// Show on computes once; off frees a skyline but keeps a file's spectrum; XC frees both and a side
// that stays marked shown draws nothing until it is switched off and on again.
TEST_F(ProjectionTest, SwitchingComputesFreesAndClears) {
    load_scaled_plane(16, 4, [](int s, int k) { return static_cast<float>(s + k); });
    ASSERT_TRUE(toggle_projection_command(nullptr, EDGE_TOP).ok());
    EXPECT_EQ(get_top_projection()->values.size(), 16u);
    // put_spectrum marks the side as shown and as read from a file, so the next call really
    // switches it off.
    put_spectrum(EDGE_LEFT, std::vector<float>(8, 1.0f), 500.0f, 0.0f);
    show_edge_projection(EDGE_LEFT, 0);
    EXPECT_EQ(get_left_projection()->values.size(), 8u) << "a file's spectrum stays while hidden";
    show_edge_projection(EDGE_TOP, 0);
    EXPECT_TRUE(get_top_projection()->values.empty());

    show_edge_projection(EDGE_TOP, 1);
    // The first call has two spectra to free, the shown top and the hidden left, and returns 1;
    // the second finds none and returns 0.
    EXPECT_EQ(clear_projections(), 1);
    EXPECT_EQ(clear_projections(), 0);
    EXPECT_TRUE(get_left_projection()->values.empty());
    EXPECT_EQ(get_left_projection()->from_file, 0);
    EXPECT_EQ(is_projection_shown(EDGE_TOP), 1);
    draw_projections(view(), nullptr, dc, plot);
    EXPECT_TRUE(pen_path().empty());
    // The side still counts as shown, so this toggle only switches it off. It takes the next one
    // to compute the 16 values again.
    EXPECT_TRUE(toggle_projection_command(nullptr, EDGE_TOP).ok());
    EXPECT_EQ(is_projection_shown(EDGE_TOP), 0);
    EXPECT_TRUE(toggle_projection_command(nullptr, EDGE_TOP).ok());
    EXPECT_EQ(get_top_projection()->values.size(), 16u);
}

// Each clip switch turns its own side's clip on and off again, and no other side's.
TEST_F(ProjectionTest, EachClipSwitchTurnsItsOwnSide) {
    const struct {
        void (*toggle)();
        projection_edge edge;
    } switches[] = {
        {toggle_clip_top_projection, EDGE_TOP},
        {toggle_clip_bottom_projection, EDGE_BOTTOM},
        {toggle_clip_left_projection, EDGE_LEFT},
        {toggle_clip_right_projection, EDGE_RIGHT},
    };
    for (const auto& c : switches) {
        SCOPED_TRACE(c.edge);
        // All clips start off, so the inner loop sees just the change made by this one switch.
        reset_projections_state();
        c.toggle();
        for (projection_edge e : {EDGE_TOP, EDGE_BOTTOM, EDGE_LEFT, EDGE_RIGHT})
            EXPECT_EQ(get_edge_projection(e)->clip_on, e == c.edge ? 1 : 0);
        c.toggle();
        EXPECT_EQ(get_edge_projection(c.edge)->clip_on, 0);
    }
}

// At level 0 the skylines are taken from File A, which may be read-only, without touching the
// current slice in memory.
TEST_F(ProjectionTest, SkylinesOfASetOnDiskComeFromAReadOnlyFile) {
    load_scaled_plane(16, 5, [](int s, int k) { return static_cast<float>((s + 1) * (k % 7)); });
    // The plane in memory gives the reference. The last slice is the largest, so point k of the
    // top is 5 * (k % 7) and no value passes 30.
    ASSERT_EQ(compute_projection(EDGE_TOP), 1);
    ASSERT_EQ(compute_projection(EDGE_RIGHT), 1);
    const std::vector<float> top = get_top_projection()->values;
    const std::vector<float> right = get_right_projection()->values;
    ASSERT_NO_FATAL_FAILURE(reread_plane_read_only("on_disk.nmr"));
    fcomplex* current = show.cvNMRdata;
    // 900 is far above that 30: it would show in the top skyline if the current slice were used,
    // and would be lost if another slice were read over it.
    current[2] = fcomplex(900.0f, 0.0f);  // unsaved work
    // Empties the sides, so the comparison below cannot pass on values left from the first
    // computation.
    reset_projections_state();
    {
        const kavo_test::plain_user_files as_a_user;
        ASSERT_EQ(compute_projection(EDGE_TOP), 1);
        ASSERT_EQ(compute_projection(EDGE_RIGHT), 1);
    }
    EXPECT_EQ(get_top_projection()->values, top);
    EXPECT_EQ(get_right_projection()->values, right);
    EXPECT_EQ(show.cvNMRdata, current);
    EXPECT_EQ(current[2], fcomplex(900.0f, 0.0f));
    EXPECT_TRUE(services().boxes.empty());
}

// ---- Placing by shift -------------------------------------------------------------------------------------

TEST_F(ProjectionTest, AFinerSpectrumOverTheSameShiftsSpansTheWholeWidth) {
    load_scaled_plane(512, 8, [](int, int) { return 0.0f; });
    std::vector<float> values(4096, 0.0f);
    // Point 2048 lies 2048 * 1000 / 4096 = 500 Hz below the left edge at +500 Hz, so at 0 Hz, the
    // same shift as point 256 of the plane.
    values[2048] = 1.0f;
    put_spectrum(EDGE_TOP, values, 1000.0f, 0.0f);
    draw_projections(view(), nullptr, dc, plot);
    const std::vector<dc_point> path = pen_path();
    // The plane's points lie SW/512 apart, the spectrum's SW/4096: the plane's 511 steps from its
    // first point to its last hold 511 x 8 of the spectrum's.
    ASSERT_EQ(path.size(), 511u * 8 + 1);
    EXPECT_EQ(path.front().x, plot.left);
    EXPECT_GE(path.back().x, plot.right - 2);
    EXPECT_LT(path.back().x, plot.right);
    // The peak in the middle of the shift range stands at the middle of the plot, 30 pixels high.
    const auto peak =
        std::min_element(path.begin(), path.end(), [](dc_point a, dc_point b) { return a.y < b.y; });
    EXPECT_NEAR(peak->x, 256, 1);
    EXPECT_EQ(peak->y, plot.top - 30 - line_height / 8);
}

TEST_F(ProjectionTest, ClipHoldsAPeakAtATenthOfThePlot) {
    load_scaled_plane(64, 8, [](int, int) { return 0.0f; });
    std::vector<float> values(64, 0.0f);
    values[32] = 1.0f;
    edge_projection& p = put_spectrum(EDGE_BOTTOM, values, 1000.0f, 0.0f);
    p.amplitude = 2.0f;  // the peak is 60 pixels high, twice the clip limit
    for (int clip : {0, 1}) {
        SCOPED_TRACE(clip);
        p.clip_on = clip;
        // The device keeps adding records, so without this the second pass would still find the
        // 60-pixel peak of the first.
        dc.clear();
        draw_projections(view(), nullptr, dc, plot);
        const std::vector<dc_point> path = pen_path();
        ASSERT_FALSE(path.empty());
        const int highest =
            std::min_element(path.begin(), path.end(), [](dc_point a, dc_point b) { return a.y < b.y; })->y;
        // The bottom spectrum rises upward too, from a base line just above plot.bottom, so it
        // lies inside the plot.
        EXPECT_EQ(highest, plot.bottom - (clip ? 30 : 60) - line_height / 8);
    }
}

TEST_F(ProjectionTest, LeftSideGrowsLeftwardFromHalfACharacterOutside) {
    // The maximum of 10 is drawn 30 pixels long and the other slices 3, which gives the path one
    // clear tip.
    load_scaled_plane(16, 32, [](int s, int) { return s == 16 ? 10.0f : 1.0f; });
    show_edge_projection(EDGE_LEFT, 1);
    draw_projections(view(), nullptr, dc, plot);
    const std::vector<dc_point> path = pen_path();
    ASSERT_GT(path.size(), 20u);
    const int base = plot.left - char_width / 2;
    EXPECT_EQ(path.front().y, plot.bottom);
    for (const dc_point& at : path) {
        // Leftward means smaller x, and as all values are positive, no point may lie to the right
        // of the base line.
        EXPECT_LE(at.x, base);
        EXPECT_GE(at.y, plot.top);
        EXPECT_LE(at.y, plot.bottom);
    }
    const int widest =
        std::min_element(path.begin(), path.end(), [](dc_point a, dc_point b) { return a.x < b.x; })->x;
    EXPECT_EQ(widest, base - 30) << "the tallest value is a tenth of the plot height";
}

TEST_F(ProjectionTest, ARangeBelowTheSpectrumWarnsAndStopsTheLaterSides) {
    load_scaled_plane(64, 8, [](int, int) { return 1.0f; });
    // 5000 Hz at 100 MHz puts the centre at 50 ppm, while the plane shows only +5 to -5 ppm, so
    // the two ranges do not meet.
    put_spectrum(EDGE_TOP, std::vector<float>(64, 1.0f), 1000.0f, 5000.0f);  // 45 to 55 ppm
    // This spectrum fits the displayed range, so the empty path below shows that the top's warning
    // ended the drawing for it as well.
    put_spectrum(EDGE_BOTTOM, std::vector<float>(64, 1.0f), 1000.0f, 0.0f);
    draw_projections(view(), nullptr, dc, plot);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Top spectrum has no data points in the displayed range.\nCheck referencing.");
    EXPECT_TRUE(pen_path().empty());
}

// A side whose scale would divide by zero is left out; the others are still drawn. A zoom region
// that is reversed or reaches past the data is held inside it.
TEST_F(ProjectionTest, SidesThatCannotBePlacedAreLeftOut) {
    load_scaled_plane(64, 8, [](int, int) { return 0.0f; });
    struct {
        const char* name;
        float sw, offset, frequency;
        std::vector<float> values;
    } cases[] = {
        {"sweep width 0", 0.0f, 0.0f, 100.0f, std::vector<float>(64, 1.0f)},
        {"no spectrometer frequency", 1000.0f, 0.0f, 0.0f, std::vector<float>(64, 1.0f)},
        {"all values zero", 1000.0f, 0.0f, 100.0f, std::vector<float>(64, 0.0f)},
        {"negative sweep width", -1000.0f, 0.0f, 100.0f, std::vector<float>(64, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_projections_state();
        services().reset();
        edge_projection& top = put_spectrum(EDGE_TOP, c.values, c.sw, c.offset);
        // Set after the call, because put_spectrum gives each side 100 MHz.
        top.frequency_mhz = c.frequency;
        // A side that can be placed, on the scale of dimension 2. It has to appear in every case.
        put_spectrum(EDGE_RIGHT, std::vector<float>(8, 1.0f), 500.0f, 0.0f);
        dc.clear();
        draw_projections(view(), nullptr, dc, plot);
        const std::vector<dc_point> path = pen_path();
        ASSERT_FALSE(path.empty());
        for (const dc_point& at : path) EXPECT_LT(at.x, plot.right) << "only the right side is drawn";
        // A top spectrum lies above the plot, at a y smaller than plot.top, so a first point below
        // that edge belongs to the right side.
        EXPECT_GT(path.front().y, plot.top);
    }
    reset_projections_state();
    put_spectrum(EDGE_TOP, std::vector<float>(64, 1.0f), 1000.0f, 0.0f);
    show.display_layout = LAYOUT_ZOOM;
    // The ends are swapped and both lie outside points 0 to 63. Held inside, they span the whole
    // plane, and with equal scales that gives one pen point for each of the 64 values.
    show.zoom_x0 = 500;
    show.zoom_x1 = -20;
    dc.clear();
    draw_projections(view(), nullptr, dc, plot);
    EXPECT_EQ(pen_path().size(), 64u);
}

// ---- Files ------------------------------------------------------------------------------------------------

std::vector<std::complex<float>> ramp(int n) {
    std::vector<std::complex<float>> v;
    // The real part climbs from -3 in steps of 1. The constant imaginary part of 100 would stand
    // out if it, or a magnitude, were taken instead.
    for (int k = 0; k < n; ++k) v.emplace_back(static_cast<float>(k) - 3.0f, 100.0f);
    return v;
}

TEST_F(ProjectionTest, FilesGiveTheirFirstSliceAndScaleAndHostileOnesAreRefused) {
    // The header's count and the number of points written are separate, so they can disagree: 1 <<
    // 28 claims 268435456 points where 16 follow, and the cut file holds 10 of 16.
    struct {
        const char* name;
        int type;
        int32_t points;   // header count
        int data_points;  // complex points actually written
        int loaded;
    } cases[] = {
        {"type 1", 1, 16, 16, 1},
        {"type 2", 2, 16, 16, 1},
        {"count beyond the file", 1, 1 << 28, 16, 0},
        {"count zero", 2, 0, 16, 0},
        {"count negative", 2, -16, 16, 0},
        {"data cut short", 2, 16, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_projections_state();
        const std::string file = path(std::string(c.name) + ".nmr");
        native_file_builder b(c.type, c.points);
        // These neighbouring header words come back below as sweep width, spectrometer frequency
        // and offset. The three values differ, so a mix-up would show.
        b.word_float(96 + 16, 2000.0f).word_float(96 + 17, 400.0f).word_float(96 + 18, 50.0f);
        b.slice(ramp(c.data_points));
        b.write(file);
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);  // an edge file is only read
        {
            const kavo_test::plain_user_files as_a_user;
            EXPECT_EQ(load_edge_projection(nullptr, EDGE_RIGHT, file.c_str()), c.loaded);
        }
        const edge_projection& p = *get_right_projection();
        // The side was emptied before the load, so a refused file must leave it without values and
        // without the file mark.
        if (!c.loaded) {
            EXPECT_TRUE(p.values.empty());
            EXPECT_EQ(p.from_file, 0);
            continue;
        }
        std::vector<float> want;
        for (const auto& v : ramp(16)) want.push_back(v.real());
        EXPECT_EQ(std::vector<float>(p.values.begin(), p.values.begin() + 16), want);
        EXPECT_EQ(p.point_count, 16);
        EXPECT_EQ(p.sweep_width, 2000.0f);
        EXPECT_EQ(p.frequency_mhz, 400.0f);
        EXPECT_EQ(p.offset_hz, 50.0f);
        // The last of the 16 values is 15 - 3 = 12 and the first 0 - 3 = -3.
        EXPECT_EQ(p.max_value, 12.0f);
        EXPECT_EQ(p.min_value, -3.0f);
        EXPECT_EQ(p.amplitude, 1.0f);
        EXPECT_EQ(p.from_file, 1);
        EXPECT_EQ(std::string(p.file_name), file);
    }
}

}  // namespace
