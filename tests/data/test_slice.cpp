// Slice access: one slice of a native file into the data set, the current slice at every level,
// and the reader of the 2D displays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/cmdlog.h"
#include "data/filec.h"
#include "data/slice.h"
#include "test_slice_fixture.h"

using namespace kavo_test;

namespace {

// The current slice is checked by content: slices are numbered, so comparing a row with
// numbered_row(s, n) tells which slice was loaded. Level 0 tests start from open_fileA and read
// from disk, while arrayed tests build cvmxSlices in memory and expect show.cvNMRdata to point
// into it. Slice numbers passed in count from 0, those in messages from 1.
class Slice : public SliceTest {
   protected:
    // File A of `slices` numbered slices of 32 points, read at level 0.
    std::string open_fileA(int type = 1, int slices = 5) {
        const std::string file = write_native("a.dat", type, 32, slices);
        open_as_fileA(file);
        return file;
    }
};

TEST_F(Slice, GetSliceReadsTheSliceOfEveryHeaderType) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const std::string file = open_fileA(type);
        // Both flags start nonzero, so the checks below can tell that get_slice cleared
        // data_modified and left the log flag at 1.
        data_modified = 1;
        set_cmd_log_reload(1);
        ASSERT_EQ(get_slice(nullptr, file.c_str(), 3), 1);
        EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(3, 32));
        // At level 0 the table holds one row and then a null, whichever slice was asked for;
        // slice_index alone keeps the number in the file.
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
        EXPECT_EQ(cvmxSlices[1], nullptr);
        EXPECT_EQ(slice_index, 3);
        EXPECT_EQ(headerA.points[1], 5);
        EXPECT_EQ(headerA.hdr_type, type);
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(get_cmd_log_reload(), 1) << "the log's take-over flag is put back";
        EXPECT_TRUE(services().boxes.empty());
    }
}

TEST_F(Slice, SliceNumbersAreBoundedByTheCurrentSet) {
    // File A has slices 0 to 4. Outside a macro or link a number past the end is brought down to
    // the last slice, so 40 gives 4; inside either one it is refused and slice 1 stays current. A
    // negative number is refused even outside them.
    struct Case {
        long n;
        int macro, link;
        int result;
        int slice;  // slice current afterwards
        const char* message;
    } cases[] = {
        {-1, 0, 0, 0, 1, "No such slice number 0"},
        {4, 0, 0, 1, 4, nullptr},
        {5, 0, 0, 1, 4, nullptr},
        {40, 0, 0, 1, 4, nullptr},
        {5, 1, 0, 0, 1, "No such slice number 6"},
        {5, 0, 1, 0, 1, "No such slice number 6"},
    };
    const std::string file = open_fileA();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Starting each case on slice 1 keeps a refusal (still 1) distinct from a clamped number
        // (4).
        ASSERT_EQ(get_slice(nullptr, file.c_str(), 1), 1);
        services().reset();
        macro_running = c.macro;
        link_running = c.link;
        EXPECT_EQ(get_slice(nullptr, file.c_str(), c.n), c.result);
        EXPECT_EQ(slice_index, c.slice);
        EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(c.slice, 32));
        if (c.message)
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(services().boxes.empty());
        macro_running = link_running = 0;
    }
}

// A slice that is not whole in the file leaves the data set as it was; inside a macro or link the
// link ends and File C is closed.
TEST_F(Slice, MissingSliceKeepsTheDataSet) {
    // Each n is below the 8 slices of File A, so it passes the bound on the current set and fails
    // only at the file b.dat. In the third case n is 5 where b.dat claims 3; in the last, one
    // slice of 1 << 28 points at 8 bytes each would need 2 GiB and none is written.
    struct Case {
        const char* name;
        int points, claimed, written;  // slices claimed by the header and written
        long n;
        int link;
    } cases[] = {
        {"truncated file", 32, 8, 2, 3, 0},
        {"truncated file in a link", 32, 8, 2, 3, 1},
        {"beyond the new file's slices", 32, 3, 3, 5, 0},
        {"point count larger than the file", 1 << 28, 8, 0, 1, 0},
    };
    const std::string fileA = open_fileA(1, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        native_file_builder(1, c.points)
            .word(2, 2)
            .group(2, 0, c.claimed)
            .numbered_slices(c.written)
            .write(path("b.dat"));
        ASSERT_EQ(get_slice(nullptr, fileA.c_str(), 6), 1);
        // The pointer is kept as well as the contents, so a failed read that swapped in another
        // buffer would also be caught.
        const fcomplex* current = show.cvNMRdata;
        services().reset();
        // File C is opened after the successful read, so that its state afterwards shows what the
        // failure alone did.
        ASSERT_EQ(open_fileC(nullptr, path("c.dat").c_str()).result(), 1);
        link_running = c.link;
        EXPECT_EQ(get_slice(nullptr, path("b.dat").c_str(), c.n), 0);
        const std::string message =
            "Can't find slice = " + std::to_string(c.n + 1) + "\nFor Data Set: " + path("b.dat") +
            "\nwhich has\nPts1D = " + std::to_string(c.points) + "\nPts2D = " + std::to_string(c.claimed);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{message});
        EXPECT_EQ(show.cvNMRdata, current);
        EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(6, 32));
        // The header of b.dat must not replace File A's: in the third case that would leave 3
        // here.
        EXPECT_EQ(headerA.points[1], 8);
        EXPECT_EQ(slice_index, 6);
        EXPECT_EQ(services().links_ended, c.link);
        EXPECT_EQ(fileC_open, c.link ? 0 : 1) << "File C is closed when a link cannot go on";
        // Without a link File C is still open, and is closed here before the next case opens it
        // again.
        if (fileC_open) close_fileC(nullptr, -1).result();
        EXPECT_EQ(link_running, 0);
    }
}

TEST_F(Slice, GetSliceRefusals) {
    const std::string file = open_fileA();
    // An empty name fails without a message box, unlike a name that cannot be opened.
    EXPECT_EQ(get_slice(nullptr, "", 1), 0);
    EXPECT_TRUE(services().boxes.empty());

    EXPECT_EQ(get_slice(nullptr, path("none.dat").c_str(), 1), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Trouble loading slice #2 of file " + path("none.dat")});
    EXPECT_EQ(services().beeps, 1);

    services().reset();
    // This switches the set to an arrayed level, so the level 0 refusals have to come before it.
    make_complex_arrayed(32, 5);
    EXPECT_EQ(get_slice(nullptr, file.c_str(), 1), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"get_slice used in error in Arrayed Mode"});
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
}

TEST_F(Slice, SetSliceABoundsAtLevelOne) {
    // Rows run from 0 to 7, so 8 becomes 7 outside a macro and is refused inside one, leaving row
    // 2 from the call that opens each round.
    struct Case {
        long n;
        int macro;
        int result, row;
        const char* message;
    } cases[] = {
        {7, 0, 1, 7, nullptr},
        {8, 0, 1, 7, nullptr},
        {8, 1, 0, 2, "No such slice number 9"},
        {-1, 0, 0, 2, "No such slice number 0"},
    };
    std::snprintf(fileA_name, sizeof fileA_name, "a.dat");
    make_complex_arrayed(16, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        ASSERT_EQ(Set_sliceA(2), 1);
        services().reset();
        macro_running = c.macro;
        EXPECT_EQ(Set_sliceA(c.n), c.result);
        // Comparing pointers shows that the slice is the table's own row, not a copy.
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[c.row]);
        EXPECT_EQ(slice_index, c.row);
        if (c.message)
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(services().boxes.empty());
        macro_running = 0;
    }
}

// Slice s of the file order at each level: pairs hold A then B; planes and cubes follow slices.
TEST_F(Slice, SetSliceAPointsAtTheRowOfTheCurrentPlaneAndCube) {
    // With 3 slices a plane and 2 planes a cube, the row is (cube * 2 + plane) * 3 + n: cube 1,
    // plane 1, n 1 gives 10. A pair takes two rows, so n 2 gives row 4, its A part. Plane 7 comes
    // back as 1 and cube -3 as 0, and the corrected indexes are stored.
    struct Case {
        int level, plane, cube;
        long n;
        int file_slice;  // the numbered slice that must become current
        int plane_after, cube_after;
    } cases[] = {
        {LEVEL_COMPLEX, 0, 0, 2, 2, 0, 0}, {LEVEL_PAIRWISE, 0, 0, 2, 4, 0, 0}, {LEVEL_3D, 1, 0, 2, 5, 1, 0},
        {LEVEL_3D, 7, 0, 0, 3, 1, 0},  // a plane beyond the set is brought inside it
        {LEVEL_4D, 1, 1, 1, 10, 1, 1},     {LEVEL_4D, 0, -3, 1, 1, 0, 0},
    };
    std::snprintf(fileA_name, sizeof fileA_name, "a.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The >= gives a 4D set two planes as well as its two cubes.
        make_arrayed(c.level, 8, 3, c.level >= LEVEL_3D ? 2 : 1, c.level == LEVEL_4D ? 2 : 1);
        plane_index = c.plane;
        cube_index = c.cube;
        ASSERT_EQ(Set_sliceA(c.n), 1);
        EXPECT_EQ(row(show.cvNMRdata, 8), numbered_row(c.file_slice, 8));
        EXPECT_EQ(slice_index, c.n);
        EXPECT_EQ(plane_index, c.plane_after);
        EXPECT_EQ(cube_index, c.cube_after);
    }
}

TEST_F(Slice, SetSliceAAtLevelZeroReadsFileA) {
    open_fileA(2, 6);
    ASSERT_EQ(Set_sliceA(4), 1);
    EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(4, 32));
    EXPECT_EQ(slice_index, 4);

    fileA_name[0] = '\0';
    EXPECT_EQ(Set_sliceA(1), 0) << "File A has no name";
    EXPECT_EQ(slice_index, 4);
}

TEST_F(Slice, DisplaySliceWithoutAStreamPointsIntoTheTable) {
    // Numbers outside the set are refused here, not clamped as in Set_sliceA: 3 is one past the
    // last row, and row 0 stays displayed. Only the 4D case moves slice_index; at the other levels
    // it stays 0.
    struct Case {
        int level;
        long n;
        int result, file_slice, slice_index_after;
    } cases[] = {
        {LEVEL_COMPLEX, 2, 1, 2, 0}, {LEVEL_PAIRWISE, 1, 1, 2, 0}, {LEVEL_3D, 2, 1, 2, 0},
        {LEVEL_4D, 2, 1, 2, 2},      {LEVEL_COMPLEX, 3, 0, 0, 0},  {LEVEL_COMPLEX, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.n);
        make_arrayed(c.level, 8, 3);
        slice_index = 0;
        EXPECT_EQ(get_display_slice(nullptr, c.n), c.result);
        EXPECT_EQ(row(show.cvNMRdata, 8), numbered_row(c.file_slice, 8));
        EXPECT_EQ(slice_index, c.slice_index_after);
    }
    open_fileA();
    EXPECT_EQ(get_display_slice(nullptr, 1), 0) << "level 0 needs the file";
}

TEST_F(Slice, DisplaySliceFromTheFile) {
    const std::string file = open_fileA(1, 5);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(get_display_slice(f, 3), 1);
    EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(3, 32));
    std::fclose(f);

    // Same layout as File A, 32 points by 5 slices, but only two slices are written, so index 3 is
    // within the header's count and the read itself fails.
    native_file_builder(1, 32).word(2, 2).group(2, 0, 5).numbered_slices(2).write(path("short.dat"));
    f = std::fopen(path("short.dat").c_str(), "rb");
    EXPECT_EQ(get_display_slice(f, 3), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"File reading error in SLICE for\nslice 4"});
    // The stream belongs to the caller, which closes it after a failed read too.
    std::fclose(f);
}

}  // namespace
