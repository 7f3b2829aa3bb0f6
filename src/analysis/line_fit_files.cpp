// The line fit's line-list file, its names for macros, the line table and the areas for the
// calculator (line_fit_work.h).
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "analysis/peak_list.h"
#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/file_stepping.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/units.h"
#include "data/view_range.h"

namespace {

constexpr int NAME_LENGTH = 259;
constexpr int LINE_LENGTH = 128;
constexpr const char* SEPARATORS = " ,\t\r\n=";

// PATH_SIZE so that the file dialogs and the name stepping can work in them; names are cut to 259.
char LF_get_filename[PATH_SIZE] = "";
char LF_write_filename[PATH_SIZE] = "";

int set_name(char* stored, const char* name) {
    if (!name || !name[0]) return 0;
    const size_t length = std::min(std::strlen(name), size_t{NAME_LENGTH});
    std::memcpy(stored, name, length);
    stored[length] = '\0';
    return 1;
}

std::string format(const char* fmt, double value) {
    char text[128];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

// The tokens of a line, at most `max` of them.
int tokens_of(char* line, char** t, int max) {
    int n = 0;
    for (char* word = std::strtok(line, SEPARATORS); word && n < max; word = std::strtok(nullptr, SEPARATORS))
        t[n++] = word;
    return n;
}

// How many of the first tokens are finite decimal numbers, read into `values`.
int leading_numbers(char** t, int n, double* values) {
    int count = 0;
    for (; count < n; ++count) {
        char* end = nullptr;
        const double v = std::strtod(t[count], &end);
        if (end == t[count] || *end != '\0' || !std::isfinite(v)) break;
        values[count] = v;
    }
    return count;
}

// The values of one row of the file.
struct row_values {
    float hz = 0, height = 0, width = 0, fraction = 1;
};

// The row read into `row`: Hz, height and width, and the fraction when there is a fourth token
// (clamped to 0..1, else 1), every one a finite number; false when the row gives no such values.
bool read_row(char* line, row_values* row) {
    char* t[8];
    const int n = tokens_of(line, t, 8);
    const int wanted = std::min(n, 4);
    double v[8];
    if (n < 3 || leading_numbers(t, wanted, v) < wanted) return false;
    const float f[4] = {float(v[0]), float(v[1]), float(v[2]), wanted == 4 ? float(v[3]) : 1.0f};
    for (const float value : f)
        if (!std::isfinite(value)) return false;
    *row = {f[0], f[1], f[2], std::clamp(f[3], 0.0f, 1.0f)};
    return true;
}

// The line without the blanks around it.
std::string trimmed(const char* line) {
    std::string text(line + std::strspn(line, " \t"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// Whether a line of the file holds nothing: an empty one reads as the blank-line text.
bool blank(const char* line) {
    return std::strcmp(line, BLANK_LINE_TEXT) == 0 || line[std::strspn(line, SEPARATORS)] == '\0';
}

// The name for W or G: the macro's, else one from the dialog stored as the macro's. Refused when
// there is none (after its message).
outcome file_name(HWND window, char* stored, bool save) {
    if (is_macro_or_link_running()) {
        if (stored[0]) return outcome::done();
        return refuse_with_box(save ? "In a macro and no LF write filename set."
                                    : "In a macro and no LF get filename set.");
    }
    char path[PATH_SIZE], title[PATH_SIZE] = "";
    std::snprintf(path, sizeof path, "%s", stored);
    const int chosen =
        save ? save_file_dialog(window, path, title).result() : open_file_dialog(window, path, title);
    if (!chosen) {
        file_warning_box(window, "Common Dialog failed to open File: %s", title);
        return outcome::cancelled("No file was chosen.", told_by::status);
    }
    set_name(stored, path);
    return outcome::done();
}

}  // namespace

// ---- Names ------------------------------------------------------------------------------------------

int set_LF_get_filename(const char* name) {
    return set_name(LF_get_filename, name);
}

int set_LF_write_filename(const char* name) {
    return set_name(LF_write_filename, name);
}

int increment_LF_get_filename() {
    return increment_file_name(LF_get_filename, 1) ? 1 : 0;
}

int increment_LF_write_filename() {
    return increment_file_name(LF_write_filename, 1) ? 1 : 0;
}

const char* get_LF_get_filename() {
    return LF_get_filename;
}

const char* get_LF_write_filename() {
    return LF_write_filename;
}

void reset_line_fit_names() {
    LF_get_filename[0] = '\0';
    LF_write_filename[0] = '\0';
}

// ---- The line-list file ------------------------------------------------------------------------------

std::string LF_lines_file_text() {
    std::string text = "KAVO LF Peak List\r\n";
    text += format("AreaScale %f\r\n", AreaScale);
    text += "    HZ      INTENSITY      WIDTH    FRACTION LORENTZIAN       AREA\r\n";
    for (const LF_line* l = LF_line_list.head; l; l = l->next) {
        text += format("%8.2f  ", l->hz) + format("%9.0f    ", l->height) + format("%8.2f    ", l->width_hz) +
                format("%5.3f", l->fraction) + std::string(16, ' ') + format("%8.0f ", l->area) + "\r\n  ";
    }
    return text + "END\r\n";
}

outcome write_LF_lines_file(HWND window) {
    if (const outcome named = file_name(window, LF_write_filename, true); !named) return named;
    const std::string not_written =
        std::string("The line list was not written to ") + LF_write_filename + ".";
    replacing_file out(LF_write_filename, user_file::line_fit_list);
    std::FILE* stream = out.open();
    if (!stream) return warn_not_written(window, out, "Could not open File: %s", LF_write_filename);
    const std::string text = LF_lines_file_text();
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || !out.commit())
        return outcome::failed(not_written, told_by::status);
    return outcome::done();
}

outcome read_LF_lines(std::FILE* stream, const std::string& name) {
    const outcome no_list = outcome::failed(name + " is not a line list.", told_by::status);
    char line[LINE_LENGTH + 1];
    char* t[4];
    if (!read_file_line(line, LINE_LENGTH, stream) || tokens_of(line, t, 1) < 1 ||
        std::strcmp(t[0], "KAVO") != 0)
        return no_list;
    if (!read_file_line(line, LINE_LENGTH, stream) || tokens_of(line, t, 2) < 2 ||
        std::strcmp(t[0], "AreaScale") != 0)
        return no_list;
    const double scale = std::strtod(t[1], nullptr);
    if (!read_file_line(line, LINE_LENGTH, stream)) return no_list;
    // Every row is read before the lines change, so that a list refused leaves them as they were;
    // every row W and P write, however many lines the list holds, up to END or the end of the file.
    std::vector<row_values> rows;
    for (int number = 4; read_file_line(line, LINE_LENGTH, stream); ++number) {
        if (blank(line)) continue;
        const std::string text = trimmed(line);
        if (tokens_of(line, t, 1) == 1 && strcasecmp(t[0], "END") == 0) break;
        std::strcpy(line, text.c_str());
        row_values row;
        if (!read_row(line, &row))
            return outcome::failed(
                formatted_text("The line list %s was not read: its line %d (\"%s\") does not "
                               "give Hz, height and width as finite numbers.",
                               name.c_str(), number, text.c_str()),
                told_by::status);
        rows.push_back(row);
    }
    clear_LF_lines();
    if (std::isfinite(scale)) AreaScale = float(scale);
    for (const row_values& row : rows) {
        LF_default_line_width = row.width;
        fraction_lorentzian = row.fraction;
        const float area = LF_line_area(LF_hz_to_point_f(row.hz), row.height, row.width, row.fraction);
        if (!add_LF_line(hz_to_point(row.hz), row.hz, row.height, area))
            return outcome::failed("Could not allocate memory in LF", told_by::status);
    }
    return outcome::done();
}

outcome read_LF_lines_file(HWND window) {
    if (const outcome named = file_name(window, LF_get_filename, false); !named) return named;
    std::FILE* stream = open_for_reading(LF_get_filename);
    if (!stream) {
        file_warning_box(window, "Unable to open file pointer for %s.", LF_get_filename);
        return outcome::failed(std::string("The line list ") + LF_get_filename + " could not be opened.",
                               told_by::status);
    }
    const outcome read = read_LF_lines(stream, LF_get_filename);
    std::fclose(stream);
    if (read) fill_LF_calc_region();
    redraw_after_command(window);
    return read;
}

// ---- Tables -------------------------------------------------------------------------------------------

std::string LF_lines_table() {
    if (!LF_line_list.head) return {};
    const bool tabs = get_use_tabs() != 0;
    const float f1 = headerA.frequency[0];
    // Relative heights are of the data's extremes, drawn or not (a batch run draws nothing).
    find_data_min_max();
    const float range = show.data_max - show.data_min;
    std::string text =
        tabs ? "LINE\tHZ\tPPM\tHEIGHT\tREL_HT\tWIDTH\tAREA\tREL_AREA\tFRACTION LORENTZIAN\r\n"
             : "LINE     HZ     PPM    HEIGHT     REL_HT   WIDTH   AREA   REL_AREA  FRACTION LORENTZIAN\r\n";
    for (const LF_line* l = LF_line_list.head; l; l = l->next) {
        char number[16];
        std::snprintf(number, sizeof number, tabs ? "%3d\t" : "%3d   ", l->number);
        text += number;
        text += format(tabs ? "%6.2f\t" : "%6.2f  ", l->hz);
        if (f1 > 0.0f)
            text += format(tabs ? "%6.3f\t" : "%6.3f ", hz_to_ppm(headerA, 0, l->hz));
        else
            text += tabs ? "\t" : "       ";
        text += format(tabs ? "%8.0f\t" : "%8.0f    ", l->height);
        text += format(tabs ? "%8.3f\t" : "%8.3f ", range != 0.0f ? l->height * 100.0f / range : 0.0f);
        text += format(tabs ? "%6.2f\t" : "%6.2f ", l->width_hz);
        text += format(tabs ? "%8.0f\t" : "%8.0f ", l->area);
        text += format(tabs ? "%10.2f\t" : "%10.2f   ", AreaScale * l->area);
        text += format("%5.3f\r\n", l->fraction);
    }
    return text;
}

void LF_areas_to_array(float areas[10]) {
    const LF_line* l = LF_line_list.head;
    for (int i = 0; i < 10; ++i) {
        areas[i] = l ? l->area : 0.0f;
        if (l) l = l->next;
    }
}
