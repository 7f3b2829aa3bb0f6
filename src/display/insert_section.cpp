// The INSERT section of the type-3 header: the zoom region, the layout, and three lines for each
// insert (placement and scale; range, axis and shift; font face, size and colour).
#include <strings.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/text_util.h"
#include "display/inserts.h"

namespace {

constexpr int FILE_LINE = 255;

// Splits a line into its fields at `separators`; how many were found (at most `room`).
int split_fields(char* line, const char* separators, char** fields, int room) {
    int n = 0;
    for (char* p = line; n < room;) {
        p += std::strspn(p, separators);
        if (!*p) break;
        fields[n++] = p;
        p += std::strcspn(p, separators);
        if (!*p) break;
        *p++ = '\0';
    }
    return n;
}

// The four members of one end of the zoom region; false when a value is missing.
bool read_zoom_end(char* rest, int* x, int* y, int* z, int* w) {
    char* f[4];
    if (split_fields(rest, " ,\r\n", f, 4) < 4) return false;
    *x = std::atoi(f[0]);
    *y = std::atoi(f[1]);
    *z = std::atoi(f[2]);
    *w = std::atoi(f[3]);
    return true;
}

bool parse_placement(char* line, insert_record& r) {
    char* f[8];
    if (split_fields(line, " ,=\r\n", f, 8) < 8) return false;
    r.x_position = std::atoi(f[0]);
    r.y_position = float(std::atof(f[1]));
    r.x_size = float(std::atof(f[2]));
    r.y_size = float(std::atof(f[3]));
    r.hz_per_cm = float(std::atof(f[4]));
    r.creation_height = float(std::atof(f[5]));
    r.plot_fraction = float(std::atof(f[6]));
    r.dc_offset = std::atoi(f[7]);
    return true;
}

bool parse_range(char* line, insert_record& r) {
    char* f[7];
    if (split_fields(line, " ,\r\n", f, 7) < 7) return false;
    r.vertical_scale = float(std::atof(f[0]));
    r.printer_fudge = float(std::atof(f[1]));
    r.first_point = std::atoi(f[2]);
    r.last_point = std::atoi(f[3]);
    r.axis_type = static_cast<int16_t>(std::atoi(f[4]));
    r.tick_density = float(std::atof(f[5]));
    r.pixel_shift = std::atoi(f[6]);
    return true;
}

// The face (blanks kept, cut to what a font description holds), the size and the colour.
struct font_fields {
    char face[INSERT_FACE_LIMIT + 1] = {};
    int size = 80;
    COLORREF colour = 0;
};

bool parse_font(char* line, font_fields& font) {
    char* f[3];
    const int n = split_fields(line, ",\r\n", f, 3);
    if (n < 1) return false;
    std::snprintf(font.face, sizeof font.face, "%s", f[0]);
    if (n > 1) font.size = std::atoi(f[1]);
    if (n > 2) font.colour = COLORREF(std::atoi(f[2]));
    return true;
}

// A line that is no part of this section: another keyword, or where the binary data begin. The
// stream is put back to it so that the header reader sees it.
bool foreign_line(const char* line) {
    return std::strncmp(line, "##", 2) == 0;
}

// Reads the line after an insert's first one; false at the end of the file or at a line of
// another section (put back).
bool next_line(std::FILE* file, char* line) {
    const off_t at = ftello(file);
    if (!read_file_line(line, FILE_LINE, file)) return false;
    if (!foreign_line(line)) return true;
    if (at >= 0) fseeko(file, at, SEEK_SET);
    return false;
}

// One insert from its first line and the two after it.
int read_one_insert(HWND window, std::FILE* file, char* line) {
    insert_record r;
    if (!parse_placement(line, r)) return 0;
    if (!next_line(file, line) || !parse_range(line, r)) return 0;
    font_fields font;
    if (!next_line(file, line) || !parse_font(line, font)) return 0;
    if (!add_insert_record(window, r, font.face, font.size, font.colour)) return 0;
    // The correction last read is the one new inserts take.
    set_insert_printer_fudge(r.printer_fudge);
    return 1;
}

}  // namespace

int write_inserts(std::FILE* file) {
    if (!file) return 0;
    std::fprintf(file, "##$INSERT_START\r\n");
    std::fprintf(file, "##$ZOOM_START %d %d %d %d \r\n", show.zoom_x0, show.zoom_y0, show.zoom_z0,
                 show.zoom_w0);
    std::fprintf(file, "##$ZOOM_END %d %d %d %d \r\n", show.zoom_x1, show.zoom_y1, show.zoom_z1,
                 show.zoom_w1);
    std::fprintf(file, "##$ZOOM_MODE %d \r\n", show.display_layout);
    for (int i = 0; i < insert_count(); ++i) {
        const insert_record& r = *insert_at(i);
        std::fprintf(file, "%d, %f, %f, %f, %f, %f, %f, %d\r\n", r.x_position, double(r.y_position),
                     double(r.x_size), double(r.y_size), double(r.hz_per_cm), double(r.creation_height),
                     double(r.plot_fraction), r.dc_offset);
        std::fprintf(file, "%f, %f, %d, %d, %d, %f, %d\r\n", double(r.vertical_scale),
                     double(r.printer_fudge), r.first_point, r.last_point, int(r.axis_type),
                     double(r.tick_density), r.pixel_shift);
        std::fprintf(file, "%s, %d, %d\r\n", r.screen.face_name, r.font_size, int(r.colour));
    }
    std::fprintf(file, "##$INSERT_END\r\n");
    return std::ferror(file) ? 0 : 1;
}

int read_inserts(HWND window, std::FILE* file) {
    if (!file) return 0;
    free_inserts();
    char line[FILE_LINE + 1];
    for (;;) {
        const off_t at = ftello(file);
        if (!read_file_line(line, FILE_LINE, file)) return 1;
        char* start = line + std::strspn(line, " ,=");
        const size_t word_length = std::strcspn(start, " ,=");
        const std::string word(start, word_length);
        char* rest = start + word_length;
        if (strcasecmp(word.c_str(), "##$INSERT_END") == 0) return 1;
        if (strcasecmp(word.c_str(), "##$ZOOM_START") == 0) {
            if (!read_zoom_end(rest, &show.zoom_x0, &show.zoom_y0, &show.zoom_z0, &show.zoom_w0)) return 0;
        } else if (strcasecmp(word.c_str(), "##$ZOOM_END") == 0) {
            if (!read_zoom_end(rest, &show.zoom_x1, &show.zoom_y1, &show.zoom_z1, &show.zoom_w1)) return 0;
        } else if (strcasecmp(word.c_str(), "##$ZOOM_MODE") == 0) {
            char* f[1];
            if (split_fields(rest, " ,\r\n", f, 1) < 1) return 0;
            show.display_layout = std::atoi(f[0]);
        } else if (foreign_line(line)) {
            // A section without its end: what follows belongs to the rest of the header.
            if (at >= 0) fseeko(file, at, SEEK_SET);
            return 0;
        } else if (!read_one_insert(window, file, line)) {
            return 0;
        }
    }
}

void install_inserts_section() {
    install_list_section(list_kind::inserts, {[] { return has_inserts(); },
                                              [](std::FILE* f, int form) {
                                                  return form == LIST_FORM_HEADER ? write_inserts(f) : 1;
                                              },
                                              [](HWND w, std::FILE* f, int) { return read_inserts(w, f); }});
}
