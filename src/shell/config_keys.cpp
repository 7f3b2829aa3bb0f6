// The configuration keys in the order they are compared, each handing its value to the setter of
// the module that owns the setting. Setters not written yet are the stand-ins of
// config_pending_setters.h.
#include "shell/config_keys.h"

#include <strings.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "analysis/as_buffer.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/undo.h"
#include "data/user_data_dir.h"
#include "data/watched_file.h"
#include "display/axes.h"
#include "display/fonts.h"
#include "display/inserts.h"
#include "display/ip_levels.h"
#include "display/meta_objects.h"
#include "display/notes.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/stacked_plot.h"
#include "display/zoom.h"
#include "import/import_command.h"
#include "import/tranauto.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/config.h"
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

namespace {

// ---- Value forms -------------------------------------------------------------------------------
template <auto setter>
void flag(ini_entry& e, int, int) {
    // An empty or misspelt value sets 0, so it switches the setting off instead of leaving it
    // alone. The two unnamed parameters give this step the signature that the table requires of
    // its steps.
    setter(ini_flag(e.value));
}
// Passes on the leading whole number, so "12abc" gives 12. A value without a number still calls
// the setter, with 0.
template <auto setter>
void integer(ini_entry& e, int, int) {
    setter(ini_integer(e.value));
}
// Passes on the leading real number: "2.5x" gives 2.5, while text, or a number too large for a
// float such as 1e50, gives 0.
template <auto setter>
void real(ini_entry& e, int, int) {
    setter(ini_real(e.value));
}
// Hands over the value as the reader cut it, which for keys outside the blank-keeping list of
// config.cpp means up to the first blank. The pointer leads into the read loop's buffer, which the
// next line overwrites, so a setter that keeps the text must copy it.
template <auto setter>
void text(ini_entry& e, int, int) {
    setter(e.value);
}
// Only "TRUE" acts; any other value leaves the setting as it is.
template <auto setter>
void only_true(ini_entry& e, int, int) {
    // The setter is never called with 0 from here, so a later FALSE line does not undo an earlier
    // TRUE.
    if (ini_flag(e.value)) setter(1);
}
// Holds the width at 1 or more: 0, a negative number and a value without a number all give 1,
// while 3 stays 3.
template <auto setter>
void pen_width(ini_entry& e, int, int) {
    const int width = ini_integer(e.value);
    setter(width < 1 ? 1 : width);
}

// One of a few words (without regard to case) chooses a number; any other word changes nothing.
struct word_choice {
    const char* word;
    int number;
};
// Writes *number only on a match and returns at the first one, so the callers' initial 0 is never
// used when the word is unknown. Unlike ini_flag, it says nothing in a batch run about a word it
// does not know. The value must not be null, as strcasecmp reads it; the reader passes an empty
// string for a missing value.
bool choose(const char* value, std::initializer_list<word_choice> choices, int* number) {
    for (const word_choice& c : choices) {
        if (strcasecmp(value, c.word) == 0) {
            *number = c.number;
            return true;
        }
    }
    return false;
}

// ---- Fonts and Meta Objects: the lines after the key line ---------------------------------------
struct font_lines {
    // Has to hold face_limit characters and the closing null; both callers pass 31, which needs 32
    // bytes.
    char face[64];
    // 120 tenths are 12 points.
    int size = 120;
    int weight = 0;
    int italic = 0;
};

// Face, size (tenths of a point), weight and italic flag from the next four lines; an item whose
// line cannot be read keeps its fallback. The face keeps at most face_limit characters.
font_lines read_font_lines(FILE* file, const char* fallback_face, size_t face_limit) {
    // The initial values of font_lines are the fallbacks for the three numbers; the face gets its
    // own from the caller. Reading moves the file on, so the key loop resumes after the last line
    // taken here. The lines are taken as they come, comment lines included, so all four must
    // follow the key line directly.
    font_lines font;
    copy_cut(font.face, sizeof font.face, fallback_face);
    char line[INI_TEXT_SIZE];
    if (!read_ini_raw_line(file, line)) return font;
    // The size given to copy_cut counts the closing null, hence the one added to the limit.
    copy_cut(font.face, face_limit + 1, line);
    // The order here is the order of the lines in the file: size, weight, italic.
    int* numbers[] = {&font.size, &font.weight, &font.italic};
    for (int* n : numbers) {
        // At the end of the file the numbers not yet reached keep their fallbacks. A line that is
        // there but holds no number gives 0 instead of the fallback.
        if (!read_ini_raw_line(file, line)) break;
        *n = ini_integer(line);
    }
    return font;
}

// The text after "NoteFont=" is not used; the font comes from the lines below the key line.
void note_font(ini_entry& e, int, int) {
    font_lines font = read_font_lines(e.file, "Times New Roman", 31);
    if (std::strlen(font.face) > 30) font.face[29] = '\0';
    set_note_font(font.face, font.size, font.weight, font.italic);
}

// The fonts set through set_font, once or as a pair, with their fallback faces.
struct named_fonts {
    const char* first;
    const char* second;  // null: one font
    const char* fallback_face;
};
// The rows are picked by the font numbers of the enumeration below, so the two must stay in the
// same order. A row with a second name gives both names the same font.
constexpr named_fonts FONTS[] = {
    {"Axis", "Axis_Ver", "Times New Roman"},
    {"Clip", nullptr, "Times New Roman"},
    {"CmdLine", nullptr, "Times New Roman"},
    {"Parm", nullptr, "Times New Roman"},
    {"INTEGRAL_HORIZONTAL", "INTEGRAL_VERTICAL", "Times New Roman"},
    {"Peak_HOR", "Peak_VER", "Arial"},
};
enum { AXIS_FONT, CLIP_FONT, CMDLINE_FONT, PARM_FONT, INTEGRAL_FONT, PEAK_FONT };

// `which` is a row of FONTS. The lines are read once and serve both names of a pair, because a
// second read would take the four lines that follow them.
void named_font(ini_entry& e, int which, int) {
    const named_fonts f = row_at<FONTS>(size_t(which));
    const font_lines font = read_font_lines(e.file, f.fallback_face, 31);
    set_font(e.window, font.size, font.weight, font.italic, font.face, f.first);
    if (f.second) set_font(e.window, font.size, font.weight, font.italic, font.face, f.second);
}

// The value on the key line is ignored and the whole next line describes the object. One line is
// taken for each MetaObjectFile key, so several objects need the key repeated. At the end of the
// file nothing happens.
void meta_object(ini_entry& e, int, int) {
    char line[INI_TEXT_SIZE];
    if (read_ini_raw_line(e.file, line)) read_MO_ini_entry(e.window, line);
}

// ---- Keys with a step of their own ---------------------------------------------------------------
void background(ini_entry& e, int, int) {
    // The setter needs the window as well as the value, so the plain text form does not fit it.
    set_background_color_text(e.window, e.value);
}

// One key drives two settings. The flag is read once and kept, since each call of ini_flag would
// report an unclear value again in a batch run.
void light_cursors(ini_entry& e, int, int) {
    const int on = ini_flag(e.value);
    set_light_cursors(on);
    set_DP_light_cursor(on);
}

// TRUE also turns on the import setting, and any other value turns both off, so the two always
// leave this step with the same value.
void expert_mode(ini_entry& e, int, int) {
    const int on = ini_flag(e.value);
    set_expert_mode(on);
    set_ImportAskNoQuestions(static_cast<int16_t>(on));
}

// The sense is reversed: TRUE turns the two-letter mode off, while FALSE, an empty value or any
// other word turns it on.
void enter_for_commands(ini_entry& e, int, int) {
    set_two_letter_mode(ini_flag(e.value) ? 0 : 1);
}

// Takes the flag words as well as the numbers, so "TRUE" and "1" both choose method 1. Method 2
// can be named only by its number, and a value such as "3" leaves the method as it was.
void fit_method(ini_entry& e, int, int) {
    int method = 0;
    if (choose(e.value, {{"TRUE", 1}, {"1", 1}, {"FALSE", 0}, {"0", 0}, {"2", 2}}, &method))
        set_FB_fit_method(method);
}

// The words are compared without regard to case. Any other word keeps the present orientation, so
// the 0 that `vertical` starts with never reaches the setter by itself.
void dp_labels_1d(ini_entry& e, int, int) {
    int vertical = 0;
    if (choose(e.value, {{"vertical", 1}, {"horizontal", 0}}, &vertical))
        set_1D_DP_label_orientation(vertical ? label_orientation::vertical : label_orientation::horizontal);
}

// Works as the 1D step does but on a separate setting, so a file may give the two kinds of labels
// different orientations.
void dp_labels_2d(ini_entry& e, int, int) {
    int vertical = 0;
    if (choose(e.value, {{"vertical", 1}, {"horizontal", 0}}, &vertical))
        set_2D_DP_label_orientation(vertical ? label_orientation::vertical : label_orientation::horizontal);
}

// Not the flag form, because a misspelt word must leave the setting alone here, where ini_flag
// would turn it into 0.
void continuous_baseline(ini_entry& e, int, int) {
    int on = 0;
    if (choose(e.value, {{"TRUE", 1}, {"FALSE", 0}}, &on)) set_continuous_baseline(on);
}

// Slot 0 belongs to AutoExecMacro and slots 1 to 12 to Macro_1 to Macro_12. These keys are in the
// blank-keeping list of config.cpp, so blanks inside the value arrive here.
void macro_slot(ini_entry& e, int slot, int) {
    set_macro_slot(slot, e.value);
}

// A unit word stores the unit and also ends the use of the header, so that of several AXIS lines
// the last valid one decides. "PPM", for example, gives set_default_axis(3) and then
// set_axis_from_header(0).
void axis(ini_entry& e, int, int) {
    int unit = 0;
    if (choose(e.value, {{"NONE", 0}, {"POINTS", 1}, {"HZ", 2}, {"PPM", 3}}, &unit)) {
        set_default_axis(unit);
        set_axis_from_header(0);
    } else if (strcasecmp(e.value, "HEADER") == 0) {
        // The default unit is left as it was; only the choice of the header is switched on.
        set_axis_from_header(1);
    }
}

// An unknown word keeps the position in force, which at start-up is the 1 from set_defaults, the
// same as END.
void id_display(ini_entry& e, int, int) {
    int position = 0;
    if (choose(e.value, {{"TOP", 0}, {"END", 1}, {"BOTTOM", 2}}, &position))
        ID_label_position = static_cast<int16_t>(position);
}

// Works the other way round from ini_flag: only "FALSE" turns this off, and an empty or unknown
// value turns it on.
void id_horizontal_font(ini_entry& e, int, int) {
    set_ID_horizontal_font(strcasecmp(e.value, "FALSE") == 0 ? 0 : 1);
}

// n counts from 0 while the keys count from 1, so DIMLABEL1 fills entry 0 and DIMLABEL4 entry 3. A
// longer label is cut to the size of the entry.
void dimension_label_n(ini_entry& e, int n, int) {
    copy_cut(dimension_label[n], DIMENSION_LABEL_SIZE, e.value);
}

// A stored link is kept to the room of its entry.
void link_n(ini_entry& e, int n, int) {
    // Blanks at either end of the value are kept, as parse_ini_line does not trim LINK keys:
    // "LINK1= ab" stores the blank before "ab" too.
    copy_cut(link_strings[n], LINK_STRING_SIZE, e.value);
}

// The setter takes one more than the number in the file: IP_LEVELS=10 passes 11, and a value
// without a number passes 1.
void level_count(ini_entry& e, int, int) {
    const int levels = ini_integer(e.value);
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour. ini_integer
    // returns that value for any number above the int range, so a file can bring it here.
    set_color_level_count(levels < INT_MAX ? levels + 1 : levels);  // INT_MAX is refused as it stands
}

void contour_level(ini_entry& e, int level, int) {
    // `level` runs from 1 to 10 in the table. The value goes on without a check of its size or of
    // its order among the other levels.
    set_contour_level(level, ini_real(e.value));
}

// The table gives the component first and the level second. IP_RED_MINUS_3=128 arrives as
// component 1 and level -3 and calls set_level_color(1, -3, 128). Levels run from 1 to 10 and from
// -1 to -10; no key sets level 0.
void level_colour(ini_entry& e, int component, int level) {
    set_level_color(component, level, ini_integer(e.value));
}

// These component numbers start at 1, unlike the 0 to 2 that the curve colour setters get in
// config_defaults.cpp.
enum { RED = 1, GREEN = 2, BLUE = 3 };

// ---- The table -----------------------------------------------------------------------------------
// A key as written: its step by pointer. The program keeps the table made from it (ini_key).
struct written_key {
    // Compared without regard to case by apply_key, which stops at the first match; a second row
    // with the same name would never be reached.
    const char* name;
    form_ref<void (*)(ini_entry& entry, int a, int b)> apply;
    int a = 0;
    int b = 0;
};

// To add a key, add a row with its step and, where the step uses them, its two numbers, which are
// 0 when left out. A key whose value may hold blanks also has to be named in BLANK_KEEPING_KEYS of
// config.cpp, unless it begins with LINK; otherwise its value ends at the first blank. Keys in the
// file take effect in the order of its lines, not of these rows.
constexpr written_key WRITTEN_KEYS[] = {
    {"BACKGROUND_COLOR", background},
    {"AXIS_COLOR", text<set_axis_color_text>},
    {"AXIS_FONT_COLOR", text<set_axis_font_color>},
    {"REAL_COLOR", text<set_real_color_text>},
    {"IMAG_COLOR", text<set_imag_color_text>},
    {"INTEGRAL_COLOR", text<set_integral_color_text>},
    {"CLIPBOARD_FONT_COLOR", text<set_clip_font_color>},
    {"PARAMETER_FONT_COLOR", text<set_parm_font_color>},
    {"CMDLINE_FONT_COLOR", text<set_cmdline_font_color>},
    {"PEAKPICK_FONT_COLOR", text<set_peak_font_color>},
    {"INTEGRAL_FONT_COLOR", text<set_integral_font_color>},
    {"LIGHT_COLOR_CURSORS", light_cursors},
    {"PEN_WIDTH_SCREEN", pen_width<set_pen_width_screen>},
    {"PEN_WIDTH_PRINTER", pen_width<set_pen_width_print>},
    {"MetaObjectFile", meta_object},
    {"NoteFont", note_font},
    {"AxisFont", named_font, AXIS_FONT},
    {"ClipFont", named_font, CLIP_FONT},
    {"CmdLineFont", named_font, CMDLINE_FONT},
    {"ParmFont", named_font, PARM_FONT},
    {"IntegralFont", named_font, INTEGRAL_FONT},
    {"PeakFont", named_font, PEAK_FONT},
    {"CALCTYPE", [](ini_entry&, int, int) { calculation_type = 0; }},
    {"DO_PP_WITH_M", flag<set_DO_PP_WITH_M>},
    {"INTERPOLATE_PEAKS", flag<set_interpolate_peaks>},
    {"SNAP_TO_PEAK", flag<set_snap_to_peak>},
    {"KAVO_LOG_COMMANDS", flag<set_command_logging>},
    {"EXPERT_MODE", expert_mode},
    {"NO_FILE_OVERWRITE", flag<set_no_overwrite>},
    {"AXIS_LABEL_PPM", text<set_axis_label_ppm>},
    {"AXIS_LABEL_HZ", text<set_axis_label_hz>},
    {"AXIS_LABEL_MM", text<set_axis_label_mm>},
    {"AXIS_LABEL_PTS", text<set_axis_label_pts>},
    {"AXIS_LABEL_SEC", text<set_axis_label_sec>},
    {"AXIS_LABEL_SLICE", text<set_axis_label_slice>},
    {"KAVO_HEADER_VERSION", integer<set_header_type>},
    {"GRIDLINES", flag<set_gridlines>},
    {"UseTabs", flag<set_use_tabs>},
    {"HTMLHELP", flag<set_html_help>},
    {"AS_MULT", real<set_AS_multiplier>},
    {"AS_DC", real<set_AS_vertical_offset>},
    {"MOUSE_SCALING_PH", integer<set_mouse_scaling_PH>},
    {"MOUSE_SCALING_PE", integer<set_mouse_scaling_PE>},
    {"UNDO", flag<set_undo>},
    {"CR_FOR_COMMANDS", enter_for_commands},
    {"TOOLBAR", flag<set_toolbar>},
    {"DP_PREVENT_OVERLAP", flag<set_DP_prevent_overlap>},
    {"DP_ONTOP", flag<set_DP_labels_at_top>},
    {"DP_WITHLINE", flag<set_DP_with_line>},
    {"DP_ALWAYSINFO", flag<set_DP_always_info>},
    {"DP_FIRSTARG", flag<set_DP_first_arg>},
    {"RI_ON_IMPORT", flag<set_bRI>},
    {"INSERT_PRINTER_FUDGE", real<set_insert_printer_fudge>},
    {"DEFAULT_PA", real<set_default_PA>},
    {"DEFAULT_PB", real<set_default_PB>},
    {"DEFAULT_PC", real<set_default_PC>},
    {"MOUSE_DIRECTION", integer<set_mouse_direction>},
    {"KAVOBUG", integer<set_debug_messages>},
    {"FB_SYMPLEX", fit_method},
    {"HELPERS", [](ini_entry& e, int, int) { helper_windows = static_cast<int16_t>(ini_flag(e.value)); }},
    {"AUTOTAILER",
     [](ini_entry& e, int, int) { auto_tailer_read = static_cast<int16_t>(ini_flag(e.value)); }},
    {"1D_DP_Labels", dp_labels_1d},
    {"2D_DP_Labels", dp_labels_2d},
    {"CONTINUOUS_BASELINE", continuous_baseline},
    {"AutoExecMacro", macro_slot, 0},
    {"Macro_1", macro_slot, 1},
    {"Macro_2", macro_slot, 2},
    {"Macro_3", macro_slot, 3},
    {"Macro_4", macro_slot, 4},
    {"Macro_5", macro_slot, 5},
    {"Macro_6", macro_slot, 6},
    {"Macro_7", macro_slot, 7},
    {"Macro_8", macro_slot, 8},
    {"Macro_9", macro_slot, 9},
    {"Macro_10", macro_slot, 10},
    {"Macro_11", macro_slot, 11},
    {"Macro_12", macro_slot, 12},
    {"ZZ_File_Path", text<set_ZZ_file_path>},
    {"Browser", [](ini_entry& e, int, int) { copy_cut(path_now(browser_path), PATH_SIZE, e.value); }},
    {"ZZ_File_Type", text<set_ZZ_file_type>},
    {"BRUKER_UNIX_BS", flag<set_BRUKER_UNIX_BS>},
    {"BRUKER_ASPECT_RI", flag<set_BRUKER_ASPECT_RI>},
    {"BRUKER_XWIN_RI", flag<set_BRUKER_XWIN_RI>},
    {"HORIZONTAL_SCROLL_BARS", only_true<set_horizontal_scroll_bars>},
    {"Exit_Windows", only_true<set_exit_windows>},
    {"X0_START", [](ini_entry& e, int, int) { X0_START = ini_integer(e.value); }},
    {"Y0_START", [](ini_entry& e, int, int) { Y0_START = ini_integer(e.value); }},
    {"XW_START", [](ini_entry& e, int, int) { XW_START = ini_integer(e.value); }},
    {"YW_START", [](ini_entry& e, int, int) { YW_START = ini_integer(e.value); }},
    {"X_OFFSET", real<set_SP_x_offset>},
    {"Y_OFFSET", real<set_SP_y_offset>},
    {"DC_OFFSET", [](ini_entry& e, int, int) { show.dc_offset = static_cast<float>(ini_integer(e.value)); }},
    {"SQUARE_2D", flag<set_square_2D>},
    {"PRINT_BOX", flag<set_print_box>},
    {"PRINT_COLOR", flag<set_print_color>},
    {"PRINT_PARAMETERS", flag<set_print_parameters>},
    {"DISPLAY_MONO", flag<set_display_mono>},
    {"DEFAULT_IMPORT_OUT_DIR", text<set_import_out_dir>},
    {"DATADIR",
     [](ini_entry& e, int, int) {
         // The copy comes first so that the setter gets the path as stored, cut to fit PATH_SIZE,
         // and not the raw value.
         copy_cut(data_dir, PATH_SIZE, e.value);
         set_user_data_dir(data_dir);
     }},
    {"IMPORTDIR", [](ini_entry& e, int, int) { copy_cut(path_now(import_dir), PATH_SIZE, e.value); }},
    {"MACRODIR", [](ini_entry& e, int, int) { copy_cut(path_now(macro_dir), PATH_SIZE, e.value); }},
    {"AXIS", axis},
    {"TOP_MARGIN", integer<set_top_margin>},
    {"BOTTOM_MARGIN", integer<set_bottom_margin>},
    {"LEFT_MARGIN", integer<set_left_margin>},
    {"RIGHT_MARGIN", integer<set_right_margin>},
    {"TOP_2D_MARGIN", real<set_top_2D_margin>},
    {"BOTTOM_2D_MARGIN", real<set_bottom_2D_margin>},
    {"LEFT_2D_MARGIN", real<set_left_2D_margin>},
    {"RIGHT_2D_MARGIN", real<set_right_2D_margin>},
    {"MH", [](ini_entry& e, int, int) { MH = std::fabs(ini_real(e.value)); }},
    {"Fraction_Lorentzian", real<set_fraction_lorentzian>},
    {"RM", [](ini_entry& e, int, int) { RM = ini_real(e.value); }},
    {"LB", real<set_LB>},
    {"ID_DISPLAY", id_display},
    {"ID_HORIZONTAL_FONT", id_horizontal_font},
    {"DIMLABEL1", dimension_label_n, 0},
    {"DIMLABEL2", dimension_label_n, 1},
    {"DIMLABEL3", dimension_label_n, 2},
    {"DIMLABEL4", dimension_label_n, 3},
    {"LINK1", link_n, 1},
    {"LINK2", link_n, 2},
    {"LINK3", link_n, 3},
    {"LINK4", link_n, 4},
    {"LINK5", link_n, 5},
    {"LINK6", link_n, 6},
    {"LINK7", link_n, 7},
    {"LINK8", link_n, 8},
    {"LINK9", link_n, 9},
    {"LINK0", link_n, 0},
    {"IP_LEVELS", level_count},
    {"IP_LEVEL_1", contour_level, 1},
    {"IP_LEVEL_2", contour_level, 2},
    {"IP_LEVEL_3", contour_level, 3},
    {"IP_LEVEL_4", contour_level, 4},
    {"IP_LEVEL_5", contour_level, 5},
    {"IP_LEVEL_6", contour_level, 6},
    {"IP_LEVEL_7", contour_level, 7},
    {"IP_LEVEL_8", contour_level, 8},
    {"IP_LEVEL_9", contour_level, 9},
    {"IP_LEVEL_10", contour_level, 10},
    {"IP_RED_1", level_colour, RED, 1},
    {"IP_RED_2", level_colour, RED, 2},
    {"IP_RED_3", level_colour, RED, 3},
    {"IP_RED_4", level_colour, RED, 4},
    {"IP_RED_5", level_colour, RED, 5},
    {"IP_RED_6", level_colour, RED, 6},
    {"IP_RED_7", level_colour, RED, 7},
    {"IP_RED_8", level_colour, RED, 8},
    {"IP_RED_9", level_colour, RED, 9},
    {"IP_RED_10", level_colour, RED, 10},
    {"IP_GREEN_1", level_colour, GREEN, 1},
    {"IP_GREEN_2", level_colour, GREEN, 2},
    {"IP_GREEN_3", level_colour, GREEN, 3},
    {"IP_GREEN_4", level_colour, GREEN, 4},
    {"IP_GREEN_5", level_colour, GREEN, 5},
    {"IP_GREEN_6", level_colour, GREEN, 6},
    {"IP_GREEN_7", level_colour, GREEN, 7},
    {"IP_GREEN_8", level_colour, GREEN, 8},
    {"IP_GREEN_9", level_colour, GREEN, 9},
    {"IP_GREEN_10", level_colour, GREEN, 10},
    {"IP_BLUE_1", level_colour, BLUE, 1},
    {"IP_BLUE_2", level_colour, BLUE, 2},
    {"IP_BLUE_3", level_colour, BLUE, 3},
    {"IP_BLUE_4", level_colour, BLUE, 4},
    {"IP_BLUE_5", level_colour, BLUE, 5},
    {"IP_BLUE_6", level_colour, BLUE, 6},
    {"IP_BLUE_7", level_colour, BLUE, 7},
    {"IP_BLUE_8", level_colour, BLUE, 8},
    {"IP_BLUE_9", level_colour, BLUE, 9},
    {"IP_BLUE_10", level_colour, BLUE, 10},
    {"IP_RED_MINUS_1", level_colour, RED, -1},
    {"IP_RED_MINUS_2", level_colour, RED, -2},
    {"IP_RED_MINUS_3", level_colour, RED, -3},
    {"IP_RED_MINUS_4", level_colour, RED, -4},
    {"IP_RED_MINUS_5", level_colour, RED, -5},
    {"IP_RED_MINUS_6", level_colour, RED, -6},
    {"IP_RED_MINUS_7", level_colour, RED, -7},
    {"IP_RED_MINUS_8", level_colour, RED, -8},
    {"IP_RED_MINUS_9", level_colour, RED, -9},
    {"IP_RED_MINUS_10", level_colour, RED, -10},
    {"IP_GREEN_MINUS_1", level_colour, GREEN, -1},
    {"IP_GREEN_MINUS_2", level_colour, GREEN, -2},
    {"IP_GREEN_MINUS_3", level_colour, GREEN, -3},
    {"IP_GREEN_MINUS_4", level_colour, GREEN, -4},
    {"IP_GREEN_MINUS_5", level_colour, GREEN, -5},
    {"IP_GREEN_MINUS_6", level_colour, GREEN, -6},
    {"IP_GREEN_MINUS_7", level_colour, GREEN, -7},
    {"IP_GREEN_MINUS_8", level_colour, GREEN, -8},
    {"IP_GREEN_MINUS_9", level_colour, GREEN, -9},
    {"IP_GREEN_MINUS_10", level_colour, GREEN, -10},
    {"IP_BLUE_MINUS_1", level_colour, BLUE, -1},
    {"IP_BLUE_MINUS_2", level_colour, BLUE, -2},
    {"IP_BLUE_MINUS_3", level_colour, BLUE, -3},
    {"IP_BLUE_MINUS_4", level_colour, BLUE, -4},
    {"IP_BLUE_MINUS_5", level_colour, BLUE, -5},
    {"IP_BLUE_MINUS_6", level_colour, BLUE, -6},
    {"IP_BLUE_MINUS_7", level_colour, BLUE, -7},
    {"IP_BLUE_MINUS_8", level_colour, BLUE, -8},
    {"IP_BLUE_MINUS_9", level_colour, BLUE, -9},
    {"IP_BLUE_MINUS_10", level_colour, BLUE, -10},
};

// The steps of the keys, called by number (call_form): the program keeps no list of them.
constexpr auto KEY_STEPS =
    given_forms<count_given(&written_key::apply, WRITTEN_KEYS)>(&written_key::apply, WRITTEN_KEYS);

// Built while compiling from WRITTEN_KEYS, row by row, so the two tables have the same length and
// order and a new row needs no change here.
constexpr auto KEYS = [] {
    std::array<ini_key, std::size(WRITTEN_KEYS)> keys{};
    for (size_t i = 0; i < keys.size(); ++i) {
        copy_name(keys[i].name, WRITTEN_KEYS[i].name);
        // Stores a number in place of the step's pointer. It has to be made from the same table as
        // KEY_STEPS, since ini_key::apply uses it to pick a step from there.
        keys[i].step = form_number(WRITTEN_KEYS, &written_key::apply, i);
        keys[i].a = WRITTEN_KEYS[i].a;
        keys[i].b = WRITTEN_KEYS[i].b;
    }
    return keys;
}();

}  // namespace

void ini_key::apply(ini_entry& entry) const {
    // `step` counts from 1 and call_form from 0, hence the subtraction; a step of 0 would not name
    // any form. Steps that need no numbers still receive a and b and ignore them.
    call_form<KEY_STEPS>(step - 1, entry, a, b);
}

std::span<const ini_key> ini_key_table() {
    // The span only refers to KEYS, which lives as long as the program, so callers may keep it.
    // apply_key walks it from the front for each line that has a key.
    return KEYS;
}
