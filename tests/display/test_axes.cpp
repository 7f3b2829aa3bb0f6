// Axes: tick steps, end values, labels and ticks, grid lines, missing sweep widths and frequencies,
// and the Axis, HZPERMM and Ctrl+A settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "display/axes.h"
#include "display/geometry.h"
#include "display/ip_levels.h"
#include "display/pens.h"
#include "display_fixture.h"

namespace {

// The acquisition dialog as the user would answer it: the fields it was opened on, and what the
// user types there.
std::vector<acquisition_field> opened_fields;
// Zero or less means the user closes the dialog without changing the sweep width.
float typed_sweep_width = 0.0f;

// Logs which field the drawing code asked for, then plays the user's answer. Only ACQ_SW1 with a
// positive typed width changes the header; a request for another field returns 1 with the header
// as it was, so the missing value stays missing.
int answer_acquisition_dialog(HWND, acquisition_field field) {
    opened_fields.push_back(field);
    if (field == ACQ_SW1 && typed_sweep_width > 0.0f) headerA.sweep_width[0] = typed_sweep_width;
    return 1;
}

using kavo_test::DisplayTest;
using kavo_test::services;

TEST(TickStep, OneTwoFiveOrTenTimesAPowerOfTen) {
    const struct {
        float x;
        int nearest;
        float step;
    } cases[] = {{2, 0, 2},  {4, 0, 5},    {4, 1, 5},   {1.4f, 1, 1}, {8, 1, 10},          {0, 0, -1},
                 {0, 1, -1}, {-3, 0, -1},  {12, 0, 20}, {2.5f, 1, 2}, {0.0625f, 1, 0.05f}, {0.35f, 0, 0.5f},
                 {1, 0, 1},  {1.5f, 1, 2}, {7, 1, 10},  {6.9f, 1, 5}};
    // The tolerance is absolute, since a step such as 0.05 has no exact float value.
    for (const auto& c : cases)
        EXPECT_NEAR(nice_tick_step(c.x, c.nearest), c.step, 1e-6f) << c.x << " " << c.nearest;
}

// Fixture whose header describes one known ppm axis. Tests change a header field or two, call
// draw(), then read the result back from the recorded drawing calls in dc.
class AxisTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // These two are globals of the test file, so what one test leaves in them would otherwise
        // show up in the next.
        opened_fields.clear();
        typed_sweep_width = 0.0f;
        // The handler must be in place before a test draws, because a missing sweep width or
        // frequency opens the dialog from inside draw_axes.
        set_acquisition_dialog(answer_acquisition_dialog);
        // +10 ppm to -2 ppm over 1000 points, SW/N = 1.2 Hz apart: point 0 at T = SW/2 + O = 1000 Hz,
        // the last point one step above the bottom O - SW/2, at -198.8 Hz; ppm = Hz / (SF - O/1e6).
        load(std::vector<float>(1000, 1.0f));
        // SF - O/1e6 is 100.0003 - 0.0004 = 99.9999, a hair under 100, so point 0 comes out at
        // about 10.00001 ppm. That keeps the major tick at 10 just inside the axis instead of
        // leaving it to rounding at the edge.
        headerA.sweep_width[0] = 1200.0f;
        headerA.offset[0] = 400.0f;
        headerA.frequency[0] = 100.0003f;
        headerA.axis_type[0] = AXIS_PPM;
    }
    void TearDown() override {
        // The handler is global too; it is taken out before the base fixture is torn down, so
        // later tests do not get this file's answers.
        set_acquisition_dialog(nullptr);
        DisplayTest::TearDown();
    }
    // Clears the recorder first, so a test that draws twice sees only the last drawing. The width
    // of 1000 gives one pixel for each of the 1000 points.
    void draw() {
        dc.clear();
        draw_axes(view(), dc, nullptr, 1000, draw_height, headerA, show, 1);
    }
    // Short lines drawn down from the axis line (ticks), by length.
    int ticks_of_length(int length) const {
        // The base line lies one text line below the plot; ticks are recognised by starting at
        // exactly this height.
        const int axis_y = get_plot_height(draw_height) + line_height;
        int n = 0;
        // A line_to record holds only its end point, so the start has to be carried along from the
        // previous move_to or line_to.
        dc_point at;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::move_to) at = {r.args[0], r.args[1]};
            if (r.op == dc_op::line_to) {
                // All three conditions are needed: starting on the base line, vertical, and of the
                // exact length. Vertical grid lines also start there but run upwards, so they are
                // not counted.
                if (at.y == axis_y && r.args[0] == at.x && r.args[1] == axis_y + length) ++n;
                at = {r.args[0], r.args[1]};
            }
        }
        return n;
    }
    // Lines drawn while the dotted grey pen was selected: (x0, y0, x1, y1).
    std::vector<std::vector<int>> grid_lines() const {
        std::vector<std::vector<int>> out;
        bool dotted = false;
        dc_point at;
        for (const dc_record& r : dc.records()) {
            // Selecting a pen of another style ends the dotted stretch, so ticks and the base line
            // drawn with that pen are left out.
            if (r.op == dc_op::select_pen) dotted = r.pen.style == PS_DOT;
            if (r.op == dc_op::move_to) at = {r.args[0], r.args[1]};
            if (r.op == dc_op::line_to) {
                if (dotted) out.push_back({at.x, at.y, r.args[0], r.args[1]});
                at = {r.args[0], r.args[1]};
            }
        }
        return out;
    }
    recording_dc dc;
};

// The whole axis runs from the first point to the last.
constexpr float LAST_HZ = 1000.0f - 999 * 1.2f;

// LAST_HZ is 1000 - 1198.8 = -198.8 Hz, or -1.988 ppm, so a tick at -2 just misses the axis. With
// major ticks 2 ppm apart the three minor ones are 0.5 ppm apart, and the last of them, at -1.5,
// still fits.
TEST_F(AxisTest, PpmSpectrumFromTenToItsLastPointAboveMinusTwo) {
    const axis_ends ends = axis_limits_1(nullptr, AXIS_PPM, headerA, show);
    EXPECT_NEAR(ends.start, 10.0f, 1e-3f);
    EXPECT_NEAR(ends.end, LAST_HZ / 100.0f, 1e-3f);
    draw();
    // The labels at the two ends leave their room to the edges; those between are drawn.
    EXPECT_EQ(texts(dc), (std::vector<std::string>{"8", "6", "4", "2", "0", "PPM"}));
    // Major ticks at 10 down to 0 (-2 lies past the last point), three minor ones after each.
    EXPECT_EQ(ticks_of_length(line_height / 2), 6);
    EXPECT_EQ(ticks_of_length(line_height / 3), 6 * 3);
}

TEST_F(AxisTest, NarrowSpanGetsTwoDecimals) {
    // Point 0 is at 112.5 + 17.5 = 130 Hz, or 1.3 ppm, and the last point at 95.035 Hz, or 0.95
    // ppm. Over this span of 0.35 ppm the labels are 0.05 apart and need two decimals.
    headerA.sweep_width[0] = 35.0f;
    headerA.offset[0] = 112.5f;
    headerA.frequency[0] = 100.0001f;
    draw();
    const std::vector<std::string> labels = texts(dc);
    ASSERT_GT(labels.size(), 3u);
    // The last text is the unit, not a number, so the loop stops before it. Written as i + 1 <
    // size because size - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < labels.size(); ++i) {
        const std::string& l = labels[i];
        // The decimal point and two digits make three characters.
        EXPECT_EQ(l.size() - l.find('.'), 3u) << l;
        if (i > 0) {
            EXPECT_NEAR(std::stof(labels[i - 1]) - std::stof(l), 0.05f, 1e-4f) << l;
        }
    }
}

TEST_F(AxisTest, AxisUnitsAndEndValues) {
    // Used by the mm case: 1000 Hz at 10 Hz per mm is 100 mm.
    headerA.hz_per_mm[0] = 10.0f;
    const struct {
        const char* name;
        int type, domain, mode, layout;
        float start, end;
        const char* unit;
    } cases[] = {
        {"points", AXIS_POINTS, 1, 1, LAYOUT_REAL, 1, 1000, "pts"},
        {"Hz", AXIS_HZ, 1, 1, LAYOUT_REAL, 1000, LAST_HZ, "Hz"},
        {"real data Hz", AXIS_HZ, 1, 0, LAYOUT_REAL, 1000, LAST_HZ, "Hz"},
        {"mm", AXIS_MM, 1, 1, LAYOUT_REAL, 100, LAST_HZ / 10, "mm"},
        {"zoom Hz", AXIS_HZ, 1, 1, LAYOUT_ZOOM, 1000 - 1.2f * 100, 1000 - 1.2f * 300, "Hz"},
        {"zoom points", AXIS_POINTS, 1, 1, LAYOUT_ZOOM, 101, 301, "pts"},
        {"time seconds", AXIS_PPM, 0, 1, LAYOUT_REAL, 0, 1000.0f / 1200.0f, "sec"},
        {"zoom seconds", AXIS_HZ, 0, 1, LAYOUT_ZOOM, 100.0f / 1200.0f, 300.0f / 1200.0f, "sec"},
        {"real time seconds", AXIS_HZ, 0, 0, LAYOUT_REAL, 0, 1000.0f / 2400.0f, "sec"},
    };
    // The zoom limits are set in every case, but only LAYOUT_ZOOM may use them: points 100 to 300
    // give 880 to 640 Hz, or 101 to 301 when counted from 1. In the time domain ppm and Hz both
    // turn into seconds, and real data (mode 0) takes half as long per point, so 1000 points last
    // 1000/2400 s instead of 1000/1200 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headerA.axis_type[0] = static_cast<int16_t>(c.type);
        headerA.domain[0] = static_cast<int16_t>(c.domain);
        headerA.acquisition_mode[0] = static_cast<int16_t>(c.mode);
        show.display_layout = c.layout;
        show.zoom_x0 = 100;
        show.zoom_x1 = 300;
        // The type is passed as an argument here while draw() takes it from the header, so both
        // have to be set to the same value.
        const axis_ends ends = axis_limits_1(nullptr, c.type, headerA, show);
        EXPECT_NEAR(ends.start, c.start, 1e-3f);
        EXPECT_NEAR(ends.end, c.end, 1e-3f);
        draw();
        ASSERT_FALSE(texts(dc).empty());
        // The unit is the last text written, after the tick labels.
        EXPECT_EQ(texts(dc).back(), c.unit);
    }
}

TEST_F(AxisTest, ZoomInTheImaginaryHalfIsLabelledByTheImaginaryPoints) {
    show.display_layout = LAYOUT_ZOOM;
    // The imaginary points follow the 1000 real ones, so 1100 to 1300 stand for the same
    // frequencies as the real points 100 to 300.
    show.zoom_x0 = 1100;
    show.zoom_x1 = 1300;
    const axis_ends imaginary = axis_limits_1(nullptr, AXIS_HZ, headerA, show);
    show.zoom_x0 = 100;
    show.zoom_x1 = 300;
    const axis_ends real = axis_limits_1(nullptr, AXIS_HZ, headerA, show);
    EXPECT_EQ(imaginary.start, real.start);
    EXPECT_EQ(imaginary.end, real.end);
}

TEST_F(AxisTest, BothPartsSideBySideGetOnlyTheBaseLine) {
    show.display_layout = LAYOUT_BOTH;
    draw();
    EXPECT_EQ(texts(dc), std::vector<std::string>{"PPM"});
    EXPECT_EQ(ticks_of_length(line_height / 2), 0);
    EXPECT_EQ(records(dc, dc_op::line_to).size(), 1u);
}

// In the 2D display each axis's unit label names its dimension by that dimension's acquisition
// order (1 to 4; anything else takes the first label).
TEST_F(AxisTest, TwoDimensionalAxesAreTitledByTheirAcquisitionOrder) {
    const char* labels[4] = {"Direct Dimension", "Indirect Dimension 1", "Indirect Dimension 2",
                             "Indirect Dimension 3"};
    for (int d = 0; d < 4; ++d) std::strcpy(dimension_label[d], labels[d]);
    // Gives the second dimension the scaling of the first, so the two titles differ only in the
    // dimension name.
    headerA.points[1] = 64;
    headerA.sweep_width[1] = 1200.0f;
    headerA.offset[1] = 400.0f;
    headerA.frequency[1] = 100.0003f;
    headerA.domain[1] = 1;
    headerA.axis_type[1] = AXIS_PPM;
    set_2D_display(1);
    const struct {
        const char* name;
        int order_1, order_2;
        const char* horizontal;
        const char* vertical;
    } cases[] = {
        {"as acquired", 1, 2, "PPM Direct Dimension", "PPM Indirect Dimension 1"},
        {"swapped", 2, 1, "PPM Indirect Dimension 1", "PPM Direct Dimension"},
        {"third and fourth", 3, 4, "PPM Indirect Dimension 2", "PPM Indirect Dimension 3"},
        {"out of range", 0, 5, "PPM Direct Dimension", "PPM Direct Dimension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // acq_order is indexed by dimension from 1, unlike the header arrays above, which start at
        // 0: entry 1 titles the horizontal axis and entry 2 the vertical one.
        headerA.acq_order[1] = c.order_1;
        headerA.acq_order[2] = c.order_2;
        draw();
        std::vector<std::string> titles;  // the tick labels are bare numbers
        for (const std::string& t : texts(dc))
            if (t.rfind("PPM ", 0) == 0) titles.push_back(t);
        EXPECT_EQ(titles, (std::vector<std::string>{c.horizontal, c.vertical}));
    }
    // The 2D switch is global. The checks above are EXPECTs, which do not leave the test early, so
    // this line is reached even when one fails.
    set_2D_display(0);
}

TEST_F(AxisTest, NoAxisTypeDrawsNothing) {
    headerA.axis_type[0] = AXIS_NONE;
    EXPECT_EQ(draw_axes(view(), dc, nullptr, 1000, draw_height, headerA, show, 1), 0);
    EXPECT_TRUE(records(dc, dc_op::line_to).empty());
}

TEST_F(AxisTest, GridLinesInTheFrequencyDomain) {
    draw();
    EXPECT_TRUE(grid_lines().empty());
    // The return value is the setting before the toggle, so 0 here means the lines have just been
    // turned on.
    EXPECT_EQ(toggle_gridlines(), 0);
    draw();
    const int p = get_plot_height(draw_height);
    const int axis_y = p + line_height;
    std::vector<std::vector<int>> horizontal, vertical;
    // Equal y at both ends makes a line horizontal. The horizontal ones are then compared in
    // drawing order, from the bottom of the plot upwards.
    for (const auto& l : grid_lines()) (l[1] == l[3] ? horizontal : vertical).push_back(l);
    EXPECT_EQ(horizontal, (std::vector<std::vector<int>>{{0, p, 1000, p},
                                                         {0, p - p / 5, 1000, p - p / 5},
                                                         {0, p - 2 * (p / 5), 1000, p - 2 * (p / 5)},
                                                         {0, p - 3 * (p / 5), 1000, p - 3 * (p / 5)},
                                                         {0, p - 4 * (p / 5), 1000, p - 4 * (p / 5)}}));
    ASSERT_EQ(vertical.size(), 6u);  // one at each major tick
    for (const auto& l : vertical) EXPECT_EQ(std::vector<int>({l[1], l[3]}), std::vector<int>({axis_y, 0}));
    // Returns the old setting, 1, and so leaves the grid switched off again.
    EXPECT_EQ(toggle_gridlines(), 1);
}

TEST_F(AxisTest, GridLinesOfTimeDomainDataRunFromTheBottom) {
    headerA.domain[0] = 0;
    set_gridlines(1);
    draw();
    const int p = get_plot_height(draw_height);
    std::vector<int> across;
    for (const auto& l : grid_lines()) {
        if (l[1] == l[3])
            across.push_back(l[1]);
        else
            EXPECT_EQ(l[1], draw_height);
    }
    // One line at the plot height and one half that height above and below it, in drawing order; y
    // grows downwards.
    EXPECT_EQ(across, (std::vector<int>{p, p - p / 2, p + p / 2}));
}

TEST_F(AxisTest, MissingSweepWidthIsSaidOnceAndTheAxisCountsPoints) {
    headerA.sweep_width[0] = 0.0f;
    draw();
    // The second drawing must neither show the message nor open the dialog again, although the
    // width is still zero.
    draw();
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text.rfind(
                  "Axis display has found nonsense\n Sweep Width in the 1st dimension!\n\n", 0),
              0u);
    EXPECT_EQ(opened_fields, std::vector<acquisition_field>{ACQ_SW1});
    EXPECT_EQ(texts(dc).back(), "pts");
    // Clearing the flag brings the message back on the next drawing.
    set_axis_warning_shown(0);
    draw();
    EXPECT_EQ(services().boxes.size(), 2u);
}

TEST_F(AxisTest, SweepWidthEnteredInTheDialogIsUsedAtOnce) {
    headerA.sweep_width[0] = 0.0f;
    typed_sweep_width = 1200.0f;
    draw();
    // A ppm unit shows that the same drawing went on with the typed width; without it the axis
    // would count points.
    EXPECT_EQ(texts(dc).back(), "PPM");
}

TEST_F(AxisTest, MissingSpectrometerFrequencyFallsBackToHertz) {
    headerA.frequency[0] = 0.0f;
    // Unlike the sweep width, a missing frequency is reported on each drawing, so two drawings
    // give two boxes and two dialogs.
    draw();
    draw();
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{"SF is set to zero.\nPlease set SF.",
                                                                "SF is set to zero.\nPlease set SF."}));
    EXPECT_EQ(opened_fields, (std::vector<acquisition_field>{ACQ_SF1, ACQ_SF1}));
    const axis_ends ends = axis_limits_1(nullptr, AXIS_PPM, headerA, show);
    EXPECT_FLOAT_EQ(ends.start, 1000.0f);
    EXPECT_NEAR(ends.end, LAST_HZ, 1e-3f);
}

TEST_F(AxisTest, LabelsTakeTheAxisFontColourUnlessBlackAndWhite) {
    set_axis_font_color("0 0 255");
    // Finds the text colour in force when the first label is written. CLR_INVALID means no colour
    // was set before it, or no text was drawn.
    const auto label_colour = [&] {
        COLORREF colour = CLR_INVALID;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::set_text_color) colour = static_cast<COLORREF>(r.args[0]);
            if (r.op == dc_op::text_out) return colour;
        }
        return colour;
    };
    draw();
    EXPECT_EQ(label_colour(), RGB(0, 0, 255));
    EXPECT_TRUE(bw_command(nullptr, "BW").ok());
    draw();
    EXPECT_EQ(label_colour(), 0u);
    EXPECT_TRUE(cd_command(nullptr, "CD").ok());
}

// ---- Commands -----------------------------------------------------------------------------------------

int run(command_handler command, const char* line) {
    // set_command_tokens takes a writable string, so the line is copied. The buffer is static so
    // that it outlives the call; a line over 127 characters would be cut.
    static char text[128];
    std::snprintf(text, sizeof text, "%s", line);
    set_command_tokens(text);
    // Emptied first, so that a reply found afterwards belongs to this command.
    services().command_line.clear();
    // The first token is the command's own name; the handler gets it as its argument and reads the
    // rest itself.
    return command(nullptr, next_command_token(ARG_SEPARATORS)).result();
}

TEST_F(AxisTest, AxisCommandSetsADimensionsType) {
    const char* usage = "  -- Axis [dimension] [ Type 0=None, 1=points, 2=Hertz, 3=PPM,  4=MM ] ";
    const struct {
        const char* line;
        int result;
        int dimension;
        int type;
        const char* reply;
    } cases[] = {{"Axis 2 7", 1, 2, AXIS_PPM, ""}, {"Axis 3 -4", 1, 3, AXIS_NONE, ""},
                 {"Axis 4 2", 1, 4, AXIS_HZ, ""},  {"Axis 5 1", 0, 0, -1, usage},
                 {"Axis 0 1", 0, 0, -1, usage},    {"Axis 1", 0, 0, -1, usage},
                 {"Axis", 0, 0, -1, usage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // 9 is none of the types the command can set, so an entry still at 9 was not touched.
        // Refused lines carry dimension 0, which matches no entry, and so must leave all four
        // alone. Out-of-range types are not refused: 7 becomes AXIS_PPM and -4 AXIS_NONE.
        for (int16_t& t : headerA.axis_type) t = 9;
        EXPECT_EQ(run(axis_command, c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        for (int d = 1; d <= 4; ++d) EXPECT_EQ(headerA.axis_type[d - 1], d == c.dimension ? c.type : 9) << d;
    }
}

// A missing value refuses the command: none of the three changes.
TEST_F(AxisTest, HzPerMmNeedsAllThreeValues) {
    EXPECT_EQ(run(hzpermm_command, "HZPERMM 1 2"), 0);
    EXPECT_EQ(services().command_line, "  -- Usage: hzpermm <Xvalue> <Yvalue> <Zvalue>");
    // 11 is the value held before the command; the 1 and 2 that were given are not stored.
    EXPECT_EQ(std::vector<float>(headerA.hz_per_mm, headerA.hz_per_mm + 3), (std::vector<float>{11, 11, 11}));
    EXPECT_EQ(run(hzpermm_command, "HZPERMM 4.5 5 6"), 1);
    EXPECT_EQ(std::vector<float>(headerA.hz_per_mm, headerA.hz_per_mm + 3), (std::vector<float>{4.5f, 5, 6}));
}

TEST_F(AxisTest, UnitLabelsKeepFifteenCharacters) {
    set_axis_label_ppm("parts_per_million_");
    EXPECT_STREQ(get_axis_label_ppm(), "parts_per_milli");
    set_axis_tick_density(-2.0f);
    // A negative density is not kept; it becomes 1.
    EXPECT_EQ(get_axis_tick_density(), 1.0f);
    // The label is global, and other tests expect the unit to read PPM.
    set_axis_label_ppm("PPM");
}

}  // namespace
