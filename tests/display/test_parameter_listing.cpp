// The parameter listing: which lines a header gives, their exact forms, and LP's clipboard copy
// and parameter note.
#include <algorithm>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display_fixture.h"
#include "platform/clipboard.h"

namespace {

using kavo_test::DisplayTest;

// Fixture for the listing tests. They edit the global headerA and fileA_name and then ask
// parameter_lines() for the result, so each test starts from the same baseline set by prepare().
class ParameterListingTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Runs after the base set-up so that the header values chosen here are the ones that
        // stand.
        prepare();
    }
    void TearDown() override {
        // LP leaves a note in the shared note list; left there, it would upset a later test's
        // note_count().
        free_notes();
        DisplayTest::TearDown();
    }
    // An 8-point spectrum with the header's "not given" values.
    void prepare() {
        // The reset comes first: it clears whatever a previous case changed, and placed any later
        // it would wipe the values assigned below.
        headerA = cdff_header{};
        load(std::vector<float>(8, 1.0f));
        std::snprintf(fileA_name, sizeof fileA_name, "/data/run1.dat");
        // With -1 here and in freq_tms, and chi at 1, the temperature, 1H TMS and Frequency Ratio
        // lines are left out; a case must change the value to see its line.
        headerA.temperature = -1.0f;
        headerA.freq_tms = -1.0;
        headerA.chi = 1.0;
        headerA.acq_time[0] = 0.25f;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        // Compares the whole line, so column padding, blanks before the line end and the CR LF all
        // count.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int count_starting(const std::vector<std::string>& lines, const std::string& start) {
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test: "D1(" does not count a line that merely contains it further on.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
};

// A 1D set without a pulse program: the five text lines, the sizes, frequencies, offsets and the
// three phase lines, and nothing of the pulse-program block.
TEST_F(ParameterListingTest, OneDimensionalSetWithoutPulseProgram) {
    headerA.d1_list[0] = 2.0f;  // belongs to the pulse-program block: not listed
    const std::vector<std::string> lines = parameter_lines();
    // Stops the test here if the listing is short, since the indexing below is unchecked.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "/data/run1.dat\r\n");
    EXPECT_EQ(lines[3], "USER: \r\n");
    EXPECT_EQ(lines[4], "SOLVENT: \r\n");
    EXPECT_EQ(count_starting(lines, "Experiment = "), 0);
    EXPECT_EQ(count_starting(lines, "D1("), 0);
    EXPECT_EQ(count_starting(lines, "Relaxation delay"), 0);
    // The values follow from the 8 points and the header: a sweep width of 1000 Hz over 8 points
    // gives 125 Hz per point.
    for (const char* line : {"PTS1d = 8 \r\n", "SF1  =  100.000000 MHz\r\n", "SW1 =    1000.00 Hz \r\n",
                             "Acqusition time =   0.25 sec\r\n", "Hz per Pt 1stD =  125.00 Hz \r\n",
                             "O1  =       0.0000 Hz \r\n", "LB1 =  0.00      Hz \r\n", "TP    A =   0.00\r\n",
                             "      B =   0.00 \r\n", "      C =   0.00 \r\n"})
        EXPECT_TRUE(has(lines, line)) << line;
    // Prefixes suffice for lines that must be missing, whatever value they would carry.
    for (const char* start : {"Scans", "Temperature", "Changer Slot", "PTS2d", "FID PTS1d", "SF2", "SW2",
                              "O2", "LB2", "   A2", "   B2", "1H TMS", "Frequency Ratio"})
        EXPECT_EQ(count_starting(lines, start), 0) << start;
    // Every line carries its own CR LF; the drawing test below relies on that when it adds one
    // back.
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

// Each condition of the table, one header change at a time.
TEST_F(ParameterListingTest, LinesFollowTheirConditions) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and can alter only the header
        // they are given.
        void (*change)(cdff_header& h);
        // Whole lines, checked with has(); the absent entries are only line beginnings.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"pulse program with a D1 list stopping at 0",
         [](cdff_header& h) {
             std::snprintf(h.pulse_program, sizeof h.pulse_program, "zg30");
             // The first 0 ends the list: 0.5 and 1.0 become D1(1) and D1(2), counted from 1,
             // while the 2.0 after the 0 is never reached.
             h.d1_list[0] = 0.5f, h.d1_list[1] = 1.0f, h.d1_list[2] = 0.0f, h.d1_list[3] = 2.0f;
         },
         {"Experiment = zg30\r\n", "Pulse length =    0.000 usec\r\n", "Relaxation delay =    0.000 sec\r\n",
          "D1(1) =     0.50 sec\r\n", "D1(2) =     1.00 sec\r\n"},
         {"D1(3)", "D1(4)"}},
        {"pulse angle given",
         [](cdff_header& h) {
             std::snprintf(h.pulse_program, sizeof h.pulse_program, "zg");
             // A non-zero angle adds the bracketed degrees; the case above leaves it at 0 and gets
             // the length alone.
             h.pulse_length = 9.5f, h.pulse_angle = 30.0f;
         },
         {"Pulse length =    9.500 usec (   30 degrees)\r\n"},
         {}},
        {"temperature -1 and slot 0 left out", [](cdff_header&) {}, {}, {"Temperature", "Changer Slot"}},
        {"temperature and slot given",
         [](cdff_header& h) { h.temperature = 25.0f, h.changer_slot = 3; },
         {"Temperature  =   25.0\r\n", "Changer Slot  = 3\r\n"},
         {}},
        {"solvent listed twice",
         [](cdff_header& h) { std::snprintf(h.solvent, sizeof h.solvent, "CDCl3"); },
         {"SOLVENT: CDCl3\r\n", "Solvent  = CDCl3\r\n"},
         {}},
        {"one-character solvent listed once",
         [](cdff_header& h) { std::snprintf(h.solvent, sizeof h.solvent, "D"); },
         {"SOLVENT: D\r\n"},
         {"Solvent  ="}},
        {"no scans without averages", [](cdff_header& h) { h.averages = 0; }, {}, {"Scans"}},
        {"scans", [](cdff_header& h) { h.averages = 16; }, {"Scans  =     16\r\n"}, {}},
        {"negative A2 and B2 left out",
         [](cdff_header& h) { h.phase_A[1] = -5.0f, h.phase_B[1] = -1.0f; },
         {},
         {"   A2", "   B2"}},
        {"2D sizes and second dimension",
         [](cdff_header& h) {
             // The points give the PTS lines and td the FID PTS lines. The second dimension's 200
             // Hz over 4 points gives 50 Hz per point.
             h.points[1] = 4, h.td[0] = 16, h.td[1] = 8, h.frequency[1] = 25.0f, h.sweep_width[1] = 200.0f;
             // A positive phase_A[1] is listed as A2, whereas the earlier case with -5 gets no
             // such line.
             h.offset[1] = 3.0f, h.total_lb[1] = 1.5f, h.phase_A[1] = 10.0f;
         },
         {"FID PTS1d = 16 \r\n", "FID PTS2d = 8 \r\n", "PTS2d = 4 \r\n", "SF2  =  25.000000 MHz\r\n",
          "SW2 =     200.00 Hz \r\n", "Hz per Pt 2ndD =  50.00 Hz \r\n", "O2  =       3.0000 Hz \r\n",
          "LB2 =       1.50 Hz \r\n", "   A2 =  10.00\r\n"},
         {"PTS3d"}},
        {"referencing values",
         [](cdff_header& h) { h.freq_tms = 400.13, h.chi = 0.25; },
         {"1H TMS Frequency  =  400.1300000 MHz\r\n", "Frequency Ratio  =  0.250000\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the baseline for each case, otherwise a pulse program or solvent set by one
        // would add lines to the next.
        prepare();
        c.change(headerA);
        const std::vector<std::string> lines = parameter_lines();
        for (const std::string& line : c.present) EXPECT_TRUE(has(lines, line)) << line;
        for (const std::string& start : c.absent) EXPECT_EQ(count_starting(lines, start), 0) << start;
    }
}

// LP: the listing on the clipboard, cut to the block's room, and the same listing in the one
// parameter note, which a second LP refills instead of adding another.
TEST_F(ParameterListingTest, LPCopiesToTheClipboardAndTheParameterNote) {
    // Ensures that the text read back below was put there by this LP.
    clipboard_empty();
    EXPECT_TRUE(LP_command(nullptr).ok());
    std::string copied;
    ASSERT_TRUE(clipboard_get_text(&copied));
    // The short listing fits both limits, so clipboard and note hold it whole; parameter_text(-1)
    // serves as the uncut reference.
    EXPECT_EQ(copied, parameter_text(-1));
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->type, NOTE_PARAMETERS);
    EXPECT_EQ(note_at(0)->font_size, 80);
    EXPECT_EQ(note_at(0)->point, 0);
    EXPECT_EQ(note_at(0)->text, copied);

    // A path long enough to pass both limits.
    std::string path = "/" + std::string(PATH_SIZE - 100, 'p');
    // The file name is the listing's first line, so lengthening it lengthens the whole text
    // without touching the header.
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path.c_str());
    EXPECT_TRUE(LP_command(nullptr).ok());
    ASSERT_TRUE(clipboard_get_text(&copied));
    EXPECT_EQ(copied.size(), size_t(LP_CLIPBOARD_LIMIT));
    // Still one note after the second LP, now holding the new text.
    ASSERT_EQ(note_count(), 1);
    // The note and the clipboard are cut separately, each to its own limit; the note keeps one
    // character less than NOTE_TEXT_SIZE.
    EXPECT_EQ(note_at(0)->text.size(), size_t(NOTE_TEXT_SIZE - 1));
    EXPECT_EQ(note_at(0)->text, parameter_text(-1).substr(0, NOTE_TEXT_SIZE - 1));
}

// Drawn on a device: each line without its line end, one line height apart.
TEST_F(ParameterListingTest, DrawnLinesStepByTheLineHeight) {
    recording_dc dc;
    draw_parameter_lines(dc);
    const std::vector<dc_record> drawn = records(dc, dc_op::text_out);
    const std::vector<std::string> lines = parameter_lines();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(drawn.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(drawn[i].text + "\r\n", lines[i]);
        // The second argument of a text record is its y: the first line sits at 0, the fourth at 3
        // * line_height.
        EXPECT_EQ(drawn[i].args.at(1), int(i) * line_height);
    }
}

}  // namespace
