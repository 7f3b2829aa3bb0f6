// The add/subtract buffer: loading it at levels 0 and 1, adding and subtracting it with an offset
// and a multiplier, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/as_buffer.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;
using Strings = std::vector<std::string>;

// Each test works on one shown slice with the add/subtract buffer beside it. The buffer, headerA,
// show, cvmxSlices and the arrayed level are global state, so they are set up before each test and
// put back after it, or one test's size or level would reach the next.
class ASBufferTest : public ::testing::Test {
   protected:
    // A level-0 slice of 10 points, point i = (i + 1, 10 * (i + 1)).
    void SetUp() override {
        reset_AS_state();
        services().reset();
        headerA = cdff_header{};
        headerA.points[0] = 10;
        headerA.points[1] = 1;
        cvmxSlices = alloc_cvmx(1, 10);
        fill();
        // The shown slice is row 0 of cvmxSlices itself and not a copy, so what
        // add_subtract_AS_buffer does to the current data can be read back through the matrix.
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(0);
        data_modified = 0;
    }
    void TearDown() override {
        reset_AS_state();
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        show.cvNMRdata = nullptr;
        headerA = cdff_header{};
        set_arrayed_level(0);
        set_alloc_failure_countdown(0);
    }
    // Takes its size from headerA, so the header must be set and the matrix allocated at that size
    // first. Real parts differ by row: row 2, point 5 gets 200 + 5 + 1 = 206.
    static void fill() {
        for (int r = 0; r < headerA.points[1]; ++r)
            for (int i = 0; i < headerA.points[0]; ++i)
                cvmxSlices[r][i] = fcomplex(float(100 * r + i + 1), float(10 * (i + 1)));
    }
    static std::vector<float> reals(int row = 0) {
        std::vector<float> out;
        for (int i = 0; i < headerA.points[0]; ++i) out.push_back(cvmxSlices[row][i].real());
        return out;
    }
};

TEST_F(ASBufferTest, TheOffsetShiftsTheBufferOntoTheData) {
    struct Case {
        int offset;
        std::vector<float> after;
    } cases[] = {
        {3, {1, 2, 3, 5, 7, 9, 11, 13, 15, 17}},    // buffer point 0 onto data point 3
        {-3, {5, 7, 9, 11, 13, 15, 17, 8, 9, 10}},  // buffer point 3 onto data point 0
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    // The addition changes the data in place, so each case refills and reloads before it sets its
    // offset. With offset 3, data point 3 becomes 4 + 1 = 5; with -3, data point 0 becomes 1 + 4 =
    // 5 and the last three points have no partner and stay 8, 9, 10. Offsets 10 and -25 leave no
    // overlap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        fill();
        EXPECT_TRUE(load_AS_buffer(nullptr).ok());
        set_AS_offset(c.offset);
        EXPECT_TRUE(add_subtract_AS_buffer(1).ok());
        EXPECT_EQ(reals(), c.after);
        EXPECT_EQ(data_modified, 1);
    }
}

TEST_F(ASBufferTest, SubtractingTimesTheMultiplier) {
    EXPECT_TRUE(load_AS_buffer(nullptr).ok());
    set_AS_multiplier(0.5f);
    ASSERT_TRUE(add_subtract_AS_buffer(0).ok());
    // Point 4 is (5, 50), and half of itself is taken away in both parts: 5 - 2.5 and 50 - 25.
    EXPECT_EQ(cvmxSlices[0][4], fcomplex(2.5f, 25.0f));
}

TEST_F(ASBufferTest, MatricesRowByRow) {
    free_cvmx(cvmxSlices);
    headerA.points[1] = 3;
    cvmxSlices = alloc_cvmx(3, 10);
    fill();
    // The old row was freed above, so the shown slice must point into the new matrix before
    // anything is loaded from it.
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(1);
    EXPECT_TRUE(load_AS_buffer(nullptr).ok());
    EXPECT_EQ(get_AS_slices(), 3);
    set_AS_offset(1);
    ASSERT_TRUE(add_subtract_AS_buffer(1).ok());
    // With offset 1, point 0 of a row has no buffer point and stays 201, while point 5 gets point
    // 4 of the same row, 205. A mix-up of rows would show in the hundreds.
    EXPECT_EQ(cvmxSlices[2][0].real(), 201.0f);
    EXPECT_EQ(cvmxSlices[2][5].real(), 206.0f + 205.0f);
}

TEST_F(ASBufferTest, Refusals) {
    struct Case {
        const char* name;
        void (*prepare)();
        const char* box;
    } cases[] = {
        {"nothing loaded", [] {}, "Add Spectra buffer is not loaded.\n Use AL to load one."},
        {"another size",
         [] {
             EXPECT_TRUE(load_AS_buffer(nullptr).ok());
             headerA.points[0] = 8;
         },
         "AS buffer is a different size\nfrom the current spectrum."},
        {"level 1 without a matrix",
         [] {
             EXPECT_TRUE(load_AS_buffer(nullptr).ok());
             set_arrayed_level(1);
         },
         "Add Spectra 2D matrix buffer is not loaded.\n Use AL to load one while in Arrayed Mode."},
        {"level 1, other points",
         [] {
             set_arrayed_level(1);
             EXPECT_TRUE(load_AS_buffer(nullptr).ok());
             headerA.points[0] = 8;
         },
         "AS matix buffer is 10 points\n while current spectrum has 8 points\nThey must be the same"},
        {"level 1, other slices",
         [] {
             set_arrayed_level(1);
             EXPECT_TRUE(load_AS_buffer(nullptr).ok());
             headerA.points[1] = 2;
         },
         "AS matix buffer is 1 slices\n while current spectrum has 2 slices\nThey must be the same"},
        {"level 2",
         [] {
             EXPECT_TRUE(load_AS_buffer(nullptr).ok());
             set_arrayed_level(2);
         },
         "Add Spectra routines do not support this level of Arrayed Mode."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave a loaded buffer, a smaller header or another level behind, so all
        // are put back before prepare makes the one mismatch under test. The matrix keeps its ten
        // points throughout; just the header's figures change.
        reset_AS_state();
        headerA.points[0] = 10;
        headerA.points[1] = 1;
        set_arrayed_level(0);
        c.prepare();
        // Cleared after prepare, so the record holds nothing but the box of the refused addition.
        services().reset();
        data_modified = 0;
        EXPECT_FALSE(add_subtract_AS_buffer(1).ok());
        EXPECT_EQ(services().box_texts(), Strings{c.box});
        EXPECT_EQ(data_modified, 0);
    }
    headerA.points[0] = 10;
    headerA.points[1] = 1;
    EXPECT_EQ(reals(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ASBufferTest, LoadingReplacesAndFailsClean) {
    EXPECT_TRUE(load_AS_buffer(nullptr).ok());
    // The next allocation fails while a buffer is already loaded. The old buffer is gone
    // afterwards too: no vector, 0 points, and free_AS_buffer returns 0.
    set_alloc_failure_countdown(1);
    EXPECT_FALSE(load_AS_buffer(nullptr).ok());
    EXPECT_EQ(services().box_texts(), Strings{"Could not allocate memory for AS file!"});
    EXPECT_EQ(get_AS_vector(), nullptr);
    EXPECT_EQ(get_AS_points(), 0);
    EXPECT_EQ(free_AS_buffer(), 0);
    set_alloc_failure_countdown(0);
    set_arrayed_level(3);
    services().reset();
    EXPECT_FALSE(load_AS_buffer(nullptr).ok());
    EXPECT_EQ(services().box_texts(),
              Strings{"Add Spectra routines do not support this level of Arrayed Mode."});
}

}  // namespace
