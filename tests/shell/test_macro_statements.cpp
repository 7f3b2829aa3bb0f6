// SET, DO and ASK run inside macros, the previous zoom region, and the input boxes, on a window
// whose key road is the test's. An item that reaches a subsystem not built yet stops the macro
// with "<keyword> <item> is not available yet".
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analysis/calculator.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/settings.h"
#include "data/export_file.h"
#include "data/filec.h"
#include "data/path_util.h"
#include "data/subroutine_state.h"
#include "data/watched_file.h"
#include "data/window_state.h"
#include "data/zoom_store.h"
#include "display/fonts.h"
#include "display/previous_zoom.h"
#include "display/referencing.h"
#include "display/scale_settings.h"
#include "display/stacked_plot.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "processing/linear_prediction.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "resources/input_boxes.h"
#include "shell/input_boxes.h"
#include "shell/macro_statements.h"
#include "test_links_fixture.h"

namespace {

using kavo_test::KeyWindowTest;

// Runs macro statements and compares the final status line and the changed state with the expected
// ones. Most tests list their lines with a status and a function that reads the setting back. The
// run helper writes the lines to a macro file, starts it and pumps the message loop until it
// settles, so those functions see the state after the macro ended. A macro that stops early leaves
// its error as the status instead of the text in DONE. Settings, header and calculator are
// program-wide: values carry over between cases unless a test resets them.
constexpr const char* DONE = "Macro Completed Successfully";

// The value is a function and not a string because it has to be read after the macro has run. A
// null function means that the status alone is checked, and expected is then ignored.
struct statement_case {
    const char* line;
    std::string status;
    std::function<std::string()> value;  // what the statement changed, as text
    std::string expected;
};

class Statements : public KeyWindowTest {
   protected:
    // The base SetUp has to come first, since it clears headerA and would wipe out the sizes set
    // below. The box and dialog logs are emptied so that tests can compare them whole or by count.
    void SetUp() override {
        KeyWindowTest::SetUp();
        clear_box_log();
        clear_dialog_log();
        std::snprintf(data_dir, PATH_SIZE, "/data/");
        std::snprintf(path_now(import_dir), PATH_SIZE, "/import/");
        // The 256 is the number of slices that the refusals quote, and the zeroed settings are
        // what a refused statement must leave behind.
        headerA.points[0] = 1024;
        headerA.points[1] = 256;
        set_LB(0);
        set_sine_shift(0);
        set_SZ_ppm(0);
        sleep_time = 0;
    }
    void TearDown() override {
        // The folders and the show record are program-wide; a zoom edge or a display layout set by
        // one test could otherwise reach the next.
        data_dir[0] = import_dir[0] = '\0';
        show = show_record{};
        KeyWindowTest::TearDown();
    }
    // Runs a macro of `lines` to its end; the status it ends with.
    std::string run(const std::string& lines) {
        // Every run overwrites the same s.mac and puts the KAVOMACRO line in front, so callers
        // pass statements only. The lines are worked off by the message loop's idle step, which is
        // why the status is read after settle() and not right after run_macro.
        typed() = "";
        run_macro(window, write_macro("s.mac", "KAVOMACRO\n" + lines + "\n").c_str());
        EXPECT_TRUE(settle());
        return status();
    }
    // Runs each line as a macro of its own, after `before`.
    void run_cases(const std::vector<statement_case>& cases, const std::function<void()>& before = nullptr) {
        // The before function runs ahead of each case and makes the cases independent. Without it
        // a case starts from what the previous one left, and some tables count on that order, so
        // rows cannot be moved freely.
        for (const statement_case& c : cases) {
            SCOPED_TRACE(c.line);
            if (before) before();
            EXPECT_EQ(run(c.line), c.status);
            if (c.value) {
                EXPECT_EQ(c.value(), c.expected);
            }
        }
    }
    // The %g format drops trailing zeros, so 7.5 reads as 7.5 where std::to_string gives 7.500000.
    // An expected text has to match whichever of the two its case uses.
    static std::string real(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

// An equals sign, brackets with a comma, and plain spaces in lower case must all reach the same
// setting. A missing number, a word that is no number and a word too many are refused before the
// setting changes. The sine shift is held to 0 to 90 without an error: 120 gives 90 and -5 gives
// 0.
TEST_F(Statements, SettingsTakeTheirValuesInEveryForm) {
    auto lb = [] { return Statements::real(get_LB()); };
    auto sine = [] { return Statements::real(get_sine_shift()); };
    run_cases(
        {
            {"SET LB=0.5", DONE, lb, "0.5"},
            {"SET(LB,0.25)", DONE, lb, "0.25"},
            {"set lb 2", DONE, lb, "2"},
            {"SET LB", "SET LB: a number is missing", lb, "0"},
            {"SET LB x", "SET LB: \"x\" is not a number", lb, "0"},
            {"SET LB 1 2", "SET LB: one word too many, \"2\"", lb, "0"},
            {"SET S# 120", DONE, sine, "90"},
            {"SET S# -5", DONE, sine, "0"},
            {"SET S# 45.5", DONE, sine, "45.5"},
            {"SET NOSUCHITEM 1", "SET NOSUCHITEM: no such setting", nullptr, ""},
            {"SET", "SET: the setting is missing", nullptr, ""},
        },
        [] {
            // Zeroing before each case gives the 0 expected after a refusal its meaning; otherwise
            // SET LB without a number would find the 2 stored by the line before it.
            set_LB(0);
            set_sine_shift(0);
        });
}

TEST_F(Statements, DisplayAndHeaderSettings) {
    // Both axis types are packed into one number, 3 * 10 + 3 = 33. Numbers out of range are
    // replaced here and the macro still completes: AC 0 reads back as 1 and LinkLimit -3 as 0.
    // SPPLOTX is a percentage kept as a fraction, so 25 gives 0.25 and 150 gives 0; SPPLOTY is
    // kept as given, 2.5 as 2.5, but -1 gives 0.
    run_cases({
        {"SET AXISPPM", DONE, [] { return std::to_string(headerA.axis_type[0] * 10 + headerA.axis_type[1]); },
         "33"},
        {"SET AXISHZ", DONE, [] { return std::to_string(headerA.axis_type[1]); }, "2"},
        {"SET DISPLAYZOOM", DONE, [] { return std::to_string(show.display_layout); }, "3"},
        {"SET AC 0", DONE, [] { return Statements::real(AC_factor); }, "1"},
        {"SET AC 0.5", DONE, [] { return Statements::real(AC_factor); }, "0.5"},
        {"SET DC 7", DONE, [] { return Statements::real(show.dc_offset); }, "7"},
        {"SET OF2 -12.5", DONE, [] { return Statements::real(headerA.offset[1]); }, "-12.5"},
        {"SET PB 30", DONE, [] { return Statements::real(get_default_phase().B); }, "30"},
        // The macro gives back the mode it found when it ends (Macros.TheTwoLetterModeIsTheMacrosOwn
        // sees the mode its lines are typed in).
        {"SET TWO_LETTERED_COMMANDS OFF", DONE, [] { return std::to_string(get_two_letter_mode()); }, "1"},
        {"SET TWO_LETTERED_COMMANDS maybe", "SET TWO_LETTERED_COMMANDS: maybe is not ON, OFF or PREVIOUS",
         [] { return std::to_string(get_two_letter_mode()); }, "1"},
        {"SET LinkLimit -3", DONE, [] { return std::to_string(get_link_limit()); }, "0"},
        {"SET SLEEPTIME 250", DONE, [] { return std::to_string(sleep_time); }, "250"},
        {"SET T2 12", DONE, [] { return std::to_string(get_T2()); }, "12"},
        {"SET SPPLOTX 25", DONE, [] { return Statements::real(get_SP_x_offset()); }, "0.25"},
        {"SET SPPLOTX 150", DONE, [] { return Statements::real(get_SP_x_offset()); }, "0"},
        {"SET SPPLOTY 2.5", DONE, [] { return Statements::real(get_SP_y_offset()); }, "2.5"},
        {"SET SPPLOTY -1", DONE, [] { return Statements::real(get_SP_y_offset()); }, "0"},
    });
    // The stacked plot offsets and the default PB are not among the settings the fixture resets,
    // so they are put back here.
    reset_stacked_plot();
    set_link_limit(0);
    set_default_PB(0);
}

// A slice number past the data set is refused, as SL refuses it, and the slice stays.
TEST_F(Statements, SliceNumbersPastTheDataSetAreRefused) {
    // Slices are numbered from 1 while slice_index counts from 0, so slice 0 is refused like a
    // negative one. The index must stay at the 0 it had when the test began.
    auto index = [] { return std::to_string(slice_index); };
    run_cases({
        {"SET SL 9999", "SET SL: there is no slice 9999; the data set has 256.", index, "0"},
        {"SET SL 0", "SET SL: there is no slice 0; the data set has 256.", index, "0"},
        {"SET SL -3", "SET SL: there is no slice -3; the data set has 256.", index, "0"},
    });
}

TEST_F(Statements, ZoomEdgesAndStoredRegions) {
    // The order of the rows for region 3 matters: the line with a single number must store
    // nothing, which shows only before the full line has put 7.5 and 9 there. ZOOM_REGION fills
    // one of ten stored regions, 0 to 9, while the ZOF lines move one edge of the region on
    // display.
    run_cases(
        {
            {"SET ZOOM_REGION 10 1 2", "SET ZOOM_REGION: 10 is outside 0 to 9", nullptr, ""},
            {"SET ZOOM_REGION -1 1 2", "SET ZOOM_REGION: -1 is outside 0 to 9", nullptr, ""},
            {"SET ZOOM_REGION 3", "SET ZOOM_REGION: a number is missing", nullptr, ""},
            {"SET ZOOM_REGION 3 7.5", "SET ZOOM_REGION: a number is missing",
             [] { return std::to_string(get_zoom_store_x0(3)); }, "0.000000"},
            {"SET ZOOM_REGION 3 7.5 9", DONE,
             [] { return std::to_string(get_zoom_store_x0(3)) + " " + std::to_string(get_zoom_store_x1(3)); },
             "7.500000 9.000000"},
            {"SET ZOF1SL 5", DONE, [] { return std::to_string(show.zoom_y0); }, "5"},
            {"SET ZOF2SL 5", DONE, [] { return std::to_string(show.zoom_y1); }, "4"},
            {"SET ZOF2PT 300", DONE, [] { return std::to_string(show.zoom_x1); }, "300"},
            // One Hz a point (SW/N) from 1111.5 Hz down, one Hz a slice from 327.5 Hz down. A ppm
            // counts from the 0 ppm frequency (the carrier less its offset), so 2 ppm is 799.9988 Hz,
            // just past the middle of point 311, and 3 ppm of dimension 2 just past slice 27.5.
            {"SET ZOF1HZ 150", DONE, [] { return std::to_string(show.zoom_x0); }, "961"},
            {"SET ZOF1PPM 2", DONE, [] { return std::to_string(show.zoom_x0); }, "312"},
            {"SET ZOF22DPPM 3", DONE, [] { return std::to_string(show.zoom_y1); }, "28"},
        },
        [] {
            // These values put the edges at or just past half points, where the rounding shows.
            // The axis begins at the offset plus half the width, 599.5 + 512 = 1111.5 Hz. So 150
            // Hz lies 961.5 points in and gives 961, while 2 ppm lies 311.5012 points in and gives
            // 312. In dimension 2 the start is 199.5 + 128 = 327.5 Hz; 3 ppm lies 27.5006 slices
            // in and gives 28.
            headerA.frequency[0] = 400;
            headerA.frequency[1] = 100;
            headerA.sweep_width[0] = 1024;
            headerA.offset[0] = 599.5;
            headerA.sweep_width[1] = 256;
            headerA.offset[1] = 199.5;
        });
}

// A bare name is joined to the folder of its kind, whereas FULLFILEB keeps the path it was given.
// The title is the part after the last slash in either case.
TEST_F(Statements, FileNamesAreNamedWithoutADialog) {
    struct {
        const char* line;
        const char* status;
        const char* name;
        const char* title;
        int named_A, named_B;
    } cases[] = {
        {"SET FILEA test.dat", DONE, "/data/test.dat", "test.dat", 1, 0},
        {"SET FULLFILEB /x/y/b.dat", DONE, "/x/y/b.dat", "b.dat", 0, 1},
        {"SET FILEC c.dat", DONE, "/data/c.dat", "c.dat", 0, 0},
        {"SET FILEIMPORT i.fid", DONE, "/import/i.fid", "i.fid", 0, 0},
    };
    // This list runs parallel to cases: entry i holds the name and the title that line i must
    // fill, so a new case needs its pair at the same place.
    const std::vector<std::pair<char*, char*>> files = {{fileA_name, fileA_title},
                                                        {fileB_name, fileB_title},
                                                        {fileC_name, fileC_title},
                                                        {import_file_name, import_file_title}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.status);
        EXPECT_STREQ(files[i].first, c.name);
        EXPECT_STREQ(files[i].second, c.title);
        // The macro that named them has ended; the flags were set while it ran.
    }
    // A name that only the macro that named File A knows lets the save go without a dialog.
    std::vector<int16_t> named;
    // The flags tell what the running macro has named, so they must be read while it runs. The
    // line X reaches the window as a typed key, and the handler copies both flags at that moment,
    // after the SET line before it has been carried out.
    on_key() = [&named](HWND, int) { named = {macro_named_fileA(), macro_named_fileB()}; };
    EXPECT_EQ(run("SET FILEA test.dat\nX"), DONE);
    EXPECT_EQ(named, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(run("X"), DONE);
    EXPECT_EQ(named, (std::vector<int16_t>{0, 0}));  // a new macro starts without a name
}

// Every statement item that names a file - its line in the manual's statements.txt takes a name, a
// path or a pattern - puts a bare name where the command words put it: the data folder (the
// import folder for the import file, where its line says so), never the folder the program runs
// in. A name slot takes the path; DO DELETEFILE deletes the data folder's files, not the current
// folder's.
TEST_F(Statements, BareFileNamesOfStatementsLieWhereTheCommandWordsPutThem) {
    namespace fs = std::filesystem;
    // The folder here becomes the current one and starts empty, so a name resolved against the
    // wrong folder shows up as a path or a file inside it.
    const fs::path data = dir() / "statement_data", here = dir() / "here";
    fs::create_directories(data);
    fs::create_directories(here);
    std::snprintf(data_dir, PATH_SIZE, "%s/", data.c_str());
    // The current folder belongs to the whole process, so the old one is remembered and restored
    // at the end of the test.
    const fs::path was = fs::current_path();
    fs::current_path(here);
    // Returns copies of the names, not pointers to them, so that a list taken before a statement
    // can be compared with one taken after it. The test then finds the slot that changed without a
    // table of which item fills which slot.
    const auto slots = [] {
        return std::vector<std::string>{fileA_name,
                                        fileB_name,
                                        fileC_name,
                                        import_file_name,
                                        export_filename,
                                        get_LF_get_filename(),
                                        get_LF_write_filename()};
    };
    const auto has_item = [](std::span<const statement_item> items, const std::string& word) {
        return std::any_of(items.begin(), items.end(),
                           [&](const statement_item& i) { return same_item(word, i.word); });
    };
    std::ifstream text(KAVO_STATEMENTS_TXT);
    ASSERT_TRUE(text) << KAVO_STATEMENTS_TXT;
    int walked = 0;
    for (std::string line; std::getline(text, line);) {
        if (line.empty() || line[0] == '#') continue;
        // A line has three parts set apart by a bar with a space on each side, and the 3 is the
        // length of that separator. In a line of the form SET FILEA, SET FILEB | name | text, the
        // first part lists two statements, further is name and says is text.
        const size_t bar = line.find(" | "), second = line.find(" | ", bar + 3);
        ASSERT_NE(second, std::string::npos) << line;
        const std::string further = line.substr(bar + 3, second - bar - 3), says = line.substr(second + 3);
        if (further != "name" && further != "path" && further != "pattern") continue;
        // The expected folder is taken from the manual's own description, so rewording the phrase
        // import folder there changes what this test expects.
        const std::string folder =
            says.find("import folder") != std::string::npos ? path_now(import_dir) : data_dir;
        std::string items = line.substr(0, bar);
        // Walks the statements between the commas. When no comma is left, substr gets npos as its
        // length and takes the rest, and at becomes npos, which ends the loop after the last
        // statement.
        for (size_t at = 0; at != std::string::npos;) {
            const size_t comma = items.find(", ", at);
            const std::string statement = items.substr(at, comma == std::string::npos ? comma : comma - at);
            at = comma == std::string::npos ? comma : comma + 2;
            SCOPED_TRACE(statement);
            // The split is made at the first space alone, so an item of several words stays in one
            // piece.
            const std::string keyword = statement.substr(0, statement.find(' ')),
                              item = statement.substr(statement.find(' ') + 1);
            // Ties the manual to the program: an item that the manual lists but the statement
            // tables lack fails here, before it is run.
            ASSERT_TRUE(has_item(keyword == "SET" ? set_statement_items() : do_statement_items(), item));
            ++walked;
            if (further == "pattern") {
                // Two matching files in the data folder must go, and the one of the same name in
                // the current folder must stay. That survivor is then removed by hand, because the
                // check at the end of the test wants the folder empty.
                for (const fs::path& f : {data / "zz1.tmp", data / "zz2.tmp", here / "zz1.tmp"})
                    kavo_test::write_file_bytes(f.string(), "x");
                EXPECT_EQ(run(statement + " zz*.tmp"), DONE);
                EXPECT_FALSE(fs::exists(data / "zz1.tmp") || fs::exists(data / "zz2.tmp"))
                    << "the data folder's files were not deleted";
                EXPECT_TRUE(fs::exists(here / "zz1.tmp")) << "the current folder's file was deleted";
                fs::remove(here / "zz1.tmp");
                continue;
            }
            const std::vector<std::string> before = slots();
            EXPECT_EQ(run(statement + " zz1.tmp"), DONE);
            const std::vector<std::string> after = slots();
            std::vector<std::string> changed;
            for (size_t i = 0; i < after.size(); ++i)
                if (after[i] != before[i]) changed.push_back(after[i]);
            // Comparing the whole list asks for two things at once: one slot alone has changed,
            // and it holds the folder joined with the name.
            EXPECT_EQ(changed, std::vector<std::string>{folder + "zz1.tmp"});
            // Named with a folder of its own, the name stands as typed.
            EXPECT_EQ(run(statement + " " + (here / "own.tmp").string()), DONE);
            // The run above leaves own.tmp in the slot. If a later item fills the same slot, its
            // zz1.tmp therefore counts as a change again instead of matching the old content.
            const std::vector<std::string> own = slots();
            EXPECT_NE(std::find(own.begin(), own.end(), (here / "own.tmp").string()), own.end());
        }
    }
    EXPECT_TRUE(fs::is_empty(here)) << "a statement wrote in the current folder";
    fs::current_path(was);
    export_filename[0] = '\0';
    // Without this the test would pass with nothing checked if no line of the manual had one of
    // the three kinds.
    EXPECT_GT(walked, 0);
}

TEST_F(Statements, ANameThatWouldNotFitIsRefusedNotCut) {
    std::snprintf(fileA_name, PATH_SIZE, "kept.dat");
    EXPECT_EQ(run("SET FILEA " + std::string(100, 'n')), DONE);
    const std::string first = fileA_name;
    // The first name fits, being /data/ and 100 letters. This folder takes PATH_SIZE - 48
    // characters with its two slashes, so another 100 make PATH_SIZE + 52, which is too long. The
    // slot must then still hold the whole first path, not the start of the new one.
    std::snprintf(data_dir, PATH_SIZE, "/%s/", std::string(PATH_SIZE - 50, 'd').c_str());
    EXPECT_EQ(run("SET FILEA " + std::string(100, 'n')).rfind("Path longer than", 0), 0u);
    EXPECT_EQ(std::string(fileA_name), first);
    // One box for the two runs: the name that fitted put up none.
    ASSERT_EQ(headless::box_texts().size(), 1u);
    EXPECT_EQ(headless::box_texts()[0].rfind("Path longer than", 0), 0u);
}

// The parameters of linear prediction: the points and the signals stored as their size (but -1,
// the automatic count of signals, as itself), an order of 0 or less as -1 (which LN then refuses).
TEST_F(Statements, LinearPredictionParameters) {
    // Nothing is reset between these lines, so the last one finds the 3 stored by the first. It
    // shows that a statement without its number keeps the old value.
    run_cases({
        {"SET LNpts -3", DONE, [] { return std::to_string(LNpts); }, "3"},
        {"SET LNnsig -1", DONE, [] { return std::to_string(LNnsig); }, "-1"},
        {"SET LNnsig -4", DONE, [] { return std::to_string(LNnsig); }, "4"},
        {"SET LNmdim 0", DONE, [] { return std::to_string(LNmdim); }, "-1"},
        {"SET LNmdim 16", DONE, [] { return std::to_string(LNmdim); }, "16"},
        {"SET LNpts", "SET LNpts: a number is missing", [] { return std::to_string(LNpts); }, "3"},
    });
    // These variables outlive the test and the fixture does not set them, so the values are put
    // back by hand.
    LNpts = 2;
    LNmdim = 64;
    LNnsig = -1;
}

// Some numbers are limited and others refused: DECPLACES 12 is stored as 9 and the macro
// completes, but REGISTER 10 stops it. MATH COMMENT takes the rest of the line as it stands, so
// the double space before the last word is kept.
TEST_F(Statements, WordsWithChoicesRefuseOthers) {
    run_cases(
        {
            {"SET LNdirection FORWARD", DONE, [] { return std::to_string(LNdirection); }, "1"},
            {"SET LNdirection sideways", "Macro error on LNdirection. Only FORWARD or BACKWARD allowed.",
             nullptr, ""},
            {"SET Integral clear", DONE, nullptr, ""},
            {"SET Integral 1.5 2.5", DONE, [] { return std::to_string(have_integrals()); }, "1"},
            {"SET Integral 1.5", "SET Integral: a number is missing", nullptr, ""},
            {"SET Integral 1.5 x", "SET Integral: \"x\" is not a number", nullptr, ""},
            {"SET FONT_AXIS 5", DONE, [] { return std::to_string(get_font_size(AXIS_FONT_ID)); }, "125"},
            {"SET FONT_INTEGRAL_VERTICAL 5", DONE,
             [] {
                 // Two readings share one number: a size of 125 times ten, plus 0 from
                 // get_ID_horizontal_font(), makes 1250.
                 return std::to_string(get_font_size(INTEGRAL_VERTICAL_FONT_ID) * 10 +
                                       get_ID_horizontal_font());
             },
             "1250"},
            {"SET MATH DECPLACES 12", DONE, [] { return std::to_string(calculator.decimals); }, "9"},
            {"SET MATH REGISTER 3", "SET MATH REGISTER: a number is missing", nullptr, ""},
            {"SET MATH REGISTER 3 1.5", DONE, [] { return real(get_register(3)); }, "1.5"},
            {"SET MATH REGISTER 10 1.5", "SET MATH REGISTER: 10 is outside 0 to 9", nullptr, ""},
            {"SET MATH COMMENT two words  kept", DONE, [] { return calculator.note_name; },
             "two words  kept"},
            {"SET MATH SOMETHING", "SET MATH: SOMETHING is not DECPLACES, REGISTER or COMMENT", nullptr, ""},
            {"SET SHIFT", "SET SHIFT: a number is missing", nullptr, ""},
            {"SET SHIFT 2 3", "SET SHIFT: there is no data set to reference", nullptr, ""},
            {"SET LF_GET_FILENAME lf.txt", DONE, [] { return std::string(get_LF_get_filename()); },
             "/data/lf.txt"},  // in the data folder
        },
        [] {
            // Both fonts go back to 120 before each case, so a 125 read back was set by that
            // case's own line.
            set_font(nullptr, 120, 0, 0, "Arial", "INTEGRAL_VERTICAL");
            set_font(nullptr, 120, 0, 0, "Arial", "Axis");
        });
    // The box log covers the whole table, so this also proves that the other refusals are reported
    // in the status line alone. The box breaks its text after the first sentence, where the status
    // line has a space.
    EXPECT_EQ(headless::box_texts(),
              std::vector<std::string>{"Macro error on LNdirection.\nOnly FORWARD or BACKWARD allowed."});
    LNdirection = 0;
}

// ---- DO ------------------------------------------------------------------------------------------

// The calculator's statements reach its registers, memories and integral values; an index outside
// a table is a macro error.
TEST_F(Statements, CalculatorOperations) {
    // The helpers reg and mem do not read anything yet: each returns a function bound to one
    // index, which run_cases calls once the macro has ended.
    auto reg = [](int n) { return [n] { return real(get_register(n)); }; };
    auto mem = [](int n) { return [n] { return real(get_memory(n)); }; };
    // Register k starts as k + 1, so that reading a wrong register shows in the value: register 3
    // holds 4 and register 9 holds 10. Integral 9 holds 42, and the two fitted lines have the
    // areas 12.5 and 7.25.
    auto stack = [] {
        reset_calculator();
        for (int k = 0; k < 10; ++k) set_register(k, k + 1);
        calculator.integrals[9] = 42;
        clear_LF_lines();
        add_LF_line(10, 100.0f, 5.0f, 12.5f);
        add_LF_line(20, 200.0f, 3.0f, 7.25f);
        headerA.sweep_width[0] = 6000.0f;
        headerA.chi = 0.25;
    };
    // Between tables the value goes from the first place to the second: register 3 holds 4, so
    // memory 42 becomes 4. A header word fills the place named before it, so SW1 puts 6000 in
    // register 2. Minus leaves 2 - 1 = 1 in register 0. A division moves the registers down, and
    // register 9 changes from 10 to 0. ENTER moves them up: 4.5 comes in and the old 1 goes to
    // register 1. ZOOM_REGION 4 1 2 reads its edges from registers 1 and 2, which hold 2 and 3.
    run_cases(
        {
            {"DO MATH REGISTER 3 MEMORY 42", DONE, mem(42), "4"},
            {"DO MATH MEMORY 100 REGISTER 0", "DO MATH MEMORY: 100 is outside 0 to 99", nullptr, ""},
            {"DO MATH REGISTER 10 MEMORY 1", "DO MATH REGISTER: 10 is outside 0 to 9", mem(1), "0"},
            {"DO MATH REGISTER 2 REGISTER 5", DONE, reg(5), "3"},
            {"DO MATH REGISTER 2 SW1", DONE, reg(2), "6000"},
            {"DO MATH MEMORY 7 CHI", DONE, mem(7), "0.25"},
            {"DO MATH MEMORY 99 REGISTER 9", DONE, reg(9), "0"},
            {"DO MATH INTEGRAL 9 MEMORY 99", DONE, mem(99), "42"},
            {"DO MATH INTEGRAL 9 REGISTER 0", DONE, reg(0), "42"},
            {"DO MATH INTEGRAL 1 OF1", "DO MATH INTEGRAL: OF1 is not REGISTER or MEMORY", nullptr, ""},
            {"DO MATH GET_LF_AREAS", DONE,
             [] {
                 // The third reading is integral 9, which held 42. It must be 0 now, so fetching
                 // the areas of two lines also clears that older entry.
                 return real(calculator.integrals[0]) + " " + real(calculator.integrals[1]) + " " +
                        real(calculator.integrals[9]);
             },
             "12.5 7.25 0"},
            {"DO MATH -", DONE, reg(0), "1"},
            {"DO MATH /", DONE, reg(9), "0"},
            {"DO MATH reciprocal", DONE, reg(0), "1"},
            {"DO MATH ENTER 4.5", DONE, [] { return real(get_register(0)) + " " + real(get_register(1)); },
             "4.5 1"},
            {"DO MATH clear", DONE, reg(5), "0"},
            {"DO MATH ZOOM_REGION 4 1 2", DONE,
             [] { return real(get_zoom_store_x0(4)) + " " + real(get_zoom_store_x1(4)); }, "2 3"},
            {"DO MATH ZOOM_REGION 4 1 10", "DO MATH ZOOM_REGION: 10 is outside 0 to 9", nullptr, ""},
            {"DO MATH", "DO MATH: an operation is missing", nullptr, ""},
            {"DO NOTHING", "DO NOTHING: no such action", nullptr, ""},
        },
        stack);
    reset_calculator();
    clear_LF_lines();
    headerA = cdff_header{};
}

// A header value takes register 0.
TEST_F(Statements, HeaderValuesTakeRegisterZero) {
    headerA.frequency[1] = 100.5f;
    set_register(0, 7.0);
    // Both lines run in one macro and both take 7, so storing a header value does not use up
    // register 0. SF2 belongs to the second dimension, which has index 1.
    EXPECT_EQ(run("DO MATH SF2\nDO MATH TMS"), DONE);
    EXPECT_FLOAT_EQ(headerA.frequency[1], 7.0f);
    EXPECT_DOUBLE_EQ(headerA.freq_tms, 7.0);
    reset_calculator();
}

// An axis value the readers would replace on reading the file back (header_values.h: a width
// beyond 1e8 Hz, an offset beyond 1e12 Hz, a frequency beyond 100000 MHz) is refused at once and
// the header keeps its value.
TEST_F(Statements, AxisValuesBeyondTheReadersRangeAreRefused) {
    headerA.sweep_width[0] = 4000.0f;
    headerA.offset[0] = 10.0f;
    headerA.frequency[0] = 400.0f;
    for (const char* value_word : {"SW1", "OF1", "SF1"}) {
        SCOPED_TRACE(value_word);
        // The value 1e30 lies beyond each of the three limits but still fits a float, so the
        // refusal has to come from the range check and not from an overflow.
        set_register(0, 1e30);
        const std::string statement = std::string("DO MATH ") + value_word;
        EXPECT_EQ(run(statement),
                  statement + ": register 0 holds 1e+30, which is not a legal value for " + value_word);
    }
    // SET reaches the offset by another way than DO MATH and has its own message, which quotes the
    // limit instead of a register. The offset must survive both attempts.
    EXPECT_EQ(run("SET OF1 1e30"),
              "SET OF1: 1e+30 Hz is beyond the offsets an axis takes (1e+12 Hz either way)");
    EXPECT_FLOAT_EQ(headerA.sweep_width[0], 4000.0f);
    EXPECT_FLOAT_EQ(headerA.offset[0], 10.0f);
    EXPECT_FLOAT_EQ(headerA.frequency[0], 400.0f);
    reset_calculator();
    headerA = cdff_header{};
}

TEST_F(Statements, SleepWaitsTheSleepTimeAndBeeps) {
    // Beeps are counted from here, so those made before the macro do not matter.
    const size_t beeps = headless::beeps().size();
    EXPECT_EQ(run("SET SLEEPTIME 1\nDO SLEEP"), DONE);
    EXPECT_EQ(headless::beeps().size(), beeps + 2);  // the sleep's and the completion's
}

// DO ZZWAIT returns as soon as the watched file's time differs from the one seen before: the first
// wait on an existing file goes on at once. Without a watched file it fails instead of waiting
// for ever.
TEST_F(Statements, ZZWaitGoesOnWhenTheWatchedFileIsNew) {
    set_ZZ_file_path(write_macro("watched.dat", "x").c_str());
    // Going on must also remember the file's time, which is why ZZ_file_unchanged() answers 1
    // afterwards for a file nobody has touched since.
    EXPECT_EQ(run("SET SLEEPTIME 500\nDO ZZWAIT 100"), DONE);
    EXPECT_EQ(ZZ_file_unchanged(), 1);

    set_ZZ_file_path("");
    // The 777 serves as a mark: the failed wait has to stop the macro, so the SET line after it
    // must not run and the sleep time must not take that value.
    EXPECT_NE(run("DO ZZWAIT 100\nSET SLEEPTIME 777"), DONE);
    EXPECT_EQ(headless::box_texts(),
              std::vector<std::string>{"DO ZZWAIT: no watched file is set (ZZ_File_Path)."});
    EXPECT_NE(sleep_time, 777);
}

// ---- ASK -----------------------------------------------------------------------------------------

TEST_F(Statements, AskTakesNumbersFromTheInputBox) {
    // An answer typed in the box is checked as a word in a SET line is: slice 9999 gets the same
    // refusal with ASK in front, and a slice number must be whole, so 2.5 is refused. A cancelled
    // box stops the macro and leaves the setting alone.
    struct {
        const char* line;
        const char* answer;  // null: the box is cancelled
        std::string status;
        std::function<std::string()> value;
        std::string expected;
        const char* prompt;
    } cases[] = {
        {"ASK S#", "120", DONE, [] { return real(get_sine_shift()); }, "120",
         "Enter desired value for Sine Shift (S#)"},
        {"ASK SL", "9999", "ASK SL: there is no slice 9999; the data set has 256.",
         [] { return std::to_string(slice_index); }, "0", "Enter desired slice Number"},
        {"ASK LB", "1.5", DONE, [] { return real(get_LB()); }, "1.5",
         "Enter desired value for line broadening (LB)"},
        {"ASK LB", nullptr, "ASK LB: no value was given", [] { return real(get_LB()); }, "0",
         "Enter desired value for line broadening (LB)"},
        {"ASK LB", "abc", "ASK LB: \"abc\" is not a number", [] { return real(get_LB()); }, "0",
         "Enter desired value for line broadening (LB)"},
        {"ASK SL", "2.5", "ASK SL: \"2.5\" is not a whole number", [] { return std::to_string(slice_index); },
         "0", "Enter desired slice Number"},
        {"ASK IF", "0.3", DONE, [] { return real(get_GF()); }, "0.3",
         "Enter desired value for Lorentz/Gauss Resolution Enhancement (GF)"},
        {"ASK T1", "7", DONE, [] { return std::to_string(get_T1()); }, "7",
         "Enter desired value for Trapezoidal Multiplcation (T1)."},
        {"ASK SHIFT", "2.5", DONE, [] { return real(get_SZ_ppm()); }, "2.5",
         "Enter desired shift in PPM for tallest peak in zoom region."},
        {"ASK MATH REGISTER 4", "2.5", DONE, [] { return real(get_register(4)); }, "2.5",
         "Enter value for Register 4."},
        {"ASK MATH MEMORY 42", "-1", DONE, [] { return real(get_memory(42)); }, "-1",
         "Enter value for Memory 42."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // LB is zeroed for the refusals that expect 0, since an earlier case stores 1.5. Emptying
        // the dialog log lets the check below demand exactly one box for this statement.
        set_LB(0);
        clear_dialog_log();
        // With nothing scripted the box closes as cancelled, so a null answer needs no action
        // here.
        if (c.answer)
            headless::script_dialog("Input_Box",
                                    {headless::set_field(INPUT_BOX_ANSWER, c.answer), headless::enter()});
        EXPECT_EQ(run(c.line), c.status);
        EXPECT_EQ(c.value(), c.expected);
        ASSERT_EQ(headless::dialogs().size(), 1u);
        // The prompt is compared whole. For registers and memories it carries the index from the
        // statement, 4 or 42, so a wrong index would show here as well as in the value.
        EXPECT_EQ(headless::dialogs()[0].opened.text(INPUT_BOX_PROMPT), c.prompt);
    }
}

TEST_F(Statements, AskFileNamesThroughTheFileDialog) {
    // Used here just to put a file on the disk for the dialog to answer with; it is never run as a
    // macro.
    const std::string file = write_macro("chosen.dat", "x");
    std::vector<int16_t> named;
    on_key() = [&named](HWND, int) { named = {macro_named_fileA(), macro_named_fileB()}; };
    headless::answer_open_file(file);
    EXPECT_EQ(run("ASK FILEA\nX"), DONE);
    EXPECT_EQ(std::string(fileA_name), file);
    EXPECT_STREQ(fileA_title, "chosen.dat");
    EXPECT_EQ(named, (std::vector<int16_t>{1, 0}));
    ASSERT_FALSE(headless::choosers().empty());
    EXPECT_EQ(headless::choosers().back().title, "Open File A");

    headless::answer_open_file(file);
    // The export name is asked for through File B's slot, so one answer fills both names. When the
    // dialog is cancelled, export_filename must keep the file chosen before.
    EXPECT_EQ(run("ASK EXPORTFILE"), DONE);
    EXPECT_EQ(std::string(fileB_name), file);  // File B's name stays changed
    EXPECT_EQ(std::string(export_filename), file);
    headless::cancel_chooser("open");
    EXPECT_EQ(run("ASK EXPORTFILE"), "ASK EXPORTFILE: no file was chosen");
    EXPECT_EQ(std::string(export_filename), file);

    headless::cancel_chooser("open");
    EXPECT_EQ(run("ASK FILEB"), "ASK FILEB: no file was chosen");
    EXPECT_EQ(run("ASK NOTHING"), "ASK NOTHING: no such question");
}

// ---- The input boxes -------------------------------------------------------------------------------

TEST_F(Statements, TheInputBoxLeavesThePromptWhenNothingIsTyped) {
    // A result of 1 does not mean that anything was typed. After a bare Enter message_buffer holds
    // the prompt itself, so a caller has to look at the text to tell this from an answer.
    headless::script_dialog("Input_Box", {headless::enter()});
    EXPECT_EQ(input_box(window, "Enter it"), 1);
    EXPECT_STREQ(message_buffer, "Enter it");

    headless::script_dialog(
        "Input_Box", {headless::set_field(INPUT_BOX_ANSWER, std::string(100, '7')), headless::enter()});
    // Of the 100 characters typed, 79 are kept; the rest is dropped without changing the result of
    // 1.
    EXPECT_EQ(input_box(window, "Enter it"), 1);
    EXPECT_EQ(std::string(message_buffer), std::string(79, '7'));

    EXPECT_EQ(input_box(window, "Enter it"), 0);  // nothing scripted: Cancel
}

TEST_F(Statements, TheEditBoxKeepsOrPutsBackItsText) {
    struct {
        const char* name;
        std::vector<headless::dialog_action> actions;
        int result;
        std::string text;
    } cases[] = {
        {"OK keeps the edit", {headless::set_field(EDIT_BOX_TEXT, "edited"), headless::enter()}, 1, "edited"},
        {"Cancel puts it back",
         {headless::set_field(EDIT_BOX_TEXT, "edited"), headless::escape()},
         0,
         "original"},
        {"a long edit is cut",
         {headless::set_field(EDIT_BOX_TEXT, std::string(90, 'e')), headless::enter()},
         1,
         std::string(79, 'e')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box takes its text from message_buffer and leaves its result there, so the buffer is
        // filled afresh for each case; otherwise Cancel would put back what the case before had
        // left.
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "original");
        headless::script_dialog("EDIT_BOX", c.actions);
        EXPECT_EQ(edit_box(window), c.result);
        EXPECT_EQ(std::string(message_buffer), c.text);
    }
}

// ---- The previous zoom region ----------------------------------------------------------------------

TEST_F(Statements, SwappingTwiceGivesTheZoomRegionBack) {
    // Assigning the members directly records no previous region, so whatever the checks below find
    // there was stored by the two setters.
    show.zoom_x0 = 1;
    show.zoom_x1 = 2;
    show.zoom_y0 = 3;
    show.zoom_y1 = 4;
    // Each setter keeps only the edges it replaces: this one keeps 1 and 3, the next one 2 and 4.
    // If the second kept the whole region, the previous one would read 10, 2, 30, 4 instead of 1,
    // 2, 3, 4.
    set_zoom_start(10, 30);
    set_zoom_end(20, 40);
    EXPECT_EQ(
        (std::vector<int>{get_prev_zoom_x0(), get_prev_zoom_x1(), get_prev_zoom_y0(), get_prev_zoom_y1()}),
        (std::vector<int>{1, 2, 3, 4}));
    // The swap exchanges the two regions and does not merely copy the old one back: 10, 20, 30, 40
    // must be kept as the previous region for the second swap to find.
    swap_previous_zoom();
    EXPECT_EQ((std::vector<int>{show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              (std::vector<int>{1, 2, 3, 4}));
    swap_previous_zoom();
    EXPECT_EQ((std::vector<int>{show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              (std::vector<int>{10, 20, 30, 40}));
    set_zoom_x1(25);  // only the member it changes is kept
    EXPECT_EQ((std::vector<int>{get_prev_zoom_x0(), get_prev_zoom_x1()}), (std::vector<int>{1, 20}));
}

}  // namespace
