// Finding KAVO.INI, splitting its lines and the read loop; the keys themselves are in
// config_keys.cpp.
#include "shell/config.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_util.h"
#include "platform/headless.h"
#include "shell/config_keys.h"
#include "shell/message_boxes.h"

char ini_path[PATH_SIZE];
int X0_START = -1, Y0_START = -1, XW_START = -1, YW_START = -1;

namespace {

constexpr const char* INI_NAME = "KAVO.INI";
constexpr const char* KEY_SEPARATORS = " =\t\n\r";
constexpr const char* BLANK_VALUE_SEPARATORS = "=\t\n\r";
constexpr int MAX_EMPTY_LINES = 255;

// Keys whose values may hold blanks (besides every key that begins with LINK).
constexpr const char* BLANK_KEEPING_KEYS[] = {
    "DATADIR",  "IMPORTDIR", "MACRODIR",  "AutoExecMacro", "ZZ_FILE_PATH", "Macro_1", "Macro_2",  "Macro_3",
    "Macro_4",  "Macro_5",   "Macro_6",   "Macro_7",       "Macro_8",      "Macro_9", "Macro_10", "Macro_11",
    "Macro_12", "DIMLABEL1", "DIMLABEL2", "DIMLABEL3",     "DIMLABEL4",    "Browser",
};

bool is_link_key(const char* key) {
    return strncasecmp(key, "LINK", 4) == 0;
}

bool keeps_blanks(const char* key) {
    if (is_link_key(key)) return true;
    for (const char* k : rows_of<BLANK_KEEPING_KEYS>())
        if (strcasecmp(k, key) == 0) return true;
    return false;
}

// The next token of `pos` up to one of `separators` (leading ones skipped), cut off in place;
// `pos` moves past the separator that ended it. Null when nothing is left.
char* take_token(char*& pos, const char* separators) {
    if (!pos) return nullptr;
    pos += std::strspn(pos, separators);
    if (*pos == '\0') {
        pos = nullptr;
        return nullptr;
    }
    char* start = pos;
    pos += std::strcspn(pos, separators);
    if (*pos) {
        *pos = '\0';
        ++pos;
    } else {
        pos = nullptr;
    }
    return start;
}

// Opens a regular file for reading; when the exact name is missing, a name in the same folder
// that differs only in letter case is taken.
FILE* open_regular_file(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return open_companion("", path, "r");
    return open_companion(path.substr(0, cut + 1), path.substr(cut + 1), "r");
}

// The KAVO.INI of the folder above the one that holds `path`: cut at the separator before the
// last one. False when the path has fewer than two separators or the result would not fit.
bool parent_ini_path(const char* path, std::string* parent) {
    const std::string p(path);
    const size_t last = p.find_last_of("/\\");
    if (last == std::string::npos || last == 0) return false;
    const size_t before = p.find_last_of("/\\", last - 1);
    if (before == std::string::npos) return false;
    std::string result = p.substr(0, before + 1) + INI_NAME;
    if (result.size() >= PATH_SIZE) return false;
    *parent = std::move(result);
    return true;
}

constexpr const char* NO_INI_FILE = "No KAVO.INI file found.";

// The program folder's configuration file, or the one a folder up that stands in for it.
bool is_program_ini(const char* path) {
    const std::string own = path_in_folder(root_path, INI_NAME);
    std::string parent;
    return own == path || (parent_ini_path(own.c_str(), &parent) && parent == path);
}

// Opens ini_path, else, for the program's own, the file one folder up (ini_path then names it,
// found or not); a file the user named is that file or none, since another found in its place
// would give settings nobody named. Without a file: a beep and the warning (a named file by its
// name), which *warning receives, and null.
FILE* open_ini_file(HWND main_window, std::string* warning = nullptr) {
    const char* named = path_value(ini_path);
    if (FILE* file = open_regular_file(named)) return file;
    const bool own = is_program_ini(named);
    const std::string text = own ? NO_INI_FILE : std::string("No configuration file found:\n") + named;
    std::string parent;
    if (own && parent_ini_path(named, &parent)) {
        // The file a folder up is kept as the configuration's path like the start-up's own.
        defer_path(ini_path, parent);
        if (FILE* file = open_regular_file(path_value(ini_path))) return file;
    }
    message_beep(0);
    message_box(main_window, text.c_str(), caption, MB_OK_ONLY | MB_ICON_WARNING);
    if (warning) *warning = text;
    return nullptr;
}

bool is_skipped_line(int first) {
    return first == 0 || first == '\t' || first == '\n' || first == ';' || first == '\\';
}

// The key whose value is being read, for what a run without a window says about it.
const char* reading_key = nullptr;

// A batch run has no window to show its settings in: what the reader made of a line that does not
// say what its writer may have meant goes to stderr.
void note_ini_line(const std::string& text) {
    if (headless::is_headless()) headless::report_line(std::string(path_value(ini_path)) + ": " + text);
}

void apply_key(HWND main_window, FILE* file, const char* key, const char* value) {
    for (const ini_key& k : ini_key_table()) {
        if (strcasecmp(k.name, key) != 0) continue;
        ini_entry entry{main_window, file, value};
        reading_key = k.name;
        k.apply(entry);
        reading_key = nullptr;
        return;
    }
    note_ini_line(std::string(key) + " is not a key kavo knows; the line is ignored.");
}

const char* skip_blanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// The start of the number after blanks and an optional sign (from_chars takes no "+").
const char* number_start(const char* value, bool* negative) {
    const char* p = skip_blanks(value ? value : "");
    *negative = (*p == '-');
    if (*p == '+' || *p == '-') ++p;
    return p;
}

}  // namespace

int parse_ini_line(FILE* file, char* key, char* value) {
    key[0] = value[0] = '\0';
    int c = std::getc(file);
    if (c == EOF) return -1;
    for (int n = 0; (c == '\r' || c == '\n') && n < MAX_EMPTY_LINES; ++n) {
        c = std::getc(file);
        if (c == EOF) return -1;
    }
    std::ungetc(c, file);

    char line[INI_TEXT_SIZE];
    if (!read_file_line(line, INI_TEXT_SIZE - 1, file)) return -1;
    if (line[0] == ';' || line[0] == '[') return 0;

    char* pos = line;
    const char* k = take_token(pos, KEY_SEPARATORS);
    if (!k) return 0;
    copy_cut(key, INI_TEXT_SIZE, k);
    const bool blanks = keeps_blanks(key);
    const char* v = take_token(pos, blanks ? BLANK_VALUE_SEPARATORS : KEY_SEPARATORS);
    copy_cut(value, INI_TEXT_SIZE, v ? v : "");
    if (blanks && !is_link_key(key)) {
        remove_leading_spaces(value);
        trim_trailing_spaces(value);
    }
    return static_cast<signed char>(line[0]);
}

bool read_ini_raw_line(FILE* file, char* line) {
    return read_file_line(line, INI_TEXT_SIZE - 1, file) != nullptr;
}

bool ini_file_found() {
    FILE* file = open_regular_file(path_value(ini_path));
    if (file) std::fclose(file);
    return file != nullptr;
}

int find_ini_file(HWND main_window) {
    // Where the configuration is, no more: read_ini_file reads it.
    FILE* file = open_ini_file(main_window);
    if (!file) return 0;
    std::fclose(file);
    return 1;
}

outcome read_ini_file(HWND main_window) {
    std::string warning;
    FILE* file = open_ini_file(main_window, &warning);
    if (!file) return outcome::failed(warning, told_by::box).as_shown();
    char key[INI_TEXT_SIZE], value[INI_TEXT_SIZE];
    for (;;) {
        const int first = parse_ini_line(file, key, value);
        if (first == -1) break;
        if (!is_skipped_line(first)) apply_key(main_window, file, key, value);
    }
    std::fclose(file);
    return outcome::done();
}

void copy_cut(char* to, size_t size, const char* text) {
    std::snprintf(to, size, "%s", text ? text : "");
}

int ini_flag(const char* value) {
    if (!value) value = "";
    const bool on = strcasecmp(value, "TRUE") == 0;
    if (!on && strcasecmp(value, "FALSE") != 0 && reading_key)
        note_ini_line(std::string(reading_key) + "=" + value + " is read as FALSE: a flag is TRUE or FALSE.");
    return on ? 1 : 0;
}

int ini_integer(const char* value) {
    bool negative = false;
    const char* p = number_start(value, &negative);
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(p, p + std::strlen(p), magnitude);
    if (end == p) return 0;
    const unsigned long long limit = negative ? 1ULL + INT_MAX : static_cast<unsigned long long>(INT_MAX);
    if (error == std::errc::result_out_of_range || magnitude > limit) return negative ? INT_MIN : INT_MAX;
    return negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

float ini_real(const char* value) {
    bool negative = false;
    const char* p = number_start(value, &negative);
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) return 0.0f;
    float x = 0.0f;
    const auto [end, error] = std::from_chars(p, p + std::strlen(p), x, std::chars_format::general);
    if (error != std::errc()) return 0.0f;
    return negative ? -x : x;
}

int get_x0_start() {
    return X0_START < 0 ? 3 : X0_START;
}
int get_y0_start() {
    return Y0_START < 0 ? 3 : Y0_START;
}
int get_xw_start() {
    return XW_START < 0 ? WINDOW_SIZE_DEFAULT : XW_START;
}
int get_yw_start() {
    return YW_START < 0 ? WINDOW_SIZE_DEFAULT : YW_START;
}
