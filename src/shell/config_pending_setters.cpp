// Weak stand-ins; see config_pending_setters.h. Each stores what it is given; the few whose value
// is read back elsewhere at start-up (the background colour) keep it.
#include "shell/config_pending_setters.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/window.h"
#include "shell/config.h"

#define PENDING __attribute__((weak))

namespace {

std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> recorded;
    return recorded;
}

std::string text_of(int v) {
    return std::to_string(v);
}
std::string text_of(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
}
std::string text_of(const char* v) {
    return v ? v : "";
}

template <typename First, typename... Rest>
void note(const char* setter, First first, Rest... rest) {
    std::string joined = text_of(first);
    ((joined += "," + text_of(rest)), ...);
    values()[setter] = joined;
}

// The colour-text setters: three parts or nothing.
void note_colour_text(const char* setter, const char* text) {
    uint32_t colour = 0;
    if (parse_color_text(text, &colour)) note(setter, static_cast<int>(colour));
}

void note_label(const char* setter, const char* label) {
    char cut[16] = {};
    std::snprintf(cut, sizeof cut, "%s", label ? label : "");
    note(setter, cut);
}

rgb_colour background_colour = 0xFFFFFF;

}  // namespace

std::string pending_value(const std::string& setter) {
    auto it = values().find(setter);
    return it == values().end() ? std::string() : it->second;
}
void clear_pending_values() {
    values().clear();
}

// ---- Display, plotting and printing -------------------------------------------------------------
PENDING void set_background_color_text(HWND window, const char* text) {
    uint32_t colour = 0;
    if (parse_color_text(text, &colour)) set_background_color(window, colour);
}
PENDING void set_axis_color_text(const char* text) {
    note_colour_text("set_axis_color", text);
}
PENDING void set_real_color_text(const char* text) {
    note_colour_text("set_real_color", text);
}
PENDING void set_imag_color_text(const char* text) {
    note_colour_text("set_imag_color", text);
}
PENDING void set_integral_color_text(const char* text) {
    note_colour_text("set_integral_color", text);
}
PENDING void set_axis_font_color(const char* text) {
    note_colour_text("set_axis_font_color", text);
}
PENDING void set_clip_font_color(const char* text) {
    note_colour_text("set_clip_font_color", text);
}
PENDING void set_parm_font_color(const char* text) {
    note_colour_text("set_parm_font_color", text);
}
PENDING void set_cmdline_font_color(const char* text) {
    note_colour_text("set_cmdline_font_color", text);
}
PENDING void set_peak_font_color(const char* text) {
    note_colour_text("set_peak_font_color", text);
}
PENDING void set_integral_font_color(const char* text) {
    note_colour_text("set_integral_font_color", text);
}
PENDING void set_background_color(HWND window, rgb_colour colour) {
    background_colour = colour;
    if (window) set_background_color(window, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    note("set_background_color", static_cast<int>(colour));
}
PENDING rgb_colour get_background_color() {
    return background_colour;
}
PENDING void set_axis_color(rgb_colour colour) {
    note("set_axis_color", static_cast<int>(colour));
}
PENDING void set_real_color(rgb_colour colour) {
    note("set_real_color", static_cast<int>(colour));
}
PENDING void set_imag_color(rgb_colour colour) {
    note("set_imag_color", static_cast<int>(colour));
}
PENDING void set_integral_color(rgb_colour colour) {
    note("set_integral_color", static_cast<int>(colour));
}
PENDING void set_NSCalc_color(int n, int value) {
    note(("set_NSCalc_color" + text_of(n)).c_str(), value);
}
PENDING void set_NSDig_color(int n, int value) {
    note(("set_NSDig_color" + text_of(n)).c_str(), value);
}
PENDING void set_LFSum_color(int n, int value) {
    note(("set_LFSum_color" + text_of(n)).c_str(), value);
}
PENDING void set_LFLine_color(int n, int value) {
    note(("set_LFLine_color" + text_of(n)).c_str(), value);
}
PENDING void set_Diff_color(int n, int value) {
    note(("set_Diff_color" + text_of(n)).c_str(), value);
}
PENDING void set_light_cursors(int flag) {
    note("set_light_cursors", flag);
}
PENDING void set_pen_width_screen(int width) {
    note("set_pen_width_screen", width);
}
PENDING void set_pen_width_print(int width) {
    note("set_pen_width_print", width);
}
PENDING int read_MO_ini_entry(HWND, const char* line) {
    note("read_MO_ini_entry", line);
    return 1;
}
PENDING void set_note_font(const char* face, int size, int weight, int italic) {
    note("set_note_font", face, size, weight, italic);
}
PENDING int set_font(HWND, int size, int weight, int italic, const char* face, const char* name) {
    note(("set_font " + text_of(name)).c_str(), face, size, weight, italic);
    return 1;
}
PENDING void set_axis_label_ppm(const char* label) {
    note_label("set_axis_label_ppm", label);
}
PENDING void set_axis_label_hz(const char* label) {
    note_label("set_axis_label_hz", label);
}
PENDING void set_axis_label_mm(const char* label) {
    note_label("set_axis_label_mm", label);
}
PENDING void set_axis_label_pts(const char* label) {
    note_label("set_axis_label_pts", label);
}
PENDING void set_axis_label_sec(const char* label) {
    note_label("set_axis_label_sec", label);
}
PENDING void set_axis_label_slice(const char* label) {
    note_label("set_axis_label_slice", label);
}
PENDING void set_gridlines(int flag) {
    note("set_gridlines", flag);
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
PENDING void set_print_color(int flag) {
    note("set_print_color", flag);
}
PENDING void set_print_parameters(int flag) {
    note("set_print_parameters", flag);
}
PENDING void set_display_mono(int flag) {
    note("set_display_mono", flag);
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
PENDING void set_contour_level(int level, float multiplier) {
    note(("set_contour_level " + text_of(level)).c_str(), multiplier);
}
PENDING void set_level_color(int component, int level, int value) {
    note(("set_level_color " + text_of(component) + " " + text_of(level)).c_str(), value);
}
PENDING void init_print_dialog(HWND) {
    note("init_print_dialog", 1);
}
PENDING void init_fonts() {
    note("init_fonts", 1);
}
PENDING int quick_display = 0;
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
PENDING void set_mouse_scaling_PE(int scaling) {
    note("set_mouse_scaling_PE", scaling);
}
