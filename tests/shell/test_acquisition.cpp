// The acquisition values typed on the command line (SF, SW, SV, DIMS, D1, D2, passwd) and the
// acquisition dialogs they and CO, F1 ... o4 open, each dialog played by a script.
#include <cstring>
#include <string>

#include "data/file.h"
#include "display/axes.h"
#include "resources/acquisition_dialogs.h"
#include "shell/acquisition_dialog.h"
#include "shell/nucleus.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

// Runs commands through interpret() and checks the header, the reply on the command line and the
// record of each dialog opened. Focus flags and the dialog log outlive a single command, so both
// are cleared before a test starts.
class AcquisitionTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        clear_acq_focus();
        clear_dialog_log();
    }
    void TearDown() override {
        clear_acq_focus();
        // Disarms the allocation failure before the base class cleans up, in case a test ended
        // while it was still armed.
        set_alloc_failure_countdown(0);
        InlineTest::TearDown();
    }
    // The ASSERT needs a function returning void. A script that fails to parse ends only this
    // helper, and the calling test goes on with its failure recorded.
    static void script(const char* name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }
    // Needs at least one dialog in the log, since back() of an empty list is undefined.
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
    // The reply the last command appended to the command line.
    static std::string reply_of(const char* typed) { return line().substr(std::strlen(typed)); }
    // A 1D FID of n points written as File A, whose point k is (n - k, 0.5).
    void make_fileA(int n) {
        // The FID is written out and read back, so memory and File A agree before a test changes
        // either. The falling real part, n - k, lets a test tell from one point's value which
        // point of the file it is.
        make_fid(n);
        std::snprintf(fileA_name, sizeof fileA_name, "%s", path("a.dat").c_str());
        ASSERT_EQ(FileWrite(hWndMain, fileA_name, cvmxSlices[0]), 1);
        ASSERT_TRUE(FileRead(hWndMain, fileA_name));
        // Set after the read, because FileRead fills headerA from the file. The dimensions are
        // numbered 1 to 4 here, so entry 0 is not touched.
        for (int d = 1; d <= 4; ++d) headerA.acq_order[d] = d;
    }
};

// ---- Single values --------------------------------------------------------------------------------

TEST_F(AcquisitionTest, ValuesAreStoredWithinTheirLimitsAndRefusedOutside) {
    // A refused value fails the command (0), so that a batch run stops there with the reply.
    struct Case {
        const char* line;
        const char* reply;
        // Points into the global header, so it is read after the command has run and shows what
        // the header then holds.
        float* target;
        // For a refused line or a usage request this is the value the header had after make_fid:
        // 100 MHz and 1000 Hz in dimension 1, 0 in the others.
        float stored;  // what the target holds afterwards
        // Asking for the usage with ? counts as success, 2, while a word that is no number gets
        // the same kind of text with 0. The upper frequency limit is itself allowed: 2000 is
        // stored and 2000.1 refused.
        int result;
    } cases[] = {
        {">SF1 2000", "   SF1 set to 2000.000000 MHz", &headerA.frequency[0], 2000.0f, 2},
        {">SF 2000.1", "   F1 = 2000.100000 MHz is not a legal value for Spectrometer Frequency.",
         &headerA.frequency[0], 100.0f, 0},
        {">SF1 0", "   F1 = 0.000000 MHz is not a legal value for Spectrometer Frequency.",
         &headerA.frequency[0], 100.0f, 0},
        {">SF2 nonsense", "   SF2 or F2 <value>", &headerA.frequency[1], 0.0f, 0},
        {">F4 400.5", "   SF4 set to 400.500000 MHz", &headerA.frequency[3], 400.5f, 2},
        {">SW4 5", "   SWF4 set to 5.000000 Hz", &headerA.sweep_width[3], 5.0f, 2},
        {">W2 -3", "   W2 = -3.000000 Hz is not a legal value for 2nd Dimension Sweep Width.",
         &headerA.sweep_width[1], 0.0f, 0},
        {">SW1 inf", "   W1 = inf Hz is not a legal value for 1st Dimension Sweep Width.",
         &headerA.sweep_width[0], 1000.0f, 0},
        {">SW3 12500", "   SW3 set to 12500.000000 Hz", &headerA.sweep_width[2], 12500.0f, 2},
        {">SW1 /?", "   SW1 or SW or W1 <value>", &headerA.sweep_width[0], 1000.0f, 2},
        {">SW4 ?", "   SW4 or W4 <value>", &headerA.sweep_width[3], 0.0f, 2},
        {">SF3 ?", "   SF3 or F3 <value>", &headerA.frequency[2], 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from a new header, so a value stored by one line cannot pass for the
        // result of the next.
        make_fid(8);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(reply_of(c.line), c.reply);
        EXPECT_EQ(*c.target, c.stored);
    }
    EXPECT_TRUE(headless::dialogs().empty()) << "a value never opens the dialog";
}

TEST_F(AcquisitionTest, SolventIsOneWordOfAtMost127Characters) {
    make_fid(8);
    set_two_letter_mode(0);
    EXPECT_EQ(interpret(">SV CDCl3"), 2);
    EXPECT_EQ(reply_of(">SV CDCl3"), " - Solvent set to: CDCl3");
    EXPECT_STREQ(last_query_value, "CDCl3");
    // Without a word the command reports the stored solvent and changes nothing.
    EXPECT_EQ(interpret(">SOLVENT"), 2);
    EXPECT_EQ(reply_of(">SOLVENT"), " - Current solvent is:  CDCl3");
    const std::string longer(200, 'x');
    EXPECT_EQ(interpret((">SV " + longer).c_str()), 2);
    // A name that is too long is cut, not refused: of the 200 characters the first 127 are kept,
    // and the command still returns 2.
    EXPECT_EQ(std::string(headerA.solvent), longer.substr(0, 127));
}

TEST_F(AcquisitionTest, PasswordNeedsTheCurrentOneOnceSet) {
    make_fid(8);
    const struct {
        const char* line;
        const char* reply;
        // The code held after the step. In the last step the 45 digits are cut to 39, and the
        // reply quotes the cut form that was stored.
        const char* code;
        int result;  // 0: refused, nothing changed
    } steps[] = {
        {">passwd", "   Usage - passwd <New Password> <Current Password if one already exists>", "", 0},
        {">passwd abc", "   Password changed to: abc", "abc", 2},
        {">passwd x", "   Password not changed. Requires current Password as second argument.", "abc", 0},
        {">passwd x ABC", "   Password not changed. Requires current Password as second argument.", "abc", 0},
        {">passwd x abc", "   Password changed to: x", "x", 2},
        {">passwd 123456789012345678901234567890123456789012345 x",
         "   Password changed to: 123456789012345678901234567890123456789",
         "123456789012345678901234567890123456789", 2},
    };
    // The steps share one header on purpose: each starts from the code the step before left. After
    // "abc" is set, "ABC" is refused as the current password, so the comparison heeds case.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(interpret(s.line), s.result);
        EXPECT_EQ(reply_of(s.line), s.reply);
        EXPECT_STREQ(headerA.access_code, s.code);
    }
    std::snprintf(headerA.access_code, sizeof headerA.access_code, "%s", "Kq9#vT");
    EXPECT_EQ(interpret(">passwd fresh"), 2);
    EXPECT_STREQ(headerA.access_code, "fresh") << "the fixed code gives way to any new one";
}

// ---- DIMS -----------------------------------------------------------------------------------------

TEST_F(AcquisitionTest, DimsChangesTheLayoutAndReadsFileAAgain) {
    // A new layout has to keep the total unless the fifth word is OVERRIDE in either case: 512 x 2
    // = 1024 passes, 512 x 4 = 2048 does not. Counts below 1 are refused even with the override,
    // and 0 x 1024 gets the message about counts, not the one about totals.
    struct Case {
        const char* line;
        int result;
        const char* reply;  // null: no reply
        int p1, p2;
    } cases[] = {
        {">DIMS", 2, " - Points 1D = 1024  2D = 1  3D = 1  4D = 1", 1024, 1},
        {">DIMS 512 2", 1, nullptr, 512, 2},
        {">DIMS 512 4", 0, " - Starting total points not equal to ending total points - aborted.", 1024, 1},
        {">DIMS 512 4 1 1 maybe", 0, " - Point count differs and no OVERRIDE - aborted.", 1024, 1},
        {">DIMS 512 4 1 1 Override", 1, nullptr, 512, 4},
        // A count below 1 would give rows of no points: refused, nothing changed.
        {">DIMS 0 1024", 0, " - Point counts must be 1 or more - aborted.", 1024, 1},
        {">DIMS 2048 -1 1 1 override", 0, " - Point counts must be 1 or more - aborted.", 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Written anew for each case, so every layout change starts from 1024 points in one slice.
        make_fileA(1024);
        EXPECT_EQ(interpret(c.line), c.result);
        if (c.reply) {
            EXPECT_EQ(reply_of(c.line), c.reply);
        }
        EXPECT_EQ(headerA.points[0], c.p1);
        EXPECT_EQ(headerA.points[1], c.p2);
        // Stops the test before the next line reads through a null pointer.
        ASSERT_NE(show.cvNMRdata, nullptr);
        // The last point of the first slice shows which layout was read: with 512 points it is
        // point 511 of the file, 1024 - 511 = 513; after a refusal it is point 1023, value 1.
        EXPECT_EQ(show.cvNMRdata[c.p1 - 1], fcomplex(float(1024 - (c.p1 - 1)), 0.5f))
            << "read with the new layout";
    }
}

TEST_F(AcquisitionTest, DimsKeepsTheOldCountsWhenFileAIsGone) {
    make_fid(1024);
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path("gone.dat").c_str());
    // 512 x 2 keeps the total of 1024, so the counts pass and the missing file is what makes the
    // command fail.
    EXPECT_EQ(interpret(">DIMS 512 2"), 0);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), "Can't find File A at " + path("gone.dat") + "\nOperation aborted");
    EXPECT_EQ(headerA.points[0], 1024) << "the slices in memory still have the old layout";
    EXPECT_EQ(headerA.points[1], 1);
}

// ---- D1 and D2 ------------------------------------------------------------------------------------

TEST_F(AcquisitionTest, D1FillsTheDelayList) {
    struct Case {
        const char* line;
        int result;
        // A count of 5 fills entries 0 to 4, here 0.1 to 0.9. A count of 0, one above 64 or none
        // at all fills the whole list of 64.
        int filled;  // entries first + j x increment; the rest 0
    } cases[] = {
        {">D1 0.1 0.2 5", 1, 5},
        {">D1 0.1,0.2 0", 1, 64},
        {">D1 0.1 0.2 65", 1, 64},
        {">D1 0.1 0.2", 1, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(8);
        // A nonzero last entry shows that a short fill also clears the rest of the list; without
        // it, entries that were never touched would pass as 0.
        headerA.d1_list[63] = 7.0f;
        EXPECT_EQ(interpret(c.line), c.result);
        for (int j = 0; j < 64; ++j)
            EXPECT_FLOAT_EQ(headerA.d1_list[j], j < c.filled ? float(0.1 + j * 0.2) : 0.0f) << j;
    }
    // Refused, the list as it was:
    const struct {
        const char* line;
        const char* reply;
    } refused[] = {
        {">D1 0.1", "  - missing increment value"},
        {">D1 abc 0.2", "   D1: \"abc\" is not a number"},
        {">D1 0.1 inf", "   D1: inf is outside -3.40282e+38 to 3.40282e+38"},
        {">D1 0.1 0.2 2.5", "   D1: \"2.5\" is not a whole number"},
        {">D1 0.1 0.2 5 6", "   D1: one word too many, \"6\""},
        {">D1 0 1e37 64", "   - D1 value 64 would be 6.3e+38, beyond the values a time holds"},
    };
    // The last line has arguments that each fit a float, but entry 64 would be 0 + 63 x 1e37 =
    // 6.3e38, above the float limit of about 3.4e38. The command therefore has to check the
    // computed values as well as the words.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.line);
        // This marker would be lost if the command cleared or filled the list before it had
        // checked every word.
        headerA.d1_list[63] = 7.0f;
        EXPECT_EQ(interpret(r.line), 0);
        EXPECT_EQ(reply_of(r.line), r.reply);
        EXPECT_EQ(headerA.d1_list[63], 7.0f);
    }
    EXPECT_EQ(interpret(">D1 ?"), 2);
    EXPECT_EQ(reply_of(">D1 ?"), "  Usage: D1 <FirstValue> <IncrementValue> [NumberOfD1Values]");
}

TEST_F(AcquisitionTest, TimeArrayDialogEditsTheListAndCancelPutsItBack) {
    make_fid(8);
    headerA.d1_list[0] = 1.5f;
    // Field 629 + j edits entry j, so 629 is the first delay and 692 the last, entry 63. Button 1
    // accepts the edits and button 2 cancels them.
    script("TimeArray", "set 629 \"2.25\"; set 692 \"9\"; click 1");
    EXPECT_EQ(interpret(">D1"), 1);
    // The snapshot is taken as the dialog opens, so it shows the 1.5 set above and not the 2.25
    // the script enters.
    EXPECT_EQ(last_dialog().opened.text(629), "    1.500");
    EXPECT_EQ(headerA.d1_list[0], 2.25f);
    EXPECT_EQ(headerA.d1_list[63], 9.0f);
    script("TimeArray", "set 630 \"4\"; click 2");
    // Cancelling this dialog still returns 1, unlike the acquisition dialog, where it gives 0.
    EXPECT_EQ(interpret(">D1"), 1);
    EXPECT_EQ(headerA.d1_list[1], 0.0f);
    // Cancel goes back to the list as this second dialog found it, so the edit accepted in the
    // first one stays.
    EXPECT_EQ(headerA.d1_list[0], 2.25f);
}

TEST_F(AcquisitionTest, D2KeepsEverySecondPointAndHalvesTheSweepWidth) {
    make_fid(1001);
    EXPECT_EQ(interpret(">D2"), 1);
    // 1001 / 2 rounds down to 500, so the odd point at the end, index 1000, is dropped.
    EXPECT_EQ(headerA.points[0], 500);
    EXPECT_EQ(headerA.sweep_width[0], 500.0f);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    // New point i is old point 2i: index 499 holds old point 998, whose value is 1001 - 998 = 3.
    for (int i : {0, 1, 499}) EXPECT_EQ(show.cvNMRdata[i], fcomplex(float(1001 - 2 * i), 0.5f)) << i;
    EXPECT_EQ(data_modified, 1);
}

// The current slice of an arrayed level is one row of a table of every slice: D2 refuses there,
// and a short heap is a failure, not a success.
TEST_F(AcquisitionTest, D2RefusesArrayedLevelsAndFailsWithoutMemory) {
    make_arrayed(LEVEL_COMPLEX, 4, 8);
    fcomplex* before = show.cvNMRdata;
    EXPECT_EQ(interpret(">D2"), 0);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), "D2 not supported in Arrayed mode level 1");
    EXPECT_EQ(headerA.points[0], 8);
    // The displayed pointer is still the same row, so the slice table and the display agree after
    // the refusal.
    EXPECT_EQ(show.cvNMRdata, before);

    make_fid(16);
    // Cleared first, so that the check at the end shows whether the failed command set the mark.
    data_modified = 0;
    before = show.cvNMRdata;
    // Armed only around the command, so the allocations of make_fid and of the checks are not the
    // ones that fail.
    set_alloc_failure_countdown(1);
    EXPECT_EQ(interpret(">D2"), 0);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(headerA.points[0], 16);
    // The point count, sweep width and pointer have to stay together: a width halved before the
    // allocation failed would no longer describe the 16 points still held.
    EXPECT_EQ(headerA.sweep_width[0], 1000.0f);
    EXPECT_EQ(show.cvNMRdata, before);
    EXPECT_EQ(data_modified, 0);
}

// ---- The dialogs ----------------------------------------------------------------------------------

TEST_F(AcquisitionTest, TheDimensionsChooseTheTemplate) {
    // Either the point counts or the arrayed level can call for a larger template: level 3D opens
    // the 3D one even with a single plane. The second label is the dimension's own name once
    // dimension 2 has more than one point, else "Decoupler".
    struct Case {
        int p2, p3, p4, level;
        const char* name;
        const char* second_label;
    } cases[] = {
        {1, 1, 1, LEVEL_NONE, "AcquisitionBox", "Decoupler"},
        {8, 1, 1, LEVEL_NONE, "AcquisitionBox", "Second"},
        {1, 2, 1, LEVEL_NONE, "AcquisitionBox3D", "Decoupler"},
        {4, 1, 1, LEVEL_3D, "AcquisitionBox3D", "Second"},
        {1, 1, 2, LEVEL_NONE, "AcquisitionBox4D", "Decoupler"},
        {2, 2, 1, LEVEL_4D, "AcquisitionBox4D", "Second"},
    };
    std::snprintf(dimension_label[0], DIMENSION_LABEL_SIZE, "%s", "First");
    std::snprintf(dimension_label[1], DIMENSION_LABEL_SIZE, "%s", "Second");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_fid(8);
        for (int d = 1; d <= 4; ++d) headerA.acq_order[d] = d;
        headerA.points[1] = c.p2;
        headerA.points[2] = c.p3;
        headerA.points[3] = c.p4;
        // The level is raised only while the command runs. Memory still holds the plain 1D FID, so
        // it goes back to LEVEL_NONE before anything else uses the data.
        set_arrayed_level(c.level);
        EXPECT_EQ(interpret(">US"), 0) << "left open: Cancel";
        set_arrayed_level(LEVEL_NONE);
        EXPECT_EQ(last_dialog().name, c.name);
        EXPECT_EQ(last_dialog().opened.text(ACQ_LABEL), "First");
        EXPECT_EQ(last_dialog().opened.text(ACQ_LABEL + 1), c.second_label);
        EXPECT_EQ(last_dialog().opened.focus, ACQ_USER);
    }
}

TEST_F(AcquisitionTest, CommandsOpenTheDialogOnTheirField) {
    struct Case {
        const char* line;
        int p3;      // points of dimension 3 (2: the 3D template)
        bool ok;     // the script presses OK (else the dialog is left and cancelled)
        int result;  // the command's
        int focus;
    } cases[] = {
        {">CO", 1, false, 0, ACQ_COMMENT},   {">CO", 1, true, 1, ACQ_COMMENT},
        {">F1", 2, false, 1, ACQ_FREQUENCY},  // F1 takes the 1D/2D template and never fails
        {">o2", 1, true, 1, ACQ_OFFSET + 1}, {">o4", 1, false, 0, ACQ_COMMENT},  // no template has O4
        {">SW2", 1, true, 1, ACQ_SWEEP + 1}, {">SF3", 2, true, 1, ACQ_FREQUENCY + 2},
        {">SW4", 1, true, 1, ACQ_COMMENT},   {">PD", 2, true, 1, ACQ_DELAY},
        {">EX", 1, true, 1, ACQ_EXPERIMENT},
    };
    set_two_letter_mode(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(8);
        headerA.points[2] = c.p3;
        // Gives the comment and pulse program fields some text, so that selecting all of it means
        // something.
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", "a comment");
        std::snprintf(headerA.pulse_program, sizeof headerA.pulse_program, "%s", "zg30");
        // A script is filed under the name of the template it plays, so this choice has to match
        // the program's: the 3D one for two planes, except for F1.
        if (c.ok)
            script(c.p3 > 1 && std::strcmp(c.line, ">F1") ? "AcquisitionBox3D" : "AcquisitionBox", "click 1");
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(last_dialog().opened.focus, c.focus);
        EXPECT_TRUE(last_dialog().opened.focus_all_selected);
        // o4 and SW4 find no field of theirs in these templates, and such a flag stays pending.
        // Left alone, it could take the focus in a later case.
        clear_acq_focus();
    }
}

TEST_F(AcquisitionTest, AFlagTheTemplateLacksWaitsForOneThatHasIt) {
    make_fid(8);
    headerA.points[1] = 4;
    set_two_letter_mode(0);
    // With one plane the 2D template opens, which has no field for F3. The focus falls back to the
    // comment and the flag is kept; the result is 0 because no script presses OK.
    EXPECT_EQ(interpret(">F3"), 0);
    EXPECT_EQ(last_dialog().name, "AcquisitionBox");
    EXPECT_EQ(last_dialog().opened.focus, ACQ_COMMENT);
    // Two planes bring up the 3D template, which has the F3 field, so the flag kept from the
    // earlier command can now be met.
    headerA.points[2] = 2;
    EXPECT_EQ(interpret(">DA"), 0);  // DA comes earlier in the order: F3 wins
    EXPECT_EQ(last_dialog().name, "AcquisitionBox3D");
    EXPECT_EQ(last_dialog().opened.focus, ACQ_FREQUENCY + 2);
    EXPECT_EQ(interpret(">NA"), 0);
    EXPECT_EQ(last_dialog().opened.focus, ACQ_AVERAGES) << "the flag was taken";
}

TEST_F(AcquisitionTest, FieldsShowTheHeaderAndEditsGoIntoItAtOnce) {
    make_fid(8);
    // Five slices give the slice field an upper limit: the 9 typed into it counts from 1, and
    // slice_index stops at 4.
    headerA.points[1] = 5;
    headerA.acquisition_mode[0] = 0;
    headerA.acquisition_mode[1] = 1;
    headerA.sweep_width[0] = 0.0f;
    headerA.domain[1] = 3;
    headerA.pulse_angle = 0.0f;
    headerA.acq_time[0] = 0.00005f;
    script("AcquisitionBox",
           "set 317 \"FREQUENCY\"; set 318 \"Freq\"; set 286 \"tppi\"; set 613 \"9\"; set 620 \"2500.5\"; "
           "set 285 \"new title\"; set 615 \"  D2O  \"; set 555 \"90\"; click 1");
    EXPECT_EQ(interpret(">CO"), 1);
    // Holds the fields as they were when the dialog opened, so the old values can still be checked
    // after the script has edited the header.
    const dialog_snapshot& shown = last_dialog().opened;
    EXPECT_EQ(shown.text(ACQ_DWELL), "500000.0") << "a real dimension of no sweep width counts 1 Hz";
    // A width of 1 Hz gives a dwell of 1000000 microseconds. Dimension 1 is real and shows half of
    // that, 500000; dimension 2 has mode 1 and shows it whole.
    EXPECT_EQ(shown.text(ACQ_DWELL + 1), "1000000.0");
    EXPECT_EQ(shown.text(ACQ_ACQ_TIME), "0.0000500");
    EXPECT_EQ(shown.text(ACQ_DOMAIN + 1), "Frequency");
    // An angle of 0 is shown as a question mark, not as a number.
    EXPECT_EQ(shown.text(ACQ_PULSE_ANGLE), "?");
    EXPECT_EQ(shown.text(ACQ_POINTS[0]), "     8");
    EXPECT_EQ(shown.text(ACQ_FREQUENCY), "100.000000");
    // The word is matched without regard to case, so "FREQUENCY" sets 1. A word that is not
    // recognised leaves the domain alone, as the 3 in dimension 2 shows.
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.domain[1], 3) << "\"Freq\" is neither word";
    EXPECT_EQ(headerA.acquisition_mode[0], 2);
    EXPECT_EQ(slice_index, 4) << "held at the last slice";
    EXPECT_EQ(headerA.sweep_width[0], 2500.5f);
    EXPECT_STREQ(headerA.comment, "new title");
    // Blanks on both sides of the typed solvent are dropped before it is stored.
    EXPECT_STREQ(headerA.solvent, "D2O");
    EXPECT_EQ(headerA.pulse_angle, 90.0f);
}

TEST_F(AcquisitionTest, CancelPutsBackAllButTypeAndDomain) {
    make_fid(8);
    std::snprintf(headerA.uid, sizeof headerA.uid, "%s", "UID-1");
    // With an access code in the header, the edit of the uid field does not take effect.
    std::snprintf(headerA.access_code, sizeof headerA.access_code, "%s", "pw");
    std::snprintf(dimension_label[0], DIMENSION_LABEL_SIZE, "%s", "Direct");
    script(
        "AcquisitionBox",
        "set 701 \"changed\"; set 693 \"Other\"; set 286 \"real\"; set 317 \"frequency\"; set 606 \"400\"; "
        "set 285 \"x\"; set 549 \"16\"; set 1370 \"400.13\"; escape");
    // Escape counts as Cancel and returns 0. Edits reach the header while the dialog is open, so
    // the old label, frequency, count and comment have to be put back; type and domain are the
    // exceptions.
    EXPECT_EQ(interpret(">CO"), 0);
    EXPECT_STREQ(headerA.uid, "UID-1") << "guarded by the password";
    EXPECT_STREQ(dimension_label[0], "Direct");
    EXPECT_EQ(headerA.frequency[0], 100.0f);
    EXPECT_EQ(headerA.points[0], 8);
    EXPECT_EQ(headerA.freq_tms, 0.0);
    EXPECT_STREQ(headerA.comment, "");
    EXPECT_EQ(headerA.acquisition_mode[0], 0) << "type edits stay";
    EXPECT_EQ(headerA.domain[0], 1) << "domain edits stay";
}

TEST_F(AcquisitionTest, ChangedPointsAreWarnedAboutOnOkAndWrittenByUpdateHeader) {
    make_fileA(1024);
    script("AcquisitionBox", "set 549 \"512\"; click 1");
    EXPECT_EQ(interpret(">CO"), 1);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(),
              "WARNING: You have changed # points in 1st dimension.\n\r"
              "Exiting with OK will ignore the change.\n\r"
              "Exit with Update Header if you REALLY want to do this.\n\r");
    // OK keeps the other edits but returns the count to 1024, so the header still matches the
    // slice in memory.
    EXPECT_EQ(headerA.points[0], 1024);

    make_fileA(1024);
    headerA.points[2] = 2;
    script("AcquisitionBox3D", "set 550 \"3\"; click 1");
    EXPECT_EQ(interpret(">CO"), 1);
    // rfind with position 0 can match only at the start, so this compares the opening line of the
    // warning and leaves the rest of its text open.
    EXPECT_EQ(
        boxes().back().rfind("DANGER DANGER Tovarsen, you have changed # points in 2nd dimension.\n\r", 0),
        0u);
    EXPECT_EQ(headerA.points[1], 1);

    // "&UH and Exit" writes the edited header into File A.
    make_fileA(1024);
    script("AcquisitionBox", "set 285 \"written\"; set 620 \"2000\"; click 32783");
    EXPECT_EQ(interpret(">CO"), 1);
    // Overwrites the header in memory, so the comment and width found after the read can only have
    // come from File A.
    make_fid(4);
    ASSERT_TRUE(FileRead(hWndMain, fileA_name));
    EXPECT_STREQ(headerA.comment, "written");
    EXPECT_EQ(headerA.sweep_width[0], 2000.0f);

    // File A refuses a header whose counts differ from its own; read back, the data set is File A's
    // again, counts and slices agreeing.
    make_fileA(1024);
    script("AcquisitionBox", "set 549 \"512\"; click 32783");
    EXPECT_EQ(interpret(">CO"), 1);
    EXPECT_EQ(headerA.points[0], 1024);
    // Point 1023 exists only in a slice of the full length, and its value 1024 - 1023 = 1 shows
    // that the data were read back along with the counts.
    EXPECT_EQ(show.cvNMRdata[1023], fcomplex(1.0f, 0.5f));
}

}  // namespace
