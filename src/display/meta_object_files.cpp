// Meta Objects that come from metafile files: the I key and the MetaObjectFile configuration line
// add them, and the MO_LIST sections of native data files carry them (views and pasted pictures
// stay behind: they have no file).
//
//   mode 0 (text tailer)       mode 1 (type-3 header)     mode 2 (archive record)
//   MO_LIST                    ##$MO_LIST                 MO_LIST
//   FileName                   ##$ FileName               ##$ <name and extension>  (File A's
//   SHOW  ScreenX ... YW       ##$ SHOW  ScreenX ... YW   ...                        folder only)
//   <name>                     ##$ <name>                 END_MO_LIST
//   <values>                   ##$ <values>
//   END_MO_LIST                ##$END_MO_LIST
//
// A name is written with its name and extension alone when its folder is File A's.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/text_util.h"
#include "display/meta_objects.h"
#include "display/meta_pictures.h"

namespace {

// The object just added goes again: it is the current one, so its deletion cannot be refused.
void drop_added_object() {
    (void)delete_Meta_object();
}

// The longest line a section holds: a name line of the longest name with its "##$ ", or a values
// line (shorter). Read in one piece, so that a long name never splits into a name and a values line.
constexpr int LINE = MO_NAME_SIZE + 16;
constexpr int INI_LINE = 255;
constexpr const char* COLUMNS = "SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW";
constexpr const char* VALUES = "% 2d    % 5d    % 5d   % 5d   % 5d  % 6.2f  % 6.2f  % 6.2f  % 6.2f";
constexpr const char* INI_SEPARATORS = " ,=\t\r\n[]";

// A name shorter than MO_NAME_SIZE (the callers pass over longer ones).
void copy_name(char* to, const char* name) {
    const size_t length = name ? std::min(std::strlen(name), size_t{MO_NAME_SIZE - 1}) : 0;
    if (length) std::memcpy(to, name, length);
    to[length] = '\0';
}

// The folder of File A and that of name, compared without regard to case.
bool in_folder_of_A(const char* name) {
    char folder[PATH_SIZE], folder_A[PATH_SIZE];
    if (!fileA_name[0] || !split_path(name, folder, nullptr, nullptr)) return false;
    if (!split_path(fileA_name, folder_A, nullptr, nullptr)) return false;
    return strcasecmp(folder, folder_A) == 0;
}

// The name as a section carries it: name and extension alone in File A's folder.
std::string saved_name(const char* name) {
    if (!in_folder_of_A(name)) return name;
    char base[PATH_SIZE], extension[PATH_SIZE];
    split_path(name, nullptr, base, extension);
    return std::string(base) + extension;
}

// ---- Writing ----------------------------------------------------------------------------------------

bool put(std::FILE* f, const char* prefix, const char* text) {
    return std::fprintf(f, "%s%s\r\n", prefix, text) >= 0;
}

bool write_entry(std::FILE* f, const Meta_object& m, const char* prefix) {
    char values[320];  // nine numbers of any size
    std::snprintf(values, sizeof values, VALUES, int(m.SHOW), int(m.ScreenX), int(m.ScreenY), int(m.PlotX),
                  int(m.PlotY), double(m.X0), double(m.Y0), double(m.XW), double(m.YW));
    return put(f, prefix, saved_name(m.FileName).c_str()) && put(f, prefix, values);
}

bool write_full(std::FILE* f, int mode) {
    const char* key = mode == 1 ? "##$" : "";
    const char* line = mode == 1 ? "##$ " : "";
    bool ok = put(f, key, "MO_LIST") && put(f, line, "FileName") && put(f, line, COLUMNS);
    for (int i = 0; ok && i < count_Meta_objects(); ++i) {
        const Meta_object& m = *Meta_object_at(i);
        if (m.FileName[0]) ok = write_entry(f, m, line);
    }
    return ok && put(f, key, "END_MO_LIST");
}

bool write_archive(std::FILE* f) {
    bool ok = put(f, "", "MO_LIST");
    for (int i = 0; ok && i < count_Meta_objects(); ++i) {
        const Meta_object& m = *Meta_object_at(i);
        if (m.FileName[0] && in_folder_of_A(m.FileName)) ok = put(f, "##$ ", saved_name(m.FileName).c_str());
    }
    return ok && put(f, "", "END_MO_LIST");
}

// ---- Reading --------------------------------------------------------------------------------------------

// A line that no MO section holds: the end of the tailer, or where a type-3 file's points begin.
bool ends_every_section(const char* line, int mode) {
    if (mode == 1) return strncasecmp(line, "##BINARY(", 9) == 0 || strncasecmp(line, "##XYDATA", 8) == 0;
    return strncasecmp(line, "END_TAILER", 10) == 0;
}

enum class line_kind { text, end, outside };

// Reads one line; `outside` leaves the stream at the line (it belongs to what follows the section).
bool read_line(std::FILE* f, int mode, char* line, line_kind* kind) {
    const int64_t at = ftello(f);
    if (!read_file_line(line, LINE, f)) return false;
    const char* end = mode == 1 ? "##$END_MO_LIST" : "END_MO_LIST";
    if (strcasecmp(line, end) == 0) {
        *kind = line_kind::end;
    } else if (ends_every_section(line, mode)) {
        *kind = line_kind::outside;
        if (at >= 0) fseeko(f, at, SEEK_SET);
    } else {
        *kind = line_kind::text;
    }
    return true;
}

// The values line: SHOW (a leading "##$" passed over), then the sizes and the rectangle. False
// when a value is missing; the fields before it keep what was read.
bool read_values(char* line, Meta_object& m) {
    c_numeric_scope numbers;
    char* save = nullptr;
    const char* t = strtok_r(line, " #$\r\n", &save);
    if (!t) return false;
    m.SHOW = static_cast<int16_t>(std::atoi(t));
    int32_t* sizes[] = {&m.ScreenX, &m.ScreenY, &m.PlotX, &m.PlotY};
    for (int32_t* v : sizes) {
        if (!(t = strtok_r(nullptr, " \t\r\n=", &save))) return false;
        *v = std::atoi(t);
    }
    float* place[] = {&m.X0, &m.Y0, &m.XW, &m.YW};
    for (float* v : place) {
        if (!(t = strtok_r(nullptr, " \t\r\n=", &save))) return false;
        *v = static_cast<float>(std::atof(t));
    }
    return true;
}

// The name line: in the header form after "##$ " (empty when the line is shorter).
const char* name_in(const char* line, int mode) {
    if (mode != 1) return line;
    return std::strlen(line) >= 4 ? line + 4 : "";
}

int read_entries(std::FILE* f, int mode) {
    char line[LINE + 1];
    line_kind kind;
    for (;;) {
        if (!read_line(f, mode, line, &kind) || kind != line_kind::text) return 1;
        if (!add_Meta_list()) return 0;
        Meta_object& m = *current_Meta_object();
        // A name longer than an object holds would be kept cut, naming another file: that entry is
        // read and left out.
        const bool fits = std::strlen(name_in(line, mode)) < size_t{MO_NAME_SIZE};
        copy_name(m.FileName, fits ? name_in(line, mode) : "");
        const bool read = read_line(f, mode, line, &kind);
        const bool values = read && kind == line_kind::text && read_values(line, m);
        if (!fits) drop_added_object();
        if (!read) return 0;
        if (!values) return 1;
    }
}

}  // namespace

// ---- Loading
// ------------------------------------------------------------------------------------------------

outcome load_Meta_object(HWND window, const char* name) {
    if (!add_Meta_list()) return outcome::failed(META_MEMORY_SHORT).as_shown();
    char path[PATH_SIZE] = {}, title[PATH_SIZE] = {};
    if (name) {
        std::snprintf(path, sizeof path, "%s", name);
    } else if (!open_file_dialog(window, path, title)) {
        drop_added_object();
        return outcome::cancelled("No metafile file was chosen.");
    }
    // A name longer than an object holds would be kept cut, naming another file.
    const std::string kept = saved_name(path);
    if (kept.size() >= MO_NAME_SIZE) {
        drop_added_object();
        return outcome::refused(
            formatted_text("The name %s is longer than a Meta Object holds (%d characters).", path,
                           MO_NAME_SIZE - 1),
            told_by::status);
    }
    copy_name(current_Meta_object()->FileName, kept.c_str());
    if (names_program_folder(path)) return outcome::done();
    std::FILE* f = std::fopen(Meta_file_path(path).c_str(), "rb");
    if (!f) {
        drop_added_object();
        return outcome::failed(formatted_text("The metafile file %s does not open.", path), told_by::status);
    }
    std::fclose(f);
    return outcome::done();
}

int read_MO_ini_entry(HWND window, const char* line) {
    char text[INI_LINE + 1];
    std::snprintf(text, sizeof text, "%s", line ? line : "");
    char* save = nullptr;
    const char* t[5];
    for (int i = 0; i < 5; ++i)
        if (!(t[i] = strtok_r(i == 0 ? text : nullptr, INI_SEPARATORS, &save))) return 0;
    if (!load_Meta_object(window, t[0]).ok()) return 0;
    c_numeric_scope numbers;
    Meta_object& m = *current_Meta_object();
    m.X0 = static_cast<float>(std::atof(t[1]));
    m.Y0 = static_cast<float>(std::atof(t[2]));
    m.XW = static_cast<float>(std::atof(t[3]));
    m.YW = static_cast<float>(std::atof(t[4]));
    m.standard = read_standard_Meta_file(t[0]);
    return 1;
}

// ---- The sections
// --------------------------------------------------------------------------------------------

int write_Meta_list(std::FILE* file, int mode) {
    if (!file || !has_Meta_list()) return 0;
    c_numeric_scope numbers;
    const bool ok = mode == 2 ? write_archive(file) : write_full(file, mode == 1 ? 1 : 0);
    return ok && !std::ferror(file) ? 1 : 0;
}

int read_Meta_list(std::FILE* file, int mode) {
    free_Meta_list();
    if (!file) return 0;
    char line[LINE + 1];
    line_kind kind;
    // The "FileName" and column lines; a section that ends there is an empty list.
    for (int i = 0; i < 2; ++i) {
        if (!read_line(file, mode, line, &kind)) return 0;
        if (kind != line_kind::text) return 1;
    }
    return read_entries(file, mode);
}

void install_Meta_objects() {
    list_section_owner owner;
    owner.has_content = has_Meta_list;
    owner.write = [](std::FILE* f, int form) { return write_Meta_list(f, form); };
    owner.read = [](HWND, std::FILE* f, int form) { return read_Meta_list(f, form); };
    install_list_section(list_kind::meta_objects, owner);
}
