// The file viewer: the page of each layout as drawn, paging at the ends of the file, LOOKPARMS,
// a file that is missing or changes under the viewer, and the text copy for the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "display/look.h"
#include "display/look_lines.h"
#include "display_fixture.h"
#include "platform/clipboard.h"
#include "platform/headless.h"
#include "resources/look_dialog.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

class LookTest : public DisplayTest {
   protected:
    void TearDown() override {
        reset_LOOK_state();
        DisplayTest::TearDown();
    }
    // A file of the given bytes, opened in the viewer.
    void open(const std::string& bytes, const std::string& name = "look.bin") {
        kavo_test::write_file_bytes(path(name), bytes);
        set_LOOK_file_name(path(name).c_str());
        ASSERT_TRUE(do_LOOK(nullptr).ok());
        ASSERT_TRUE(is_LOOK_mode());
    }
    // Plays the user's part in the next LOOKPARMS and opens it.
    void parms(std::vector<headless::dialog_action> actions) {
        headless::script_dialog("LOOKPARMS", std::move(actions));
        LOOK_parms_dialog(nullptr);
    }
    void choose_layout(int button) { parms({headless::click(button), headless::enter()}); }
    // The lines of one paint.
    std::vector<std::string> page() {
        recording_dc dc;
        draw_LOOK(view(), dc, nullptr);
        return texts(dc);
    }
    static std::vector<std::string> words(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
};

std::string counting_bytes(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

TEST_F(LookTest, BinaryPageOfAShortFileShowsItsBytesThenEmptyOffsets) {
    open(counting_bytes(100));
    const auto lines = page();
    ASSERT_EQ(lines.size(), 2u + 30u);  // title, header, 30 lines
    EXPECT_EQ(lines[0].rfind("Binary Look at " + path("look.bin") + "     ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("     100 bytes"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "    Byte    0   1   2   3   4   5   6   7   8   9     Text");
    EXPECT_EQ(lines[2 + 6], "      60   3C  3D  3E  3F  40  41  42  43  44  45   <=>?@ABCDE");
    EXPECT_EQ(lines[2 + 0], "       0   00  01  02  03  04  05  06  07  08  09   ..........");
    EXPECT_EQ(lines[2 + 10], "     100 " + std::string(40, ' ') + "   " + std::string(10, ' '));
    EXPECT_EQ(lines[2 + 29].substr(0, 9), "     290 ");

    LOOK_move(2);  // a page down in a file shorter than a page
    EXPECT_EQ(get_LOOK_offset(), 0);
    EXPECT_EQ(services().beeps, 1);
}

// A 1000-byte file has 250 words; pages of 30 lines: the last full page starts at word 220.
TEST_F(LookTest, PagingStopsAtTheLastFullPage) {
    open(std::string(1000, 'x'));
    choose_layout(LOOK_PARMS_CDFF);
    ASSERT_EQ(get_LOOK_layout(), LOOK_CDFF);
    struct {
        long from;
        int step;
        long to;
        int beeps;
    } cases[] = {
        {210, 2, 240, 0},  // taken whole, past the last full page
        {240, 2, 220, 1},  // then held at the last full page
        {220, 1, 221, 0}, {221, 1, 220, 1},
        {25, -2, 0, 0},  // word layouts go back to the start without a beep
        {0, -1, 0, 0},    {40, -2, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.step));
        services().beeps = 0;
        set_LOOK_offset(c.from);
        LOOK_move(c.step);
        EXPECT_EQ(get_LOOK_offset(), c.to);
        EXPECT_EQ(services().beeps, c.beeps);
    }
    // The page of word 240 stops at the last word.
    set_LOOK_offset(240);
    const auto lines = page();
    ASSERT_EQ(lines.size(), 3u + 10u);
    EXPECT_EQ(words(lines.back())[0], "249");
}

TEST_F(LookTest, BinaryPagingBeepsAtBothEnds) {
    open(counting_bytes(1000));
    struct {
        long from;
        int step;
        long to;
        int beeps;
    } cases[] = {
        {0, 2, 300, 0},  {700, 2, 1000, 0}, {1000, 2, 700, 1}, {700, 1, 710, 0}, {701, 1, 700, 1},
        {250, -2, 0, 1}, {300, -2, 0, 0},   {5, -1, 0, 1},     {10, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.step));
        services().beeps = 0;
        set_LOOK_offset(c.from);
        LOOK_move(c.step);
        EXPECT_EQ(get_LOOK_offset(), c.to);
        EXPECT_EQ(services().beeps, c.beeps);
    }
}

TEST_F(LookTest, WordLayoutsShowTheWordAsIntegerFloatHexAndText) {
    struct {
        int button;
        std::string bytes;
        std::vector<std::string> line;  // the first dump line, split at blanks
    } cases[] = {
        {LOOK_PARMS_CDFF,
         std::string("\x00\x00\x80\x3f", 4),
         {"0", "1065353216", "1.000000e+00", "3f800000", "...?"}},
        {LOOK_PARMS_UNIX, std::string("\x00\x00\x80\x3f", 4), {"0", "32831", "4.600603e-41", "803f", "...?"}},
        {LOOK_PARMS_MACINTOSH,
         std::string("\x3f\x80\x00\x00", 4),
         {"0", "1065353216", "1.000000e+00", "3f800000", "?..."}},
        // 1280: word 0 is 2^18, word 1 is 0: the pair is 2^28 x 2^-29
        {LOOK_PARMS_1280,
         std::string("\x40\x00\x00\x00\x00", 5),
         {"0", "262144", "5.000000e-01", "40000", "1000000"}},
        // Aspect: a fraction of one half at exponent 1; six-bit field 16 is "P"
        {LOOK_PARMS_ASPECT,
         std::string("\x40\x00\x00\x00\x20\x00", 6),
         {"0", "4194304", "1.000000e+00", "400000", "20000000", "P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open(c.bytes);
        choose_layout(c.button);
        const auto lines = page();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(words(lines[3]), c.line) << lines[3];
        reset_LOOK_state();
    }
}

TEST_F(LookTest, TheHeadersOfEachLayout) {
    open(counting_bytes(64));
    const std::string word_header = "DECIMAL         INTEGER              FLOAT           HEX      TEXT";
    const std::string small_header = "DECIMAL      INTEGER           FLOAT        HEX       OCTAL     SixBit";
    struct {
        int button;
        const char* title;
        std::string header;
        const char* second;
    } cases[] = {
        {LOOK_PARMS_CDFF, "CDFF Look at ", word_header, "LOCATION          VALUE"},
        {LOOK_PARMS_UNIX, "Unix Look at ", word_header, "LOCATION          VALUE"},
        {LOOK_PARMS_MACINTOSH, "Macintosh Look at ", word_header, "LOCATION          VALUE"},
        {LOOK_PARMS_1280, "1280 Look at ", small_header, "LOCATION       VALUE"},
        {LOOK_PARMS_ASPECT, "Aspect Look at ", small_header, "LOCATION       VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        choose_layout(c.button);
        const auto lines = page();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind(c.title, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], c.header);
        EXPECT_EQ(lines[2], c.second);
    }
}

// In the 20-bit layout the down arrow moves one word and Page Down one page.
TEST_F(LookTest, SmallWordLayoutsMoveByWordsAndPages) {
    open(std::string(1000, '\0'));  // 400 words of 20 bits
    choose_layout(LOOK_PARMS_1280);
    LOOK_move(1);
    EXPECT_EQ(get_LOOK_offset(), 1);
    LOOK_move(2);
    EXPECT_EQ(get_LOOK_offset(), 31);
    set_LOOK_offset(380);
    LOOK_move(1);  // beyond 400 - 30
    EXPECT_EQ(get_LOOK_offset(), 370);
    // Past the end the page still has its lines, with only the word numbers.
    set_LOOK_offset(395);
    const auto lines = page();
    ASSERT_EQ(lines.size(), 3u + 30u);
    EXPECT_EQ(words(lines[3 + 3]).size(), 5u);  // word 398: number, value, float, hex, octal
    EXPECT_EQ(words(lines[3 + 4]).size(), 4u);  // word 399 starts no whole pair: no float
    EXPECT_EQ(words(lines[3 + 5]), std::vector<std::string>{"400"});
}

TEST_F(LookTest, ParametersAreKeptInRangeAndCancelPutsThemBack) {
    open(std::string(1000, 'x'));
    struct {
        const char* position;
        const char* lines;
        long offset;
        int kept_lines;
    } cases[] = {
        {"-5", "0", 0, 1},         {"12.9", "-3", 12, 1},
        {"5000", "40", 980, 40},  // beyond the file: 20 bytes before its end
        {"abc", "1e30", 0, 10000}, {"1000", "25", 1000, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.lines);
        parms({headless::set_field(LOOK_PARMS_POSITION, c.position),
               headless::set_field(LOOK_PARMS_LINES, c.lines), headless::enter()});
        EXPECT_EQ(get_LOOK_offset(), c.offset);
        EXPECT_EQ(get_LOOK_lines(), c.kept_lines);
    }
    set_LOOK_offset(7);
    parms({headless::set_field(LOOK_PARMS_LINES, "12"), headless::set_field(LOOK_PARMS_POSITION, "99"),
           headless::click(LOOK_PARMS_ASPECT), headless::escape()});
    EXPECT_EQ(get_LOOK_lines(), 25);
    EXPECT_EQ(get_LOOK_offset(), 7);
    EXPECT_EQ(get_LOOK_layout(), LOOK_BINARY);
}

TEST_F(LookTest, ParametersOfAFileShorterThanTwentyBytesStayAtItsStart) {
    open(counting_bytes(10));
    parms({headless::set_field(LOOK_PARMS_POSITION, "50"), headless::enter()});
    EXPECT_EQ(get_LOOK_offset(), 0);
}

TEST_F(LookTest, TheDialogOpensOnTheCurrentValuesWithTheChosenField) {
    open(counting_bytes(100));
    for (int focus : {0, 1}) {
        SCOPED_TRACE(focus);
        set_LOOK_focus(focus);
        set_LOOK_offset(30);
        parms({headless::escape()});
        const dialog_record& shown = headless::dialogs().back();
        EXPECT_EQ(shown.opened.text(LOOK_PARMS_POSITION), "30");
        EXPECT_EQ(shown.opened.text(LOOK_PARMS_LINES), "30");
        EXPECT_TRUE(shown.opened.checked(LOOK_PARMS_BINARY));
        EXPECT_EQ(shown.opened.focus, focus ? LOOK_PARMS_LINES : LOOK_PARMS_POSITION);
        EXPECT_TRUE(shown.opened.focus_all_selected);
    }
}

TEST_F(LookTest, AMissingFileIsAskedForAgainUntilTheUserCancels) {
    const std::string missing = path("gone.bin");
    set_LOOK_file_name(missing.c_str());
    services().file_dialog_answers.push_back({"", 0});  // cancel
    EXPECT_FALSE(do_LOOK(nullptr).ok());
    EXPECT_FALSE(is_LOOK_mode());
    EXPECT_EQ(subroutine_depth(0), 0);
    const auto boxes = services().box_texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "File [ " + missing + " ] not found.\nSpelled correctly?\nPath correct?\nDoes the file exist?");
    EXPECT_EQ(boxes[1].rfind("Cannot open file [ ", 0), 0u);
    EXPECT_NE(boxes[1].find(" ]\nTherefore, cannot start look."), std::string::npos);
    EXPECT_EQ(services().beeps, 2);
}

TEST_F(LookTest, AFolderOrAMissingFileLeadsToAChoiceThatOpens) {
    kavo_test::write_file_bytes(path("real.bin"), counting_bytes(20));
    std::filesystem::create_directory(path("folder"));
    for (const std::string& bad : {path("gone.bin"), path("folder")}) {
        SCOPED_TRACE(bad);
        services().reset();
        set_LOOK_file_name(bad.c_str());
        services().file_dialog_answers.push_back({path("real.bin"), 0});
        EXPECT_TRUE(do_LOOK(nullptr).ok());
        EXPECT_TRUE(is_LOOK_mode());
        EXPECT_EQ(std::string(get_LOOK_file_name()), path("real.bin"));
        EXPECT_EQ(services().box_texts().size(), 1u);
        EXPECT_EQ(subroutine_depth(0), 1);
        leave_LOOK(nullptr);
        EXPECT_EQ(subroutine_depth(0), 0);
    }
}

TEST_F(LookTest, NoFileNameAsksFirstAndCancelStartsNothing) {
    services().file_dialog_answers.push_back({"", 0});
    EXPECT_FALSE(do_LOOK(nullptr).ok());
    EXPECT_FALSE(is_LOOK_mode());
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    const auto boxes = services().box_texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Therefore, cannot start look."), std::string::npos);
}

// The size the viewer read at opening no longer holds: the file was cut short behind its back.
// Every layout draws what is left and never reads past it.
TEST_F(LookTest, AFileCutShortWhileShownDrawsWhatIsLeft) {
    open(counting_bytes(200));
    std::filesystem::resize_file(path("look.bin"), 7);
    for (int button :
         {LOOK_PARMS_BINARY, LOOK_PARMS_CDFF, LOOK_PARMS_UNIX, LOOK_PARMS_1280, LOOK_PARMS_ASPECT}) {
        SCOPED_TRACE(button);
        choose_layout(button);
        const auto lines = page();
        if (button == LOOK_PARMS_BINARY) {
            EXPECT_EQ(lines[2], "       0   00  01  02  03  04  05  06" + std::string(12, ' ') +
                                    "   ......." + std::string(3, ' '));
            EXPECT_EQ(lines[3].substr(0, 9), "      10 ");
        }
        if (button == LOOK_PARMS_CDFF || button == LOOK_PARMS_UNIX) {
            EXPECT_EQ(lines.size(), 3u + 1u);
        }
    }
}

// Files of every length up to a few words, in every layout and at every start: the page is drawn
// without reading past the end, and a forward move never leaves a page start beyond the file.
TEST_F(LookTest, ShortFilesInEveryLayoutAndPosition) {
    for (int size = 0; size <= 13; ++size) {
        open(counting_bytes(size), "short" + std::to_string(size));
        for (int button = LOOK_PARMS_BINARY; button <= LOOK_PARMS_1280; ++button) {
            choose_layout(button);
            for (long offset : {0L, 1L, 3L, 50L}) {
                SCOPED_TRACE(std::to_string(size) + " " + std::to_string(button) + " " +
                             std::to_string(offset));
                set_LOOK_offset(offset);
                const auto lines = page();
                const long long words = look_word_count(get_LOOK_layout(), size);
                const bool ends =
                    button == LOOK_PARMS_CDFF || button == LOOK_PARMS_UNIX || button == LOOK_PARMS_MACINTOSH;
                const int header = get_LOOK_layout() == LOOK_BINARY ? 2 : 3;
                const long long expected = ends ? std::max(0LL, std::min<long long>(30, words - offset)) : 30;
                EXPECT_EQ(static_cast<long long>(lines.size()), header + expected);
                LOOK_move(1);
                EXPECT_EQ(get_LOOK_offset(), 0);
            }
        }
        reset_LOOK_state();
    }
}

TEST_F(LookTest, CopyGivesEveryLineOfThePageEvenALongTitle) {
    const std::string name(150, 'n');  // the title alone is longer than 80 characters
    open(counting_bytes(30), name);
    EXPECT_EQ(copy_LOOK_to_clipboard(nullptr), 0) << "nothing painted yet";
    set_LOOK_focus(1);
    parms({headless::set_field(LOOK_PARMS_LINES, "3"), headless::enter()});
    const auto lines = page();
    services().beeps = 0;
    ASSERT_EQ(copy_LOOK_to_clipboard(nullptr), 1);
    EXPECT_EQ(services().beeps, 1);
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_EQ(text, expected);
    EXPECT_GT(lines[0].size(), 150u);

    leave_LOOK(nullptr);
    EXPECT_FALSE(is_LOOK_mode());
    EXPECT_EQ(copy_LOOK_to_clipboard(nullptr), 0) << "the text copy goes with the viewer";
}

}  // namespace
