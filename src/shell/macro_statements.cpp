// SET, and the word reading the three statements share.
#include "shell/macro_statements.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "analysis/as_buffer.h"
#include "analysis/calculator.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/settings.h"
#include "data/array.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/filec.h"
#include "data/header_values.h"
#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/save.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/units.h"
#include "display/calculator_display.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/peak_labels.h"
#include "display/previous_zoom.h"
#include "display/referencing.h"
#include "display/scale_settings.h"
#include "display/stacked_plot.h"
#include "display/zoom.h"
#include "import/import_command.h"
#include "processing/baseline.h"
#include "processing/filter_delay.h"
#include "processing/linear_prediction.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "processing/zero_fill.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macro_modes.h"
#include "shell/macros.h"

// Written by SET SLEEPTIME as typed, negative numbers included; the statement stores the number
// and does not itself wait.
int sleep_time = 0;

namespace {
// Parentheses, commas and "=" part words just as blanks do, so "LB=3", "LB(3)" and "LB 3" read
// alike. It also means that a word read this way cannot contain one of these characters.
constexpr const char* WORD_SEPARATORS = " (),\t\r\n=";
}  // namespace

// ---- Words ------------------------------------------------------------------------------------------

namespace {
// The name that refusals put in front of their text. It is shared by the readers below, so it has
// to be set before the first word of a statement is read, or a refusal would carry the name of the
// statement before.
std::string running_statement;
}  // namespace

// The reference follows later changes of the name, and a c_str() taken from it is good only until
// the next name_statement.
const std::string& statement_name() {
    return running_statement;
}

void name_statement(const std::string& name) {
    running_statement = name;
}

// Gives texts such as "SET LB: ..."; how says by which road the user is told.
outcome statement_refusal(const std::string& text, told_by how) {
    return outcome::refused(running_statement + ": " + text, how);
}

// The position in the line lives behind next_command_token, so the order of calls is the order of
// the words. At the end of the line the result is false and *word keeps what it held.
bool statement_word(std::string* word) {
    const char* token = next_command_token(WORD_SEPARATORS);
    if (!token) return false;
    *word = token;
    return true;
}

// what is the subject of the refusal, put before " is missing"; that is why set_integral passes a
// text ending in a comma: "clear, or two positions, is missing".
outcome needed_word(const char* what, std::string* word) {
    if (statement_word(word)) return outcome::done();
    return statement_refusal(std::string(what) + " is missing");
}

// The word goes to integer_word as it comes, null included when the line has ended; low and high
// are the bounds handed on with it.
outcome statement_int(long low, long high, long* value) {
    return integer_word(running_statement.c_str(), next_command_token(WORD_SEPARATORS), low, high, value);
}

outcome statement_real(double low, double high, double* value) {
    return number_word(running_statement.c_str(), next_command_token(WORD_SEPARATORS), low, high, value);
}

// Without a further word the result is done and *value stays untouched, so the caller must put its
// default there first.
outcome optional_int(long low, long high, long* value) {
    const char* word = next_command_token(WORD_SEPARATORS);
    if (!word) return outcome::done();
    return integer_word(running_statement.c_str(), word, low, high, value);
}

// The settings call this before they store anything, so a line with a word too many is refused
// with the old value still in force.
outcome statement_end() {
    return no_word_left(running_statement.c_str(), WORD_SEPARATORS);
}

namespace {

// The values most settings take: an int (less its lowest value, whose magnitude no int holds) and
// a finite float.
constexpr long INT_LOW = -long{INT_MAX}, INT_HIGH = INT_MAX;
// The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the
// lowest one. Values within these bounds can be cast to float without overflowing.
constexpr double REAL_LOW = -FLT_MAX, REAL_HIGH = FLT_MAX;

// One value read whole, and nothing after it.
outcome one_int(long low, long high, long* value) {
    // The number waits in a local until the end of the line is checked, so a refusal leaves the
    // caller's *value as it was.
    long n = 0;
    if (outcome read = statement_int(low, high, &n); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    *value = n;
    return outcome::done();
}

// As one_int, with the float bounds: *value is written only when the number was read and nothing
// follows it.
outcome one_real(double* value) {
    double x = 0;
    if (outcome read = statement_real(REAL_LOW, REAL_HIGH, &x); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    *value = x;
    return outcome::done();
}

// The one word an item takes, and nothing after it.
outcome one_word(const char* what, std::string* word) {
    if (outcome read = needed_word(what, word); !read) return read;
    return statement_end();
}

// A finite value as an int, held within the int range (less its end, so one less still fits).
int int_within_range(double value) {
    // The clamp comes before the cast because converting a double beyond the int range is
    // undefined in C++. For example 3e9 gives 2147483647, and 12.9 gives 12, since the cast cuts
    // towards zero.
    return static_cast<int>(std::clamp(value, -double{INT_MAX}, double{INT_MAX}));
}

}  // namespace

// Takes what is left up to the line end as one text, so blanks, commas and parentheses stay in it,
// unlike in statement_word. The result is empty when nothing is left.
std::string statement_rest() {
    const char* rest = next_command_token("\r\n");
    return rest ? rest : "";
}

// Upper and lower case count as equal, but the whole word must match: "filea" is FILEA, while
// "FILEAB" is not.
bool same_item(const std::string& word, const char* item) {
    return strcasecmp(word.c_str(), item) == 0;
}

// Reads the item's word, looks it up in the table and runs its row, renaming the statement on the
// way so that a refusal tells how far the line was understood. With no word at all the text is
// "SET: the setting is missing".
outcome run_statement_item(HWND window, const char* keyword, const char* kind,
                           std::span<const statement_item> items, statement_runner run) {
    name_statement(keyword);
    std::string word;
    if (!statement_word(&word)) return statement_refusal(std::string("the ") + kind + " is missing");
    for (const statement_item& item : items) {
        if (!same_item(word, item.word)) continue;
        // The name takes the table's spelling, not the typed one: "set linklimit" refuses as "SET
        // LinkLimit". It is set before run, whose readers put it in their refusals.
        const std::string name = std::string(keyword) + " " + item.word;
        name_statement(name);
        return run(window, item);
    }
    // The unknown word becomes part of the name, giving for instance "SET FOO: no such setting".
    name_statement(std::string(keyword) + " " + word);
    return statement_refusal(std::string("no such ") + kind);
}

// The title is the path without its folder. Skipping strlen(folder) characters relies on
// split_full_path giving the folder exactly as the path begins; a title longer than title_size - 1
// characters is cut.
void set_file_title(char* title, size_t title_size, const char* path) {
    char folder[PATH_SIZE] = "";
    split_full_path(path, folder, nullptr, nullptr);
    std::snprintf(title, title_size, "%s", path + std::strlen(folder));
}

// name must have room for PATH_SIZE characters, since that size is assumed here and not passed in.
// The path is composed in a local first, so a refused word leaves both name and title as they
// were.
outcome name_file_from_word(char* name, char* title, size_t title_size, const char* folder) {
    std::string word;
    if (outcome read = one_word("a file name", &word); !read) return read;
    char composed[PATH_SIZE];
    // A whole path stands as typed; any other name lies behind the folder.
    if (const outcome path = compose_in_folder(composed, word[0] == '/' ? nullptr : folder, word.c_str());
        !path)
        return path;
    std::snprintf(name, PATH_SIZE, "%s", composed);
    set_file_title(title, title_size, name);
    return outcome::done();
}

// Starts from the current choice and replaces its slice alone, so the rest of the choice carries
// over. The number is not checked here; select_slice receives it with the text for a slice that is
// not found.
outcome select_statement_slice(long n) {
    slice_choice choice = current_slice_choice();
    choice.slice = n;
    return select_slice(statement_name().c_str(), choice, "Slice not found");
}

// ---- SET --------------------------------------------------------------------------------------------

namespace {

// type is the variant from the table (0 none, 1 points, 2 Hz, 3 ppm) and goes to both dimensions,
// so the two axes cannot be set apart by this statement.
outcome set_axis(HWND, int type) {
    if (outcome end = statement_end(); !end) return end;
    headerA.axis_type[0] = headerA.axis_type[1] = static_cast<int16_t>(type);
    return outcome::done();
}

// Variant 1 serves both ARRAY_ON and ARRAY_COMPLEX, 2 is the pairwise form, and the remaining 0
// leaves the mode. The outcome of the mode change itself is handed back, so its refusal reaches
// the macro.
outcome set_arrayed(HWND window, int which) {
    if (outcome end = statement_end(); !end) return end;
    if (which == 1) return enter_complex_arrayed(window);
    if (which == 2) return enter_pairwise_arrayed(window);
    return exit_arrayed_mode(window);
}

// The variant is stored unchanged, so the numbers in the DISPLAY rows of the table are the
// display_layout values themselves.
outcome set_layout(HWND, int layout) {
    if (outcome end = statement_end(); !end) return end;
    show.display_layout = layout;
    return outcome::done();
}

// Indexed by the variants 0 to 6 of the FONT rows in WRITTEN_SET_ITEMS, so the order here and the
// numbers there must change together.
constexpr void (*FONT_STEPS[])(HWND, int) = {step_axis_font,        step_clip_font,    step_peak_font_ver,
                                             step_peak_font_hor,    step_cmdline_font, step_integral_font_ver,
                                             step_integral_font_hor};
// A step moves a font's size by this much at most either way (the sizes are small numbers).
constexpr long FONT_STEP_MAX = 1000;

// The number is a change of size, not a size: "SET FONT_AXIS -2" hands -2 to step_axis_font.
outcome set_font(HWND window, int which) {
    long step = 0;
    if (outcome read = one_int(-FONT_STEP_MAX, FONT_STEP_MAX, &step); !read) return read;
    // The integral fonts go with the labels' orientation: where that cannot be set, neither is
    // the font stepped.
    if (which == 5) set_ID_horizontal_font(0);
    if (which == 6) set_ID_horizontal_font(1);
    row_at<FONT_STEPS>(size_t(which))(window, static_cast<int>(step));
    return outcome::done();
}

// A file a statement names lies where the command words put it (command_file_path): a bare name
// in the data folder, a name with a folder as typed. Refused, nothing set, when it is too long.
outcome statement_file_path(const std::string& word, char* path) {
    if (command_file_path(path, word.c_str())) return outcome::done();
    // The word is cut to 40 characters so that a very long path does not fill the message.
    return statement_refusal("the path of \"" + word.substr(0, 40) + "\" is too long");
}

outcome set_export(HWND, int) {
    std::string word;
    if (outcome read = one_word("a file name", &word); !read) return read;
    char path[PATH_SIZE];
    if (outcome where = statement_file_path(word, path); !where) return where;
    set_export_filename(path);
    return outcome::done();
}

// Files A, B, C and the import file: the name whole (full) or behind its folder.
enum { FILE_A, FILE_B, FILE_C, FILE_IMPORT };

// Names one of the four files. The path is worked out and checked before the name and title are
// written, and the marks for A and B are set last, so a refusal changes none of them.
outcome set_file(HWND, int which, bool full) {
    char* name = which == FILE_A   ? fileA_name
                 : which == FILE_B ? fileB_name
                 : which == FILE_C ? fileC_name
                                   : import_file_name;
    // This choice must stay in step with the one above, or a name would be stored with another
    // file's title.
    char* title = which == FILE_A   ? fileA_title
                  : which == FILE_B ? fileB_title
                  : which == FILE_C ? fileC_title
                                    : import_file_title;
    if (full) {
        // The whole path as typed; a bare name lies where the command words put it.
        std::string word;
        if (outcome read = one_word("a file name", &word); !read) return read;
        char path[PATH_SIZE];
        if (outcome where = statement_file_path(word, path); !where) return where;
        std::snprintf(name, PATH_SIZE, "%s", path);
        set_file_title(title, PATH_SIZE, name);
    } else {
        // The import file has a folder of its own; A, B and C share the data folder.
        const char* folder = which == FILE_IMPORT ? path_now(import_dir) : data_dir;
        if (outcome named = name_file_from_word(name, title, PATH_SIZE, folder); !named) return named;
    }
    // Reached only once the new name is in place; C and the import file have no such mark.
    if (which == FILE_A) macro_named_A = 1;
    if (which == FILE_B) macro_named_B = 1;
    return outcome::done();
}
// Fixes the full argument, because a table row can pass a handler just the window and one variant.
outcome set_full_file(HWND window, int which) {
    return set_file(window, which, true);
}
outcome set_file_in_folder(HWND window, int which) {
    return set_file(window, which, false);
}

// write is 1 for LF_WRITE_FILENAME and 0 for LF_GET_FILENAME; it merely picks the setter, and both
// names are read by the same rules.
outcome set_LF_file(HWND, int write) {
    std::string word;
    if (outcome read = one_word("a file name", &word); !read) return read;
    char path[PATH_SIZE];
    if (outcome where = statement_file_path(word, path); !where) return where;
    // A word always names a file: the name is kept (cut to the length a line-fit name holds).
    (write ? set_LF_write_filename : set_LF_get_filename)(path);
    return outcome::done();
}

// The text is a single word: one with a blank, a comma or "=" inside reads as several words and is
// refused. MATH COMMENT differs in taking the rest of the line.
outcome set_DP_info(HWND, int) {
    std::string word;
    if (outcome read = one_word("a text", &word); !read) return read;
    set_DP_info_string(word.c_str());
    return outcome::done();
}

outcome set_AC(HWND, int) {
    double value = 0;
    if (outcome read = one_real(&value); !read) return read;
    // Zero and negative numbers store 1 instead: "SET AC -2" gives 1, "SET AC 0.5" gives 0.5.
    AC_factor = value > 0 ? static_cast<float>(value) : 1.0f;
    return outcome::done();
}

outcome set_two_letters(HWND, int) {
    std::string word;
    if (outcome read = one_word("ON, OFF or PREVIOUS", &word); !read) return read;
    // The word is checked before the mode is touched, so a misspelt one neither keeps a mode nor
    // uses one up.
    if (!same_item(word, "ON") && !same_item(word, "OFF") && !same_item(word, "PREVIOUS"))
        return statement_refusal(word.substr(0, 40) + " is not ON, OFF or PREVIOUS");
    // PREVIOUS: the mode the running macro's last ON or OFF replaced, last first.
    if (same_item(word, "PREVIOUS")) {
        // For a macro that found mode 1: OFF keeps 1, then ON keeps 0. The first PREVIOUS brings
        // back 0, the second 1, and further ones give the found mode, 1, again.
        set_two_letter_mode(take_kept_two_letter_mode());
        return outcome::done();
    }
    // Kept before the change, and also when the new mode equals the old, so that one PREVIOUS
    // undoes exactly one ON or OFF.
    keep_two_letter_mode(get_two_letter_mode());
    set_two_letter_mode(same_item(word, "OFF") ? 0 : 1);
    return outcome::done();
}

// Takes either "clear" or two positions and an optional value. The whole line is read and checked
// first, so a refused line leaves the integrals alone.
outcome set_integral(HWND, int) {
    std::string word;
    if (outcome read = needed_word("clear, or two positions,", &word); !read) return read;
    if (same_item(word, "clear")) {
        if (outcome end = statement_end(); !end) return end;
        clear_integrals();
        return outcome::done();
    }
    // Two positions and an optional value, each a number that a float holds (a position outside the
    // spectrum is then held at its edge).
    const char* command = statement_name().c_str();
    // The first word is already taken from the line, so its copy in word serves as words[0]; word
    // must therefore live as long as the array.
    const char* words[3] = {word.c_str(), next_command_token(WORD_SEPARATORS), nullptr};
    // A third word is looked for only if there was a second, so the line is not read on past its
    // end.
    if (words[1]) words[2] = next_command_token(WORD_SEPARATORS);
    double values[3] = {};
    // The two positions are passed to number_word even when missing, but the third word only when
    // present, leaving its value 0. "SET Integral 7.2 6.8" thus calls add_integral_range(7.2, 6.8,
    // 0).
    for (int k = 0; k < 3; ++k)
        if (k < 2 || words[k])
            if (outcome read = number_word(command, words[k], REAL_LOW, REAL_HIGH, &values[k]); !read)
                return read;
    if (outcome end = statement_end(); !end) return end;
    add_integral_range(values[0], values[1], values[2]);
    return outcome::done();
}

// Settings that take one integer.
constexpr void (*INTEGER_SETTERS[])(int) = {set_link_limit,        set_LN_points, set_LN_mdim,
                                            set_LN_nsig,           set_RD_points, set_shrink_points,
                                            set_points_to_average, set_T1,        set_T2};
// These index INTEGER_SETTERS, so both orders must agree: LN_NSIG is 3 and reaches set_LN_nsig. A
// setter put in the middle needs its name at the same place here.
enum { LINK_LIMIT, LN_POINTS, LN_MDIM, LN_NSIG, RD_POINTS, SHRINK, AVERAGE, T1_POINTS, T2_POINTS };

outcome set_integer(HWND, int which) {
    long value = 0;
    if (outcome read = one_int(INT_LOW, INT_HIGH, &value); !read) return read;
    // The cast loses nothing, because one_int was given the int bounds; limits narrower than those
    // are left to the setter.
    row_at<INTEGER_SETTERS>(size_t(which))(static_cast<int>(value));
    return outcome::done();
}

// Serves RDdirection (rd 1) and LNdirection (rd 0). RIGHT and FORWARD store 1, LEFT and BACKWARD
// store 0, in upper or lower case.
outcome set_direction(HWND, int rd) {
    std::string word;
    const char* yes = rd ? "Right" : "Forward";
    const char* no = rd ? "Left" : "Backward";
    if (outcome read = one_word(rd ? "RIGHT or LEFT" : "FORWARD or BACKWARD", &word); !read) return read;
    // This refusal bypasses statement_refusal: it asks for a box and its text names the setting
    // itself, without the statement's name in front.
    if (!same_item(word, yes) && !same_item(word, no))
        return outcome::refused(rd ? "Macro error on RDdirection.\nOnly RIGHT or LEFT allowed."
                                   : "Macro error on LNdirection.\nOnly FORWARD or BACKWARD allowed.",
                                told_by::box);
    (rd ? set_RD_direction : set_LN_direction)(same_item(word, yes) ? 1 : 0);
    return outcome::done();
}

outcome set_sleep_time(HWND, int) {
    long value = 0;
    if (outcome read = one_int(INT_LOW, INT_HIGH, &value); !read) return read;
    sleep_time = static_cast<int>(value);
    return outcome::done();
}

outcome set_offset(HWND, int dimension) {
    double value = 0;
    if (outcome read = one_real(&value); !read) return read;
    // The range the readers hold a file's offset to: a value beyond it would be replaced on reading.
    if (!axis_value_usable(axis_field::offset, value)) {
        // The message gives both the number and the limit, and the header keeps its old offset.
        char text[120];
        std::snprintf(text, sizeof text, "%g Hz is beyond the offsets an axis takes (%g Hz either way)",
                      value, MAX_OFFSET_HZ);
        return statement_refusal(text);
    }
    // dimension is 0 for OF1 and 1 for OF2.
    headerA.offset[dimension] = static_cast<float>(value);
    return outcome::done();
}

// SHIFT ppm [ppm]: the tallest point (of the zoom region) referenced to that shift.
outcome set_shift(HWND window, int) {
    double ppm1 = 0, ppm2 = 0;
    if (outcome read = statement_real(REAL_LOW, REAL_HIGH, &ppm1); !read) return read;
    const char* second = next_command_token(WORD_SEPARATORS);
    // The end of the line is checked only after a second shift; when there is none, the search for
    // it has already found the line's end.
    if (second) {
        if (outcome read = number_word(statement_name().c_str(), second, REAL_LOW, REAL_HIGH, &ppm2); !read)
            return read;
        if (outcome end = statement_end(); !end) return end;
    }
    // Must come before the conversions below, which work from headerA.
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return statement_refusal("there is no data set to reference");
    // The shifts are typed in ppm but handed on in Hz, each converted for its own dimension: the
    // first for 0, the second for 1.
    auto hz = [](double ppm, int d) { return ppm_to_hz(headerA, d, ppm); };
    if (second)
        reference_biggest_point(window, hz(ppm1, 0), hz(ppm2, 1), 3);
    else
        reference_biggest_point(window, hz(ppm1, 0), -1, 1);
    return outcome::done();
}

// Settings that take one real.
enum { SINE_SHIFT, SP_X, SP_Y, LINE_BROADENING, GAUSS, THRESHOLD, PHASE_A, PHASE_B, NOISE, AS_MULTIPLIER };

// One reader for the settings that are a single real number; the number is narrowed to float once,
// and each case passes it to its setter or global.
outcome set_real(HWND, int which) {
    double value = 0;
    if (outcome read = one_real(&value); !read) return read;
    const float v = static_cast<float>(value);
    switch (which) {
        case SINE_SHIFT:
            // Held to 0 to 90 and not refused: 120 stores 90 and -5 stores 0.
            set_sine_shift(v < 0 ? 0.0f : v > 90 ? 90.0f : v);
            break;
        case SP_X:
            set_SP_x_offset(v);
            break;
        case SP_Y:
            set_SP_y_offset(v);
            break;
        case LINE_BROADENING:
            set_LB(v);
            break;
        case GAUSS:
            set_GF(v);
            break;
        case THRESHOLD:
            MH = clamp_threshold_percent(v);
            break;
        case PHASE_A:
            set_default_PA(v);
            break;
        case PHASE_B:
            set_default_PB(v);
            break;
        case NOISE:
            RM = v;
            break;
        // AS_MULTIPLIER lands here without a case of its own, so a new variant that lacks one
        // would set the multiplier too.
        default:
            set_AS_multiplier(v);
            break;
    }
    return outcome::done();
}

outcome set_slice(HWND, int) {
    long value = 0;
    // The full int range is let through on purpose of the lookup: whether the slice exists is
    // decided in select_slice, not by the bounds.
    if (outcome read = one_int(INT_LOW, INT_HIGH, &value); !read) return read;
    return select_statement_slice(value);
}

outcome set_DC(HWND, int) {
    long value = 0;
    if (outcome read = one_int(INT_LOW, INT_HIGH, &value); !read) return read;
    // Typed as a whole number but kept as a float, which holds whole numbers exactly up to
    // 16777216.
    show.dc_offset = static_cast<float>(value);
    return outcome::done();
}

// Zoom edges: ZOF1/ZOF2 in points, ppm or Hz of dimension 1; slices of dimension 2.
enum { ZOOM_POINT, ZOOM_PPM, ZOOM_HZ, ZOOM_SLICE, ZOOM_2D_PPM, ZOOM_2D_HZ };

outcome set_zoom_edge(HWND, int variant) {
    // The variant packs two facts as 2 * kind + edge. ZOF2HZ is 2 * 2 + 1 = 5, which unpacks to
    // kind 2 (ZOOM_HZ) and the second edge.
    const int kind = variant / 2;
    const bool second = variant % 2 == 1;
    double value = 0;
    if (outcome read = one_real(&value); !read) return read;
    // Relies on the enum's order: point, ppm and Hz of the first dimension come before the slice
    // kinds, so a new kind must be placed with that in mind.
    if (kind <= ZOOM_HZ) {
        // A point number is used directly, a Hz value goes through hz_to_point, and a ppm value is
        // turned into Hz first and then takes the same road.
        const int point = kind == ZOOM_POINT ? int_within_range(value)
                          : kind == ZOOM_PPM ? hz_to_point(static_cast<float>(ppm_to_hz(headerA, 0, value)))
                                             : hz_to_point(value);
        second ? set_zoom_x1(point) : set_zoom_x0(point);
    } else if (kind == ZOOM_SLICE) {
        const int slice = int_within_range(value);
        if (second)
            show.zoom_y1 = slice - 1;
        else
            show.zoom_y0 = slice;  // the number as given, not less one
    } else {
        // Same conversions as for points, but with dimension index 1 and hz_to_slice; the result
        // goes straight into the zoom fields, without a setter.
        const int slice = kind == ZOOM_2D_PPM ? hz_to_slice(static_cast<float>(ppm_to_hz(headerA, 1, value)))
                                              : hz_to_slice(value);
        (second ? show.zoom_y1 : show.zoom_y0) = slice;
    }
    return outcome::done();
}

// ZOOM_REGION n left right: both edges of stored region n (0..9), or the line is refused and the
// region stays as it was.
outcome set_zoom_region(HWND, int) {
    long n = 0;
    double left = 0, right = 0;
    // The region number is bounded by the size of the store, so it is a valid index by the time
    // the setters use it.
    if (outcome read = statement_int(0, ZOOM_STORE_COUNT - 1, &n); !read) return read;
    if (outcome read = statement_real(REAL_LOW, REAL_HIGH, &left); !read) return read;
    // one_real also checks the end of the line, so no separate statement_end is needed for the
    // three numbers.
    if (outcome read = one_real(&right); !read) return read;
    const int region = static_cast<int>(n);
    // Both edges are tested before either is stored, so a region cannot end up with one new edge
    // and one old.
    if (!storable_edge(left) || !storable_edge(right))
        return statement_refusal(
            formatted_text("the edges %g and %g are not both finite numbers within the float "
                           "range: zoom region %d is as it was",
                           left, right, region));
    set_zoom_store_x0(region, static_cast<float>(left));
    set_zoom_store_x1(region, static_cast<float>(right));
    return outcome::done();
}

// A second level of words below SET: the first picks the part of the calculator, and what follows
// is read by that part's own rules.
outcome set_math(HWND, int) {
    std::string word;
    long n = 0;
    double value = 0;
    if (outcome read = needed_word("DECPLACES, REGISTER or COMMENT", &word); !read) return read;
    if (same_item(word, "DECPLACES")) {
        // Lengthens the name before the number is read, so a bad one is refused as "SET MATH
        // DECPLACES: ...".
        name_statement(statement_name() + " DECPLACES");
        if (outcome read = one_int(INT_LOW, INT_HIGH, &n); !read) return read;
        set_calc_decimals(static_cast<int>(n));
        return outcome::done();
    }
    if (same_item(word, "REGISTER")) {
        name_statement(statement_name() + " REGISTER");
        if (outcome read = statement_int(0, CALC_REGISTER_COUNT - 1, &n); !read) return read;
        // Registers are given the double range here, wider than the float range used by the other
        // real settings.
        if (outcome read = statement_real(-DBL_MAX, DBL_MAX, &value); !read) return read;
        if (outcome end = statement_end(); !end) return end;
        set_register(static_cast<int>(n), value);
        return outcome::done();
    }
    if (same_item(word, "COMMENT")) {
        // Taken as it stands to the line end, so "MATH COMMENT peak (a), 2" keeps its parentheses
        // and comma. With nothing after COMMENT an empty name is passed.
        set_calc_note_name(statement_rest().c_str());
        return outcome::done();
    }
    return statement_refusal(word.substr(0, 40) + " is not DECPLACES, REGISTER or COMMENT");
}

// The third column has no meaning of its own: it is what the row's handler takes as its variant,
// such as an index for set_font and set_integer, a file for set_full_file, or a packed kind and
// edge for set_zoom_edge. Words match without regard to case and the first match wins, so two rows
// must differ in more than case.
constexpr written_statement_item WRITTEN_SET_ITEMS[] = {
    {"AXISHZ", set_axis, 2},
    {"AXISNONE", set_axis, 0},
    {"AXISPPM", set_axis, 3},
    {"AXISPT", set_axis, 1},
    {"ARRAY_ON", set_arrayed, 1},
    {"ARRAY_COMPLEX", set_arrayed, 1},
    {"ARRAY_PAIRWISECOMPLEX", set_arrayed, 2},
    {"ARRAY_OFF", set_arrayed, 0},
    {"DISPLAYALL", set_layout, 0},
    {"DISPLAYFULL", set_layout, 1},
    {"DISPLAYIMAG", set_layout, 2},
    {"DISPLAYZOOM", set_layout, 3},
    {"FONT_AXIS", set_font, 0},
    {"FONT_CLIP", set_font, 1},
    {"FONT_PEAK_VERTICAL", set_font, 2},
    {"FONT_PEAK_HORIZONTAL", set_font, 3},
    {"FONT_CmdLine", set_font, 4},
    {"FONT_INTEGRAL_VERTICAL", set_font, 5},
    {"FONT_INTEGRAL_HORIZONTAL", set_font, 6},
    {"EXPORTFILE", set_export, 0},
    {"FULLFILEA", set_full_file, FILE_A},
    {"FULLFILEB", set_full_file, FILE_B},
    {"FULLFILEC", set_full_file, FILE_C},
    {"FULLFILEIMPORT", set_full_file, FILE_IMPORT},
    {"FILEA", set_file_in_folder, FILE_A},
    {"FILEB", set_file_in_folder, FILE_B},
    {"FILEC", set_file_in_folder, FILE_C},
    {"LF_GET_FILENAME", set_LF_file, 0},
    {"LF_WRITE_FILENAME", set_LF_file, 1},
    {"FILEIMPORT", set_file_in_folder, FILE_IMPORT},
    {"DP_INFO_STRING", set_DP_info, 0},
    {"AC", set_AC, 0},
    {"TWO_LETTERED_COMMANDS", set_two_letters, 0},
    {"DC", set_DC, 0},
    {"Integral", set_integral, 0},
    {"LinkLimit", set_integer, LINK_LIMIT},
    {"LNpts", set_integer, LN_POINTS},
    {"LNmdim", set_integer, LN_MDIM},
    {"LNnsig", set_integer, LN_NSIG},
    {"LNdirection", set_direction, 0},
    {"RDpts", set_integer, RD_POINTS},
    {"RDdirection", set_direction, 1},
    {"SLEEPTIME", set_sleep_time, 0},
    {"OF1", set_offset, 0},
    {"OF2", set_offset, 1},
    {"POINTS_TO_AVERAGE", set_integer, AVERAGE},
    {"SHIFT", set_shift, 0},
    {"S@", set_integer, SHRINK},
    {"S#", set_real, SINE_SHIFT},
    {"SPPLOTX", set_real, SP_X},
    {"SPPLOTY", set_real, SP_Y},
    {"LB", set_real, LINE_BROADENING},
    {"GF", set_real, GAUSS},
    {"MH", set_real, THRESHOLD},
    {"PA", set_real, PHASE_A},
    {"PB", set_real, PHASE_B},
    {"RM", set_real, NOISE},
    {"SL", set_slice, 0},
    {"T1", set_integer, T1_POINTS},
    {"T2", set_integer, T2_POINTS},
    {"ZOF1PT", set_zoom_edge, 2 * ZOOM_POINT},
    {"ZOF2PT", set_zoom_edge, 2 * ZOOM_POINT + 1},
    {"ZOF1PPM", set_zoom_edge, 2 * ZOOM_PPM},
    {"ZOF2PPM", set_zoom_edge, 2 * ZOOM_PPM + 1},
    {"ZOF1HZ", set_zoom_edge, 2 * ZOOM_HZ},
    {"ZOF2HZ", set_zoom_edge, 2 * ZOOM_HZ + 1},
    {"ZOF1SL", set_zoom_edge, 2 * ZOOM_SLICE},
    {"ZOF2SL", set_zoom_edge, 2 * ZOOM_SLICE + 1},
    {"ZOF12DPPM", set_zoom_edge, 2 * ZOOM_2D_PPM},
    {"ZOF22DPPM", set_zoom_edge, 2 * ZOOM_2D_PPM + 1},
    {"ZOF12DHZ", set_zoom_edge, 2 * ZOOM_2D_HZ},
    {"ZOF22DHZ", set_zoom_edge, 2 * ZOOM_2D_HZ + 1},
    {"ZOOM_REGION", set_zoom_region, 0},
    {"AM", set_real, AS_MULTIPLIER},
    {"MATH", set_math, 0},
};

// The steps and the items are both derived from the one written table, so a new setting needs a
// row there and nothing here.
constexpr auto SET_STEPS = statement_steps(WRITTEN_SET_ITEMS);
constexpr auto SET_ITEMS = kept_items(WRITTEN_SET_ITEMS);

outcome run_set_item(HWND window, const statement_item& item) {
    // item.step counts from 1 while SET_STEPS is indexed from 0, hence the - 1.
    return call_form<SET_STEPS>(item.step - 1, window, item.variant);
}

}  // namespace

// The span looks at a constant table that lasts as long as the program, so callers may hold on to
// it.
std::span<const statement_item> set_statement_items() {
    return SET_ITEMS;
}

// The line must stand just past the word SET when this is called, because the next word read is
// taken as the setting.
outcome macro_SET(HWND window) {
    return run_statement_item(window, "SET", "setting", SET_ITEMS, run_set_item);
}
