// The edge-spectrum commands as typed: proj with its replies, a missing or hostile file, P1 to P4
// and XC, and EP's dialog of amplitudes and margins.
#include <cstdio>
#include <string>

#include "data/file.h"
#include "data/memory.h"
#include "data/view_range.h"
#include "display/ip_levels.h"
#include "display/ppm_lines.h"
#include "display/projections.h"
#include "platform/headless.h"
#include "resources/ip_display_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;

class ProjectionCommandTest : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        reset_projections_state();
        make_plane(32, 4);
    }
    void TearDown() override {
        reset_projections_state();
        display_2D_on = 0;
        KeyRoadTest::TearDown();
    }
    // A plane of `slices` rows in memory (level 1) whose point k of slice s is s + k.
    static void make_plane(int points, int slices) {
        make_fid(points);
        headerA.points[1] = slices;
        free_cvmx(cvmxSlices);
        cvmxSlices = alloc_cvmx(slices, points);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k) cvmxSlices[s][k] = fcomplex(float(s + k), 0.0f);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(LEVEL_COMPLEX);
    }
};

TEST_F(ProjectionCommandTest, MalformedWordsAreAnsweredOnTheCommandLine) {
    struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {">proj", "   Usage - projection -[1,2,3,4 or top, right, bottom, left ] [ -on, -off] [File Name]"},
        {">proj 1 -on", "   First argument required. Use -[1,2,3,4 or top, right, bottom, left ]"},
        {">proj -x -on", "   Incorrect first argument use -[ 1,2,3,4 or top, right, bottom, left ]"},
        {">proj -x -xx", "   Incorrect first argument use -[ 1,2,3,4 or top, right, bottom, left ]"},
        {">proj -1 -o", "   Second argument required. Use -on or -off"},
        {">proj -1", "   Second argument required. Use -on or -off"},
        {">proj -1 on", "   Second argument required. Use -on or -off"},
        {">Projection -1 -xx", "   Incorrect second argument. Use -on or -off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(interpret(c.line), 0);
        EXPECT_EQ(line(), std::string(c.line) + c.reply);
        for (projection_edge e : {EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM, EDGE_LEFT})
            EXPECT_EQ(is_projection_shown(e), 0);
    }
}

TEST_F(ProjectionCommandTest, OnComputesTheSkylineAndOffHidesAndFreesIt) {
    struct {
        const char* line;
        projection_edge edge;
        int shown;
        size_t values;
    } steps[] = {
        {">proj -t -on", EDGE_TOP, 1, 32},      {">proj -T -OFF", EDGE_TOP, 0, 0},
        {">proj -top -on", EDGE_TOP, 1, 32},    {">proj -top -of", EDGE_TOP, 0, 0},
        {">proj -Right -oN", EDGE_RIGHT, 1, 4}, {">proj -3,-on", EDGE_BOTTOM, 1, 32},
        {">proj -l -on", EDGE_LEFT, 1, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(interpret(s.line), 1);
        EXPECT_EQ(is_projection_shown(s.edge), s.shown);
        EXPECT_EQ(get_edge_projection(s.edge)->values.size(), s.values);
    }
    EXPECT_EQ(get_left_projection()->values, (std::vector<float>{31, 32, 33, 34}));
    EXPECT_TRUE(headless::box_texts().empty());
}

TEST_F(ProjectionCommandTest, AMissingFileBeepsAndIsNamedInTheReply) {
    const std::string too_long(300, 'a');
    for (const std::string& name : {std::string("nofile.cdf"), too_long}) {
        SCOPED_TRACE(name.size());
        clear_box_log();
        clear_beep_log();
        const std::string typed = ">proj -2 -on " + name;
        EXPECT_EQ(interpret(typed.c_str()), 0);
        if (name.size() < 100) {
            EXPECT_EQ(line(), typed + "   " + name + " - file not found.");
        }
        EXPECT_EQ(beep_count(), 1u);
        ASSERT_EQ(headless::box_texts().size(), 1u);
        EXPECT_NE(headless::box_texts()[0].find("Trouble loading edge 2D file"), std::string::npos);
        EXPECT_EQ(get_right_projection()->from_file, 1) << "the flag stays set when reading fails";
    }
}

// A file's spectrum is read once: switched off and on it shows again without the file.
TEST_F(ProjectionCommandTest, AFilesSpectrumStaysWhileHiddenAndXCFreesIt) {
    make_plane(8, 2);
    const std::string file = path("edge.nmr");
    ASSERT_EQ(FileWrite(hWndMain, file.c_str(), cvmxSlices[1]), 1);
    const std::string typed = ">proj -b -on " + file;
    ASSERT_EQ(interpret(typed.c_str()), 1);
    EXPECT_EQ(get_bottom_projection()->values.size(), 10u);  // two spare
    std::remove(file.c_str());
    EXPECT_EQ(interpret(">P3"), 1);
    EXPECT_EQ(is_projection_shown(EDGE_BOTTOM), 0);
    EXPECT_EQ(interpret(">P3"), 1);
    EXPECT_EQ(is_projection_shown(EDGE_BOTTOM), 1);
    EXPECT_FLOAT_EQ(get_bottom_projection()->values[7], 8.0f);
    EXPECT_EQ(interpret(">XC"), 1);
    EXPECT_TRUE(get_bottom_projection()->values.empty());
    EXPECT_EQ(is_projection_shown(EDGE_BOTTOM), 1);
    EXPECT_TRUE(headless::box_texts().empty());
}

// EP applies each field as it is typed; Cancel puts back what the fields showed at opening.
TEST_F(ProjectionCommandTest, EPAppliesFieldsAtOnceAndCancelPutsThemBack) {
    display_2D_on = 1;
    set_top_2D_margin(0.1f);
    get_top_projection()->amplitude = 2.0f;
    for (int button : {DIALOG_ID_CANCEL, DIALOG_ID_OK}) {
        SCOPED_TRACE(button);
        data_modified = 0;
        headless::script_dialog("IP_DISPLAY",
                                {headless::set_field(IP_AMPLITUDE_TOP, "7.5"),
                                 headless::set_field(IP_MARGIN_TOP, "0.9"), headless::click(button)});
        EXPECT_EQ(interpret(">EP"), 1);
        const bool ok = button == DIALOG_ID_OK;
        EXPECT_FLOAT_EQ(get_top_projection()->amplitude, ok ? 7.5f : 2.0f);
        EXPECT_FLOAT_EQ(get_top_2D_margin(), ok ? 0.5f : 0.1f);
        EXPECT_EQ(data_modified, ok ? 1 : 0);
    }
}

}  // namespace

namespace {

// LL takes no word (one is refused as a word too many); without one, on the 2D display, it enters
// the PPM-line list with its menu and title, and Return leaves it.
TEST_F(ProjectionCommandTest, LLEntersThePPMLineListAndRefusesArguments) {
    EXPECT_EQ(interpret(">LL x"), 0);
    EXPECT_EQ(line(), ">LL x   LL: one word too many, \"x\"");
    EXPECT_EQ(is_PPM_line_mode(), 0);
    // Its keys act on the 2D display alone: elsewhere it does not start.
    EXPECT_EQ(interpret(">ppmlines"), 0);
    EXPECT_EQ(line(), ">ppmlines  LL: PPM lines are edited on the 2D display (IP or CP) only.");
    EXPECT_EQ(is_PPM_line_mode(), 0);
    display_2D_on = 1;
    EXPECT_EQ(interpret(">ppmlines"), 1);
    EXPECT_EQ(is_PPM_line_mode(), 1);
    EXPECT_STREQ(subroutine_title, "Edit PPM Line List");
    type("\r");
    EXPECT_EQ(is_PPM_line_mode(), 0);
}

}  // namespace
