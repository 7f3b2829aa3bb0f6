// SET, and the word reading the three statements share.
#include "shell/macro_statements.h"

#include <strings.h>

#include <algorithm>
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
#include "data/path_util.h"
#include "data/pending.h"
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
#include "processing/pending.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "processing/zero_fill.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"

int sleep_time = 0;

namespace {
constexpr const char* WORD_SEPARATORS = " (),\t\r\n=";
}  // namespace

// ---- Words ------------------------------------------------------------------------------------------

bool statement_word(std::string* word) {
    const char* token = next_command_token(WORD_SEPARATORS);
    if (!token) return false;
    *word = token;
    return true;
}

bool statement_int(long* value) {
    std::string word;
    if (!statement_word(&word)) return false;
    *value = std::strtol(word.c_str(), nullptr, 10);
    return true;
}

bool statement_real(double* value) {
    std::string word;
    if (!statement_word(&word)) return false;
    *value = std::strtod(word.c_str(), nullptr);
    // No setting takes NaN or an infinity: the line fails and says why.
    if (std::isfinite(*value)) return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\nThe value is not a finite number.", word.c_str());
    warning_box(message_buffer);
    return false;
}

// A finite value as an int, held within the int range (less its end, so one less still fits).
static int int_within_range(double value) {
    return static_cast<int>(std::clamp(value, -double{INT_MAX}, double{INT_MAX}));
}

std::string statement_rest() {
    const char* rest = next_command_token("\r\n");
    return rest ? rest : "";
}

bool same_item(const std::string& word, const char* item) {
    return strcasecmp(word.c_str(), item) == 0;
}

int run_statement_item(HWND window, const char* keyword, const statement_item* items, size_t count) {
    std::string word;
    if (!statement_word(&word)) return 0;
    for (size_t i = 0; i < count; ++i) {
        if (!same_item(word, items[i].word)) continue;
        const int result = items[i].run(window, items[i].variant);
        if (!unavailable_feature()) return result;
        return not_available_yet((std::string(keyword) + " " + items[i].word).c_str());
    }
    return 0;
}

void set_file_title(char* title, size_t title_size, const char* path) {
    char folder[PATH_SIZE] = "";
    split_full_path(path, folder, nullptr, nullptr);
    std::snprintf(title, title_size, "%s", path + std::strlen(folder));
}

int name_file_from_word(char* name, char* title, size_t title_size, const char* folder) {
    std::string word;
    if (!statement_word(&word)) return 0;
    if (!compose_path(name, {folder ? folder : "", word.c_str()})) return 0;
    set_file_title(title, title_size, name);
    return 1;
}

void select_slice(long n) {
    const long last = headerA.points[1] - 1L;
    if (n > last) n = last;
    if (n < 0) n = 0;
    slice_index = static_cast<int>(n);
    // Where every slice is in memory the current slice follows the index.
    if (get_arrayed_level() != LEVEL_NONE) Set_sliceA(n);
}

// ---- SET --------------------------------------------------------------------------------------------

namespace {

int set_axis(HWND, int type) {
    headerA.axis_type[0] = headerA.axis_type[1] = static_cast<int16_t>(type);
    return 1;
}

int set_arrayed(HWND window, int which) {
    if (which == 1) return enter_complex_arrayed(window);
    if (which == 2) return enter_pairwise_arrayed(window);
    return exit_arrayed_mode(window);
}

int set_layout(HWND, int layout) {
    show.display_layout = layout;
    return 1;
}

void (*const FONT_STEPS[])(HWND, int) = {step_axis_font,        step_clip_font,    step_peak_font_ver,
                                         step_peak_font_hor,    step_cmdline_font, step_integral_font_ver,
                                         step_integral_font_hor};

int set_font(HWND window, int which) {
    long step = 0;
    if (!statement_int(&step)) return 0;
    // The integral fonts go with the labels' orientation: where that cannot be set, neither is
    // the font stepped.
    if (which == 5) set_ID_horizontal_font(0);
    if (which == 6) set_ID_horizontal_font(1);
    if (unavailable_feature()) return 0;
    FONT_STEPS[which](window, static_cast<int>(step));
    return 1;
}

int set_export(HWND, int) {
    std::string word;
    if (!statement_word(&word)) return 0;
    set_export_filename(word.c_str());
    return 1;
}

// Files A, B, C and the import file: the name whole (full) or behind its folder.
enum { FILE_A, FILE_B, FILE_C, FILE_IMPORT };

int set_file(HWND, int which, bool full) {
    char* name = which == FILE_A   ? fileA_name
                 : which == FILE_B ? fileB_name
                 : which == FILE_C ? fileC_name
                                   : import_file_name;
    char* title = which == FILE_A   ? fileA_title
                  : which == FILE_B ? fileB_title
                  : which == FILE_C ? fileC_title
                                    : import_file_title;
    const char* folder = full ? nullptr : which == FILE_IMPORT ? import_dir : data_dir;
    if (!name_file_from_word(name, title, PATH_SIZE, folder)) return 0;
    if (which == FILE_A) macro_named_A = 1;
    if (which == FILE_B) macro_named_B = 1;
    return 1;
}
int set_full_file(HWND window, int which) {
    return set_file(window, which, true);
}
int set_file_in_folder(HWND window, int which) {
    return set_file(window, which, false);
}

int set_LF_file(HWND, int write) {
    std::string word;
    if (!statement_word(&word)) return 0;
    return write ? set_LF_write_filename(word.c_str()) : set_LF_get_filename(word.c_str());
}

int set_DP_info(HWND, int) {
    std::string word;
    if (!statement_word(&word)) return 0;
    set_DP_info_string(word.c_str());
    return 1;
}

int set_AC(HWND, int) {
    double value = 0;
    if (!statement_real(&value)) return 0;
    AC_factor = value > 0 ? static_cast<float>(value) : 1.0f;
    return 1;
}

int set_two_letters(HWND, int) {
    std::string word;
    if (!statement_word(&word)) return 0;
    // PREVIOUS: the mode the running macro's last ON or OFF replaced, last first.
    if (same_item(word, "PREVIOUS")) {
        set_two_letter_mode(take_kept_two_letter_mode());
        return 1;
    }
    keep_two_letter_mode(get_two_letter_mode());
    set_two_letter_mode(same_item(word, "OFF") ? 0 : 1);
    return 1;
}

int set_integral(HWND, int) {
    std::string word;
    if (!statement_word(&word)) return 0;
    if (same_item(word, "clear")) {
        clear_integrals();
        return 1;
    }
    // Two positions and an optional value, each a number that a float holds (a position outside the
    // spectrum is then held at its edge).
    constexpr const char* command = "SET Integral";
    const char* words[3] = {word.c_str(), next_command_token(WORD_SEPARATORS), nullptr};
    if (words[1]) words[2] = next_command_token(WORD_SEPARATORS);
    double values[3] = {};
    for (int k = 0; k < 3; ++k)
        if ((k < 2 || words[k]) && !number_word(command, words[k], -FLT_MAX, FLT_MAX, &values[k])) return 0;
    if (!no_word_left(command, WORD_SEPARATORS)) return 0;
    add_integral_range(values[0], values[1], values[2]);
    return 1;
}

// Settings that take one integer.
void (*const INTEGER_SETTERS[])(int) = {set_link_limit,        set_LN_points, set_LN_mdim,
                                        set_LN_nsig,           set_RD_points, set_shrink_points,
                                        set_points_to_average, set_T1,        set_T2};
enum { LINK_LIMIT, LN_POINTS, LN_MDIM, LN_NSIG, RD_POINTS, SHRINK, AVERAGE, T1_POINTS, T2_POINTS };

int set_integer(HWND, int which) {
    long value = 0;
    if (!statement_int(&value)) return 0;
    INTEGER_SETTERS[which](static_cast<int>(value));
    return 1;
}

int set_direction(HWND, int rd) {
    std::string word;
    if (!statement_word(&word)) return 0;
    const char* yes = rd ? "Right" : "Forward";
    const char* no = rd ? "Left" : "Backward";
    if (!same_item(word, yes) && !same_item(word, no)) {
        warning_box(rd ? "Macro error on RDdirection.\nOnly RIGHT or LEFT allowed."
                       : "Macro error on LNdirection.\nOnly FORWARD or BACKWARD allowed.");
        return 0;
    }
    (rd ? set_RD_direction : set_LN_direction)(same_item(word, yes) ? 1 : 0);
    return 1;
}

int set_sleep_time(HWND, int) {
    long value = 0;
    if (!statement_int(&value)) return 0;
    sleep_time = static_cast<int>(value);
    return 1;
}

int set_offset(HWND, int dimension) {
    double value = 0;
    if (!statement_real(&value)) return 0;
    headerA.offset[dimension] = static_cast<float>(value);
    return 1;
}

// SHIFT ppm [ppm]: the tallest point (of the zoom region) referenced to that shift.
int set_shift(HWND window, int) {
    double ppm1 = 0, ppm2 = 0;
    if (!statement_real(&ppm1)) return 0;
    auto hz = [](double ppm, int d) { return ppm_to_hz(headerA, d, ppm); };
    if (statement_real(&ppm2))
        reference_biggest_point(window, hz(ppm1, 0), hz(ppm2, 1), 3);
    else
        reference_biggest_point(window, hz(ppm1, 0), -1, 1);
    return 1;
}

// Settings that take one real.
enum { SINE_SHIFT, SP_X, SP_Y, LINE_BROADENING, GAUSS, THRESHOLD, PHASE_A, PHASE_B, NOISE, AS_MULTIPLIER };

int set_real(HWND, int which) {
    double value = 0;
    if (!statement_real(&value)) return 0;
    const float v = static_cast<float>(value);
    switch (which) {
        case SINE_SHIFT:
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
        default:
            set_AS_multiplier(v);
            break;
    }
    return 1;
}

int set_slice(HWND, int) {
    long value = 0;
    if (!statement_int(&value)) return 0;
    select_slice(value - 1);
    return 1;
}

int set_DC(HWND, int) {
    long value = 0;
    if (!statement_int(&value)) return 0;
    show.dc_offset = static_cast<float>(value);
    return 1;
}

// Zoom edges: ZOF1/ZOF2 in points, ppm or Hz of dimension 1; slices of dimension 2.
enum { ZOOM_POINT, ZOOM_PPM, ZOOM_HZ, ZOOM_SLICE, ZOOM_2D_PPM, ZOOM_2D_HZ };

int set_zoom_edge(HWND, int variant) {
    const int kind = variant / 2;
    const bool second = variant % 2 == 1;
    double value = 0;
    if (!statement_real(&value)) return 0;
    if (kind <= ZOOM_HZ) {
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
        const int slice = kind == ZOOM_2D_PPM ? hz_to_slice(static_cast<float>(ppm_to_hz(headerA, 1, value)))
                                              : hz_to_slice(value);
        (second ? show.zoom_y1 : show.zoom_y0) = slice;
    }
    return 1;
}

// ZOOM_REGION n left right: both edges of stored region n (0..9), or the line fails and the region
// stays as it was.
int set_zoom_region(HWND, int) {
    long n = 0;
    double left = 0, right = 0;
    if (!statement_int(&n) || n < 0 || n >= ZOOM_STORE_COUNT) return 0;
    if (!statement_real(&left) || !statement_real(&right)) return 0;
    const int region = static_cast<int>(n);
    set_zoom_store_x0(region, static_cast<float>(left));
    set_zoom_store_x1(region, static_cast<float>(right));
    return 1;
}

int set_math(HWND, int) {
    std::string word;
    long n = 0;
    double value = 0;
    if (!statement_word(&word)) return 0;
    if (same_item(word, "DECPLACES")) {
        if (!statement_int(&n)) return 0;
        set_calc_decimals(static_cast<int>(n));
        return 1;
    }
    if (same_item(word, "REGISTER")) {
        if (!statement_int(&n) || !statement_real(&value)) return 0;
        return set_register(static_cast<int>(n), value);
    }
    if (same_item(word, "COMMENT")) {
        set_calc_note_name(statement_rest().c_str());
        return 1;
    }
    return 0;
}

const statement_item SET_ITEMS[] = {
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

}  // namespace

std::span<const statement_item> set_statement_items() {
    return SET_ITEMS;
}

int macro_SET(HWND window) {
    return run_statement_item(window, "SET", SET_ITEMS, std::size(SET_ITEMS));
}
