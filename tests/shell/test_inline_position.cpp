// Moving through slices, planes and cubes: IA, SL, Plane, SETX/SETY/SETZ, XYZ and ZeroDiagonal.
#include <algorithm>
#include <cstdio>

#include "support/native_file_builder.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;
using kavo_test::native_file_builder;

class InlinePositionTest : public InlineTest {};

// A slice outside the data set is refused with the count, not taken as the first or the last.
TEST_F(InlinePositionTest, SliceIsKeptWithinTheDataSet) {
    struct {
        const char* line;
        int result;
        int slice;  // slice_index afterwards
        const char* reply;
    } cases[] = {
        {">SL 3", 1, 2, ""},
        {">Slice 4", 1, 3, ""},
        {">SL 0", 0, 1, "   SL: there is no slice 0; the data set has 4."},
        {">SL -5", 0, 1, "   SL: there is no slice -5; the data set has 4."},
        {">SL 99999", 0, 1, "   SL: there is no slice 99999; the data set has 4."},
        {">SL x", 0, 1, ""},     // no number: refused, the slice stays
        {">SL -Z 3", 0, 1, ""},  // only "-z" zeroes a slice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(LEVEL_COMPLEX, 4, 2);
        slice_index = 1;
        show.cvNMRdata = cvmxSlices[1];
        clear_command_line();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(slice_index, c.slice);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[c.slice]);
        EXPECT_TRUE(boxes().empty());
        const std::string reply = c.reply;
        EXPECT_EQ(line().substr(line().size() - std::min(reply.size(), line().size())), reply);
    }
}

TEST_F(InlinePositionTest, SliceNotFoundKeepsTheOldIndex) {
    make_fid(4);
    headerA.points[1] = 5;
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path("missing.dat").c_str());
    slice_index = 1;
    set_command_line(">SL 3");
    const outcome o = interpret_command(hWndMain);
    EXPECT_EQ(o.result(), 0);
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(o.text(), "Slice not found");
    EXPECT_EQ(o.how(), told_by::box);
}

// SL -z zeroes one slice, numbered from 1, at level 1; without a number, or with one outside the
// set, nothing changes. The acquisition dialog opens without a word.
TEST_F(InlinePositionTest, SliceZeroingAndTheDialog) {
    make_arrayed(LEVEL_COMPLEX, 4, 2);
    const std::vector<fcomplex> before = points();
    for (const char* refused : {">SL -z", ">SL -z 0", ">SL -z 5"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(interpret(refused), 0);
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(points(), before);
    EXPECT_EQ(interpret(">SL -z 4"), 1);
    EXPECT_EQ(std::vector<fcomplex>(cvmxSlices[3], cvmxSlices[3] + 2), std::vector<fcomplex>(2));
    EXPECT_EQ(cvmxSlices[2][1], fcomplex(201, -201));
    EXPECT_EQ(points(), before);  // slice 0 stays current and whole

    EXPECT_EQ(interpret(">SL"), 0);  // the acquisition dialog on the slice field, cancelled
    ASSERT_FALSE(headless::dialogs().empty());
    EXPECT_EQ(headless::dialogs().back().opened.focus, 613);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(points(), before);

    make_arrayed(LEVEL_3D, 2, 2, 2);
    headless::script_dialog("AcquisitionBox3D", {headless::click(1)});
    EXPECT_EQ(interpret(">Plane"), 1);  // the 3D dialog on the plane field, OK
    EXPECT_EQ(headless::dialogs().back().opened.focus, 527);
}

TEST_F(InlinePositionTest, NextSliceStopsAtTheLast) {
    struct {
        int level;
        int from;
        int to;
    } cases[] = {
        {LEVEL_COMPLEX, 0, 1},
        {LEVEL_COMPLEX, 2, 2},  // the last slice
        {LEVEL_PAIRWISE, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " from " << c.from);
        make_arrayed(c.level, 3, 2);
        slice_index = c.from;
        show.cvNMRdata = arrayed_slice(c.from);
        EXPECT_EQ(interpret(">IA"), 1);
        EXPECT_EQ(slice_index, c.to);
        EXPECT_EQ(show.cvNMRdata, arrayed_slice(c.to));  // the current slice follows the index
        EXPECT_FALSE(has_pending(hWndMain));
    }
    make_arrayed(LEVEL_3D, 2, 2, 2);
    EXPECT_EQ(interpret(">IA"), 0);
    EXPECT_EQ(boxes(), Strings{"IA not supported in Arrayed mode level 3"});
}

// At level 0 IA reads the next slice from File A, so that the slice in view is the one the index
// names (a writer puts it back there); a File A that cannot be read fails it, the index unmoved.
TEST_F(InlinePositionTest, NextSliceAtLevelZeroIsReadFromFileA) {
    native_file_builder(2, 2).group(2, 0, 3).numbered_slices(3).write(path("rows.dat"));
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path("rows.dat").c_str());
    make_fid(2);
    ASSERT_EQ(Set_sliceA(0), 1);
    EXPECT_EQ(interpret(">IA"), 1);
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(points(), (std::vector<fcomplex>{native_file_builder::numbered(1, 0),
                                               native_file_builder::numbered(1, 1)}));
    std::remove(path("rows.dat").c_str());
    EXPECT_EQ(interpret(">IA"), 0);
    EXPECT_EQ(slice_index, 1);
}

// Plane makes the slice of the plane asked current; a step stops at the first and the last plane,
// a number outside the planes is refused.
TEST_F(InlinePositionTest, PlaneStepsAndStaysWithinThePlanes) {
    make_arrayed(LEVEL_3D, 2, 2, 3);
    slice_index = 1;
    show.cvNMRdata = cvmx3D[0][1];
    struct {
        const char* line;
        int result;
        int plane;
    } steps[] = {
        {">Plane +", 1, 1},    {">Plane NEXT", 1, 2}, {">Plane +", 1, 2}, {">Plane -", 1, 1},
        {">Plane last", 1, 0}, {">Plane -", 1, 0},    {">Plane 3", 1, 2}, {">Plane 99", 0, 2},
        {">Plane -4", 0, 2},   {">Plane 0", 0, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(interpret(s.line), s.result);
        EXPECT_EQ(plane_index, s.plane);
        EXPECT_EQ(slice_index, 1);
        EXPECT_EQ(show.cvNMRdata, cvmx3D[s.plane][1]);  // the slice of that plane
    }
    EXPECT_NE(line().find("there is no plane 0; the data set has 3."), std::string::npos);
    // Level 1 holds the rows of plane 1 only: another plane is refused with the reason.
    make_arrayed(LEVEL_COMPLEX, 2, 2);
    headerA.points[2] = 3;
    EXPECT_EQ(interpret(">Plane 2"), 0);
    EXPECT_EQ(plane_index, 0);
    EXPECT_NE(line().find("plane 2 is not in memory; Complex Arrayed mode holds plane 1 only."),
              std::string::npos);
}

TEST_F(InlinePositionTest, IndexSettersAndXYZ) {
    struct {
        const char* line;
        int result;
        int slice, plane, cube;
        const char* reply;  // what the command line ends with
    } cases[] = {
        {">SETX 3", 1, 2, 1, 0, ""},
        {">SETX 0", 0, 1, 1, 0, "   SETX: there is no slice 0; the data set has 3."},
        {">SETZ 9", 0, 1, 1, 0, "   SETZ: there is no plane 9; the data set has 2."},
        {">SETZ 1", 1, 1, 0, 0, ""},
        {">SETY 2", 0, 1, 1, 0, "   SETY: there is no cube 2; the data set has 1."},
        {">SETY 1", 1, 1, 1, 0, ""},
        {">SETX", 0, 1, 1, 0, "   Usage:  SetX [X index value]"},  // a word is missing
        {">SETY ?", 2, 1, 1, 0, "   Usage:  SetY [Y index value]"},
        {">SETZ /?", 2, 1, 1, 0, "   Usage:  SetZ [Z index value]"},
        {">XYZ 3 1 1", 1, 2, 0, 0, ""},
        {">XZY 9 9 9", 0, 1, 1, 0, "   XZY: there is no slice 9; the data set has 3."},
        {">XYZ 1 2", 0, 1, 1, 0, "   Usage:  XYZ [X or slice] [Z or plane] [Y position]"},
        {">XYZ ?", 2, 1, 1, 0, "   Usage:  XYZ [X or slice] [Z or plane] [Y position]"},
        {">XYZ 9 9 9", 0, 1, 1, 0, "   XYZ: there is no slice 9; the data set has 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(LEVEL_3D, 3, 2, 2);
        slice_index = plane_index = 1;
        show.cvNMRdata = cvmx3D[1][1];
        clear_command_line();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(slice_index, c.slice);
        EXPECT_EQ(plane_index, c.plane);
        EXPECT_EQ(cube_index, c.cube);
        EXPECT_EQ(show.cvNMRdata, cvmx3D[c.plane][c.slice]);
        const std::string reply = c.reply;
        EXPECT_EQ(line().substr(line().size() - std::min(reply.size(), line().size())), reply);
    }
}

TEST_F(InlinePositionTest, FailedIndexSettersWarn) {
    struct {
        const char* line;
        const char* warning;
    } cases[] = {
        {">SETX 2", "Setting X index value failed."},
        {">SETY 1", "Setting Y index value failed."},
        {">SETZ 2", "Setting Z index value failed."},
        {">XYZ 2 1 1", "Setting XYZ value failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(LEVEL_3D, 3, 2, 2);
        fileA_name[0] = '\0';  // nothing to take a slice from
        set_command_line(c.line);
        const outcome o = interpret_command(hWndMain);
        EXPECT_EQ(o.result(), 0);
        EXPECT_EQ(o.text(), c.warning);
        EXPECT_EQ(o.how(), told_by::box);
    }
}

TEST_F(InlinePositionTest, ZeroDiagonalBand) {
    struct {
        const char* line;
        int level;
        int result;
        int first, last;  // the points of slice 2 zeroed
    } cases[] = {
        {">ZeroDiagonal 1", LEVEL_COMPLEX, 1, 1, 3},
        {">ZeroDiagonal 1 0", LEVEL_COMPLEX, 1, 2, 3},
        {">ZeroDiagonal 1", LEVEL_PAIRWISE, 0, 1, 0},
        {">ZeroDiagonal", LEVEL_COMPLEX, 0, 1, 0},  // refused: the band is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(c.level, 4, 4);
        show.cvNMRdata = c.level == LEVEL_COMPLEX ? cvmxSlices[2] : cvmxPairs[2]->A;
        clear_command_line();
        EXPECT_EQ(interpret(c.line), c.result);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(show.cvNMRdata[k] == fcomplex(0, 0), k >= c.first && k <= c.last) << k;
    }
    EXPECT_EQ(line(), ">ZeroDiagonal   Usage -- ZeroDiagonal [+ points] [- points]");
}

}  // namespace
