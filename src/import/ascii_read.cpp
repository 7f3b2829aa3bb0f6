// read_ascii_file (see ascii_export.h): a text file of keyword lines and numbers read straight
// into the current data set.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "import/ascii_export.h"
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

void take_float(const char* word, float& field) {
    if (word) field = std::strtof(word, nullptr);
}

enum class header_end { data, end_of_file, too_long };

// Reads the keyword lines into headerA up to "DATA". points_set tells whether a points line
// was seen.
header_end read_header(std::FILE* file, bool& points_set) {
    char line[LINE_LIMIT + 1];
    cdff_header& h = headerA;
    for (int read = 0; read <= HEADER_LINE_LIMIT; ++read) {
        if (!read_file_line(line, LINE_LIMIT, file)) return header_end::end_of_file;
        if (skipped(line)) continue;
        const line_words w(line, SEPARATORS);
        const char* key = w[0];
        if (!key) continue;
        if (same(key, "SF"))
            take_float(w[1], h.frequency[0]);
        else if (same(key, "Spectrometer"))
            take_float(w[2], h.frequency[0]);
        else if (same(key, "SW"))
            take_float(w[1], h.sweep_width[0]);
        else if (same(key, "SWEEP"))
            take_float(w[2], h.sweep_width[0]);
        else if (same(key, "Comment"))
            copy_rest(h.comment, w.rest_after(0), 87);
        else if (same(key, "Date"))
            copy_rest(h.date, w.rest_after(0), 39);
        else if (same(key, "User"))
            copy_rest(h.user, w.rest_after(0), TEXT_SIZE - 1);
        else if (same(key, "Domain"))
            h.domain[0] = same(w[1], "Frequency") ? 1 : 0;
        else if (same(key, "OFFSET") || same(key, "OF"))
            take_float(w[1], h.offset[0]);
        else if (same(key, "POINTS") || same(key, "PTS")) {
            h.points[0] = w[1] ? static_cast<int32_t>(std::strtol(w[1], nullptr, 10)) : 0;
            points_set = true;
        } else if (same(key, "COMPLEX") && same(w[1], "POINTS")) {
            h.points[0] = w[2] ? static_cast<int32_t>(std::strtol(w[2], nullptr, 10)) : 0;
            points_set = true;
        } else if (same(key, "SCANS") || same(key, "NA") || same(key, "NS")) {
            if (w[1]) h.averages = static_cast<int32_t>(std::strtol(w[1], nullptr, 10));
        } else if (same(key, "DATA")) {
            return header_end::data;
        }
    }
    return header_end::too_long;
}

// The point lines into `row` (n points, zeroed): "re" or "re,im" a line, up to n points, 2n lines,
// the end of the file or a line "End".
void read_points(std::FILE* file, fcomplex* row, long n) {
    char line[LINE_LIMIT + 1];
    long stored = 0;
    for (long long lines = 0; lines < 2LL * n && stored < n; ++lines) {
        if (!read_file_line(line, LINE_LIMIT, file)) break;
        if (skipped(line)) continue;
        const line_words w(line, SEPARATORS);
        if (same(w[0], "End")) break;
        const float re = w[0] ? std::strtof(w[0], nullptr) : 0.0f;
        const float im = w[1] ? std::strtof(w[1], nullptr) : 0.0f;
        row[stored++] = fcomplex(re, im);
    }
}

}  // namespace

int read_ascii_file(HWND window) {
    char title[PATH_SIZE] = "";
    if (!open_file_dialog(window, ascii_path, title)) return 0;
    const int32_t kept_points = headerA.points[0];
    std::FILE* file = open_for_reading(ascii_path);
    if (!file) {
        file_warning_box(window, "Unable to open file pointer for %s.", ascii_path);
        return 0;
    }
    c_numeric_scope c_numbers;
    bool points_set = false;
    const header_end end = read_header(file, points_set);
    if (end != header_end::data) {
        if (end == header_end::end_of_file) warning_box("End of file found before keyword DATA.");
        std::fclose(file);
        message_beep(0);
        file_warning_box(window, "Error reading file for %s.", ascii_path);
        headerA.points[0] = kept_points;
        redraw_after_command(window);
        return 0;
    }
    const long n = headerA.points[0];
    if (!points_set || n <= 0) {
        // No points named: nothing to read, and the data set keeps its length.
        headerA.points[0] = kept_points;
        std::fclose(file);
        return 0;
    }
    // Points past the file's last line read as zero, so the count is bounded by memory, not by the
    // file's length.
    const int32_t counts[4] = {headerA.points[0], 1, 1, 1};
    if (!data_set_fits(counts, 1, "File not read.")) {
        headerA.points[0] = kept_points;
        std::fclose(file);
        return 0;
    }
    // The new slice is made before anything of the old data set goes.
    fcomplex** row = alloc_cvmx(1, n);
    if (!row) {
        headerA.points[0] = kept_points;
        warning_box("Could not allocate memory for new file!");
        std::fclose(file);
        return 0;
    }
    begin_wait_cursor();
    read_points(file, row[0], n);
    end_wait_cursor();
    std::fclose(file);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    cvmxSlices = row;
    show.cvNMRdata = row[0];
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    slice_index = plane_index = cube_index = 0;
    data_modified = 1;
    redraw_after_command(window);
    return 1;
}
