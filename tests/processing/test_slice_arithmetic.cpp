// The commands that reduce the slices of a data set: SUM over slices and planes, SUBSTITUTE, the
// pair combinations C1-C4, XT and the ppm cut, the peak-aligned sum Y0-Y9, the skyline projection
// PJ and the zeroing of one slice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/units.h"
#include "data/zoom_store.h"
#include "processing/slice_pairs.h"
#include "processing/su.h"
#include "processing/zoom_extract.h"
#include "test_transpose_fixture.h"

using kavo_test::numbered;
using kavo_test::row_values;
using kavo_test::services;
using kavo_test::TransposeTest;

namespace {

using Texts = std::vector<std::string>;

// Calls of count_leave since the last reset. The fixture's SetUp clears it, and tests that loop
// over cases clear it again after each successful case, so that every case can expect exactly one
// call.
int leave_calls = 0;
// Passed to sum_command and do_PJ as the callback for leaving the 2D display. It clears
// display_2D_on itself, which is why the tests set that flag again before each command.
void count_leave(HWND) {
    ++leave_calls;
    display_2D_on = 0;
}
// Fits sum_command, which takes a third argument, to the two-argument form that typed and run are
// given, and turns the outcome into the 0 or 1 the tables compare.
int sum(HWND w, const char* word) {
    return sum_command(w, word, count_leave).result();
}
// The word is dropped because do_PJ takes none; the parameter is here only to give pj the same
// form as sum.
int pj(HWND w, const char*) {
    return do_PJ(w, count_leave).result();
}
// The combination is a template argument and not a captured value, so each instance is an ordinary
// function whose address fits the run pointer in the case tables below.
template <outcome (*combine)(HWND)>
int pair_command(HWND w, const char*) {
    return combine(w).result();
}

// Fixture for the slice commands. A test makes a set, runs a command and compares the rows held
// afterwards with values worked out from numbered or from original(), the rows as they were made.
// A refusal is checked by rows() still being equal to original().
class SliceArithmetic : public TransposeTest {
   protected:
    void SetUp() override {
        TransposeTest::SetUp();
        leave_calls = 0;
    }
    // Tests here store zoom regions with set_zoom_store_x0 and set_zoom_store_x1. The store is
    // emptied before the base class tears down, so that no region carries over into the next test.
    void TearDown() override {
        reset_zoom_store();
        TransposeTest::TearDown();
    }
    // The sum of slices lo..hi (0-based; at level 2 the A vectors) of a set filled by numbered.
    static row_values sum_of(long lo, long hi, long n1) {
        // The sum is worked out from the fill function and not read from the data set, so it stays
        // right after the command has overwritten the rows. Both ends are included: lo = 2, hi = 4
        // adds three slices. Results are compared exactly, not within a tolerance.
        row_values s(size_t(n1), fcomplex(0, 0));
        for (long k = lo; k <= hi; ++k)
            for (long j = 0; j < n1; ++j) s[size_t(j)] += numbered(j, {int(k), 0, 0});
        return s;
    }
    // Rows of the data set at level 1 (or of plane p at level 3).
    static std::vector<row_values> slices(long plane = -1) {
        // Copies the rows through the pointer tables, cvmxSlices or the plane's entry in cvmx3D,
        // and takes their number and length from the header. A comparison with it therefore tests
        // the header, the table and the data together.
        std::vector<row_values> out;
        for (long k = 0; k < headerA.points[1]; ++k) {
            const fcomplex* row = plane < 0 ? cvmxSlices[k] : cvmx3D[plane][k];
            out.emplace_back(row, row + headerA.points[0]);
        }
        return out;
    }
};

// ---- SUM -------------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, SumLeavesOneSliceOfTheChosenRange) {
    // The words count slices from 1 with both ends included, while lo and hi count from 0: "SU 3
    // 5" sums 2 to 4. Without a second word the range runs to the end, so "SUM 3" of 8 slices sums
    // 2 to 7.
    struct Case {
        const char* line;
        int level;
        long lo, hi;  // 0-based slices summed
    } cases[] = {
        {"SUM", LEVEL_COMPLEX, 0, 7},     {"SU 3 5", LEVEL_COMPLEX, 2, 4},   {"SUM 3", LEVEL_COMPLEX, 2, 7},
        {"SUM 0 2", LEVEL_COMPLEX, 0, 7},  // a first slice of 0 or below takes them all
        {"SUM 8 8", LEVEL_COMPLEX, 7, 7}, {"SUM 2 3", LEVEL_PAIRWISE, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A sum leaves a single slice, so the set of 8 has to be made anew for each case.
        make(c.level, 5, 8, 1, 1, numbered);
        display_2D_on = 1;
        ASSERT_EQ(typed(sum, c.line), 1) << testing::PrintToString(services().box_texts());
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_EQ(current(), sum_of(c.lo, c.hi, 5));
        EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);  // pairs leave no stale table behind
        // With one slice left, the table's first entry must be the current vector itself, not a
        // copy of it, and the entry after it must be null.
        EXPECT_EQ(cvmxSlices[0], show.cvNMRdata);
        EXPECT_EQ(cvmxSlices[1], nullptr);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(leave_calls, 1);
        leave_calls = 0;
    }
}

TEST_F(SliceArithmetic, SumRefusesWithTheDataSetUnchanged) {
    // Faults in the words come back as a reply with no box, and a set of the wrong shape as a box
    // with an empty reply. The reply names the range after defaults are filled in: "SUM 9" on 8
    // slices takes 8 as its end and is reported as 9 to 8.
    struct Case {
        const char* line;
        long slices, planes;
        Texts boxes;
        const char* said;  // the refusal's reply
    } cases[] = {
        {"SUM 3 9", 8, 1, {}, "   SUM: 3 to 9 is not a range of 1 to 8"},  // the last slice beyond the set
        {"SUM 9 9", 8, 1, {}, "   SUM: 9 to 9 is not a range of 1 to 8"},  // so is a first one
        {"SUM 9", 8, 1, {}, "   SUM: 9 to 8 is not a range of 1 to 8"},
        {"SUM 5 3", 8, 1, {}, "   SUM: 5 to 3 is not a range of 1 to 8"},  // backwards
        {"SUM abc", 8, 1, {}, "   SUM: \"abc\" is not a whole number"},    // not all slices, as 0 would be
        {"SUM 1 nan", 8, 1, {}, "   SUM: \"nan\" is not a whole number"},
        {"SUM 1 8 8", 8, 1, {}, "   SUM: one word too many, \"8\""},
        {"SUM planes x", 4, 3, {}, "   SUM planes: \"x\" is not a whole number"},
        {"SUM", 1, 1, {"Not a 2D File!"}, ""},
        {"SUM", 4, 2, {"Summing slices of a 2D file not supported for a 3D file!"}, ""},
        {"SUM planes", 4, 1, {"Summing planes only supported for 3D files!"}, ""},
        {"SUM planes", 4, 3, {"Summing planes only supported for 3D Arrayed Mode!"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 5, c.slices, c.planes, 1, numbered);
        // The 2D display is on, so the zero count below means that a refused SUM does not leave
        // it.
        display_2D_on = 1;
        EXPECT_EQ(typed(sum, c.line), 0);
        EXPECT_EQ(reply(), c.said);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(headerA.points[1], c.slices);
        EXPECT_EQ(leave_calls, 0);
        // On a refusal count_leave does not run and so does not clear the flag; it is cleared by
        // hand before the next case.
        display_2D_on = 0;
    }
}

TEST_F(SliceArithmetic, SumAsksBeforeUnsavedChangesGo) {
    // With data_modified set, SUM must ask before it replaces the data. The answer is queued ahead
    // of the command, because the box is answered while the command runs. No gives result 0 and
    // keeps the 4 slices; Yes leaves one.
    for (int answer : {ID_NO, ID_YES}) {
        SCOPED_TRACE(answer);
        make(LEVEL_COMPLEX, 5, 4, 1, 1, numbered);
        data_modified = 1;
        services().reset();
        services().answers.push_back(answer);
        EXPECT_EQ(run(sum, "SUM"), answer == ID_YES ? 1 : 0);
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_EQ(services().boxes[0].caption, "File Save Warning");
        EXPECT_EQ(services().boxes[0].text, "Current data will be overwritten - Continue?");
        EXPECT_EQ(headerA.points[1], answer == ID_YES ? 1 : 4);
    }
}

// At level 0 the slices come from File A; a file that ends early stops the sum and the current
// slice stays what it was.
TEST_F(SliceArithmetic, SumAtLevelZeroReadsFileAAndStopsAtAMissingSlice) {
    // The file holds 6 slices of 4 points, and the words count from 1, so "SUM 2 4" adds slices 1
    // to 3. The result is a single vector and the level stays at LEVEL_NONE.
    const std::string file = open_2D_file("sum.dat", 4, 6, numbered);
    ASSERT_EQ(typed(sum, "SUM 2 4"), 1);
    EXPECT_EQ(current(), sum_of(1, 3, 4));
    EXPECT_EQ(headerA.points[1], 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);

    // The sum above set the slice count to 1, so a second file is opened to get back to 6 slices.
    open_2D_file("short.dat", 4, 6, numbered);
    // Copied before the command, since the current vector is what a half-finished sum could
    // overwrite.
    const row_values first = current();
    // The cut falls 10 bytes after the offset of slice 3, so earlier slices can still be read and
    // the failure comes in the middle of the sum. The count of 6, the index 0 and the unchanged
    // vector show that nothing of the partial sum is kept.
    std::filesystem::resize_file(path("short.dat"), uintmax_t(get_slice_offset(3, headerA)) + 10);
    EXPECT_EQ(typed(sum, "SUM"), 0);
    EXPECT_FALSE(services().boxes.empty());
    EXPECT_EQ(headerA.points[1], 6);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(current(), first);
}

TEST_F(SliceArithmetic, SumOfPlanesLeavesOnePlane) {
    // Plane words count from 1 like slice words, and a missing last plane means the last one held:
    // "SUM planes 2" of 3 planes adds planes 1 and 2. For the refused case lo and hi are not used.
    struct Case {
        const char* line;
        long lo, hi;  // 0-based planes
        int result;
    } cases[] = {
        {"SUM planes", 0, 2, 1},
        {"SUM Planes 2 3", 1, 2, 1},
        {"SUM planes 2", 1, 2, 1},
        {"SUM planes 2 4", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_3D, 3, 2, 3);
        ASSERT_EQ(typed(sum, c.line), c.result);
        if (!c.result) {
            EXPECT_EQ(rows(), original());
            continue;
        }
        EXPECT_EQ(headerA.points[2], 1);
        EXPECT_EQ(headerA.points[1], 2);
        for (long k = 0; k < 2; ++k) {
            // original() lists the rows plane after plane with 2 rows in each, so row k of plane p
            // is entry p * 2 + k: row 1 of plane 2 is entry 5. Row k of the result is the sum of
            // row k over the chosen planes.
            row_values expected(3);
            for (long p = c.lo; p <= c.hi; ++p)
                for (long j = 0; j < 3; ++j) expected[size_t(j)] += original()[size_t(p * 2 + k)][size_t(j)];
            EXPECT_EQ(slices(0)[size_t(k)], expected);
        }
        // The current vector must point to the first row of the plane that is left.
        EXPECT_EQ(show.cvNMRdata, cvmx3D[0][0]);
        EXPECT_EQ(data_modified, 1);
    }
}

// ---- SUBSTITUTE ------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, SubstituteCopiesOneSliceOverAnother) {
    // Unlike SUM, these words count from 0. Two words are target and source; with three, the plane
    // comes first. "SUBSTITUTE 1 2 0" copies slice 0 over slice 2 in plane 1 alone, while
    // "SUBSTITUTE 1 3" on a 3D set does its copy in both planes.
    struct Case {
        const char* line;
        int level;
        int result;
        long plane, target, source;  // the copy expected (plane -1: every plane), target -1: none
        Texts boxes;
    } cases[] = {
        {"SUBSTITUTE 2 0", LEVEL_COMPLEX, 1, -1, 2, 0, {}},
        {"SUBSTITUTE 1 3", LEVEL_3D, 1, -1, 1, 3, {}},
        {"SUBSTITUTE 1 2 0", LEVEL_3D, 1, 1, 2, 0, {}},
        {"SUBSTITUTE 0 2", LEVEL_COMPLEX, 0, 0, -1, 0, {}},  // the target must be above 0
        {"SUBSTITUTE 2", LEVEL_COMPLEX, 0, 0, -1, 0, {}},
        {"SUBSTITUTE 4 0", LEVEL_COMPLEX, 0, 0, -1, 0, {}},  // no slice 4
        {"SUBSTITUTE 2 0 -1", LEVEL_3D, 0, 0, -1, 0, {}},
        {"SUBSTITUTE 2 1 0", LEVEL_3D, 0, 0, -1, 0, {}},        // no plane 2
        {"SUBSTITUTE 2 1 0", LEVEL_PAIRWISE, 0, 0, -1, 0, {}},  // no plane 2 either
        {"SUBSTITUTE 2 0",
         LEVEL_PAIRWISE,
         0,
         0,
         -1,
         0,
         {"Substiute is not supported in Arrayed mode level 2"}},
        {"SUBSTITUTE 2 0",
         LEVEL_NONE,
         0,
         0,
         -1,
         0,
         {"Substiute is not supported in Non-Arrayed mode level 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(c.level, 3, 4, c.level == LEVEL_3D ? 2 : 1, 1, numbered);
        // The header is made to claim 4 slices at level 0, so that the refusal comes from the
        // level and not from a slice number outside the set.
        if (c.level == LEVEL_NONE) headerA.points[1] = 4;
        EXPECT_EQ(typed(substitute_command, c.line), c.result);
        EXPECT_EQ(services().box_texts(), c.boxes);
        // Start from the untouched rows and apply the expected copy. There are 4 rows to a plane,
        // so for plane 1, target 2 and source 0, entry 6 takes the value of entry 4. A target of
        // -1 skips the loop, and the rows must then equal the original.
        std::vector<row_values> expected = original();
        for (long p = 0; c.target >= 0 && p < headerA.points[2]; ++p)
            if (c.plane < 0 || c.plane == p)
                expected[size_t(p * 4 + c.target)] = expected[size_t(p * 4 + c.source)];
        EXPECT_EQ(rows(), expected);
    }
    make(LEVEL_COMPLEX, 3, 4);
    // Without its words SUBSTITUTE does nothing: its usage is a refusal.
    EXPECT_EQ(typed(substitute_command, "SUBSTITUTE"), 0);
    EXPECT_EQ(reply(), "Usage: substitute [plane] target_slice source_slice");
}

// ---- C1-C4 -----------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, PairCombinationsAtLevelOneHalveTheSlices) {
    // At level 1 each pair of slices becomes one, and the two letters are the signs given to the
    // second slice's real and imaginary parts. For C2 (pm), a and b give a.re + b.re and a.im -
    // b.im.
    struct Case {
        const char* name;
        int (*run)(HWND, const char*);
        float re, im;  // signs applied to slice 2i + 1
    } cases[] = {
        {"C1", pair_command<combine_pairs_pp>, 1, 1},
        {"C2", pair_command<combine_pairs_pm>, 1, -1},
        {"C3", pair_command<combine_pairs_mp>, -1, 1},
        {"C4", pair_command<combine_pairs_mm>, -1, -1},
    };
    // Of 5 slices the last has no partner: the two pairs before it are combined, and it is said.
    for (const auto& c : cases)
        for (const long count : {4L, 5L}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << count << " slices");
            make(LEVEL_COMPLEX, 3, count, 1, 1, numbered);
            // These start values differ from what is expected afterwards, so the checks below show
            // that the command sets both modes to 1 and returns to slice 0. An index of 3 would
            // lie beyond the two slices that remain.
            headerA.acquisition_mode[0] = 0;
            headerA.acquisition_mode[1] = 2;
            headerA.sweep_width[1] = 250.0f;
            slice_index = 3;
            services().reset();
            ASSERT_EQ(typed(c.run, c.name), 1);
            ASSERT_EQ(headerA.points[1], 2);
            EXPECT_EQ(
                services().box_texts(),
                count == 4
                    ? Texts{}
                    : Texts{"The last of the 5 slices has no partner:\nit is left out, and the 4 slices "
                            "(2 pairs) before it are combined."});
            // Entry i comes from slices 2i and 2i + 1, so slices 0 to 3 give the two results. With
            // 5 slices, slice 4 enters neither, and the expected rows are the same as for 4.
            std::vector<row_values> expected(2, row_values(3));
            for (size_t i = 0; i < 2; ++i)
                for (size_t j = 0; j < 3; ++j) {
                    const fcomplex a = original()[2 * i][j], b = original()[2 * i + 1][j];
                    expected[i][j] = {a.real() + c.re * b.real(), a.imag() + c.im * b.imag()};
                }
            EXPECT_EQ(slices(), expected);
            EXPECT_EQ(cvmxSlices[2], nullptr);
            EXPECT_EQ(headerA.acquisition_mode[0], 1);
            EXPECT_EQ(headerA.acquisition_mode[1], 1);
            EXPECT_EQ(headerA.sweep_width[1], 250.0f);
            EXPECT_EQ(slice_index, 0);
            EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
        }
}

TEST_F(SliceArithmetic, PairCombinationsAtLevelTwoReplaceEachPair) {
    // At level 2 the letters mean something else: the first chooses sum or difference for A, the
    // second for B, and the pair count stays. With A = (1, 1) and B = (3, 5) the sum is (4, 6) and
    // the difference A - B is (-2, -4). The result for B must use the old A, not the one just
    // written.
    struct Case {
        int (*run)(HWND, const char*);
        fcomplex a, b;
    } cases[] = {
        {pair_command<combine_pairs_pp>, {4, 6}, {4, 6}},
        {pair_command<combine_pairs_pm>, {4, 6}, {-2, -4}},
        {pair_command<combine_pairs_mp>, {-2, -4}, {4, 6}},
        {pair_command<combine_pairs_mm>, {-2, -4}, {-2, -4}},
    };
    // An odd count of pairs is a whole number of pairs (127 of an echo/anti-echo set of 254 rows).
    for (const auto& c : cases) {
        // The fill gives each vector (1, 1); B is then overwritten so that sum and difference can
        // be told apart.
        make(LEVEL_PAIRWISE, 1, 3, 1, 1, [](long, const row_position&) { return fcomplex(1, 1); });
        for (long k = 0; k < 3; ++k) cvmxPairs[k]->B[0] = {3, 5};
        services().reset();
        ASSERT_EQ(c.run(nullptr, "C"), 1);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_EQ(headerA.points[1], 3);
        for (long k = 0; k < 3; ++k) {
            EXPECT_EQ(cvmxPairs[k]->A[0], c.a);
            EXPECT_EQ(cvmxPairs[k]->B[0], c.b);
        }
    }
}

TEST_F(SliceArithmetic, PairCombinationsRefuse) {
    struct Case {
        int level;
        long slices;
        const char* box;
    } cases[] = {
        {LEVEL_COMPLEX, 1, "There is no pair of slices to combine: one slice is held."},
        {LEVEL_NONE, 4, "Not supported for Non-Arrayed mode level = 0"},
        {LEVEL_3D, 4, "Not supported for Non-Arrayed mode level = 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        make(c.level, 3, c.slices, 1, 1, numbered);
        if (c.level == LEVEL_NONE) headerA.points[1] = int(c.slices);
        EXPECT_FALSE(combine_pairs_pp(nullptr).ok());
        EXPECT_EQ(services().box_texts(), Texts{c.box});
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(data_modified, 0);
    }
    make(LEVEL_COMPLEX, 3, 4, 1, 1, numbered);
    // The failure is armed after make, so the set itself is built normally and it is the
    // combination that runs out of memory. It must then leave the rows and the slice count as they
    // were.
    set_alloc_failure_countdown(1);
    EXPECT_FALSE(combine_pairs_mm(nullptr).ok());
    EXPECT_EQ(rows(), original());
    EXPECT_EQ(headerA.points[1], 4);
}

// ---- XT --------------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, ExtractKeepsARangeOfSlices) {
    // The slice words count from 1 with both ends included, so "2 4" keeps 1 to 3 in the 0-based
    // lo and hi. Of the 6 slices FirstHalf keeps 0 to 2 and LastHalf 3 to 5, whatever the case of
    // the letters.
    struct Case {
        const char* line;
        int result;
        long lo, hi;       // slices kept (result 1)
        const char* said;  // the refusal (result 0)
    } cases[] = {
        {"XT -2 FirstHalf", 1, 0, 2, ""},
        {"XT -2 lasthalf", 1, 3, 5, ""},
        {"extract -2 2 4", 1, 1, 3, ""},
        {"XT -2 6 6", 1, 5, 5, ""},
        {"XT -2 2 1", 0, 0, 0, "   EndSlice is outside of allow reange."},
        {"XT -2 3 7", 0, 0, 0, "   EndSlice is outside of allow reange."},
        {"XT -2 5 3", 0, 0, 0, "   EndSlice lies before StartSlice."},
        {"XT -2 0 3", 0, 0, 0, "   StartSlice is outside of allow reange."},
        {"XT -2 7 7", 0, 0, 0, "   StartSlice is outside of allow reange."},
        {"XT -2 3", 0, 0, 0, "   Usage - extract -2 [StartSlice] [EndSlice]"},
        {"XT -2", 0, 0, 0, "   Usage - extract -2 [StartSlice] [EndSlice]"},
        {"XT -2 2.5 4", 0, 0, 0, "   XT -2: \"2.5\" is not a whole number"},
        {"XT -2 FirstHalf 2", 0, 0, 0, "   XT -2: one word too many, \"2\""},
        {"XT 3", 0, 0, 0, "   Usage - extract -2 [StartSlice] [EndSlice]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 3, 6, 1, 1, numbered);
        slice_index = 2;
        // F1 a spectrum of 600 Hz about 150 Hz at 100 MHz: row k lies at (450 - 100 k) / 100 ppm.
        headerA.domain[1] = 1;
        // The axis starts at 150 + 600 / 2 = 450 Hz and falls by 600 / 6 = 100 Hz a row. After
        // LastHalf, kept row 0 was row 3 and must still read (450 - 300) / 100 = 1.5 ppm, which
        // holds only if the header's F1 axis is adjusted along with the rows.
        headerA.sweep_width[1] = 600.0f;
        headerA.offset[1] = 150.0f;
        headerA.frequency[1] = 100.00015f;
        EXPECT_EQ(typed(extract_command, c.line), c.result);
        EXPECT_EQ(reply(), c.said);
        if (c.result != 1) {
            EXPECT_EQ(rows(), original());
            continue;
        }
        const std::vector<row_values> kept(original().begin() + c.lo, original().begin() + c.hi + 1);
        EXPECT_EQ(slices(), kept);
        // Each kept row stays where it was on the F1 axis (one row alone has no axis).
        for (long i = 0; c.hi > c.lo && i <= c.hi - c.lo; ++i)
            EXPECT_NEAR(point_to_ppm_d(headerA, 1, double(i)), (450.0 - 100.0 * double(c.lo + i)) / 100.0,
                        1e-4)
                << "kept row " << i;
        // The current index, 2 before the command, is kept as a number if the shorter set still
        // has it, and otherwise becomes 0. LastHalf leaves 3 rows, so it stays 2 and now means the
        // former slice 5; "6 6" leaves one row, so it becomes 0.
        const long stays = 2 < c.hi - c.lo + 1 ? 2 : 0;
        EXPECT_EQ(slice_index, stays);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[stays]);
        EXPECT_EQ(data_modified, 1);
    }
    for (int level : {LEVEL_NONE, LEVEL_3D}) {
        make(level, 3, 6, 1, 1, numbered);
        headerA.points[1] = 6;
        EXPECT_EQ(typed(extract_command, "XT -2 FirstHalf"), 0);
        EXPECT_EQ(
            services().box_texts(),
            Texts{level == LEVEL_NONE ? "Extract 2D data slices requires Arrayed Mode operation"
                                      : "Extract 2D data slices is not supported in Arrayed mode level 3"});
    }
}

// 16 points over 1600 Hz about 0 Hz at 100 MHz, SW/N = 100 Hz apart: x ppm falls on point
// (800 - 100 x) / 100.
TEST_F(SliceArithmetic, ExtractByPpmOrdersAndHoldsTheRangeToTheData) {
    // The two ppm values may come in either order. 5 ppm is point (800 - 500) / 100 = 3 and 1 ppm
    // is point 7: 5 points, 500 Hz. An end beyond the data is held to it, as 20 ppm gives -12 and
    // so 0. With -9 and -20 both ends (17 and 28) lie past point 15, so nothing is left to cut.
    struct Case {
        double a, b;
        long first, last;  // -1: refused
        float width;       // the points cut, 100 Hz each
    } cases[] = {
        {5, 1, 3, 7, 500},     {1, 5, 3, 7, 500},    {20, 1, 0, 7, 800},
        {5, -20, 3, 15, 1300}, {-9, -20, -1, -1, 0}, {30, 20, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        make(LEVEL_NONE, 16, 1, 1, 1,
             [](long i, const row_position&) { return fcomplex(float(i), -float(i)); });
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1600.0f;
        headerA.domain[0] = 1;
        const int done = extract_ppm_region(c.a, c.b, "DO EXTRACT_PPM").result();
        if (c.first < 0) {
            EXPECT_EQ(done, 0);
            EXPECT_EQ(services().boxes.size(), 1u);
            EXPECT_EQ(headerA.points[0], 16);
            continue;
        }
        ASSERT_EQ(done, 1);
        row_values expected;
        // Each point was filled with its own index, so the values left show directly which points
        // were kept.
        for (long i = c.first; i <= c.last; ++i) expected.emplace_back(float(i), -float(i));
        EXPECT_EQ(current(), expected);
        EXPECT_FLOAT_EQ(headerA.sweep_width[0], c.width);
    }
    // Without words XT cuts to the region shown: the zoom region in the zoom layout, else the
    // whole vector (a view that was never zoomed keeps its start region 0..1).
    const struct {
        // Layout 3 is the one in which the zoom region counts: points 4 to 9, both included, make
        // 6. In layout 1 the same region is ignored and all 16 points stay.
        const char* name;
        int layout, x0, x1;
        int points, first;
    } shown[] = {
        {"the zoom layout", 3, 4, 9, 6, 4},
        {"the real-part layout", 1, 4, 9, 16, 0},
        {"never zoomed", 1, 0, 1, 16, 0},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, 16, 1, 1, 1, [](long i, const row_position&) { return fcomplex(float(i), 0); });
        // Read before the command: a cut that keeps the whole vector must not shift or rescale its
        // axis.
        const float sw = headerA.sweep_width[0], offset = headerA.offset[0];
        show.display_layout = c.layout;
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        EXPECT_EQ(typed(extract_command, "XT"), 1);
        EXPECT_EQ(headerA.points[0], c.points);
        EXPECT_EQ(current()[0], fcomplex(float(c.first), 0));
        // The zoom region has to end at the last point of the new vector, 5 after the cut to 6
        // points, or it would reach past the data.
        EXPECT_EQ(show.zoom_x1, c.points - 1);
        if (c.points == 16) {
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], sw);
            EXPECT_FLOAT_EQ(headerA.offset[0], offset);
        }
    }
    // A word XT does not take is refused and changes nothing.
    for (const char* line : {"XT 0", "XT -1", "XT nan", "XT abc"}) {
        SCOPED_TRACE(line);
        make(LEVEL_NONE, 16, 1, 1, 1, [](long i, const row_position&) { return fcomplex(float(i), 0); });
        EXPECT_EQ(typed(extract_command, line), 0);
        EXPECT_EQ(headerA.points[0], 16);
    }
}

// ---- Y0-Y9 -----------------------------------------------------------------------------------------

// Region 3 covers points 2..7 of 10 (ppm edges of a 1000 Hz axis at 100 MHz about 0 Hz).
TEST_F(SliceArithmetic, BlockAverageAddsTheSlicesPeakAligned) {
    // Slices are shifted so that their peaks within the region fall on the peak of the first slice
    // that has one. With peaks 4 and 6 the second moves two points left and both add up to 2 at
    // point 4. In {-1, 3, 5} the empty slice sets no reference, so point 3 becomes the target. A
    // peak at 9 lies outside the region 2 to 7, and that slice adds nothing.
    struct Case {
        const char* name;
        std::vector<long> peaks;  // the peak point of each slice, -1 for an empty slice
        row_values expected;
    } cases[] = {
        {"aligned", {4, 4}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"second two points right",
         {4, 6},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"first slice empty",
         {-1, 3, 5},
         {{0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"all empty", {-1, -1}, row_values(10)},
        {"peak outside the region: left out",
         {4, 9},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<long> peaks = c.peaks;
        // A peak of -1 matches no index, which makes that slice zero throughout.
        make(LEVEL_COMPLEX, 10, long(peaks.size()), 1, 1, [&](long i, const row_position& at) {
            return fcomplex(i == peaks[size_t(at.slice)] ? 1.0f : 0.0f, 0.0f);
        });
        headerA.frequency[0] = 100.0f;
        headerA.offset[0] = 0.0f;
        // On this axis x ppm falls on point (500 - 100 x) / 100, so 3 ppm gives 2 and -2 ppm gives
        // 7.
        set_zoom_store_x0(3, 3.0f);   // point 2
        set_zoom_store_x1(3, -2.0f);  // point 7
        ASSERT_EQ(block_average(nullptr, '3').result(), 1);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_EQ(current(), c.expected);
        EXPECT_EQ(cvmxSlices[1], nullptr);
    }
}

TEST_F(SliceArithmetic, BlockAverageHoldsAStaleRegionToTheDataAndRefusesLevels) {
    make(LEVEL_COMPLEX, 10, 2, 1, 1,
         [](long i, const row_position& at) { return fcomplex(i == 9 - at.slice ? 1.0f : 0.0f, 0.0f); });
    headerA.frequency[0] = 100.0f;
    // The digit passed to block_average chooses the stored region. Here 40 and -40 ppm would be
    // points -35 and 45 of a vector with 10, so the region must be held to 0 to 9 before a peak is
    // searched for.
    set_zoom_store_x0(5, 40.0f);  // stored for a far wider set
    set_zoom_store_x1(5, -40.0f);
    ASSERT_EQ(block_average(nullptr, '5').result(), 1);
    row_values expected(10);
    expected[9] = {2, 0};  // the second slice's peak (point 8) moved onto the first's (point 9)
    EXPECT_EQ(current(), expected);

    EXPECT_EQ(block_average(nullptr, 'a').result(), 0);
    make(LEVEL_3D, 4, 2, 2);
    EXPECT_EQ(block_average(nullptr, '1').result(), 0);
    EXPECT_EQ(services().box_texts(), Texts{"Block averaging not supported Arrayed mode level 3"});
    EXPECT_EQ(rows(), original());
}

// ---- PJ --------------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, ProjectionTakesTheLargestAndTheSmallestRealPart) {
    // The real part of the result is the value of largest magnitude with its sign kept, and the
    // imaginary part is the smallest value, sign included. From 1, -4 and 3 both are -4; from 2
    // and 3 they are 3 and 2. The zoom rows y0 to y1 count from 0, include both ends and may be
    // reversed; outside layout 3 every slice is taken.
    struct Case {
        const char* name;
        std::vector<float> reals;  // point 0 of each slice
        int layout, y0, y1;
        fcomplex expected;
    } cases[] = {
        {"every slice", {1, -4, 3}, 0, 0, 0, {-4, -4}},
        {"zoom region without slice 0", {-9, 2, 3}, 3, 1, 2, {3, 2}},
        {"zoom region reversed", {-9, 2, 3}, 3, 2, 1, {3, 2}},
        {"one slice of the zoom region", {1, -4, 3}, 3, 2, 2, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> reals = c.reals;
        make(LEVEL_COMPLEX, 2, long(reals.size()), 1, 1, [&](long i, const row_position& at) {
            // Point 1 holds twice the value of point 0, so the result there must double too. The
            // constant imaginary part of 7 must not turn up in the projection.
            return fcomplex(reals[size_t(at.slice)] * float(i + 1), 7.0f);
        });
        show.display_layout = c.layout;
        show.zoom_y0 = c.y0;
        show.zoom_y1 = c.y1;
        display_2D_on = 1;
        ASSERT_EQ(pj(nullptr, "PJ"), 1);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_EQ(current()[0], c.expected);
        EXPECT_EQ(current()[1], 2.0f * c.expected);
        EXPECT_EQ(cvmxSlices[1], nullptr) << "the table keeps one row";
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(leave_calls, 1);
        leave_calls = 0;
    }
    make(LEVEL_COMPLEX, 2, 1);
    EXPECT_EQ(pj(nullptr, "PJ"), 0);
    EXPECT_EQ(services().box_texts(), Texts{"Not a 2D File!"});
}

// ---- SL -z -----------------------------------------------------------------------------------------

TEST_F(SliceArithmetic, ZeroSliceNeedsLevelOneAndASliceOfTheSet) {
    make(LEVEL_COMPLEX, 3, 4, 1, 1, numbered);
    // zero_slice counts from 1: of 4 slices, 0 and 5 are outside the set and are refused without a
    // box, while 4 clears the last row, entry 3.
    EXPECT_EQ(zero_slice(0).result(), 0);
    EXPECT_EQ(zero_slice(5).result(), 0);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(rows(), original());
    EXPECT_EQ(zero_slice(4).result(), 1);
    std::vector<row_values> expected = original();
    expected[3] = row_values(3);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(data_modified, 1);

    make(LEVEL_NONE, 3, 1, 1, 1, numbered);
    // The header claims 4 slices so that slice 1 is in range and the level alone is the reason for
    // the refusal, this time with a box.
    headerA.points[1] = 4;
    EXPECT_EQ(zero_slice(1).result(), 0);
    EXPECT_EQ(services().box_texts(), Texts{"Zero Slice not supported in Arrayed mode level 0"});
    EXPECT_EQ(rows(), original());
}

}  // namespace
