// Commands that refuse, fail or meet a dialog nobody answers: in a batch run each ends the run with
// exit status 1 and its reason on stderr at its file and line, and changes no file; typed in the
// window, the same reason stands in the status bar and in the reply or box, and the data set stays
// as it was.
#include <algorithm>
#include <complex>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "shell/key_dispatch.h"
#include "shell/macro_statements.h"
#include "shell/macros.h"
#include "support/native_file_builder.h"
#include "test_startup_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::native_file_builder;
using kavo_test::ProgramTest;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// Word offsets of dimension 1's sweep width and frequency in a native header.
constexpr int SWEEP_WIDTH_WORD = 96 + 16;
constexpr int FREQUENCY_WORD = 96 + 17;

enum class road { both, batch_only };

struct refusal_case {
    const char* name;
    std::vector<std::string> setup;  // macro lines before the refused one (typed in the window too)
    std::string line;                // the refused line, without its comma
    std::string reason;              // what stderr and the status bar say
    road roads = road::both;
    const char* data = "rows.dat";  // the data file the setup reads first; null: none
    bool status_only = false;       // the window tells the reason in the status bar alone
};

class RefusalTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        native_file_builder(1, 8)
            .group(2, 0, 4)
            .word_float(SWEEP_WIDTH_WORD, 1000.0f)
            .word_float(FREQUENCY_WORD, 400.0f)
            .numbered_slices(4)
            .write(path("rows.dat"));
        native_file_builder(1, 8)
            .word_float(SWEEP_WIDTH_WORD, 0.2f)
            .word_float(FREQUENCY_WORD, 400.0f)
            .numbered_slices(1)
            .write(path("slow.dat"));
    }

    // Every file under the test's folder but the program's temporary ones and the macro, by bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir())) {
            const std::string name = entry.path().string();
            if (!entry.is_regular_file() || name.rfind(temp_folder(), 0) == 0) continue;
            if (entry.path().filename() == "refused.mac") continue;
            found[name] = read_file_bytes(name);
        }
        return found;
    }

    std::vector<std::string> lines_before(const refusal_case& c) const {
        std::vector<std::string> lines;
        if (c.data) lines.push_back("GA " + path(c.data));
        lines.insert(lines.end(), c.setup.begin(), c.setup.end());
        return lines;
    }

    // The macro: whole words, the set-up, the refused line, and a line that must not run.
    void run_batch(const refusal_case& c) {
        const std::string macro = path("refused.mac");
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& line : lines_before(c)) text += statement(line) ? line + "\n" : line + ",\n";
        const int line_number = 3 + static_cast<int>(lines_before(c).size());
        text += statement(c.line) ? c.line + "\n" : c.line + ",\n";
        text += "SET SLEEPTIME 7\n";
        write_file_bytes(macro, text);
        const auto before = files();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 1);
        const std::string want = "kavo: " + macro + ":" + std::to_string(line_number) + ": " + c.reason;
        const auto& said = headless::reported_lines();
        EXPECT_NE(std::find(said.begin(), said.end(), want), said.end()) << "wanted " << want << "\n"
                                                                         << ::testing::PrintToString(said);
        EXPECT_NE(sleep_time, 7) << "the macro went on after the refused line";
        EXPECT_EQ(files(), before);
        set_two_letter_mode(1);
        sleep_time = 0;
    }

    // The same lines typed at the command line of a window.
    void run_window(const refusal_case& c) {
        ASSERT_TRUE(start(""));
        set_two_letter_mode(0);
        for (const std::string& line : lines_before(c)) {
            headless::type(line + "\r");
            ASSERT_TRUE(settle());
        }
        const std::vector<fcomplex> points =
            show.cvNMRdata ? std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + headerA.points[0])
                           : std::vector<fcomplex>();
        const int modified = data_modified;
        const size_t boxes_before = headless::box_texts().size();
        headless::type(c.line + "\r");
        ASSERT_TRUE(settle());
        EXPECT_EQ(headless::status_text(0), c.reason);
        const std::vector<std::string> boxes = headless::box_texts();
        const std::string line = previous_line;
        const bool in_line = line.find(c.reason) != std::string::npos;
        bool in_box = false;
        for (size_t i = boxes_before; i < boxes.size(); ++i) {
            std::string text = boxes[i];
            std::replace(text.begin(), text.end(), '\n', ' ');
            in_box = in_box || text.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(in_line || in_box || c.status_only) << "line: " << line << "\n"
                                                        << ::testing::PrintToString(boxes);
        EXPECT_EQ(data_modified, modified);
        if (show.cvNMRdata && points.size() == size_t(headerA.points[0])) {
            EXPECT_TRUE(std::equal(points.begin(), points.end(), show.cvNMRdata)) << "the data changed";
        }
        set_two_letter_mode(1);
        data_modified = 0;
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }

    static bool statement(const std::string& line) { return line.rfind("SET ", 0) == 0; }
};

TEST_F(RefusalTest, EveryRefusalEndsABatchRunAndTheWindowSaysTheSameReason) {
    const std::vector<refusal_case> cases = {
        {"SUBSTITUTE without a word",
         {},
         "SUBSTITUTE",
         "Usage: substitute [plane] target_slice source_slice"},
        {"uid with a wrong password",
         {"uid first"},
         "uid second wrong",
         "UID not changed.  Requires root password"},
        {"FF with a folder alone", {}, "FF " + path(""), "Found invalid first argument."},
        {"FF without its pattern", {}, "FF " + path("") + " x", "Found invalid second argument."},
        {"hdrsearch without words",
         {},
         "hdrsearch",
         "Usage - hdrsearch \"<Search Field>\" <Search Sub-String>"},
        {"CSA without words", {}, "CSA", "-- Useage: csa <sigma_xx> <sigma_yy> <sigma_zz> <width>"},
        {"SENDKEY without a key", {}, "SENDKEY", "Usage: SendKey [KEY] [OPTION (Alt/Ctrl/Shift)]"},
        {"uuencode with one name", {}, "uuencode a.txt", "Usage - uuencode [FileIn] [FileOut]"},
        {"UU with one name", {}, "UU a.txt", "Usage - uuencode [FileIn] [FileOut]"},
        {"cmdlog of a missing file",
         {},
         "cmdlog /nonexistent/missing.dat",
         "Could not open file /nonexistent/missing.dat"},
        {"NS with an unknown solver", {}, "NS foo", "-- Usage NS [ Jacobi / QL ]"},
        {"JJC P without a pattern", {}, "JJC P", "- missing second argument"},
        {"JJC with an unknown kind", {}, "JJC Q 4", "- Usage: JJC [ pattern / p ] [string]"},
        {"water with an unknown setting",
         {},
         "water foo",
         "water foo: not a setting (lifetime, rate, linewidth, freq, amp, DCoffset or Coupling)."},
        {"AS without its buffer", {}, "AS", "Add Spectra buffer is not loaded.  Use AL to load one."},
        {"DD without its buffer", {}, "DD", "Secondary Spectrum buffer is not loaded.  Use AL to load one."},
        {"CC without File C", {}, "CC", "File C not opened"},
        {"RE without data", {}, "RE", "RE: there is no data set to fit.", road::both, nullptr, true},
        {"FP at a sweep width of 0.2 Hz",
         {},
         "FP",
         "A sweep width of 0.2 Hz gives no sample rate: the FID is not played.",
         road::both,
         "slow.dat"},
        {"EF with unsaved changes", {"ZI"}, "EF", "The file has changes not saved to disk. Save file first."},
        {"ARRAY 2 from complex arrayed mode",
         {"ARRAY complex"},
         "ARRAY 2",
         "PairWise Complex Arrayed mode cannot be entered from Complex Arrayed Mode."},
        {"SET ARRAY_PAIRWISECOMPLEX from complex arrayed mode",
         {"ARRAY complex"},
         "SET ARRAY_PAIRWISECOMPLEX",
         "PairWise Complex Arrayed mode cannot be entered from Complex Arrayed Mode.",
         road::batch_only},
        {"ZG without a sample file",
         {},
         "ZG",
         "Unable to open file pointer for sample.fs.",
         road::both,
         "rows.dat",
         true},
        {"SUM beyond the slices", {}, "SUM 3 9", "SUM: 3 to 9 is not a range of 1 to 4"},
        {"SL -z 0", {"ARRAY complex"}, "SL -z 0", "SL -z 0: the slice must lie within 1 to 4."},
        {"VS without search results", {}, "VS", "VS: no search results in _Results.NDB; DS searches first."},
        // Usage replies after words that make no command.
        {"header of no version", {}, "header 9", "header 9: the version must be 1, 2 or 3."},
        {"BASE64 with one name",
         {},
         "BASE64 -e in.dat",
         "Usage: base64  [ -e / -d ] < File_In > < File_Out >"},
        {"XZY with one index", {}, "XZY 1", "Usage:  XZY [X or slice] [Z or plane] [Y position]"},
        {"square2d maybe", {}, "square2d maybe", "- USAGE: square2d <on/off>"},
        {"colors purple", {}, "colors purple", "Usage: colors [ real / axis ]"},
        {"metafile bogus",
         {},
         "metafile bogus",
         "- USAGE: metafile enhanced_standard_clipboard / enhanced_printer_clipboard"},
        {"SR 9D", {}, "SR 9D", "USAGE: SR [1D / 2D / 3D / 4D"},
        {"TB maybe", {}, "TB maybe", "Usage: tabs [on/off]"},
        {"realft bogus", {}, "realft bogus", "Usage:  REALFT [forward / inverse]"},
        {"Axis bogus",
         {},
         "Axis bogus",
         "-- Axis [dimension] [ Type 0=None, 1=points, 2=Hertz, 3=PPM,  4=MM ]"},
        {"SwitchAB Q", {}, "SwitchAB Q", "- Illegal argument in SwitchAB command."},
        {"AI show bogus", {}, "AI show bogus", "Illegal argument for AI show command."},
        {"ExpertMode without a word", {}, "ExpertMode", "Usage - ExpertMode [On/Off]"},
        {"DIMS with a count of 0", {}, "DIMS 2 0", "- Point counts must be 1 or more - aborted."},
        {"Interleave with one file", {}, "Interleave in.dat", "Usage: Interleave File1 File2"},
        {"passwd without the current one",
         {"passwd first"},
         "passwd second wrong",
         "Password not changed. Requires current Password as second argument."},
        // Number words: a text, a value that is not finite or out of range, a word too many.
        {"LB abc", {}, "LB abc", "LB: \"abc\" is not a number"},
        {"PA nan", {}, "PA nan", "PA: \"nan\" is not a number"},
        {"PB inf", {}, "PB inf", "PB: inf is outside -3.40282e+38 to 3.40282e+38"},
        {"PhaseC 1e308", {}, "PhaseC 1e308", "PhaseC: 1e308 is outside -3.40282e+38 to 3.40282e+38"},
        {"MH abc", {}, "MH abc", "MH: \"abc\" is not a number"},
        {"SL abc", {}, "SL abc", "SL: \"abc\" is not a whole number"},
        {"RS 1e308", {}, "RS 1e308", "illegal argument for the number of right shifts to do."},
        {"brickwall 1e308", {}, "brickwall 1e308", "brickwall: 1e308 is outside -2147483648 to 2147483647"},
        {"expand abc", {}, "expand abc", "expand: \"abc\" is not a whole number"},
        {"EM with a word too many", {}, "EM 1 2", "EM: one word too many, \"2\""},
        {"PC with a word too many", {}, "PC 1 2 3 4", "PC: one word too many, \"4\""},
        {"DT insertrow abc", {"DT"}, "DT insertrow abc", "DT insertrow: \"abc\" is not a whole number"},
        {"DF on a decay without a filter's delay",
         {},
         "DF",
         "DF: the signal starts at point 7, not after a digital filter's delay of 11 to 149 points; nothing "
         "is changed."},
        {"PA with a word too many", {}, "PA 1 2", "PA: one word too many, \"2\""},
        // Processing that cannot act fails with the reason of its own box, not as done.
        {"EM 2D outside the arrayed modes",
         {},
         "EM 2D",
         "EM in 2nd dimension not supported in Arrayed mode level 0"},
        {"GM 3D on slices in memory",
         {"ARRAY complex"},
         "GM 3D",
         "GM in 3rd dimension not supported in Arrayed mode level 1"},
        {"QT without data", {}, "QT", "QT: there is no data set to phase.", road::both, nullptr, true},
        {"PC without data", {}, "PC", "There is no data set to phase.", road::both, nullptr, true},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        run_batch(c);
        if (c.roads == road::both) run_window(c);
    }
}

// Words a command has no use for are refused, never passed over, and a number is read one way
// (decimal only, with the same reasons for every command that reads one).
TEST_F(RefusalTest, AWordACommandHasNoUseForIsRefusedAndANumberIsReadOneWay) {
    const std::vector<refusal_case> cases = {
        {"R0 with a word", {}, "R0 abc", "R0: one word too many, \"abc\""},
        {"R9 with a number", {}, "R9 1e308", "R9: one word too many, \"1e308\""},
        {"mrq with a word", {}, "mrq abc", "mrq: one word too many, \"abc\""},
        {"GC with a file", {}, "GC rows.dat", "GC: one word too many, \"rows.dat\""},
        {"AP look with a word", {}, "AP look x", "AP look: one word too many, \"x\""},
        {"AP Quality with a word", {}, "AP Quality x", "AP Quality: one word too many, \"x\""},
        {"AP See with a word", {}, "AP See x", "AP SeeEnhanced: one word too many, \"x\""},
        {"DL with a negative cutoff",
         {},
         "DL -1",
         "DL -1 A cutoff is a frequency in Hz: it cannot be negative.   - USAGE:  DL   [Cutoff Hz]"},
        {"DH with a negative cutoff",
         {},
         "DH -1",
         "DH -1 A cutoff is a frequency in Hz: it cannot be negative.   - USAGE:  DH   [Cutoff Hz]"},
        {"DIVIDE by a hexadecimal word, as LB", {}, "DIVIDE 0x10", "DIVIDE: \"0x10\" is not a number"},
        {"DIVIDE by a text, as EM", {}, "DIVIDE abc", "DIVIDE: \"abc\" is not a number"},
        {"MULTIPLY by a text, as EM", {}, "MULTIPLY abc", "MULTIPLY: \"abc\" is not a number"},
        {"LB with a text", {}, "LB abc", "LB: \"abc\" is not a number"},
        {"EM with a text, as LB", {}, "EM abc", "EM: \"abc\" is not a number"},
        {"LB with a hexadecimal word", {}, "LB 0x10", "LB: \"0x10\" is not a number"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        run_batch(c);
        if (c.roads == road::both) run_window(c);
    }
}

// Every statement of the macro runner, and every item of SET, DO and ASK as their tables hold them,
// with no value and with a text, NaN and a number no setting takes: each is done, or it ends a
// batch run with exit 1 and one line, its reason (never the bare "Macro error on line # n"), and
// changes no file; run from the window, the macro stops with the same reason in the status bar
// and the data set as it was (a question, which nobody can answer in a batch run, is cancelled
// there). A value that is no number is taken only by the items listed here.
TEST_F(RefusalTest, EveryStatementWithNoValueOrAnAbsurdOneIsDoneOrRefusedWithItsReason) {
    // Items that take these words, and why that is right.
    const std::map<std::string, const char*> accepted = {
        {"SET EXPORTFILE", "a file name"},
        {"SET FULLFILEA", "a file name"},
        {"SET FULLFILEB", "a file name"},
        {"SET FULLFILEC", "a file name"},
        {"SET FULLFILEIMPORT", "a file name"},
        {"SET FILEA", "a file name"},
        {"SET FILEB", "a file name"},
        {"SET FILEC", "a file name"},
        {"SET FILEIMPORT", "a file name"},
        {"SET LF_GET_FILENAME", "a file name"},
        {"SET LF_WRITE_FILENAME", "a file name"},
        {"SET DP_INFO_STRING", "a label of picked peaks, any text"},
        {"DO REQUIRE_2D", "names of 2D schemes; a set that records none passes whatever is named"},
    };
    const std::map<std::string, std::span<const statement_item>> tables = {
        {"SET", set_statement_items()}, {"DO", do_statement_items()}, {"ASK", ask_statement_items()}};
    std::vector<std::string> statements;
    for (const std::string& word : macro_statement_words()) {
        const auto table = tables.find(word);
        if (table == tables.end()) {
            statements.push_back(word);
            continue;
        }
        for (const statement_item& item : table->second) statements.push_back(word + " " + item.word);
    }
    ASSERT_GT(statements.size(), tables.size());
    const std::string macro = path("refused.mac");
    const std::string generic = "Macro error on line # ";
    for (const std::string& statement : statements) {
        for (const char* value : {"", "abc", "nan", "1e308"}) {
            const std::string line = value[0] ? statement + " " + value : statement;
            SCOPED_TRACE(line);
            // The batch road.
            write_file_bytes(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + path("rows.dat") +
                                        ",\n" + line + "\nSET SLEEPTIME 7\n");
            const auto before = files();
            headless::reset();
            headless::echo_unscripted_boxes(false);
            sleep_time = 0;
            const int code = WinMain(("-m " + macro).c_str(), 1);
            const std::string at = "kavo: " + macro + ":";
            std::vector<std::string> said;
            for (const std::string& l : headless::reported_lines())
                if (l.rfind(at, 0) == 0) said.push_back(l);
            set_two_letter_mode(1);
            if (code == 0) {
                EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
                EXPECT_EQ(sleep_time, 7) << "the macro did not go on after a statement that was done";
                if (value[0] && !accepted.count(statement)) ADD_FAILURE() << "the word was taken";
                sleep_time = 0;
                continue;
            }
            EXPECT_EQ(code, 1);
            EXPECT_NE(sleep_time, 7) << "the macro went on after the refused line";
            EXPECT_EQ(files(), before);
            ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(headless::reported_lines());
            const std::string prefix = at + "4: ";
            ASSERT_EQ(said[0].rfind(prefix, 0), 0u) << said[0];
            const std::string reason = said[0].substr(prefix.size());
            EXPECT_NE(reason.rfind(generic, 0), 0u) << reason;
            EXPECT_FALSE(reason.empty());
            sleep_time = 0;

            // The window road: the data set read first, then a macro of the line alone.
            ASSERT_TRUE(start(""));
            set_two_letter_mode(0);
            headless::type("GA " + path("rows.dat") + "\r");
            ASSERT_TRUE(settle());
            const std::vector<fcomplex> points(show.cvNMRdata, show.cvNMRdata + headerA.points[0]);
            const int modified = data_modified;
            write_file_bytes(macro, "KAVOMACRO\n" + line + "\nSET SLEEPTIME 7\n");
            run_macro(hWndMain, macro.c_str());
            ASSERT_TRUE(settle());
            EXPECT_EQ(last_macro_outcome(), macro_outcome::stopped);
            // A question the window asks is the user's to cancel: the reason names the statement.
            if (reason.rfind("Nobody can answer ", 0) == 0)
                EXPECT_EQ(headless::status_text(0).rfind(statement + ": no ", 0), 0u)
                    << headless::status_text(0);
            else
                EXPECT_EQ(headless::status_text(0), reason);
            EXPECT_NE(sleep_time, 7);
            EXPECT_EQ(data_modified, modified);
            if (show.cvNMRdata && points.size() == size_t(headerA.points[0])) {
                EXPECT_TRUE(std::equal(points.begin(), points.end(), show.cvNMRdata)) << "the data changed";
            }
            set_two_letter_mode(1);
            data_modified = 0;
            sleep_time = 0;
            destroy_window(hWndMain);
            headless::reset();
            headless::echo_unscripted_boxes(false);
        }
    }
}

// A sub-routine's key that refuses ends the run as a command does (a run of its own: the sub-routine
// stays active after it).
TEST_F(RefusalTest, ARefusedKeyOfASubRoutineEndsTheBatchRun) {
    run_batch({"BU + without a buffer",
               {"BU"},
               "+",
               "BU: the key +: No Current buffer for operation",
               road::batch_only});
}

// A dialog or chooser that a command or a sub-routine's key opens has nobody to answer it in a
// batch run: the run stops there and names it, instead of going on without what it would ask. Each
// case is a run of its own (the sub-routine it leaves active would take the next run's keys).
struct dialog_case {
    const char* name;
    std::vector<std::string> lines;  // after the data file is read; the last one meets the dialog
    bool search_results = false;     // a search's results file with one record lies in the folder
};

class UnansweredDialogTest : public RefusalTest, public ::testing::WithParamInterface<dialog_case> {};

TEST_P(UnansweredDialogTest, StopsTheBatchRun) {
    const dialog_case& c = GetParam();
    const std::string macro = path("refused.mac");
    std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + path("rows.dat") + ",\n";
    for (const std::string& line : c.lines) text += line + ",\n";
    text += "SET SLEEPTIME 7\n";
    write_file_bytes(macro, text);
    if (c.search_results) {
        // VS reads the results of the last search, or those in the current folder.
        fs::current_path(dir());
        write_file_bytes(path("_Results.NDB"),
                         "_Record_#_ 1\r\nbob\r\n2024-02-03\r\nwater\r\n\r\n\r\nreference\r\n"
                         "H2O\r\n1H, n/a\r\nrows.dat\r\n_End_Record_#_ 1\r\n\r\n");
    }
    EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 1);
    const std::string at =
        "kavo: " + macro + ":" + std::to_string(3 + c.lines.size()) + ": Nobody can answer ";
    const auto& said = headless::reported_lines();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& l) {
        return l.rfind(at, 0) == 0;
    })) << ::testing::PrintToString(said);
    EXPECT_NE(sleep_time, 7) << "the macro went on";
    set_two_letter_mode(1);
}

INSTANTIATE_TEST_SUITE_P(Keys, UnansweredDialogTest,
                         ::testing::Values(dialog_case{"BU_S", {"BU", "S"}},
                                           dialog_case{"BU_E", {"BU", "AE"}},
                                           dialog_case{"NS_A", {"NS", "A"}}, dialog_case{"NS_G", {"NS", "G"}},
                                           dialog_case{"NS_V", {"NS", "V"}}, dialog_case{"SM_E", {"SM", "E"}},
                                           dialog_case{"SM_G", {"SM", "G"}}, dialog_case{"SM_I", {"SM", "I"}},
                                           dialog_case{"GS", {"GS"}}, dialog_case{"VP", {"VP"}},
                                           dialog_case{"DM", {"DM"}}, dialog_case{"DS", {"DS"}},
                                           dialog_case{"VS", {"VS"}, true}),
                         [](const ::testing::TestParamInfo<dialog_case>& info) { return info.param.name; });

// The end of an FF walk opens nothing: FF fails there with its line and the macro stops, the
// lines after it never run. cmdlog of a data file shows its log in an editor, which a batch run
// has not: the run names the file instead.
TEST_F(RefusalTest, TheEndOfAWalkStopsTheMacroAndACommandLogSaysSo) {
    std::filesystem::create_directories(path("walk"));
    native_file_builder(1, 8).numbered_slices(1).write(path("walk/a.dat"));
    kavo_test::write_file_bytes(path("logged.dx"), "##TITLE= a\r\n##$CMD_LOG\r\nFT\r\n##$END_CMD_LOG\r\n");
    const std::string macro = path("walk.mac");
    write_file_bytes(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nFF " + path("walk") +
                                " * *.dat,\nFF,\nSA " + path("after.dat") + ",\n");
    EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 1);
    const auto& said = headless::reported_lines();
    const std::string at = "kavo: " + macro + ":";
    EXPECT_NE(std::find(said.begin(), said.end(), at + "4: FindFile: the walk has no more files."),
              said.end())
        << ::testing::PrintToString(said);
    EXPECT_FALSE(std::filesystem::exists(path("after.dat"))) << "a line after the walk's end ran";
    set_two_letter_mode(1);

    write_file_bytes(macro, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\ncmdlog " + path("logged.dx") + ",\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("kavo: text file not opened: " + temp_folder() + "/CmdLog.txt\n"),
              std::string::npos)
        << printed;
    set_two_letter_mode(1);
}

}  // namespace
