// Weak stand-ins; see config_pending_setters.h. Each stores what it is given.
#include "shell/config_pending_setters.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/window.h"
#include "shell/config.h"

// The weak mark lets an ordinary definition of the same name win at link time without a
// duplicate-symbol error. A linker does not fetch a member of a static library merely to replace a
// weak definition it already holds, so the owner's object file has to be linked directly or be
// pulled in for another symbol.
#define PENDING __attribute__((weak))

namespace {

// The one record behind note, pending_value and clear_pending_values. As a function-local static
// it is built on first use, so a setter called while another file's globals initialise finds it
// ready. Access takes no lock.
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> recorded;
    return recorded;
}

// The overloads must stand above note: for built-in types a template finds only those declared
// before it. An int16_t promotes to this one, while a double would be ambiguous between int and
// float.
std::string text_of(int v) {
    return std::to_string(v);
}
// "%g" keeps six significant digits, so 0.8f is recorded as "0.8" and 1234567 as "1.23457e+06".
std::string text_of(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
}
// A null pointer is recorded as empty text, because building a std::string from null is undefined.
std::string text_of(const char* v) {
    return v ? v : "";
}

// Joins the arguments from left to right and overwrites the setter's earlier entry: ("Arial", 12,
// 400, 0) becomes "Arial,12,400,0". Commas inside a text are not escaped.
template <typename First, typename... Rest>
void note(const char* setter, First first, Rest... rest) {
    std::string joined = text_of(first);
    ((joined += "," + text_of(rest)), ...);
    values()[setter] = joined;
}

}  // namespace

// Looks up with find, since operator[] would add an entry for each name asked about. A setter
// given empty text reads the same as one never called.
std::string pending_value(const std::string& setter) {
    auto it = values().find(setter);
    return it == values().end() ? std::string() : it->second;
}
// Empties the record only; the weak variables below, such as AC_factor and MH, keep their current
// values.
void clear_pending_values() {
    values().clear();
}

// ---- Display, plotting and printing -------------------------------------------------------------
PENDING void set_light_cursors(int flag) {
    note("set_light_cursors", flag);
}
PENDING int read_MO_ini_entry(HWND, const char* line) {
    note("read_MO_ini_entry", line);
    return 1;
}
PENDING void set_note_font(const char* face, int size, int weight, int italic) {
    note("set_note_font", face, size, weight, italic);
}
PENDING void set_insert_printer_fudge(float fudge) {
    note("set_insert_printer_fudge", fudge);
}
PENDING void set_SP_x_offset(float percent) {
    note("set_SP_x_offset", percent);
}
PENDING void set_SP_y_offset(float offset) {
    note("set_SP_y_offset", offset);
}
PENDING void set_square_2D(int flag) {
    note("set_square_2D", flag);
}
PENDING void set_print_box(int flag) {
    note("set_print_box", flag);
}
PENDING void set_print_parameters(int flag) {
    note("set_print_parameters", flag);
}
PENDING void set_top_margin(int mm) {
    note("set_top_margin", mm);
}
PENDING void set_bottom_margin(int mm) {
    note("set_bottom_margin", mm);
}
PENDING void set_left_margin(int mm) {
    note("set_left_margin", mm);
}
PENDING void set_right_margin(int mm) {
    note("set_right_margin", mm);
}
PENDING void set_top_2D_margin(float fraction) {
    note("set_top_2D_margin", fraction);
}
PENDING void set_bottom_2D_margin(float fraction) {
    note("set_bottom_2D_margin", fraction);
}
PENDING void set_left_2D_margin(float fraction) {
    note("set_left_2D_margin", fraction);
}
PENDING void set_right_2D_margin(float fraction) {
    note("set_right_2D_margin", fraction);
}
PENDING void set_color_level_count(int count) {
    note("set_color_level_count", count);
}
// The level is part of the key, so levels do not overwrite each other: level 3 with 1.5 is read
// back under "set_contour_level 3" as "1.5". The temporary string lives until note returns.
PENDING void set_contour_level(int level, float multiplier) {
    note(("set_contour_level " + text_of(level)).c_str(), multiplier);
}
// The key holds component, then level: component 0 of level 5 is found under "set_level_color 0
// 5".
PENDING void set_level_color(int component, int level, int value) {
    note(("set_level_color " + text_of(component) + " " + text_of(level)).c_str(), value);
}
// There is no value to keep, so a fixed 1 marks that the call took place.
PENDING void init_print_dialog(HWND) {
    note("init_print_dialog", 1);
}
PENDING float AC_factor = 0.8f;

// ---- One-dimensional processing -----------------------------------------------------------------
PENDING void set_FB_fit_method(int method) {
    note("set_FB_fit_method", method);
}
PENDING void set_continuous_baseline(int flag) {
    note("set_continuous_baseline", flag);
}

// ---- Spectrum analysis ---------------------------------------------------------------------------
PENDING void set_DP_light_cursor(int flag) {
    note("set_DP_light_cursor", flag);
}
PENDING void set_use_tabs(int flag) {
    note("set_use_tabs", flag);
}
PENDING void set_AS_multiplier(float multiplier) {
    note("set_AS_multiplier", multiplier);
}
PENDING void set_AS_vertical_offset(float percent) {
    note("set_AS_vertical_offset", percent);
}
PENDING void set_DP_prevent_overlap(int flag) {
    note("set_DP_prevent_overlap", flag);
}
PENDING void set_DP_labels_at_top(int flag) {
    note("set_DP_labels_at_top", flag);
}
PENDING void set_DP_with_line(int flag) {
    note("set_DP_with_line", flag);
}
PENDING void set_DP_always_info(int flag) {
    note("set_DP_always_info", flag);
}
PENDING void set_DP_first_arg(int flag) {
    note("set_DP_first_arg", flag);
}
PENDING void set_1D_DP_label_orientation(int orientation) {
    note("set_1D_DP_label_orientation", orientation);
}
PENDING void set_2D_DP_label_orientation(int orientation) {
    note("set_2D_DP_label_orientation", orientation);
}
PENDING void set_fraction_lorentzian(float fraction) {
    note("set_fraction_lorentzian", fraction);
}
PENDING void set_ID_horizontal_font(int flag) {
    note("set_ID_horizontal_font", flag);
}
// These are assigned directly by their users, so no change to them shows in pending_value.
PENDING float MH = 20.0f;
PENDING float RM = 3.0f;
PENDING int16_t ID_label_position = 1;
PENDING int calculation_type = 0;

// ---- Data model ----------------------------------------------------------------------------------
PENDING void set_ZZ_file_path(const char* path) {
    note("set_ZZ_file_path", path);
}
PENDING void set_ZZ_file_type(const char* type) {
    note("set_ZZ_file_type", type);
}

// ---- Shell ---------------------------------------------------------------------------------------
