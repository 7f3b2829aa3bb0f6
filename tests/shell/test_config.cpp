// The configuration reader: splitting lines, the value forms, the key table's dispatch and the
// search for the file.
#include <gtest/gtest.h>
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/undo.h"
#include "data/watched_file.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/fonts.h"
#include "display/inserts.h"
#include "display/ip_levels.h"
#include "display/meta_objects.h"
#include "display/notes.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/stacked_plot.h"
#include "display/zoom.h"
#include "import/import_command.h"
#include "import/tranauto.h"
#include "platform/headless.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/config.h"
#include "shell/config_keys.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/mouse.h"
#include "shell/scroll.h"
#include "shell/startup.h"
#include "shell/subroutines.h"
#include "shell/toolbar.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::TempDirTest;

// Tests the configuration reader from the single line up to the search for the file. The fixture
// points ini_path at a KAVO.INI in a temporary folder; a test writes text there, then either steps
// through it with parse_ini_line or has read_ini_file apply it all, and reads the settings back
// through globals and getters. Those settings outlast a test, so many rows plant a marker before
// reading and a few put the old state back afterwards. Messages are caught by the headless layer,
// which lets the tests count the boxes shown.
std::string number(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

// Gives each test an ini_path of its own and an empty list of message boxes. Tests about the
// search overwrite ini_path after SetUp has run.
class ConfigTest : public TempDirTest {
   protected:
    // The base class is set up first because path() below builds on its folder. The reset drops
    // boxes recorded earlier, which the tests that count boxes depend on.
    void SetUp() override {
        TempDirTest::SetUp();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        std::snprintf(path_now(ini_path), PATH_SIZE, "%s", path("KAVO.INI").c_str());
    }
    // Writes to wherever ini_path points at the moment of the call, so a test that changes the
    // path must do so before calling this.
    void write_ini(const std::string& text) { kavo_test::write_file_bytes(path_value(ini_path), text); }
    // Replaces the whole file and then reads it, so a second call in one test does not see the
    // lines of the first. The outcome is reduced to 1 for done and 0 for failed.
    int read(const std::string& text) {
        write_ini(text);
        return read_ini_file(nullptr).ok() ? 1 : 0;
    }
};

// ---- Splitting a line ----------------------------------------------------------------------------

struct split_case {
    // Also becomes the test's name once its punctuation is replaced, so it must stay unique within
    // the table.
    const char* name;
    const char* text;
    // What parse_ini_line returns: the first character of the line, 0 for a line that holds no
    // key, or -1 when the file has ended. It is the raw first character, so "  MH = 5" gives a
    // blank although its key is MH.
    int first;
    const char* key;
    const char* value;
};

// The rows fix three ways of ending a value. An ordinary value is one word, so "255 0 0" gives
// "255". A path keeps inner blanks but loses the outer ones, so "   a b/  " gives "a b/". A LINK
// value keeps every blank after the equals sign, so " FT" stays " FT". Only the line end is taken
// off "FT PS  \r\n".
const split_case SPLIT_CASES[] = {
    {"plain", "MH=5\n", 'M', "MH", "5"},
    {"leading blanks are read", "  MH = 5\n", ' ', "MH", "5"},
    {"leading tab is returned for skipping", "\tMH=5\n", '\t', "MH", "5"},
    {"comment", ";MH=5\n", 0, "", ""},
    {"section", "[Colours]\n", 0, "", ""},
    {"blank ends an ordinary value", "REAL_COLOR = 255 0 0\n", 'R', "REAL_COLOR", "255"},
    {"ordinary value is one word", "AXIS_LABEL_PPM=my ppm\n", 'A', "AXIS_LABEL_PPM", "my"},
    {"path trimmed, inner blank kept", "DATADIR =   a b/  \n", 'D', "DATADIR", "a b/"},
    {"blank-keeping keys ignore case", "datadir= x y \n", 'd', "datadir", "x y"},
    {"link keeps a leading blank", "LINK3= FT\n", 'L', "LINK3", " FT"},
    {"link keeps trailing blanks", "LINK4=FT PS  \r\n", 'L', "LINK4", "FT PS  "},
    {"any LINK-prefixed key keeps blanks", "LinkX= a b\n", 'L', "LinkX", " a b"},
    {"macro slots keep blanks", "Macro_12 = my macro.mac\n", 'M', "Macro_12", "my macro.mac"},
    {"Macro_13 is an ordinary key", "Macro_13 = my macro.mac\n", 'M', "Macro_13", "my"},
    {"value ends at a tab", "Browser=a b\tc\n", 'B', "Browser", "a b"},
    {"missing value is empty", "GRIDLINES\n", 'G', "GRIDLINES", ""},
    {"only separators: no key", "  =  \n", 0, "", ""},
    {"empty lines before the line are passed over", "\r\n\r\n\nMH=5\n", 'M', "MH", "5"},
    {"end of file", "", -1, "", ""},
    {"only line ends to the end", "\r\n\r\n", -1, "", ""},
};

// Joins the file-writing fixture to the table, so that each row runs as its own test with its own
// file.
class SplitLine : public ConfigTest, public ::testing::WithParamInterface<split_case> {};

// Writes the row's text as the entire file and asks for one line only. This is why the rows with
// empty lines in front show that those are passed over within a single call.
TEST_P(SplitLine, GivesFirstCharacterKeyAndValue) {
    const split_case& c = GetParam();
    write_ini(c.text);
    FILE* f = std::fopen(ini_path, "r");
    ASSERT_NE(f, nullptr);
    // parse_ini_line is given no lengths, so both buffers must have the full INI_TEXT_SIZE.
    char key[INI_TEXT_SIZE], value[INI_TEXT_SIZE];
    const int first = parse_ini_line(f, key, value);
    std::fclose(f);
    EXPECT_EQ(first, c.first);
    // With 0 or -1 there is no key to compare, so the empty strings in those rows only fill the
    // fields.
    if (c.first > 0) {
        EXPECT_STREQ(key, c.key);
        EXPECT_STREQ(value, c.value);
    }
}

// The last argument names each test after its row instead of by number, so a failure shows which
// line form broke.
INSTANTIATE_TEST_SUITE_P(Lines, SplitLine, ::testing::ValuesIn(SPLIT_CASES), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names. For example "only
    // separators: no key" becomes "only_separators__no_key". Two names that differ only in
    // punctuation would clash.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A line longer than the reader's buffer is handed out piece by piece, and the line after it must
// still arrive whole.
TEST_F(ConfigTest, OverlongLineComesInPiecesWithinTheBuffers) {
    // The long line has 406 characters before its line end: 6 of "LINK1=" and 400 letters. The
    // first piece takes 255 of them, which leaves 249 letters for the value and 151 letters for
    // the next piece.
    write_ini("LINK1=" + std::string(400, 'A') + "\nMH=5\n");
    FILE* f = std::fopen(ini_path, "r");
    ASSERT_NE(f, nullptr);
    char key[INI_TEXT_SIZE], value[INI_TEXT_SIZE];
    ASSERT_EQ(parse_ini_line(f, key, value), 'L');
    EXPECT_EQ(std::string(value), std::string(249, 'A'));
    ASSERT_EQ(parse_ini_line(f, key, value), 'A');  // the rest of the long line
    // The second piece has no equals sign, so all 151 remaining letters (400 - 249) are taken as a
    // key.
    EXPECT_EQ(std::strlen(key), 151u);
    // The line end closed the second piece, so reading is back in step and MH=5 is seen as a line
    // of its own.
    ASSERT_EQ(parse_ini_line(f, key, value), 'M');
    EXPECT_EQ(parse_ini_line(f, key, value), -1);
    std::fclose(f);
}

// ---- Value forms ---------------------------------------------------------------------------------

TEST(IniValues, NumbersAreTheLeadingDecimalNumber) {
    // Each text is read both ways because the two forms stop at different places: "1e2" is 1 as an
    // integer, which ends at the letter, but 100 as a real. Integers beyond the int range are held
    // at its limits, while a real too large for a float, such as 1e99, becomes 0. Hexadecimal,
    // "inf" and "nan" are not accepted and give 0.
    struct {
        const char* text;
        int integer;
        float real;
    } cases[] = {
        {"12", 12, 12.0f},
        {"  -5", -5, -5.0f},
        {"+7x", 7, 7.0f},
        {"2.75", 2, 2.75f},
        {".5", 0, 0.5f},
        {"1e2", 1, 100.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"-", 0, 0.0f},
        {"0x10", 0, 0.0f},
        {"inf", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"99999999999", 2147483647, 99999999999.0f},
        {"-99999999999", -2147483647 - 1, -99999999999.0f},
        {"1e99", 1, 0.0f},
    };
    // The trace puts the text into a failure message, since the line number is the same for all
    // rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ini_integer(c.text), c.integer);
        EXPECT_FLOAT_EQ(ini_real(c.text), c.real);
    }
}

// The whole word must match, without regard to case. "TRUE1" is therefore off, and so is "1",
// although it is a common way to write an enabled flag.
TEST(IniValues, FlagIsOnOnlyForTrue) {
    EXPECT_EQ(ini_flag("TRUE"), 1);
    EXPECT_EQ(ini_flag("true"), 1);
    EXPECT_EQ(ini_flag("TRUE1"), 0);
    EXPECT_EQ(ini_flag("1"), 0);
    EXPECT_EQ(ini_flag(""), 0);
}

// ---- Keys ----------------------------------------------------------------------------------------

struct key_case {
    // Shown as the test's name after its punctuation is replaced, so two rows for the same key
    // still need different names.
    const char* name;
    // May be null, in which case nothing is planted and the expected text has to come from the
    // file alone.
    std::function<void()> before;  // puts a marker where "no change" is to be seen
    std::string ini;
    // Returns text whatever the type of the setting, so that numbers, paths, colours and fonts can
    // all be compared with one expected string. Some probes also put the setting back before they
    // return.
    std::function<std::string()> probe;
    const char* expected;
};

// What a setter stored: the display's settings read back from the display; for a setting whose
// subsystem is not built yet, what the last key that reached one was told. Colours are read as
// stored, whatever the monochrome switch says.
std::string orientation(label_orientation o) {
    // Anything that is not vertical is reported as horizontal, so this text cannot tell a third
    // value from horizontal.
    return o == label_orientation::vertical ? "vertical" : "horizontal";
}

// Finds a setting by the name of its setter and returns its present value as text. Being looked up
// by text, a misspelled name is not caught by the compiler but gives an empty string, which then
// fails against a row's expected value.
std::string display_setting(const std::string& setter) {
    const auto colour = [](COLORREF (*get)()) {
        // The monochrome switch is turned off only for the read and then put back. Without the
        // restore, reading a colour would itself change a setting that the DISPLAY_MONO row
        // checks.
        const int mono = is_display_mono();
        set_display_mono(0);
        const COLORREF c = get();
        set_display_mono(mono);
        return std::to_string(c);
    };
    // Gives face, size, weight and italic with commas between them, as in "Times New
    // Roman,120,0,0". The size comes from get_font_size and not from the log_font, so it is the
    // number as the configuration gives it.
    const auto font = [](int id) {
        const log_font lf = get_screen_log_font(id);
        return std::string(lf.face_name) + "," + std::to_string(get_font_size(id)) + "," +
               std::to_string(lf.weight) + "," + std::to_string(lf.italic);
    };
    // Pairs each setter's name with a reader. The colour and font readers hold references to the
    // two lambdas above, so the table must not outlive this call; it is built anew each time.
    const struct {
        const char* setter;
        std::function<std::string()> read;
    } settings[] = {
        {"set_fraction_lorentzian", [] { return std::to_string(fraction_lorentzian); }},
        {"set_real_color", [&] { return colour(get_real_color); }},
        {"set_AS_multiplier", [] { return std::to_string(get_AS_multiplier()); }},
        {"set_AS_vertical_offset", [] { return std::to_string(get_AS_vertical_offset()); }},
        {"set_imag_color", [&] { return colour(get_imag_color); }},
        {"set_axis_color", [&] { return colour(get_axis_color); }},
        {"set_integral_color", [&] { return colour(get_integral_color); }},
        {"set_background_color", [&] { return colour(get_background_color); }},
        {"set_axis_font_color", [] { return std::to_string(get_axis_font_color()); }},
        {"set_clip_font_color", [] { return std::to_string(get_clip_font_color()); }},
        {"set_parm_font_color", [] { return std::to_string(get_parm_font_color()); }},
        {"set_cmdline_font_color", [] { return std::to_string(get_cmdline_font_color()); }},
        {"set_peak_font_color", [] { return std::to_string(get_peak_font_color()); }},
        {"set_integral_font_color", [] { return std::to_string(get_integral_font_color()); }},
        {"set_gridlines", [] { return std::to_string(is_gridlines()); }},
        {"set_pen_width_screen", [] { return std::to_string(get_pen_width_screen()); }},
        {"set_pen_width_print", [] { return std::to_string(get_pen_width_print()); }},
        {"set_print_color", [] { return std::to_string(is_print_color()); }},
        {"set_display_mono", [] { return std::to_string(is_display_mono()); }},
        {"set_square_2D", [] { return std::to_string(get_square_2D()); }},
        {"set_print_box", [] { return std::to_string(get_print_box()); }},
        {"set_print_parameters", [] { return std::to_string(get_print_parameters()); }},
        {"set_top_margin", [] { return std::to_string(get_top_margin()); }},
        {"set_bottom_margin", [] { return std::to_string(get_bottom_margin()); }},
        {"set_left_margin", [] { return std::to_string(get_left_margin()); }},
        {"set_right_margin", [] { return std::to_string(get_right_margin()); }},
        {"set_axis_label_ppm", [] { return std::string(get_axis_label_ppm()); }},
        {"set_axis_label_hz", [] { return std::string(get_axis_label_hz()); }},
        {"set_axis_label_mm", [] { return std::string(get_axis_label_mm()); }},
        {"set_axis_label_pts", [] { return std::string(get_axis_label_pts()); }},
        {"set_axis_label_sec", [] { return std::string(get_axis_label_sec()); }},
        {"set_axis_label_slice", [] { return std::string(get_axis_label_slice()); }},
        {"set_font Axis", [&] { return font(AXIS_FONT_ID); }},
        {"set_font Axis_Ver", [&] { return font(AXIS_VER_FONT_ID); }},
        {"set_font Clip", [&] { return font(CLIP_FONT_ID); }},
        {"set_font CmdLine", [&] { return font(CMDLINE_FONT_ID); }},
        {"set_font Parm", [&] { return font(PARM_FONT_ID); }},
        {"set_font INTEGRAL_HORIZONTAL", [&] { return font(INTEGRAL_HORIZONTAL_FONT_ID); }},
        {"set_font INTEGRAL_VERTICAL", [&] { return font(INTEGRAL_VERTICAL_FONT_ID); }},
        {"set_font Peak_HOR", [&] { return font(PEAK_HOR_FONT_ID); }},
        {"set_font Peak_VER", [&] { return font(PEAK_VER_FONT_ID); }},
        {"set_color_level_count", [] { return std::to_string(get_color_level_count()); }},
        {"set_top_2D_margin", [] { return std::to_string(get_top_2D_margin()); }},
        {"set_bottom_2D_margin", [] { return std::to_string(get_bottom_2D_margin()); }},
        {"set_left_2D_margin", [] { return std::to_string(get_left_2D_margin()); }},
        {"set_right_2D_margin", [] { return std::to_string(get_right_2D_margin()); }},
        {"set_use_tabs", [] { return std::to_string(get_use_tabs()); }},
        {"set_insert_printer_fudge", [] { return std::to_string(get_insert_defaults().printer_fudge); }},
        {"set_DP_prevent_overlap", [] { return std::to_string(get_DP_prevent_overlap()); }},
        {"set_DP_labels_at_top", [] { return std::to_string(get_DP_labels_at_top()); }},
        {"set_DP_with_line", [] { return std::to_string(get_DP_with_line()); }},
        {"set_DP_always_info", [] { return std::to_string(get_DP_always_info()); }},
        {"set_DP_first_arg", [] { return std::to_string(get_DP_first_arg()); }},
        {"set_DP_light_cursor", [] { return std::to_string(get_DP_light_cursor()); }},
        {"set_1D_DP_label_orientation", [] { return orientation(get_1D_DP_label_orientation()); }},
        {"set_2D_DP_label_orientation", [] { return orientation(get_2D_DP_label_orientation()); }},
        {"set_SP_x_offset", [] { return std::to_string(get_SP_x_offset()); }},
        {"set_SP_y_offset", [] { return std::to_string(get_SP_y_offset()); }},
    };
    // The names are compared exactly and in full, so "set_font Axis" does not pick up "set_font
    // Axis_Ver".
    for (const auto& s : settings)
        if (setter == s.setter) return s.read();
    // Reached when no entry has the name. To test a new setter through this function, add its
    // reader to the table first.
    return "";
}

// Passes straight on to display_setting. The rows of KEY_CASES call it under this name, while
// EachKeyReachesItsOwnSetter calls display_setting itself.
std::string pending(const char* setter) {
    return display_setting(setter);
}

// Each Meta Object's name and rectangle, ";" after each.
std::string meta_objects() {
    // With no objects the result stays empty, which is what the rows with a missing or unusable
    // object line expect.
    std::string out;
    for (int i = 0; i < count_Meta_objects(); ++i) {
        const Meta_object& m = *Meta_object_at(i);
        char text[400];
        // Two decimals are enough for the rows' values and hide float rounding: 0.7 prints as
        // 0.70. A text longer than the buffer would be cut by snprintf, not written past its end.
        std::snprintf(text, sizeof text, "%s %.2f %.2f %.2f %.2f;", m.FileName, double(m.X0), double(m.Y0),
                      double(m.XW), double(m.YW));
        out += text;
    }
    return out;
}

// Uses the same face, size, weight, italic layout as the font reader in display_setting, but takes
// all four from the note font's own record.
std::string note_font() {
    const note_font_setting f = get_note_font();
    return f.face + "," + std::to_string(f.size) + "," + std::to_string(f.weight) + "," +
           std::to_string(f.italic);
}

// Each row plants a marker if it needs one, reads a small file and probes one setting. A marker
// shows that nothing was stored: "REAL_COLOR = 255 0 0" is cut to "255", which is no colour, so
// the planted 7 remains, whereas "255_0_0" is stored as 255 because red is the lowest byte of a
// COLORREF. Other rows show values being adjusted, such as IP_LEVELS=4 giving 5 and MH=-5 giving
// 5. Font rows give the raw lines that follow the key, with 120,0,0 where size, weight and italic
// are absent.
const key_case KEY_CASES[] = {
    {"blank-separated colour sets nothing", [] { set_real_color(7); }, "REAL_COLOR = 255 0 0\n",
     [] { return pending("set_real_color"); }, "7"},
    {"blank ends the colour value", [] { set_axis_color(7); }, "AXIS_COLOR=255 0 0\n",
     [] { return pending("set_axis_color"); }, "7"},
    {"underscored colour is stored", nullptr, "REAL_COLOR=255_0_0\n",
     [] { return pending("set_real_color"); }, "255"},
    {"background colour goes to the window", nullptr, "BACKGROUND_COLOR=0_0_0\n",
     [] { return pending("set_background_color"); }, "0"},
    {"MH keeps the absolute value", nullptr, "MH=-5\n", [] { return number(MH); }, "5"},
    {"key compared without case", nullptr, "mh=4\n", [] { return number(MH); }, "4"},
    {"last line wins", nullptr, "MH=5\r\nMH=6\r\n", [] { return number(MH); }, "6"},
    {"CALCTYPE NATIVE still gives 0", [] { calculation_type = 1; }, "CALCTYPE=NATIVE\n",
     [] { return std::to_string(calculation_type); }, "0"},
    {"IP_LEVELS asks one level more", nullptr, "IP_LEVELS=4\n",
     [] { return pending("set_color_level_count"); }, "5"},
    {"CR_FOR_COMMANDS TRUE turns two-letter mode off", nullptr, "CR_FOR_COMMANDS=TRUE\n",
     [] { return std::to_string(get_two_letter_mode()); }, "0"},
    {"CR_FOR_COMMANDS other turns it on", [] { set_two_letter_mode(0); }, "CR_FOR_COMMANDS=yes\n",
     [] { return std::to_string(get_two_letter_mode()); }, "1"},
    {"DATADIR trimmed", nullptr, "DATADIR =   a b/  \n", [] { return std::string(data_dir); }, "a b/"},
    {"IMPORTDIR", nullptr, "IMPORTDIR=/imp/\n", [] { return std::string(import_dir); }, "/imp/"},
    {"MACRODIR", nullptr, "MACRODIR= /mac dir/\n", [] { return std::string(macro_dir); }, "/mac dir/"},
    {"Browser keeps blanks", nullptr, "Browser=my browser -x\n", [] { return std::string(browser_path); },
     "my browser -x"},
    {"LINK keeps its leading blank", nullptr, "LINK3= FT\n", [] { return std::string(link_strings[3]); },
     " FT"},
    {"long LINK stored cut to its entry", nullptr,
     "LINK5=ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\n",
     [] { return std::to_string(std::strlen(link_strings[5])); }, "83"},
    {"long DIMLABEL cut to 79", nullptr, "DIMLABEL2=" + std::string(85, 'd') + "\n",
     [] { return std::to_string(std::strlen(dimension_label[1])); }, "79"},
    {"tab line skipped", [] { MH = 1; }, "\tMH=7\n", [] { return number(MH); }, "1"},
    {"backslash line skipped", [] { MH = 1; }, "\\MH=7\n", [] { return number(MH); }, "1"},
    {"comment line skipped", [] { MH = 1; }, ";MH=7\n", [] { return number(MH); }, "1"},
    {"section line skipped", [] { MH = 1; }, "[MH=7]\n", [] { return number(MH); }, "1"},
    {"line with leading blanks read", [] { MH = 1; }, "   MH=7\n", [] { return number(MH); }, "7"},
    {"unknown key ignored", [] { MH = 1; }, "MHX=7\nXMH=7\n", [] { return number(MH); }, "1"},
    {"AxisFont at the end keeps the fallback", nullptr, "AxisFont\n", [] { return pending("set_font Axis"); },
     "Times New Roman,120,0,0"},
    {"AxisFont sets the vertical axis font too", nullptr, "AxisFont\n",
     [] { return pending("set_font Axis_Ver"); }, "Times New Roman,120,0,0"},
    {"PeakFont falls back to Arial", nullptr, "PeakFont\nCourier\n",
     [] { return pending("set_font Peak_VER"); }, "Courier,120,0,0"},
    {"PeakFont fallback face", nullptr, "PeakFont", [] { return pending("set_font Peak_HOR"); },
     "Arial,120,0,0"},
    {"font lines read raw", nullptr, "IntegralFont=x\n;Mono Face\n100\n700\n1\n",
     [] { return pending("set_font INTEGRAL_VERTICAL"); }, ";Mono Face,100,700,1"},
    {"font lines are not read as keys", [] { MH = 1; }, "ClipFont\nMH=9\nMH=9\nMH=9\nMH=9\n",
     [] { return pending("set_font Clip"); }, "MH=9,0,0,0"},
    {"font face kept to 31 characters", nullptr, "CmdLineFont\n" + std::string(40, 'f') + "\n",
     [] { return pending("set_font CmdLine"); }, "fffffffffffffffffffffffffffffff,120,0,0"},
    {"note font face over 30 cut to 29", nullptr, "NoteFont\n" + std::string(31, 'n') + "\n12\n", note_font,
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnn,12,0,0"},
    {"note font face of 30 kept", nullptr, "NoteFont\n" + std::string(30, 'n') + "\n", note_font,
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn,120,0,0"},
    {"note font in full", nullptr, "NoteFont\nArial Narrow\n100\n700\n1\n", note_font,
     "Arial Narrow,100,700,1"},
    {"Meta Object line read raw", nullptr, "MetaObjectFile\n[%KavoRoot%logo.wmf 0.7 0.02 0.25 0.15]\n",
     meta_objects, "%KavoRoot%logo.wmf 0.70 0.02 0.25 0.15;"},
    {"Meta Object line not read as a key", nullptr, "MetaObjectFile\nMH=9\n", meta_objects, ""},
    {"Meta Object without its line", nullptr, "MetaObjectFile\n", meta_objects, ""},
    {"each MetaObjectFile adds one", nullptr,
     "MetaObjectFile=x\n%KavoRoot%a.wmf, 0, 0, 1, 1\nMetaObjectFile\n%KavoRoot%b.emf 0.5 0.5 0.5 0.5\n",
     meta_objects, "%KavoRoot%a.wmf 0.00 0.00 1.00 1.00;%KavoRoot%b.emf 0.50 0.50 0.50 0.50;"},
    {"flag TRUE", nullptr, "GRIDLINES=true\n", [] { return pending("set_gridlines"); }, "1"},
    {"flag empty is off", nullptr, "GRIDLINES=\n", [] { return pending("set_gridlines"); }, "0"},
    {"flag other word is off", nullptr, "GRIDLINES=yes\n", [] { return pending("set_gridlines"); }, "0"},
    {"pen width below 1 becomes 1", nullptr, "PEN_WIDTH_SCREEN=-3\n",
     [] { return pending("set_pen_width_screen"); }, "1"},
    {"pen width", nullptr, "PEN_WIDTH_PRINTER=4\n", [] { return pending("set_pen_width_print"); }, "4"},
    {"light cursors for display", [] { set_light_cursors(0); }, "LIGHT_COLOR_CURSORS=TRUE\n",
     [] { return std::to_string(get_light_cursors()); }, "1"},
    {"light cursors for peak definition", nullptr, "LIGHT_COLOR_CURSORS=TRUE\n",
     [] { return pending("set_DP_light_cursor"); }, "1"},
    {"expert mode", [] { set_expert_mode(0); }, "EXPERT_MODE=TRUE\n",
     [] { return std::to_string(get_expert_mode()); }, "1"},
    {"imports exchange real and imaginary", [] { set_bRI(0); }, "RI_ON_IMPORT=TRUE\n",
     [] { return std::to_string(get_bRI()); }, "1"},
    {"expert mode asks no import questions", [] { set_expert_mode(0); }, "EXPERT_MODE=TRUE\n",
     [] { return std::to_string(get_ImportAskNoQuestions()); }, "1"},
    {"expert mode off asks again", [] { set_ImportAskNoQuestions(1); }, "EXPERT_MODE=false\n",
     [] { return std::to_string(get_ImportAskNoQuestions()); }, "0"},
    {"Bruker Unix byte swap", [] { set_BRUKER_UNIX_BS(0); }, "BRUKER_UNIX_BS=True\n",
     [] { return std::to_string(bruker_unix_bs); }, "1"},
    {"Bruker Aspect parts", [] { set_BRUKER_ASPECT_RI(0); }, "BRUKER_ASPECT_RI=TRUE\n",
     [] { return std::to_string(bruker_aspect_ri); }, "1"},
    {"Bruker XWinNMR parts", [] { set_BRUKER_XWIN_RI(1); }, "BRUKER_XWIN_RI=yes\n",
     [] { return std::to_string(bruker_xwin_ri); }, "0"},
    {"interpolate peaks", [] { set_interpolate_peaks(0); }, "INTERPOLATE_PEAKS=TRUE\n",
     [] { return std::to_string(get_interpolate_peaks()); }, "1"},
    {"snap to peak", [] { set_snap_to_peak(1); }, "SNAP_TO_PEAK=no\n",
     [] { return std::to_string(get_snap_to_peak()); }, "0"},
    {"no overwrite", [] { set_no_overwrite(0); }, "NO_FILE_OVERWRITE=TRUE\n",
     [] { return std::to_string(get_no_overwrite()); }, "1"},
    {"header version", [] { set_header_type(3); }, "KAVO_HEADER_VERSION=2\n",
     [] { return std::to_string(get_header_type()); }, "2"},
    {"axis label cut to 15", nullptr, "AXIS_LABEL_HZ=Hertz_and_more_than_that\n",
     [] { return pending("set_axis_label_hz"); }, "Hertz_and_more_"},
    {"AXIS word sets the default axis", [] { set_axis_from_header(1); }, "AXIS=hz\n",
     [] { return std::to_string(get_default_axis()) + std::to_string(get_axis_from_header()); }, "20"},
    {"AXIS HEADER", [] { set_axis_from_header(0); }, "AXIS=HEADER\n",
     [] { return std::to_string(get_axis_from_header()); }, "1"},
    {"AXIS other word changes nothing", [] { set_default_axis(3), set_axis_from_header(1); },
     "AXIS=SECONDS\n",
     [] { return std::to_string(get_default_axis()) + std::to_string(get_axis_from_header()); }, "31"},
    {"FB_SYMPLEX 2", [] { set_FB_fit_method(0); }, "FB_SYMPLEX=2\n",
     [] { return std::to_string(get_FB_fit_method()); }, "2"},
    {"FB_SYMPLEX FALSE", [] { set_FB_fit_method(2); }, "FB_SYMPLEX=false\n",
     [] { return std::to_string(get_FB_fit_method()); }, "0"},
    {"FB_SYMPLEX TRUE", [] { set_FB_fit_method(0); }, "FB_SYMPLEX=True\n",
     [] { return std::to_string(get_FB_fit_method()); }, "1"},
    {"FB_SYMPLEX other word changes nothing", [] { set_FB_fit_method(2); }, "FB_SYMPLEX=3\n",
     [] { return std::to_string(get_FB_fit_method()); }, "2"},
    {"1D peak labels horizontal", nullptr, "1D_DP_Labels=horizontal\n",
     [] { return pending("set_1D_DP_label_orientation"); }, "horizontal"},
    {"2D peak labels vertical", nullptr, "2D_DP_Labels=VERTICAL\n",
     [] { return pending("set_2D_DP_label_orientation"); }, "vertical"},
    {"2D peak labels other word", nullptr, "2D_DP_Labels=slanted\n",
     [] { return pending("set_2D_DP_label_orientation"); }, "horizontal"},
    {"continuous baseline FALSE", [] { set_continuous_baseline(1); }, "CONTINUOUS_BASELINE=FALSE\n",
     [] { return std::to_string(get_continuous_baseline()); }, "0"},
    {"continuous baseline true", [] { set_continuous_baseline(0); }, "CONTINUOUS_BASELINE=true\n",
     [] { return std::to_string(get_continuous_baseline()); }, "1"},
    {"continuous baseline other word", [] { set_continuous_baseline(0); }, "CONTINUOUS_BASELINE=maybe\n",
     [] { return std::to_string(get_continuous_baseline()); }, "0"},
    {"horizontal scroll bars only on TRUE", [] { horizontal_scroll_bars = 0; },
     "HORIZONTAL_SCROLL_BARS=FALSE\nHORIZONTAL_SCROLL_BARS=yes\n",
     [] { return std::to_string(horizontal_scroll_bars); }, "0"},
    {"horizontal scroll bars TRUE", [] { horizontal_scroll_bars = 0; }, "HORIZONTAL_SCROLL_BARS=TRUE\n",
     [] {
         // The value is copied before the global is cleared, because the probe must report what
         // the file set and still leave the scroll bars off for later tests.
         const std::string on = std::to_string(horizontal_scroll_bars);
         horizontal_scroll_bars = 0;
         return on;
     },
     "1"},
    {"KAVO_LOG_COMMANDS TRUE", [] { set_command_logging(0); }, "KAVO_LOG_COMMANDS=TRUE\n",
     [] { return std::to_string(is_command_logging()); }, "1"},
    {"Exit_Windows TRUE", [] { set_exit_windows(0); }, "Exit_Windows=TRUE\n",
     [] { return std::to_string(exit_windows); }, "1"},
    {"ID_DISPLAY BOTTOM", [] { ID_label_position = 1; }, "ID_DISPLAY=BOTTOM\n",
     [] { return std::to_string(ID_label_position); }, "2"},
    {"ID_DISPLAY other word", [] { ID_label_position = 1; }, "ID_DISPLAY=middle\n",
     [] { return std::to_string(ID_label_position); }, "1"},
    {"ID_HORIZONTAL_FONT FALSE", [] { set_ID_horizontal_font(1); }, "ID_HORIZONTAL_FONT=FALSE\n",
     [] { return std::to_string(get_ID_horizontal_font()); }, "0"},
    {"ID_HORIZONTAL_FONT other", [] { set_ID_horizontal_font(0); }, "ID_HORIZONTAL_FONT=no\n",
     [] { return std::to_string(get_ID_horizontal_font()); }, "1"},
    {"helpers", [] { helper_windows = 1; }, "HELPERS=no\n", [] { return std::to_string(helper_windows); },
     "0"},
    {"auto tailer", [] { auto_tailer_read = 0; }, "AUTOTAILER=TRUE\n",
     [] { return std::to_string(auto_tailer_read); }, "1"},
    {"window placement", nullptr, "X0_START=10\nY0_START=-4\nXW_START=600\nYW_START=-1\n",
     [] {
         // The four numbers are joined so that one row checks them all. Positive values are kept
         // as written, but the negative ones are replaced: Y0_START=-4 reads back as 3 and
         // YW_START=-1 as -32768.
         return std::to_string(get_x0_start()) + " " + std::to_string(get_y0_start()) + " " +
                std::to_string(get_xw_start()) + " " + std::to_string(get_yw_start());
     },
     "10 3 600 -32768"},
    {"DC offset", nullptr, "DC_OFFSET=12\n", [] { return number(show.dc_offset); }, "12"},
    {"RM", nullptr, "RM=4.5\n", [] { return number(RM); }, "4.5"},
    {"LB", [] { set_LB(0); }, "LB=2.5\n", [] { return number(get_LB()); }, "2.5"},
    {"default phase A", [] { set_default_PA(0); }, "DEFAULT_PA=10\n",
     [] { return number(get_default_phase().A); }, "10"},
    {"default phase B", [] { set_default_PB(0); }, "DEFAULT_PB=-90\n",
     [] { return number(get_default_phase().B); }, "-90"},
    {"default phase C", [] { set_default_PC(0); }, "DEFAULT_PC=30\n",
     [] { return number(get_default_phase().C); }, "30"},
    {"command logging", [] { set_command_logging(0); }, "KAVO_LOG_COMMANDS=TRUE\n",
     [] {
         // Saved before logging is switched off again, so that the tests that follow do not run
         // with command logging on.
         const std::string on = std::to_string(is_command_logging());
         set_command_logging(0);
         return on;
     },
     "1"},
    {"undo ring", [] { set_undo(0); }, "UNDO=TRUE\n",
     [] {
         // The state is taken first and the undo ring switched off afterwards; in the other order
         // the probe would report 0 whatever the file said.
         const std::string on = std::to_string(get_undo());
         set_undo(0);
         return on;
     },
     "1"},
    {"PH mouse scaling", [] { set_mouse_scaling_PH(500); }, "MOUSE_SCALING_PH=11\n",
     [] { return std::to_string(get_mouse_scaling_PH()); }, "11"},
    {"PE mouse scaling made positive", [] { set_mouse_scaling_PE(10); }, "MOUSE_SCALING_PE=-12\n",
     [] { return std::to_string(get_mouse_scaling_PE()); }, "12"},
    {"PH mouse direction", [] { set_mouse_direction(0); }, "MOUSE_DIRECTION=2\n",
     [] { return std::to_string(get_mouse_direction()); }, "2"},
    {"AutoExecMacro is slot 0, trimmed", nullptr, "AutoExecMacro =  start up.mac \n",
     [] { return std::string(macro_slots[0]); }, "start up.mac"},
    {"ZZ file path keeps blanks", nullptr, "ZZ_File_Path= /my data/ \n",
     [] { return std::string(get_ZZ_file_path()); }, "/my data/"},
    {"ZZ file type is one word", nullptr, "ZZ_File_Type= fid x\n",
     [] { return std::string(get_ZZ_file_type()); }, "fid"},
    {"import out dir is one word", [] { set_import_out_dir(""); }, "DEFAULT_IMPORT_OUT_DIR=/out dir\n",
     [] { return std::string(default_import_out_dir); }, "/out"},
    {"2D margin", nullptr, "LEFT_2D_MARGIN=0.15\n", [] { return pending("set_left_2D_margin"); }, "0.150000"},
    {"2D margin above one half", nullptr, "RIGHT_2D_MARGIN=0.7\n",
     [] { return pending("set_right_2D_margin"); }, "0.500000"},
    {"2D margin below 0", nullptr, "RIGHT_2D_MARGIN=-1\n", [] { return pending("set_right_2D_margin"); },
     "0.000000"},
    {"KAVOBUG", [] { set_debug_messages(0); }, "KAVOBUG=3\n",
     [] { return std::to_string(get_debug_messages()); }, "3"},
    {"HTMLHELP", [] { use_html_help = 0; }, "HTMLHELP=TRUE\n", [] { return std::to_string(get_html_help()); },
     "1"},
    {"DO_PP_WITH_M", [] { set_DO_PP_WITH_M(0); }, "DO_PP_WITH_M=TRUE\n",
     [] { return std::to_string(get_DO_PP_WITH_M()); }, "1"},
    {"TOOLBAR off", [] { set_toolbar(1); }, "TOOLBAR=FALSE\n",
     [] {
         // Two digits in one text: whether the toolbar is wanted and whether it is shown. The key
         // has to clear both, hence "00".
         const std::string wanted = std::to_string(toolbar_wanted) + std::to_string(get_toolbar_shown());
         // The toolbar is switched on again, the same state that the row planted before reading.
         set_toolbar(1);
         return wanted;
     },
     "00"},
    {"stacked plot y offset", nullptr, "Y_OFFSET=2.5\n", [] { return pending("set_SP_y_offset"); },
     "2.500000"},
    {"stacked plot y offset below 0", nullptr, "Y_OFFSET=-2\n", [] { return pending("set_SP_y_offset"); },
     "0.000000"},
    {"stacked plot x offset above 99.9 percent", nullptr, "X_OFFSET=150\n",
     [] { return pending("set_SP_x_offset"); }, "0.000000"},
};

// Runs every row of KEY_CASES as a separate test on the fixture's temporary file.
class KeyDispatch : public ConfigTest, public ::testing::WithParamInterface<key_case> {};

// Takes a row through the complete reader, from the file on disk to the stored setting, so it
// covers the splitting of the line and the key table as well as the setter.
TEST_P(KeyDispatch, HandsTheValueToItsSetter) {
    const key_case& c = GetParam();
    // Must come before the read, since the marker would otherwise overwrite the very value under
    // test. A row without a marker has an empty function, and calling that would throw.
    if (c.before) c.before();
    EXPECT_EQ(read(c.ini), 1);
    EXPECT_EQ(c.probe(), c.expected);
    // Holds for the rows with unknown keys and unusable values too: the reader passes over them
    // without showing a message.
    EXPECT_TRUE(headless::boxes().empty());
}

// Names the tests after their rows, as for SplitLine above.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDispatch, ::testing::ValuesIn(KEY_CASES), [](const auto& info) {
    std::string n = info.param.name;
    // Here too every character that is not a letter or digit becomes an underscore, so "1D peak
    // labels horizontal" becomes "1D_peak_labels_horizontal".
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Numbered families: every member reaches its own slot, level or component.
TEST_F(ConfigTest, NumberedKeysReachTheirOwnSlot) {
    // One file collects all the families, and each entry gets a value found nowhere else in its
    // family. A key that landed in its neighbour's slot would therefore show up as a wrong value.
    std::string ini;
    for (int n = 0; n <= 9; ++n) ini += "LINK" + std::to_string(n) + "=L" + std::to_string(n) + "\n";
    // Starts at 1 because slot 0 belongs to AutoExecMacro, which has a row of its own in
    // KEY_CASES.
    for (int n = 1; n <= 12; ++n) ini += "Macro_" + std::to_string(n) + "=M" + std::to_string(n) + "\n";
    for (int n = 1; n <= 4; ++n) ini += "DIMLABEL" + std::to_string(n) + "=D" + std::to_string(n) + "\n";
    const char* colours[] = {"RED", "GREEN", "BLUE"};
    // The colour values encode level and component: for level 3 and green (c = 1), IP_GREEN_3 is
    // 31 and IP_GREEN_MINUS_3 is 131. Plain colours run from 10 to 102 and the minus ones from 110
    // to 202, so the two sets do not overlap and stay within 255.
    for (int n = 1; n <= 10; ++n) {
        ini += "IP_LEVEL_" + std::to_string(n) + "=" + std::to_string(n) + ".5\n";
        for (int c = 0; c < 3; ++c) {
            ini += std::string("IP_") + colours[c] + "_" + std::to_string(n) + "=" +
                   std::to_string(10 * n + c) + "\n";
            ini += std::string("IP_") + colours[c] + "_MINUS_" + std::to_string(n) + "=" +
                   std::to_string(100 + 10 * n + c) + "\n";
        }
    }
    // Everything is read in one pass. If that fails the test stops here, as the comparisons below
    // would only repeat the failure.
    ASSERT_EQ(read(ini), 1);
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(std::string(link_strings[n]), "L" + std::to_string(n));
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(std::string(macro_slots[n]), "M" + std::to_string(n));
    // The keys count dimensions from 1 and the array from 0, so DIMLABEL1 is found in
    // dimension_label[0].
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(std::string(dimension_label[n - 1]), "D" + std::to_string(n));
    for (int n = 1; n <= 10; ++n) {
        // The levels are n.5, which a float holds exactly. They also show that the fraction
        // survives, where an integer reading would give n.
        EXPECT_FLOAT_EQ(get_contour_level(n), static_cast<float>(n) + 0.5f);
        for (int c = 0; c < 3; ++c) {
            // Components are counted from 1 here, in the order red, green, blue, hence c + 1.
            EXPECT_EQ(get_level_color(n, c + 1), 10 * n + c);
            // A negative level number asks for the colour of the minus keys: get_level_color(-3,
            // 2) must give the 131 written as IP_GREEN_MINUS_3.
            EXPECT_EQ(get_level_color(-n, c + 1), 100 + 10 * n + c);
        }
    }
}

// Keys whose value goes straight to one setter: each must reach its own.
TEST_F(ConfigTest, EachKeyReachesItsOwnSetter) {
    // The colour rows carry the numbers 1 to 9 in red, so that a value sent to the wrong setter
    // can be told from the right one. Some rows also show a conversion or a limit: X_OFFSET=4.5 is
    // a percentage and is stored as 0.045, BOTTOM_MARGIN=-22 becomes 0, and
    // Fraction_Lorentzian=1.7 becomes 1.
    struct {
        const char* line;
        const char* setter;
        const char* expected;
    } cases[] = {
        {"AXIS_COLOR=1_0_0", "set_axis_color", "1"},
        {"AXIS_FONT_COLOR=2_0_0", "set_axis_font_color", "2"},
        {"IMAG_COLOR=3_0_0", "set_imag_color", "3"},
        {"INTEGRAL_COLOR=4_0_0", "set_integral_color", "4"},
        {"CLIPBOARD_FONT_COLOR=5_0_0", "set_clip_font_color", "5"},
        {"PARAMETER_FONT_COLOR=6_0_0", "set_parm_font_color", "6"},
        {"CMDLINE_FONT_COLOR=7_0_0", "set_cmdline_font_color", "7"},
        {"PEAKPICK_FONT_COLOR=8_0_0", "set_peak_font_color", "8"},
        {"INTEGRAL_FONT_COLOR=9_0_0", "set_integral_font_color", "9"},
        {"AXIS_LABEL_PPM=p", "set_axis_label_ppm", "p"},
        {"AXIS_LABEL_MM=m", "set_axis_label_mm", "m"},
        {"AXIS_LABEL_PTS=t", "set_axis_label_pts", "t"},
        {"AXIS_LABEL_SEC=s", "set_axis_label_sec", "s"},
        {"AXIS_LABEL_SLICE=l", "set_axis_label_slice", "l"},
        {"UseTabs=TRUE", "set_use_tabs", "1"},
        {"AS_MULT=1.5", "set_AS_multiplier", "1.500000"},
        {"AS_DC=2.5", "set_AS_vertical_offset", "2.500000"},
        {"DP_PREVENT_OVERLAP=FALSE", "set_DP_prevent_overlap", "0"},
        {"DP_ONTOP=no", "set_DP_labels_at_top", "0"},
        {"DP_WITHLINE=false", "set_DP_with_line", "0"},
        {"DP_ALWAYSINFO=True", "set_DP_always_info", "1"},
        {"DP_FIRSTARG=FALSE", "set_DP_first_arg", "0"},
        {"INSERT_PRINTER_FUDGE=0.5", "set_insert_printer_fudge", "0.500000"},
        {"X_OFFSET=4.5", "set_SP_x_offset", "0.045000"},
        {"SQUARE_2D=TRUE", "set_square_2D", "1"},
        {"PRINT_BOX=false", "set_print_box", "0"},
        {"PRINT_COLOR=TRUE", "set_print_color", "1"},
        {"PRINT_PARAMETERS=FALSE", "set_print_parameters", "0"},
        {"DISPLAY_MONO=TRUE", "set_display_mono", "1"},
        {"TOP_MARGIN=21", "set_top_margin", "21"},
        {"BOTTOM_MARGIN=-22", "set_bottom_margin", "0"},
        {"LEFT_MARGIN=23", "set_left_margin", "23"},
        {"RIGHT_MARGIN=24", "set_right_margin", "24"},
        {"TOP_2D_MARGIN=0.1", "set_top_2D_margin", "0.100000"},
        {"BOTTOM_2D_MARGIN=0.2", "set_bottom_2D_margin", "0.200000"},
        {"RIGHT_2D_MARGIN=0.4", "set_right_2D_margin", "0.400000"},
        {"Fraction_Lorentzian=0.7", "set_fraction_lorentzian", "0.700000"},
        {"Fraction_Lorentzian=1.7", "set_fraction_lorentzian", "1.000000"},
        {"ParmFont\nFace P", "set_font Parm", "Face P,120,0,0"},
        {"IntegralFont\nFace I", "set_font INTEGRAL_HORIZONTAL", "Face I,120,0,0"},
    };
    // The rows share one test, so settings from earlier rows are still in force. Reading colours
    // does not suffer from that, as display_setting turns the monochrome switch off while it
    // looks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each row is a file of its own with the closing line end added here. The font rows hold a
        // line end inside, because the face stands on the line after the key.
        ASSERT_EQ(read(std::string(c.line) + "\n"), 1);
        EXPECT_EQ(display_setting(c.setter), c.expected);
    }
}

// Keys are matched without regard to case, as the "mh=4" row shows, so two names that differ only
// in case would be one key to the reader. Every pair in the table is compared once.
TEST(IniKeyTable, NoKeyHidesAnother) {
    const auto keys = ini_key_table();
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(strcasecmp(keys[i].name, keys[j].name), 0) << keys[i].name << " twice";
}

// ---- Finding the file ----------------------------------------------------------------------------

// The program folder's own file alone is looked for a folder up.
TEST_F(ConfigTest, MissingFileWarnsOnceAndPointsOneFolderUp) {
    // Only folders are made and no KAVO.INI anywhere, so each step of the search comes up empty.
    std::filesystem::create_directories(dir() / "a" / "b");
    // root_path ends in a slash and names the same folder as the ini_path set below. That match is
    // what makes this the program folder's own file and allows the step to the parent.
    std::snprintf(root_path, sizeof root_path, "%s/", (dir() / "a" / "b").c_str());
    const std::string wanted = (dir() / "a" / "b" / "KAVO.INI").string();
    std::snprintf(path_now(ini_path), PATH_SIZE, "%s", wanted.c_str());
    // Planted to show that a failed read leaves the settings as they were.
    MH = 1;
    EXPECT_FALSE(read_ini_file(nullptr).ok());
    EXPECT_EQ(MH, 1);
    ASSERT_EQ(headless::boxes().size(), 1u);
    // The program's own file is reported without its path, unlike a file the user named, whose
    // path is part of the message.
    EXPECT_EQ(headless::boxes()[0].text, "No KAVO.INI file found.");
    EXPECT_EQ(headless::boxes()[0].caption, "Kavo");
    // The style is masked first, so that only the icon is compared and the box's other style bits
    // do not matter.
    EXPECT_EQ(headless::boxes()[0].style & BOX_ICON_MASK, BOX_ICON_WARNING);
    EXPECT_EQ(headless::beeps().size(), 1u);
    // The path has moved from a/b/KAVO.INI to a/KAVO.INI although nothing exists there either. A
    // failed search therefore changes ini_path, and the next one starts from the new place.
    EXPECT_EQ(std::string(path_value(ini_path)), (dir() / "a" / "KAVO.INI").string());
    // The next reader that finds nothing looks one folder higher still.
    EXPECT_EQ(find_ini_file(nullptr), 0);
    // The second search started from a/KAVO.INI and moved up again, to the test folder itself.
    EXPECT_EQ(std::string(path_value(ini_path)), (dir() / "KAVO.INI").string());
    // The warning is given once per failed search, so the second search adds a second box.
    EXPECT_EQ(headless::boxes().size(), 2u);
}

// Shows the step to the parent succeeding: the program folder "bin" has no file, and the one
// beside it is used.
TEST_F(ConfigTest, FileOfTheParentFolderIsRead) {
    std::filesystem::create_directories(dir() / "bin");
    // Set to the folder that ini_path names, as the parent is tried only for the program folder's
    // own file.
    std::snprintf(root_path, sizeof root_path, "%s/", (dir() / "bin").c_str());
    kavo_test::write_file_bytes(path("KAVO.INI"), "MH=7\n");
    std::snprintf(path_now(ini_path), PATH_SIZE, "%s", (dir() / "bin" / "KAVO.INI").c_str());
    EXPECT_TRUE(read_ini_file(nullptr).ok());
    EXPECT_EQ(MH, 7);
    // ini_path must name the file really read, so that whatever uses the path afterwards works on
    // that file and not on the missing one.
    EXPECT_EQ(std::string(path_value(ini_path)), path("KAVO.INI"));
    // A file found in the parent counts as found, so there is no warning.
    EXPECT_TRUE(headless::boxes().empty());
}

// A file the user named (-i, kavoini) is that file: nothing stands in for it, and the warning names it.
TEST_F(ConfigTest, NamedFileIsThatFileOrNone) {
    // The folder "conf" stays empty while its parent "site" gets two files, so a wrongly tried
    // parent would find something to read.
    std::filesystem::create_directories(dir() / "site" / "conf");
    // Both files set MH to 7. One has the default name and the other the name the user gave, which
    // covers either way of picking a substitute.
    kavo_test::write_file_bytes(path("site/KAVO.INI"), "MH=7\n");
    kavo_test::write_file_bytes(path("site/use.ini"), "MH=7\n");
    // Points to a folder that none of the paths below lie in, so even site/conf/KAVO.INI is a
    // named file and not the program's own.
    std::snprintf(root_path, sizeof root_path, "%s/", path("program").c_str());
    const std::string named = path("site/conf/use.ini");
    // Four forms of a missing file: a bare name, a path at the file system's root, a file in a
    // folder whose parent holds the same name, and the default name in a folder that is not the
    // program's.
    for (const std::string& missing :
         {std::string("NOSUCH.INI"), std::string("/NOSUCH-kavo.INI"), named, path("site/conf/KAVO.INI")}) {
        SCOPED_TRACE(missing);
        // Clears the boxes of the previous round, without which the count of one below would hold
        // only for the first path.
        headless::reset();
        MH = 1;
        std::snprintf(path_now(ini_path), PATH_SIZE, "%s", missing.c_str());
        EXPECT_FALSE(read_ini_file(nullptr).ok());
        EXPECT_EQ(MH, 1) << "another file's settings";
        // The path stays as the user gave it, in contrast to the program's own file, where a
        // failed search moves it up a folder.
        EXPECT_EQ(std::string(path_value(ini_path)), missing);
        ASSERT_EQ(headless::boxes().size(), 1u);
        EXPECT_EQ(headless::boxes()[0].text, "No configuration file found:\n" + missing);
    }
}

// Guards the buffer of ini_path: when the longer parent path has no room, the search must leave
// the path alone and report failure instead of storing a cut one.
TEST_F(ConfigTest, ParentPathThatWouldNotFitIsNotTaken) {
    // The parent's KAVO.INI is longer than the path itself and would not fit its buffer.
    const std::string long_path = "/" + std::string(PATH_SIZE - 10, 'r') + "/a/K";
    // The path itself has PATH_SIZE - 5 characters and fits: a slash, PATH_SIZE - 10 letters and
    // "/a/K". Its parent's file would replace the last 4 characters with the 9 of "/KAVO.INI",
    // making PATH_SIZE characters and leaving no place for the closing zero.
    std::snprintf(path_now(ini_path), PATH_SIZE, "%s", long_path.c_str());
    EXPECT_FALSE(read_ini_file(nullptr).ok());
    EXPECT_EQ(std::string(path_value(ini_path)), long_path);
    EXPECT_EQ(headless::boxes().size(), 1u);
}

// ini_path asks for KAVO.INI while the folder holds kavo.ini. On a file system that tells case
// apart, opening the path as written would fail, so the lookup has to compare names without case.
TEST_F(ConfigTest, NameInOtherLetterCaseIsFound) {
    kavo_test::write_file_bytes(path("kavo.ini"), "MH=8\n");
    EXPECT_TRUE(read_ini_file(nullptr).ok());
    EXPECT_EQ(MH, 8);
}

// A folder passes a plain test for existence, and on Linux fopen can even open one for reading.
// The search must therefore ask for a regular file, and treats this as a missing one with its
// usual warning.
TEST_F(ConfigTest, FolderNamedLikeTheFileIsNotAFile) {
    // Creates a folder at the full path, so the last part, KAVO.INI, is a folder too.
    std::filesystem::create_directories(ini_path);
    EXPECT_FALSE(read_ini_file(nullptr).ok());
    EXPECT_EQ(headless::boxes().size(), 1u);
}

// find_ini_file only locates the file, while read_ini_file also applies its lines. A caller can
// therefore learn where the file is without any setting being changed.
TEST_F(ConfigTest, FirstPassActsOnNoKey) {
    MH = 1;
    // Both keys are valid and would be stored by a full read, so unchanged values afterwards can
    // only mean that the lines were not acted on.
    write_ini("MH=7\nLINK1=XX\n");
    // Planted in the slot that the file's LINK1 line would overwrite with "XX".
    std::snprintf(link_strings[1], LINK_STRING_SIZE, "BCEMFTPS");
    // The result 1 shows that the file was found. Without this check the unchanged settings below
    // would prove nothing, since a missing file leaves them alone as well.
    EXPECT_EQ(find_ini_file(nullptr), 1);
    EXPECT_EQ(MH, 1);
    EXPECT_STREQ(link_strings[1], "BCEMFTPS");
}

}  // namespace
