// View Slices: entering and leaving, paging through slices, planes and cubes, and what a slice
// that cannot be read leaves behind.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/view_slices.h"
#include "test_slice_fixture.h"

namespace kavo_test {
namespace {

using Texts = std::vector<std::string>;

class ViewSlices : public SliceTest {
   protected:
    void SetUp() override {
        SliceTest::SetUp();
        clear_view_slices();
        clear_fixed_scale();
        std::snprintf(fileA_name, sizeof fileA_name, "a.dat");
    }
    void TearDown() override {
        clear_view_slices();
        SliceTest::TearDown();
    }

    // A level-1 set of p2 slices (p3 planes, p4 cubes at levels 3 and 4) of 8 points, in View
    // Slices at slice `start`, with the record of the services cleared.
    void enter(int level, int p2, int start = 0, int p3 = 1, int p4 = 1) {
        make_arrayed(level, 8, p2, p3, p4);
        set_arrayed_level(level);
        ASSERT_EQ(Set_sliceA(start), 1);
        ASSERT_TRUE(view_slices_command(nullptr).ok());
        services().reset();
    }
    // The numbered slice that is current (the builder numbers slices in file order).
    static bool shows(int file_slice) { return row(show.cvNMRdata, 8) == numbered_row(file_slice, 8); }
    // Types the keys; the texts of those that were refused or failed (View Slices beeps and shows
    // nothing itself: the key road reports them).
    static Texts keys(const std::string& typed) {
        Texts said;
        for (char c : typed) {
            const key_outcome k = view_slices_key(nullptr, c);
            // Its own keys act; another is none of its own.
            EXPECT_EQ(k.is_not_its_key(), !std::strchr("BEINDRZ[]{}", std::toupper(c))) << c;
            if (!k.result().ok() && !k.is_not_its_key()) said.push_back(k.result().text());
        }
        return said;
    }
};

TEST_F(ViewSlices, EnteringPutsUpItsMenuTitleAndFixedScale) {
    make_complex_arrayed(8, 4);
    set_arrayed_level(LEVEL_COMPLEX);
    slice_index = 2;
    ASSERT_TRUE(view_slices_command(nullptr).ok());
    EXPECT_TRUE(is_view_slices_active());
    EXPECT_EQ(services().exit_all_subroutines_calls, 1);
    EXPECT_EQ(services().menus, std::vector<int>{MODE_MENU_VW});
    EXPECT_EQ(services().status[1], "View Slices");
    EXPECT_EQ(get_view_slice_number(), 2);
    EXPECT_TRUE(shows(2));
    EXPECT_EQ(is_fixed_scale(), 1);
}

TEST_F(ViewSlices, Refusals) {
    struct Case {
        const char* name;
        int slices, level;
        const char* file_name;
        const char* message;
    } cases[] = {
        {"1D data", 1, LEVEL_COMPLEX, "a.dat", "Not a 2D file"},
        {"first slice unreadable", 4, LEVEL_COMPLEX, "", "Error in reading first slice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_arrayed(c.level, 8, c.slices);
        set_arrayed_level(c.level);
        std::snprintf(fileA_name, sizeof fileA_name, "%s", c.file_name);
        services().reset();
        EXPECT_FALSE(view_slices_command(nullptr).ok());
        EXPECT_FALSE(is_view_slices_active());
        EXPECT_EQ(services().box_texts(), Texts{c.message});
        EXPECT_EQ(services().beeps, 1);
        EXPECT_TRUE(services().menus.empty());
        EXPECT_EQ(is_fixed_scale(), 0);
    }
}

TEST_F(ViewSlices, StartsAtSliceZeroWhenTheCurrentSliceLiesBeyondTheSet) {
    make_complex_arrayed(8, 4);
    set_arrayed_level(LEVEL_COMPLEX);
    slice_index = 9;
    ASSERT_TRUE(view_slices_command(nullptr).ok());
    EXPECT_EQ(get_view_slice_number(), 0);
    EXPECT_EQ(slice_index, 0);
    EXPECT_TRUE(shows(0));
}

TEST_F(ViewSlices, PagingKeys) {
    struct Case {
        const char* keys;
        int start;
        int slice;            // current afterwards
        const char* refusal;  // of the last key, or null
    } cases[] = {
        {"N", 1, 2, nullptr},
        {"n", 1, 2, nullptr},
        {"I", 1, 2, nullptr},
        {"i", 1, 2, nullptr},
        {"D", 1, 0, nullptr},
        {"r", 1, 0, nullptr},
        {"NNN", 2, 4, "The last slice is shown already."},
        {"R", 0, 0, "The first slice is shown already."},
        {"E", 1, 4, nullptr},
        {"e", 1, 4, nullptr},
        {"B", 3, 0, nullptr},
        {"b", 3, 0, nullptr},
        {"Bn", 3, 1, nullptr},
        {"EN", 0, 4, "The last slice is shown already."},
        {"xY?", 2, 2, nullptr},  // keys it does not know do nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        enter(LEVEL_COMPLEX, 5, c.start);
        EXPECT_EQ(keys(c.keys), c.refusal ? Texts{c.refusal} : Texts{});
        EXPECT_EQ(get_view_slice_number(), c.slice);
        EXPECT_EQ(slice_index, c.slice);
        EXPECT_TRUE(shows(c.slice));
        EXPECT_EQ(services().beeps, 0);
        EXPECT_TRUE(services().boxes.empty());
        clear_view_slices();
    }
}

TEST_F(ViewSlices, PlaneAndCubeKeysStayInsideTheSet) {
    struct Case {
        const char* keys;
        int plane, cube;
        int file_slice;  // of slice 1 in that plane and cube: slice + 3 (plane + 2 cube)
    } cases[] = {
        {"]", 1, 0, 4}, {"]]]", 1, 0, 4}, {"[", 0, 0, 1}, {"}", 0, 1, 7}, {"}}]", 1, 1, 10}, {"}{{", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        plane_index = cube_index = 0;
        enter(LEVEL_4D, 3, 1, 2, 2);
        keys(c.keys);
        EXPECT_EQ(plane_index, c.plane);
        EXPECT_EQ(cube_index, c.cube);
        EXPECT_EQ(slice_index, 1);
        EXPECT_TRUE(shows(c.file_slice));
        clear_view_slices();
    }
}

TEST_F(ViewSlices, ZeroingNeedsTheComplexArrayedLevel) {
    enter(LEVEL_COMPLEX, 3, 1);
    data_modified = 0;
    keys("z");
    EXPECT_EQ(row(show.cvNMRdata, 8), std::vector<std::complex<float>>(8));
    EXPECT_TRUE(row(cvmxSlices[0], 8) == numbered_row(0, 8)) << "only the current slice";
    EXPECT_EQ(data_modified, 1);

    clear_view_slices();
    enter(LEVEL_PAIRWISE, 3, 1);
    data_modified = 0;
    EXPECT_EQ(keys("Z"), Texts{"Zeroing a slice requires Complex Arrayed mode operation"});
    EXPECT_NE(row(show.cvNMRdata, 8), std::vector<std::complex<float>>(8));
    EXPECT_EQ(data_modified, 0);
}

TEST_F(ViewSlices, AtLevelZeroSlicesComeFromFileAAndZeroingIsRefused) {
    const std::string file = write_native("a.dat", 1, 16, 4);
    open_as_fileA(file);
    ASSERT_TRUE(view_slices_command(nullptr).ok());
    services().reset();
    keys("E");
    EXPECT_EQ(slice_index, 3);
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(3, 16));
    EXPECT_EQ(keys("Z"), Texts{"Zeroing a slice requires Complex Arrayed mode operation"});
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(3, 16));
}

// A slice that cannot be read leaves the slice shown before current, and its number with it, so
// that nothing works on a slice number the data in memory do not belong to.
TEST_F(ViewSlices, UnreadableSliceKeepsTheSliceShownBefore) {
    struct Case {
        const char* keys;
        const char* message;
    } cases[] = {
        {"B", "Error reading slice number 1"},
        {"N", "Error reading slice number 4"},
        {"R", "Error reading slice number 2"},
        {"E", "Error reading slice number 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        enter(LEVEL_COMPLEX, 4, 2);
        fileA_name[0] = '\0';  // File A gone: no slice can be made current
        EXPECT_EQ(keys(c.keys), Texts{c.message});
        EXPECT_EQ(slice_index, 2);
        EXPECT_EQ(get_view_slice_number(), 2);
        EXPECT_TRUE(shows(2));
        EXPECT_EQ(services().redraws, 0);
        clear_view_slices();
        std::snprintf(fileA_name, sizeof fileA_name, "a.dat");
    }

    // A plane that cannot be read is not entered either.
    enter(LEVEL_3D, 3, 1, 2);
    fileA_name[0] = '\0';
    EXPECT_EQ(keys("]"), Texts{"Error reading slice number 2"});
    EXPECT_EQ(plane_index, 0);
    EXPECT_TRUE(shows(1));
}

TEST_F(ViewSlices, LeavingPutsBackTheScaleSettingFoundAtEntry) {
    for (int fixed : {0, 1}) {
        SCOPED_TRACE(fixed);
        fixed ? set_fixed_scale() : clear_fixed_scale();
        enter(LEVEL_COMPLEX, 3, 0);
        ASSERT_EQ(is_fixed_scale(), 1);
        std::snprintf(base_title, sizeof base_title, "Base Level");
        exit_view_slices(nullptr);
        EXPECT_FALSE(is_view_slices_active());
        EXPECT_EQ(is_fixed_scale(), fixed);
        EXPECT_EQ(services().status[1], "Base Level");
        EXPECT_EQ(std::string(subroutine_title), "Base Level");
        EXPECT_EQ(services().menus, std::vector<int>{-1});
        EXPECT_EQ(services().redraws, 1);
    }
}

TEST_F(ViewSlices, LeavingEverySubroutineClearsOnlyTheFlag) {
    enter(LEVEL_COMPLEX, 3, 2);
    clear_view_slices();
    EXPECT_FALSE(is_view_slices_active());
    EXPECT_EQ(is_fixed_scale(), 1);
    EXPECT_TRUE(services().menus.empty());
    EXPECT_TRUE(shows(2)) << "the slice shown stays current";
}

}  // namespace
}  // namespace kavo_test
