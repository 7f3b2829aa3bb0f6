// read_ascii_file (see ascii_export.h): a text file of keyword lines and numbers read straight
// into the current data set.
#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/decimal_word.h"
#include "data/header_values.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "import/ascii_export.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

constexpr int LINE_LIMIT = 128;
constexpr int HEADER_LINE_LIMIT = 100;  // lines read without "DATA" before the reader gives up
constexpr const char* SEPARATORS = " :,\t\r\n=";

// The dialog's path, kept from one call to the next.
char ascii_path[PATH_SIZE] = "";

bool skipped(const char* line) {
    return !line[0] || line[0] == ';' || line[0] == '\n' || line[0] == '\r';
}

void copy_rest(char* field, const char* rest, size_t limit) {
    const size_t n = std::min(std::strcspn(rest, "\r\n"), limit);
    std::memcpy(field, rest, n);
    field[n] = '\0';
}

bool same(const char* word, const char* keyword) {
    return word && strcasecmp(word, keyword) == 0;
}

// The value of a keyword line: what follows the keyword's words (`words` of them) and the
// separators after them, up to the first blank, tab or line end. "SF 300,13" gives "300,13",
// "Sweep width: 5000 Hz" gives "5000": a comma splits points of a data line, not a header value.
std::string value_after(const line_words& w, int words) {
    const char* rest = w.rest_after(words - 1);
    rest += std::strspn(rest, " \t:=");
    return std::string(rest, std::strcspn(rest, " \t\r\n"));
}

// A header value as the file writes it ("SF 300,13") and the number it gives (NaN when none).
struct written_value {
    std::string text;
    double number = 0.0;
    bool given = false;
};

void take(const line_words& w, int words, written_value& v) {
    v.given = true;
    v.text = value_after(w, words);
    v.number = header_number(v.text);
    v.text = std::string(w[0]) + (words > 1 ? std::string(" ") + w[1] : std::string()) + " " +
             (v.text.empty() ? "(nothing)" : v.text);
}

// The numbers of the keyword lines, settled once the header is known to be whole.
struct header_numbers {
    written_value frequency, sweep_width, offset, points, averages;
};

// A count of points or scans: a whole number of at least `least`.
bool whole_count(const written_value& v, int32_t least, int32_t& count) {
    if (!(v.number >= least && v.number <= INT32_MAX && v.number == std::trunc(v.number))) return false;
    count = static_cast<int32_t>(v.number);
    return true;
}

enum class header_end { data, end_of_file, too_long };

// Reads the keyword lines into `h` and `numbers` up to "DATA".
header_end read_header(std::FILE* file, cdff_header& h, header_numbers& numbers) {
    char line[LINE_LIMIT + 1];
    for (int read = 0; read <= HEADER_LINE_LIMIT; ++read) {
        if (!read_file_line(line, LINE_LIMIT, file)) return header_end::end_of_file;
        if (skipped(line)) continue;
        const line_words w(line, SEPARATORS);
        const char* key = w[0];
        if (!key) continue;
        if (same(key, "SF"))
            take(w, 1, numbers.frequency);
        else if (same(key, "Spectrometer") && w[1])
            take(w, 2, numbers.frequency);
        else if (same(key, "SW"))
            take(w, 1, numbers.sweep_width);
        else if (same(key, "SWEEP") && w[1])
            take(w, 2, numbers.sweep_width);
        else if (same(key, "Comment"))
            copy_rest(h.comment, w.rest_after(0), 87);
        else if (same(key, "Date"))
            copy_rest(h.date, w.rest_after(0), 39);
        else if (same(key, "User"))
            copy_rest(h.user, w.rest_after(0), TEXT_SIZE - 1);
        else if (same(key, "Domain"))
            h.domain[0] = same(w[1], "Frequency") ? 1 : 0;
        else if (same(key, "OFFSET") || same(key, "OF"))
            take(w, 1, numbers.offset);
        else if (same(key, "POINTS") || same(key, "PTS"))
            take(w, 1, numbers.points);
        else if (same(key, "COMPLEX") && same(w[1], "POINTS"))
            take(w, 2, numbers.points);
        else if (same(key, "SCANS") || same(key, "NA") || same(key, "NS"))
            take(w, 1, numbers.averages);
        else if (same(key, "DATA"))
            return header_end::data;
    }
    return header_end::too_long;
}

// The axis values and the scans into `h`: a value that is no number, or one no axis can use,
// is named with the stand-in used (as every import names it).
void settle_numbers(cdff_header& h, const header_numbers& numbers, const std::string& path) {
    const struct {
        const written_value& v;
        float& field;
        axis_field kind;
    } axis[] = {{numbers.frequency, h.frequency[0], axis_field::frequency},
                {numbers.sweep_width, h.sweep_width[0], axis_field::sweep_width},
                {numbers.offset, h.offset[0], axis_field::offset}};
    for (const auto& a : axis) {
        if (!a.v.given) continue;
        a.field = std::isnan(a.v.number) ? NAN : header_float(a.v.number);
        settle_axis_value(a.field, a.kind, 0, path, a.v.text);
    }
    if (numbers.averages.given && !whole_count(numbers.averages, 0, h.averages)) {
        report_value_replaced(path, numbers.averages.text + ", no number of scans", "A count of 0");
        h.averages = 0;
    }
}

// The point lines into `row` (n points, zeroed): "re" or "re,im" a line, up to n points, 2n lines,
// the end of the file or a line "End". A part that is no number reads as 0; those are counted.
int64_t read_points(std::FILE* file, fcomplex* row, long n) {
    char line[LINE_LIMIT + 1];
    long stored = 0;
    int64_t not_numbers = 0;
    auto part = [&not_numbers](const char* word) {
        if (!word) return 0.0f;
        const float v = header_float(header_number(word));
        if (std::fabs(v) < FLT_MAX) return v;  // NaN too fails
        ++not_numbers;
        return 0.0f;
    };
    for (long long lines = 0; lines < 2LL * n && stored < n; ++lines) {
        if (!read_file_line(line, LINE_LIMIT, file)) break;
        if (skipped(line)) continue;
        const line_words w(line, SEPARATORS);
        if (same(w[0], "End")) break;
        const float re = part(w[0]);
        const float im = part(w[1]);
        row[stored++] = fcomplex(re, im);
    }
    return not_numbers;
}

}  // namespace

int read_ascii_file(HWND window) {
    char title[PATH_SIZE] = "";
    if (!open_file_dialog(window, ascii_path, title)) return 0;
    std::FILE* file = open_for_reading(ascii_path);
    if (!file) {
        file_warning_box(window, "Unable to open file pointer for %s.", ascii_path);
        return 0;
    }
    c_numeric_scope c_numbers;
    // The header is read into a copy: a file that is not read leaves the data set's alone.
    cdff_header h = headerA;
    header_numbers numbers;
    const header_end end = read_header(file, h, numbers);
    if (end != header_end::data) {
        if (end == header_end::end_of_file) warning_box("End of file found before keyword DATA.");
        std::fclose(file);
        message_beep(0);
        file_warning_box(window, "Error reading file for %s.", ascii_path);
        redraw_after_command(window);
        return 0;
    }
    if (!numbers.points.given) {
        // No points named: nothing to read, and the data set keeps its length.
        std::fclose(file);
        return 0;
    }
    if (!whole_count(numbers.points, 1, h.points[0])) {
        const std::string text = std::string(ascii_path) + "\ngives " + numbers.points.text +
                                 ": not a number of points.\nFile not read.";
        warning_box(text.c_str());
        std::fclose(file);
        return 0;
    }
    const long n = h.points[0];
    // Points past the file's last line read as zero, so the count is bounded by memory, not by the
    // file's length.
    const int32_t counts[4] = {h.points[0], 1, 1, 1};
    if (!data_set_fits(counts, 1, "File not read.")) {
        std::fclose(file);
        return 0;
    }
    // The new slice is made before anything of the old data set goes.
    fcomplex** row = alloc_cvmx(1, n);
    if (!row) {
        warning_box("Could not allocate memory for new file!");
        std::fclose(file);
        return 0;
    }
    settle_numbers(h, numbers, ascii_path);
    begin_wait_cursor();
    const int64_t not_numbers = read_points(file, row[0], n);
    end_wait_cursor();
    std::fclose(file);
    if (not_numbers > 0) {
        const std::string text =
            std::string(ascii_path) + "\ngives " + std::to_string(not_numbers) +
            (not_numbers == 1
                 ? " point value that is no number or lies beyond the range of floats:\nit reads"
                 : " point values that are no numbers or lie beyond the range of floats:\nthey read") +
            " as 0.";
        warning_box(text.c_str());
    }
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    cvmxSlices = row;
    show.cvNMRdata = row[0];
    headerA = h;
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    slice_index = plane_index = cube_index = 0;
    data_modified = 1;
    redraw_after_command(window);
    return 1;
}
