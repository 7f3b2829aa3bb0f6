// The choosers headless: scripted answers by kind, what each chooser would refuse, failures the
// caller must report, and the records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/choosers.h"
#include "platform/headless.h"

namespace {

using Strings = std::vector<std::string>;

// Each test works in a folder of its own with a "data" folder holding one file.
class ChooserTest : public ::testing::Test {
   protected:
    // The scratch folder exists before anything else runs because the scripted paths and the file
    // a.nmr hang off it. The reset comes ahead of the two headless settings, so each test begins
    // from a known state and then adds its own handler.
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and dir_ may be taken from it only after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "kavo-choosers-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        headless::reset();
        headless::echo_unscripted_boxes(false);
        // The handler captures this fixture and appends to its list, so a test can check exactly
        // which choosers ran without an answer, in order.
        headless::on_unscripted_dialog([this](const std::string& what) { unscripted.push_back(what); });
        std::filesystem::create_directory(path("data"));
        std::ofstream(path("data/a.nmr")) << "x";
    }
    // The reset happens while the fixture still exists, since the handler from SetUp points into
    // it.
    void TearDown() override {
        headless::reset();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Builds a chooser that accepts only existing files below the data folder. The start name and
    // max_path keep their defaults, so a test that needs others sets them on the returned copy
    // before running it.
    file_chooser open_in_data() {
        file_chooser c;
        c.initial_dir = path("data");
        c.filters = {{"All Files (*.*)", "*.*"}, {"NMR Files (*.NMR, *.FID)", "*.nmr;*.fid"}};
        c.flags = FILE_CHOOSER_FILE_MUST_EXIST | FILE_CHOOSER_PATH_MUST_EXIST | FILE_CHOOSER_HIDE_READ_ONLY;
        return c;
    }
    Strings unscripted;

   private:
    std::filesystem::path dir_;
};

TEST_F(ChooserTest, OpenTakesTheScriptedFileMadeWholeAgainstTheStartFolder) {
    struct {
        std::string answer;
        bool chosen;
        std::string problem_part;
    } const cases[] = {
        {"a.nmr", true, ""},
        {"", false, ""},  // cancelled
        {"missing.nmr", false, "no file"},
        {"../nofolder/b.nmr", false, "no folder"},
        {".", false, "no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::answer_open_file(c.answer);
        file_chooser chooser = open_in_data();
        chooser.file = "start";
        EXPECT_EQ(run_open_file_chooser(nullptr, chooser), c.chosen);
        EXPECT_EQ(last_chooser_error(), CHOOSER_ERROR_NONE);
        EXPECT_EQ(chooser.file, c.chosen ? path("data/a.nmr") : "start");
        EXPECT_EQ(chooser.file_title, c.chosen ? "a.nmr" : "");
        // The newest record is the one for the run just made. Its initial field holds the name the
        // caller passed in, even when the run then replaced that name.
        const chooser_record& r = headless::choosers().back();
        EXPECT_TRUE(r.scripted);
        EXPECT_EQ(r.kind, "open");
        EXPECT_EQ(r.initial, "start");
        EXPECT_EQ(r.chosen, c.chosen);
        EXPECT_NE(r.problem.find(c.problem_part), std::string::npos) << r.problem;
    }
    EXPECT_TRUE(unscripted.empty());
}

// Without the must-exist flag a new name passes, and the existing a.nmr passes too, with no
// further answer needed for the overwrite prompt. The data folder itself is refused because it is
// no file name, and sub/new.nmr because data/sub was never created.
TEST_F(ChooserTest, SaveMayNameANewFileButNotAFolder) {
    const struct {
        std::string answer;
        bool chosen;
    } cases[] = {{"new.nmr", true}, {"a.nmr", true}, {path("data"), false}, {"sub/new.nmr", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::answer_save_file(c.answer);
        file_chooser chooser;
        chooser.initial_dir = path("data");
        chooser.flags = FILE_CHOOSER_OVERWRITE_PROMPT | FILE_CHOOSER_PATH_MUST_EXIST;
        EXPECT_EQ(run_save_file_chooser(nullptr, chooser), c.chosen);
    }
}

TEST_F(ChooserTest, FailuresTheCallerReports) {
    // A path longer than the caller's buffer is no answer it could hold.
    headless::answer_open_file("a.nmr");
    file_chooser small = open_in_data();
    small.max_path = path("data/a.nmr").size();  // one byte short of the terminator
    EXPECT_FALSE(run_open_file_chooser(nullptr, small));
    EXPECT_EQ(last_chooser_error(), CHOOSER_ERROR_BUFFER_TOO_SMALL);
    EXPECT_TRUE(small.file.empty());

    // A bad start name fails before anything is shown: the scripted answer waits for the retry.
    headless::answer_open_file("a.nmr");
    // The hex escape stops at the letter n, so the first name holds a single control character.
    // The second is refused for its 300 characters. Both give the same error code and leave the
    // caller's name as it was.
    for (const std::string& bad : {std::string("bad\x01name"), std::string(300, 'n')}) {
        file_chooser c = open_in_data();
        c.file = bad;
        EXPECT_FALSE(run_open_file_chooser(nullptr, c));
        EXPECT_EQ(last_chooser_error(), CHOOSER_ERROR_INVALID_FILE_NAME);
        EXPECT_EQ(c.file, bad);
    }
    // Neither failing run above may use up the queued answer. Had one of them taken it, this run
    // would be unscripted and return false. Its success also shows that the earlier error code is
    // cleared.
    file_chooser retry = open_in_data();
    EXPECT_TRUE(run_open_file_chooser(nullptr, retry));
    EXPECT_EQ(last_chooser_error(), CHOOSER_ERROR_NONE);

    // A script can make any chooser fail with a given error.
    headless::fail_chooser("open", 0x3001);
    file_chooser failing = open_in_data();
    EXPECT_FALSE(run_open_file_chooser(nullptr, failing));
    EXPECT_EQ(last_chooser_error(), 0x3001);
    EXPECT_EQ(headless::choosers().back().error, 0x3001);
}

// A chooser with no answer behaves as if the user had cancelled: it returns false, and the colour
// passed by pointer is untouched. The reported names follow the order of the calls, so reordering
// the runs means reordering the expected list.
TEST_F(ChooserTest, UnscriptedChoosersAreCancelledAndReported) {
    file_chooser open = open_in_data();
    file_chooser save;
    COLORREF color = RGB(1, 2, 3);
    font_choice font;
    printer_choice printer;
    EXPECT_FALSE(run_open_file_chooser(nullptr, open));
    EXPECT_FALSE(run_save_file_chooser(nullptr, save));
    EXPECT_FALSE(run_color_chooser(nullptr, &color));
    EXPECT_FALSE(run_font_chooser(nullptr, font));
    EXPECT_FALSE(run_print_chooser(nullptr, printer));
    EXPECT_EQ(color, RGB(1, 2, 3));
    EXPECT_EQ(unscripted,
              (Strings{"chooser open", "chooser save", "chooser color", "chooser font", "chooser print"}));
    // Cancelled runs are recorded as well, one record each. The count of five relies on the reset
    // in SetUp.
    EXPECT_EQ(headless::choosers().size(), 5u);
}

// The answer is three decimal numbers in red, green, blue order. 300 is beyond a colour byte, "1
// 2" lacks a part and "x" is no number; each of these refuses the whole answer, so no half-read
// colour reaches the caller.
TEST_F(ChooserTest, ColourFromTheScriptOrUnchanged) {
    const struct {
        std::string answer;
        bool chosen;
        COLORREF result;
    } cases[] = {
        {"255 128 0", true, RGB(255, 128, 0)}, {"", false, RGB(9, 9, 9)},
        {"300 0 0", false, RGB(9, 9, 9)},      {"1 2", false, RGB(9, 9, 9)},
        {"1 2 x", false, RGB(9, 9, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Raw text is queued here because answer_color takes a finished COLORREF and could not
        // express a malformed answer.
        headless::queue_dialog_answer("color", c.answer);
        COLORREF color = RGB(9, 9, 9);
        EXPECT_EQ(run_color_chooser(nullptr, &color), c.chosen);
        EXPECT_EQ(color, c.result);
        EXPECT_EQ(headless::choosers().back().initial, "9 9 9");
    }
    headless::answer_color(RGB(10, 20, 30));
    COLORREF color = 0;
    ASSERT_TRUE(run_color_chooser(nullptr, &color));
    EXPECT_EQ(color, RGB(10, 20, 30));
}

// Slot 3 gives back what was stored. Slot 16 and slot -1 lie outside the table: the write to 16
// has no visible effect, and reading either gives white, the same as slot 0, which was not set.
TEST_F(ChooserTest, CustomColoursAreKeptForTheRun) {
    set_custom_color(3, RGB(1, 2, 3));
    set_custom_color(16, RGB(4, 5, 6));
    EXPECT_EQ(custom_color(3), RGB(1, 2, 3));
    EXPECT_EQ(custom_color(0), RGB(255, 255, 255));
    EXPECT_EQ(custom_color(16), RGB(255, 255, 255));
    EXPECT_EQ(custom_color(-1), RGB(255, 255, 255));
}

// The second field is the size in tenths of a point, and the height follows at 96 dpi, rounded to
// nearest: 120 x 96 / 720 gives -16, 110 gives 14.67 and so -15, 100 gives 13.33 and so -13. Plain
// truncation would make the second one -14.
TEST_F(ChooserTest, FontChoiceGivesSizeHeightAndEffects) {
    font_choice start;
    std::strcpy(start.font.face_name, "Arial");
    start.font.height = -16;
    start.font.escapement = 900;
    start.color = RGB(0, 0, 255);
    const struct {
        std::string answer;
        bool effects;
        int height;
        int weight;
        std::uint8_t underline;
        COLORREF color;
        std::string face;
    } cases[] = {
        {"Courier New;120;700;1;1;0;255 0 0", true, -16, 700, 1, RGB(255, 0, 0), "Courier New"},
        {"Courier New;110;400;0;0;0;255 0 0", true, -15, 400, 0, RGB(255, 0, 0), "Courier New"},
        // Without effects the chooser offers no colour or underline: they stay.
        {"Courier New;100;400;0;1;0;255 0 0", false, -13, 400, 0, RGB(0, 0, 255), "Courier New"},
        // A face longer than the record holds is cut, terminator kept.
        {std::string(40, 'F') + ";120;400;0;0;0;0 0 0", true, -16, 400, 0, 0, std::string(31, 'F')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::queue_dialog_answer("font", c.answer);
        // Every row works on a fresh copy of start, so a colour or underline that should stay is
        // compared with the start value and not with the previous row's result.
        font_choice choice = start;
        choice.effects = c.effects;
        ASSERT_TRUE(run_font_chooser(nullptr, choice));
        EXPECT_EQ(choice.font.height, c.height);
        EXPECT_EQ(choice.font.weight, c.weight);
        EXPECT_EQ(choice.font.underline, c.underline);
        EXPECT_EQ(choice.color, c.color);
        EXPECT_EQ(std::string(choice.font.face_name), c.face);
        EXPECT_EQ(choice.font.escapement, 900);  // not the chooser's to change
    }
    // In turn these have a size of zero, a 2 where only 0 or 1 fits, no face, and no colour field.
    // The whole font record is compared afterwards, so a refused answer may not leave even one
    // field changed.
    for (const char* bad : {"Arial;0;400;0;0;0;0 0 0", "Arial;120;400;2;0;0;0 0 0", ";120;400;0;0;0;0 0 0",
                            "Arial;120;400;0;0;0"}) {
        SCOPED_TRACE(bad);
        headless::queue_dialog_answer("font", bad);
        font_choice choice = start;
        EXPECT_FALSE(run_font_chooser(nullptr, choice));
        EXPECT_EQ(choice.font, start.font);
        EXPECT_FALSE(headless::choosers().back().problem.empty());
    }
}

// The answer sets point_size but no height, so the height must be derived from the size: 140 x 96
// / 720 is 18.67, which rounds to -19.
TEST_F(ChooserTest, TypedFontAnswerComesBackAsGiven) {
    font_choice answer;
    std::strcpy(answer.font.face_name, "Times New Roman");
    answer.point_size = 140;
    answer.font.weight = 700;
    answer.font.italic = 1;
    answer.color = RGB(0, 128, 0);
    headless::answer_font(answer);
    font_choice choice;
    ASSERT_TRUE(run_font_chooser(nullptr, choice));
    EXPECT_EQ(choice.point_size, 140);
    EXPECT_EQ(choice.font.height, -19);
    EXPECT_EQ(choice.font.italic, 1);
    EXPECT_EQ(choice.color, RGB(0, 128, 0));
    EXPECT_EQ(std::string(choice.font.face_name), "Times New Roman");
}

// The six fields are printer, file, paper width, paper height, dpi and landscape. An empty field
// keeps the caller's value, but its separator is still required: "lab;;;;;" changes just the
// printer, while "lab" alone is refused. A width of -1 or a dpi of 0 refuses the whole answer.
TEST_F(ChooserTest, PrinterChoiceKeepsWhatTheAnswerLeavesOpen) {
    printer_choice start;
    start.printer_name = "office";
    start.page.dpi = 300;
    const struct {
        std::string answer;
        bool chosen;
        std::string printer, file;
        double width;
        int dpi;
        bool landscape;
    } cases[] = {
        {"lab;;;;;", true, "lab", "", 210.0, 300, false},
        {";" + path("out.pdf") + ";215.9;279.4;600;1", true, "office", path("out.pdf"), 215.9, 600, true},
        {";;-1;;;", false, "office", "", 210.0, 300, false},
        {";;;;0;", false, "office", "", 210.0, 300, false},
        {"lab", false, "office", "", 210.0, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        headless::queue_dialog_answer("print", c.answer);
        printer_choice choice = start;
        // The third argument asks for the setup form of the chooser, which is seen here only
        // through the title "setup" in the record.
        EXPECT_EQ(run_print_chooser(nullptr, choice, true), c.chosen);
        EXPECT_EQ(choice.printer_name, c.printer);
        EXPECT_EQ(choice.output_file, c.file);
        EXPECT_DOUBLE_EQ(choice.page.width_mm, c.width);
        EXPECT_EQ(choice.page.dpi, c.dpi);
        EXPECT_EQ(choice.page.landscape, c.landscape);
        EXPECT_EQ(headless::choosers().back().title, "setup");
    }
    printer_choice typed;
    typed.output_file = path("typed.pdf");
    headless::answer_print(typed);
    printer_choice choice = start;
    ASSERT_TRUE(run_print_chooser(nullptr, choice));
    EXPECT_EQ(choice.output_file, path("typed.pdf"));
}

// Answers wait by kind. The open run finds none of its own and is reported as unscripted, and the
// save answer queued before it is still there for the save run.
TEST_F(ChooserTest, AnswersOfOneKindAreNotTakenByAnother) {
    headless::answer_save_file("new.nmr");
    file_chooser open = open_in_data();
    EXPECT_FALSE(run_open_file_chooser(nullptr, open));  // unscripted: the save answer waits
    file_chooser save;
    save.initial_dir = path("data");
    EXPECT_TRUE(run_save_file_chooser(nullptr, save));
    EXPECT_EQ(save.file, path("data/new.nmr"));
    EXPECT_EQ(unscripted, (Strings{"chooser open"}));
}

}  // namespace
