// The arrayed levels and the ARRAY command on small native files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/array.h"
#include "data/command_args.h"
#include "data/slice.h"
#include "test_slice_fixture.h"

using namespace kavo_test;

namespace {

// Runs the ARRAY command and the calls that enter and leave its levels on small native files, and
// checks the level, the header's counts, the rows in memory and the messages shown. A test writes
// a file, opens it as File A at level 0, runs the command words and then reads the outcome from
// the program's globals and the recording services. Slices hold numbered values, so a row's
// content tells which slice of the file it came from. The globals outlive a pass through a case
// loop, so cases open File A afresh and the tests that set data_modified or macro_running put them
// back to 0.
class Array : public SliceTest {
   protected:
    // File A: `slices` numbered slices of 16 points, read at level 0.
    std::string open_fileA(int type = 1, int slices = 10, int p3 = 1, int p4 = 1) {
        const std::string file = write_native("a.dat", type, 16, slices, p3, p4);
        open_as_fileA(file);
        return file;
    }
    // Runs ARRAY with the rest of the command line `words`.
    static int array(const char* words) {
        // The words need a writable buffer; being static, it also stays in place after this
        // returns, until the next call overwrites it. Text beyond 127 characters would be cut off.
        static char line[128];
        std::snprintf(line, sizeof line, "%s", words);
        set_command_tokens(line);
        return array_command(nullptr, "ARRAY").result();
    }
    // The expected content of a row that no slice was read into: value-initialized points are 0 +
    // 0i.
    static std::vector<std::complex<float>> zeros(int n) { return std::vector<std::complex<float>>(n); }
};

// Ten slices become five pairs, and pair p takes slices 2p and 2p + 1: pair 3 holds slices 6 and
// 7. The same must hold for all three header types.
TEST_F(Array, PairwisePairsNeighbouringSlicesAndOffRestoresTheCount) {
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        open_fileA(type);
        EXPECT_EQ(array("pairwise"), 1);
        ASSERT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
        EXPECT_EQ(headerA.points[1], 5);
        // The td entry is halved together with the point count; the two must not drift apart.
        EXPECT_EQ(headerA.td[1], 5);
        for (int p = 0; p < 5; ++p) {
            EXPECT_EQ(row(cvmxPairs[p]->A, 16), numbered_row(2 * p, 16)) << p;
            EXPECT_EQ(row(cvmxPairs[p]->B, 16), numbered_row(2 * p + 1, 16)) << p;
        }
        // Pairs live in a table of their own, so the table of the complex level has to be empty
        // here.
        EXPECT_EQ(cvmxSlices, nullptr);
        EXPECT_EQ(services().status[2], "PairWise Complex Arrayed");
        EXPECT_TRUE(services().boxes.empty());

        EXPECT_EQ(array("off"), 1);
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        EXPECT_EQ(headerA.points[1], 10);
        EXPECT_EQ(cvmxPairs, nullptr);
        EXPECT_EQ(services().status[2], "Non-Arrayed");
    }
}

// Here a slice is not paired with its neighbour: it becomes the A half of its own pair and B is
// filled with zeros. The count therefore stays 10 where plain "pairwise" would give 5, and the
// process type changes to 2D_TPPI.
TEST_F(Array, Tppi2PairwiseMakesOnePairPerSliceWithZeroB) {
    open_fileA();
    EXPECT_EQ(array("tppi2pairwise"), 1);
    ASSERT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
    EXPECT_EQ(headerA.points[1], 10);
    EXPECT_STREQ(headerA.process_type, "2D_TPPI");
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(row(cvmxPairs[p]->A, 16), numbered_row(p, 16)) << p;
        EXPECT_EQ(row(cvmxPairs[p]->B, 16), zeros(16)) << p;
    }
    // Each pair came from one slice of File A, so leaving gives File A's count back.
    ASSERT_EQ(Set_sliceA(7), 1);
    EXPECT_EQ(array("off"), 1);
    EXPECT_EQ(headerA.points[1], 10);
    // Index 7 stays 7. Doubling it, as leaving ordinary pairs does, would give 14, past the end of
    // a ten-slice file.
    EXPECT_EQ(slice_index, 7);
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(7, 16));
}

// The result is 1 for a level entered or left, 0 for an unknown word and 2 for the usage line.
// Case matters: "ON" and "Pairwise" are refused, while "3D" and "3d" are both listed as words of
// their own.
TEST_F(Array, Words) {
    struct Case {
        const char* words;
        int result, level;
        const char* reply;
    } cases[] = {
        {"on", 1, LEVEL_COMPLEX, ""},
        {"1", 1, LEVEL_COMPLEX, ""},
        {"complex", 1, LEVEL_COMPLEX, ""},
        {"2", 1, LEVEL_PAIRWISE, ""},
        {"3D", 1, LEVEL_3D, ""},
        {"3d", 1, LEVEL_3D, ""},
        {"3", 1, LEVEL_3D, ""},
        {"4d", 1, LEVEL_4D, ""},
        {"4", 1, LEVEL_4D, ""},
        {"0", 1, LEVEL_NONE, ""},
        {"5", 0, LEVEL_NONE, "  - Not a legal arrayed mode command"},
        {"ON", 0, LEVEL_NONE, "  - Not a legal arrayed mode command"},
        {"Pairwise", 0, LEVEL_NONE, "  - Not a legal arrayed mode command"},
        {"?", 2, LEVEL_NONE, "  Usage: ar < off / on /  complex /  pairwise / tppi2pairwise / 3D >"},
        {"/?", 2, LEVEL_NONE, "  Usage: ar < off / on /  complex /  pairwise / tppi2pairwise / 3D >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Opening the file again brings each word back to level 0. Without it "2" would follow
        // "complex" and be refused, since pairs cannot be entered from the complex level.
        open_fileA();
        EXPECT_EQ(array(c.words), c.result);
        EXPECT_EQ(get_arrayed_level(), c.level);
        EXPECT_EQ(services().command_line, c.reply);
        // A slice must remain on display after a refused word and a usage request too, not just
        // after a level change.
        EXPECT_NE(show.cvNMRdata, nullptr);
    }
}

// With no word the command is a toggle: from level 0 it enters the level that the process type
// implies, and from an arrayed level it leaves. Types that imply no arrangement go to the complex
// level and are renamed 2D_MAGNITUDE, but a 1D set of one slice keeps its type.
TEST_F(Array, WithoutAWordTheProcessTypeChoosesTheLevel) {
    struct Case {
        const char* process_type;
        int slices;
        int level;
        const char* process_type_after;
        const char* status;
    } cases[] = {
        {"1D", 10, LEVEL_COMPLEX, "2D_MAGNITUDE", "Complex Arrayed"},
        {"1D", 1, LEVEL_COMPLEX, "1D", "Complex Arrayed"},
        {"unknown", 10, LEVEL_COMPLEX, "2D_MAGNITUDE", "Complex Arrayed"},
        {"2D_MAGNITUDE", 10, LEVEL_COMPLEX, "2D_MAGNITUDE", "Complex Arrayed"},
        {"2D_HYPERCOMPLEX", 10, LEVEL_PAIRWISE, "2D_HYPERCOMPLEX", "PairWise Complex Arrayed"},
        {"2D_STATESTPPI", 10, LEVEL_PAIRWISE, "2D_STATESTPPI", "PairWise Complex Arrayed"},
        {"3D_GENERIC", 10, LEVEL_3D, "3D_GENERIC", "3D Complex Arrayed"},
        {"4D_GENERIC", 10, LEVEL_4D, "4D_GENERIC", "4D Complex Arrayed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.process_type << " " << c.slices);
        open_fileA(1, c.slices);
        // Set after opening, because opening loads File A's header over the one in memory.
        headerA.set_process_type(c.process_type);
        EXPECT_EQ(array(""), 1);
        EXPECT_EQ(get_arrayed_level(), c.level);
        // The pairwise, 3D and 4D types set in memory survive the entry, even though entering
        // reads File A again.
        EXPECT_STREQ(headerA.process_type, c.process_type_after);
        EXPECT_EQ(services().status[2], c.status);
        EXPECT_EQ(array(""), 1) << "a second ARRAY leaves the level";
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        // The count must come back from any level: the pairwise cases go from 10 to 5 and back to
        // 10.
        EXPECT_EQ(headerA.points[1], c.slices);
    }
}

// Refusals show their message and leave the data set as it was.
TEST_F(Array, RefusalsKeepTheDataSet) {
    // A case prepares its state in steps: odd opens a file of a single slice, start_level enters
    // the complex level first, and no_data frees the tables after opening.
    struct Case {
        const char* name;
        const char* words;
        int start_level;  // entered before
        int modified, macro, odd, no_data;
        const char* message;
        int level;
    } cases[] = {
        {"pairwise from level 1", "pairwise", LEVEL_COMPLEX, 0, 0, 0, 0,
         "PairWise Complex Arrayed mode cannot be entered from Complex Arrayed Mode.", LEVEL_COMPLEX},
        {"tppi from level 1", "tppi2pairwise", LEVEL_COMPLEX, 0, 0, 0, 0,
         "PairWise Complex Arrayed mode cannot be entered from Complex Arrayed Mode.", LEVEL_COMPLEX},
        {"modified", "on", LEVEL_NONE, 1, 0, 0, 0, "Save data before entering Array Mode", LEVEL_NONE},
        {"modified, pairwise", "pairwise", LEVEL_NONE, 1, 0, 0, 0,
         "Save data before entering PairWise Complex Array Mode", LEVEL_NONE},
        // File A read again would replace the changes, and nobody in a macro can be asked.
        {"modified in a macro", "3D", LEVEL_NONE, 1, 1, 0, 0, "Save data before entering Array Mode",
         LEVEL_NONE},
        {"no data set", "on", LEVEL_NONE, 0, 0, 0, 1,
         "Arrayed mode cannot be entered when no data set has been loaded.", LEVEL_NONE},
        {"a single slice", "pairwise", LEVEL_NONE, 0, 0, 1, 0,
         "PairWise Complex Arrayed mode needs a pair of slices;\nthis data set has one.", LEVEL_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_fileA(1, c.odd ? 1 : 10);
        if (c.start_level == LEVEL_COMPLEX) {
            ASSERT_TRUE(enter_complex_arrayed(nullptr).ok());
        }
        if (c.no_data) free_arrayed_data();
        // Taken after the preparation and just before the command, so the comparison below shows
        // what the refused command itself changed.
        const fcomplex* current = show.cvNMRdata;
        const int slices = headerA.points[1];
        services().reset();
        // The flags are raised only now, since the preparation above enters a level itself and
        // would be refused on modified data.
        data_modified = c.modified;
        macro_running = c.macro;
        // A refused entry is the command's result: a macro stops there.
        EXPECT_EQ(array(c.words), c.message ? 0 : 1);
        EXPECT_EQ(get_arrayed_level(), c.level);
        if (c.message) {
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(show.cvNMRdata, current);
            EXPECT_EQ(headerA.points[1], slices);
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
        macro_running = 0;
        data_modified = 0;
    }
}

// An acquisition stopped between the two slices of a pair: the pairs are read, and the unpaired
// last slice is left out with a warning that names the counts.
TEST_F(Array, OddSliceCountKeepsItsPairs) {
    open_fileA(1, 9);
    services().reset();
    // The warning about the unpaired slice is no refusal: the result is still 1, so a macro goes
    // on. Of 9 slices, 9 / 2 = 4 pairs are made from slices 0 to 7, and slice 8 is dropped.
    ASSERT_EQ(array("pairwise"), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
    ASSERT_EQ(headerA.points[1], 4);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(row(cvmxPairs[p]->A, 16), numbered_row(2 * p, 16)) << p;
        EXPECT_EQ(row(cvmxPairs[p]->B, 16), numbered_row(2 * p + 1, 16)) << p;
    }
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"The last of the 9 slices has no partner:\nit is left out, and the 8 "
                                       "slices (4 pairs) before it are read."});
}

TEST_F(Array, FailedEntriesKeepTheDataSetUsable) {
    struct Case {
        const char* name;
        const char* words;
        int remove_file, fail_allocation;
        std::string message;
    } cases[] = {
        {"File A gone", "on", 1, 0, "Could not open file %s\nto enter Arrayed Mode."},
        {"no memory, complex", "on", 0, 1, "Not enough memory to allocate file %s in Arrayed Mode !"},
        {"no memory, pairwise", "pairwise", 0, 1,
         "Not enough memory to allocate file %s in Hyper Complex Arrayed Mode !"},
        {"no memory, 4D", "4D", 0, 1, "Not enough memory to allocate file %s in 4D Arrayed Mode !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = open_fileA();
        // Slice 3 rather than 0, so that a failed entry which falls back to the first slice is
        // noticed.
        ASSERT_EQ(Set_sliceA(3), 1);
        const fcomplex* current = show.cvNMRdata;
        // Entering a level reads File A from disk again, so removing the file after it was opened
        // makes the entry fail.
        if (c.remove_file) std::filesystem::remove(file);
        // Armed for this one command and disarmed right after it, so the next case can open its
        // file normally.
        if (c.fail_allocation) set_alloc_failure_countdown(1);
        EXPECT_EQ(array(c.words), 0);
        set_alloc_failure_countdown(0);
        std::string message = c.message;
        message.replace(message.find("%s"), 2, file);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{message});
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        // The same pointer means the old slice was never given up: the new table has to be
        // obtained before the old data are released.
        EXPECT_EQ(show.cvNMRdata, current);
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(3, 16));
        // The failure paths must also end the wait cursor they began.
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

// The slice current before a level change is current after it.
TEST_F(Array, LevelChangesKeepTheCurrentSlice) {
    // Pairing halves the index, so slices 6 and 7 both land on pair 3. Leaving doubles it to 6,
    // the A half, which means a start at slice 7 ends at slice 6. The other words keep the index
    // unchanged in both directions.
    struct Case {
        const char* words;
        int slice_before, slice_at_level;
    } cases[] = {
        {"on", 6, 6}, {"pairwise", 6, 3}, {"pairwise", 7, 3}, {"tppi2pairwise", 7, 7}, {"3D", 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " " << c.slice_before);
        open_fileA();
        ASSERT_EQ(Set_sliceA(c.slice_before), 1);
        EXPECT_EQ(array(c.words), 1);
        EXPECT_EQ(slice_index, c.slice_at_level);
        const int file_slice = std::string(c.words) == "pairwise" ? 2 * c.slice_at_level : c.slice_at_level;
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(file_slice, 16));
        EXPECT_EQ(array("off"), 1);
        EXPECT_EQ(slice_index, file_slice) << "the index names the kept slice's place in File A";
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(file_slice, 16));
    }
}

// Going from pairs straight to the complex level is allowed, though the opposite way is refused.
// The count must return to 10 first, or only the first five slices would be read.
TEST_F(Array, LeavingPairsForAnotherLevelReadsEverySlice) {
    open_fileA();
    ASSERT_EQ(array("pairwise"), 1);
    ASSERT_EQ(array("1"), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    ASSERT_EQ(headerA.points[1], 10);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(row(cvmxSlices[s], 16), numbered_row(s, 16)) << s;
    EXPECT_EQ(cvmxPairs, nullptr);
}

TEST_F(Array, PlanesAndCubesInFileOrder) {
    // 3 x 2 x 2 = 12 slices, with the row index running fastest, then the plane, then the cube.
    // Row 2 of plane 0 in cube 1 is thus slice (1 * 2 + 0) * 3 + 2 = 8 of the file.
    open_fileA(3, 3, 2, 2);
    ASSERT_EQ(array("3D"), 1);
    ASSERT_EQ(get_arrayed_level(), LEVEL_3D);
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(row(cvmx3D[p][r], 16), numbered_row(p * 3 + r, 16));
    EXPECT_EQ(services().status[2], "3D Complex Arrayed");

    // Entered directly from the 3D level, which must release its own table on the way.
    ASSERT_EQ(array("4D"), 1);
    ASSERT_EQ(get_arrayed_level(), LEVEL_4D);
    EXPECT_EQ(cvmx3D, nullptr);
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 2; ++p)
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(row(cvmx4D[c][p][r], 16), numbered_row((c * 2 + p) * 3 + r, 16));
    // One wait cursor for each of the two entries, both ended again.
    EXPECT_EQ(services().wait_cursor_begins, 2);
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

// For typed commands the answer decides: No keeps the level, Yes leaves it. In a macro no question
// is put, so the queued answer has no effect and the level stays.
TEST_F(Array, LeavingModifiedDataAsksWhenTyped) {
    struct Case {
        int macro;
        int answer;
        bool asked;
        int level;
    } cases[] = {
        {0, ID_NO, true, LEVEL_COMPLEX},
        {0, ID_YES, true, LEVEL_NONE},
        {1, ID_NO, false, LEVEL_COMPLEX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.macro << " " << c.answer);
        open_fileA();
        ASSERT_TRUE(enter_complex_arrayed(nullptr).ok());
        ASSERT_EQ(Set_sliceA(4), 1);
        // A value that the numbered file does not hold at this point, so reading the slice again
        // from File A would be noticed.
        show.cvNMRdata[0] = {42.0f, 1.0f};
        data_modified = 1;
        macro_running = c.macro;
        services().reset();
        services().answers.push_back(c.answer);
        EXPECT_EQ(exit_arrayed_mode(nullptr).result(), c.level == LEVEL_NONE ? 1 : 0);
        EXPECT_EQ(get_arrayed_level(), c.level);
        if (c.asked) {
            ASSERT_EQ(services().boxes.size(), 1u);
            EXPECT_EQ(services().boxes[0].caption,
                      "Continue to exit array mode without saving current data?");
            EXPECT_EQ(
                services().boxes[0].text,
                "You are exiting array mode without saving modified data. \nDanger Danger Tovarston !!!");
        } else {
            // A macro has nobody to ask: the level stays and the run stops with the reason.
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{
                          "ARRAY: exiting array mode without saving modified data would lose them.\n"
                          "Save the data set (SA) before leaving the arrayed mode."});
        }
        if (c.level == LEVEL_COMPLEX) {
            EXPECT_EQ(show.cvNMRdata, cvmxSlices[4]);
        }
        // This holds after Yes as well: leaving carries the slice in memory over to level 0 and
        // does not fetch it from the file again.
        EXPECT_EQ(show.cvNMRdata[0], fcomplex(42.0f, 1.0f)) << "the kept slice keeps its changes";
        macro_running = 0;
        data_modified = 0;
    }
}

// A type-1 file whose slices stop early: the missing count words are reported once, and the
// missing slices stay zero.
TEST_F(Array, ShortType1FileReportsTheCountOnce) {
    // Only three slices are written, while five pairs need ten. Slices 0 and 1 fill pair 0, slice
    // 2 becomes A of pair 1, and everything from B of pair 1 onward stays zero. The command still
    // succeeds, with one message for all the missing slices.
    native_file_builder(1, 16).word(2, 2).group(2, 0, 10).numbered_slices(3).write(path("a.dat"));
    open_as_fileA(path("a.dat"));
    ASSERT_EQ(array("pairwise"), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Error reading point counter.\nUser should abort."});
    EXPECT_EQ(row(cvmxPairs[1]->A, 16), numbered_row(2, 16));
    EXPECT_EQ(row(cvmxPairs[1]->B, 16), zeros(16));
    EXPECT_EQ(row(cvmxPairs[4]->B, 16), zeros(16));
}

}  // namespace

namespace {

// "ARRAY on" holds the whole set in memory from every start: an arrayed set keeps its level (and
// its rows), a set at level 0 enters the level its process type implies.
TEST_F(Array, OnHoldsTheWholeSetFromEveryLevel) {
    // The first five cases start at level 0, where the process type picks the level. The others
    // are already arrayed, and there "on" must do nothing, whatever the process type says.
    struct Case {
        const char* process_type;
        const char* before;  // the level entered first ("" for level 0)
        int p3;
        int level;
    } cases[] = {
        {"1D", "", 1, LEVEL_COMPLEX},
        {"2D_MAGNITUDE", "", 1, LEVEL_COMPLEX},
        {"2D_HYPERCOMPLEX", "", 1, LEVEL_PAIRWISE},
        {"3D_GENERIC", "", 2, LEVEL_3D},
        {"4D_GENERIC", "", 2, LEVEL_4D},
        {"1D", "1", 1, LEVEL_COMPLEX},
        {"1D", "pairwise", 1, LEVEL_PAIRWISE},
        {"1D", "3D", 2, LEVEL_3D},
        {"1D", "4D", 2, LEVEL_4D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.process_type << " " << c.before);
        // The p3 value serves for both the plane and the cube count, so 2 gives 10 x 2 x 2 slices.
        open_fileA(1, 10, c.p3, c.p3);
        headerA.set_process_type(c.process_type);
        if (c.before[0]) {
            ASSERT_EQ(array(c.before), 1);
        }
        const fcomplex* shown = c.before[0] ? show.cvNMRdata : nullptr;
        if (shown) {
            show.cvNMRdata[0] = {42.0f, 1.0f};  // a change in memory, kept by "on"
            data_modified = 1;
        }
        // Modified data do not block "on" here, as they would from level 0: nothing is read again,
        // so nothing can be lost.
        EXPECT_EQ(array("on"), 1);
        EXPECT_EQ(get_arrayed_level(), c.level);
        if (shown) {
            // An unchanged pointer and the changed point together show that the rows were neither
            // reallocated nor reloaded.
            EXPECT_EQ(show.cvNMRdata, shown);
            EXPECT_EQ(show.cvNMRdata[0], fcomplex(42.0f, 1.0f));
        }
        data_modified = 0;
    }
}

// Entering reads File A's rows, and File A's header comes with them: a header changed in memory
// does not describe the rows read.
TEST_F(Array, EnteringTakesFileAsOwnHeader) {
    open_fileA();
    // Copied straight after opening, while the header in memory is still File A's own.
    const cdff_header file = headerA;
    // data_modified is left at 0, so the entry is not refused for unsaved changes and goes on to
    // replace these two values.
    headerA.sweep_width[0] = 1234.0f;
    headerA.domain[0] = 1;
    ASSERT_EQ(array("1"), 1);
    EXPECT_EQ(headerA.sweep_width[0], file.sweep_width[0]);
    EXPECT_EQ(headerA.domain[0], file.domain[0]);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(row(cvmxSlices[s], 16), numbered_row(s, 16)) << s;
}

}  // namespace
