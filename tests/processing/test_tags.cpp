// Tags: TR and TI build a half-size set from alternate slices, ST puts it in place of the data
// (levels 1 and 3) or appends it to File C (level 0); tag sets made for a data set of another size
// are refused rather than read past their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/filec.h"
#include "processing/tags.h"
#include "test_edit_fixture.h"

using kavo_test::data_rows;
using kavo_test::EditTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// Tag row k of a plane of `slices` rows (rows of the snapshot): the real part of row 2k with part
// `second` of row 2k + 1 as the imaginary part.
data_rows tagged(const data_rows& rows, long planes, long slices, bool second_imag) {
    data_rows want;
    for (long p = 0; p < planes; ++p)
        for (long k = 0; k < slices / 2; ++k) {
            const row_values& a = rows[size_t(p * slices + 2 * k)];
            const row_values& b = rows[size_t(p * slices + 2 * k + 1)];
            row_values r;
            for (size_t i = 0; i < a.size(); ++i)
                r.emplace_back(a[i].real(), second_imag ? b[i].imag() : b[i].real());
            want.push_back(r);
        }
    return want;
}

class Tags : public EditTest {
   protected:
    void TearDown() override {
        free_tags();
        EditTest::TearDown();
    }
};

}  // namespace

TEST_F(Tags, TagPairsAlternateSlicesAndSaveHalvesTheSet) {
    struct Case {
        const char* name;
        int level;
        long planes;
        outcome (*second)();
    } cases[] = {
        {"TR TR at level 1", LEVEL_COMPLEX, 1, tag_reals},
        {"TR TI at level 1", LEVEL_COMPLEX, 1, tag_imags},
        {"TR TI at level 3", LEVEL_3D, 2, tag_imags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.level, 5, 8, c.planes);
        ASSERT_EQ(tag_reals().result(), 1);
        EXPECT_EQ(rows(), original()) << "tagging leaves the data alone";
        ASSERT_EQ(c.second().result(), 1);
        slice_index = 3;
        plane_index = int(c.planes) - 1;
        EXPECT_EQ(save_tags().result(), 1);
        EXPECT_EQ(headerA.points[1], 4);
        EXPECT_EQ(rows(), tagged(original(), c.planes, 8, c.second == tag_imags));
        EXPECT_EQ(show.cvNMRdata, c.level == LEVEL_3D ? cvmx3D[c.planes - 1][3] : cvmxSlices[3]);
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(save_tags().result(), 0) << "the tag set was used up";
    }
}

TEST_F(Tags, SaveKeepsTheCurrentSliceOnlyWhileItExists) {
    make(LEVEL_COMPLEX, 4, 6);
    tag_reals().result();
    slice_index = 4;
    ASSERT_EQ(save_tags().result(), 1);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
}

TEST_F(Tags, VectorTagsGoToFileCAsTheCurrentVector) {
    make(LEVEL_NONE, 6);
    EXPECT_EQ(save_tags().result(), 0) << "no tag vector";
    tag_reals().result();
    tag_imags().result();
    const row_values want = original()[0];  // the real parts, then the imaginary parts
    show.cvNMRdata[0] = fcomplex(99, 99);
    EXPECT_EQ(save_tags().result(), 0) << "File C is not open: the tags stay";
    ASSERT_EQ(open_fileC(nullptr, path("tags.dat").c_str()).result(), 1);
    fileC_open = 1;
    EXPECT_EQ(save_tags().result(), 1);
    EXPECT_EQ(current(), want);
    EXPECT_EQ(fileC_slice, 1);
    EXPECT_EQ(save_tags().result(), 0) << "the tag vector was written and freed";
    EXPECT_EQ(close_fileC(nullptr, -1).result(), 1);
}

TEST_F(Tags, RefusalsLeaveDataAndTagsAlone) {
    struct Case {
        int level;
        outcome (*tag)();
        const char* box;
    } cases[] = {
        {LEVEL_PAIRWISE, tag_reals, "Tag Reals not supported in Arrayed mode level 2"},
        {LEVEL_4D, tag_imags, "Tag Imags not supported in Arrayed mode level 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        make(c.level, 4, 4, 1, 1);
        EXPECT_EQ(c.tag().result(), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(save_tags().result(), 0);
        EXPECT_EQ(rows(), original());
    }

    make(LEVEL_COMPLEX, 4, 4);
    set_alloc_failure_countdown(1);
    EXPECT_EQ(tag_reals().result(), 0);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Could not allocate memory for reals half!"});
    EXPECT_EQ(save_tags().result(), 0);
}

// Tags made before the data set changed size would be read or installed past their end.
TEST_F(Tags, TagsOfADataSetOfAnotherSizeAreRefused) {
    struct Case {
        const char* name;
        int level;
        long points, slices;
    } cases[] = {
        {"fewer points", LEVEL_COMPLEX, 4, 8},
        {"more points", LEVEL_COMPLEX, 16, 8},
        {"more slices", LEVEL_COMPLEX, 8, 12},
        {"other vector", LEVEL_NONE, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        free_tags();
        make(c.level, 8, 8);
        ASSERT_EQ(tag_reals().result(), 1);
        make(c.level, c.points, c.slices);
        EXPECT_EQ(tag_imags().result(), 0);
        EXPECT_EQ(save_tags().result(), 0);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(headerA.points[1], c.slices);
        if (c.level == LEVEL_COMPLEX) {
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>(2, "The tagged data no longer fit the data set in size."));
        }
    }
}
