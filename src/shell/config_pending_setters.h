// Setters and globals that the configuration reader and the start-up defaults hand values to, whose
// owning modules have not been written yet. Each stand-in here stores what it is given (readable
// through pending_value) and is defined weak, so the owner's real definition takes over once it is
// linked. An owner that lands deletes its entries here (declaration and definition) and includes
// its own header in config_keys.cpp / config_defaults.cpp instead.
#pragma once

#include <cstdint>
#include <string>

#include "data/cdff_header.h"       // PATH_SIZE
#include "data/subroutine_state.h"  // ZO_active and the titles, read with these
#include "data/window_state.h"
#include "platform/window_handle.h"

// A colour as red + 256 x green + 65536 x blue.
using rgb_colour = uint32_t;

// ---- Display, plotting and printing -------------------------------------------------------------
// Colour texts: "r_g_b" (blanks or underscores between); fewer than three parts change nothing.
void set_background_color_text(HWND window, const char* text);
void set_axis_color_text(const char* text);
void set_real_color_text(const char* text);
void set_imag_color_text(const char* text);
void set_integral_color_text(const char* text);
void set_axis_font_color(const char* text);
void set_clip_font_color(const char* text);
void set_parm_font_color(const char* text);
void set_cmdline_font_color(const char* text);
void set_peak_font_color(const char* text);
void set_integral_font_color(const char* text);
void set_background_color(HWND window, rgb_colour colour);
rgb_colour get_background_color();
void set_axis_color(rgb_colour colour);
void set_real_color(rgb_colour colour);
void set_imag_color(rgb_colour colour);
void set_integral_color(rgb_colour colour);
// Component n (0 red, 1 green, 2 blue) of the simulation and line-fit curve colours.
void set_NSCalc_color(int n, int value);
void set_NSDig_color(int n, int value);
void set_LFSum_color(int n, int value);
void set_LFLine_color(int n, int value);
void set_Diff_color(int n, int value);
void set_light_cursors(int flag);
void set_pen_width_screen(int width);
void set_pen_width_print(int width);
int read_MO_ini_entry(HWND window, const char* line);
void set_note_font(const char* face, int size, int weight, int italic);
int set_font(HWND window, int size, int weight, int italic, const char* face, const char* name);
void set_axis_label_ppm(const char* label);
void set_axis_label_hz(const char* label);
void set_axis_label_mm(const char* label);
void set_axis_label_pts(const char* label);
void set_axis_label_sec(const char* label);
void set_axis_label_slice(const char* label);
void set_gridlines(int flag);
void set_insert_printer_fudge(float fudge);
void set_SP_x_offset(float percent);
void set_SP_y_offset(float offset);
void set_square_2D(int flag);
void set_print_box(int flag);
void set_print_color(int flag);
void set_print_parameters(int flag);
void set_display_mono(int flag);
void set_top_margin(int mm);
void set_bottom_margin(int mm);
void set_left_margin(int mm);
void set_right_margin(int mm);
void set_top_2D_margin(float fraction);
void set_bottom_2D_margin(float fraction);
void set_left_2D_margin(float fraction);
void set_right_2D_margin(float fraction);
void set_color_level_count(int count);
void set_contour_level(int level, float multiplier);
void set_level_color(int component, int level, int value);
void init_print_dialog(HWND window);
void init_fonts();
extern int quick_display;
extern float AC_factor;

// ---- One-dimensional processing -----------------------------------------------------------------
void set_FB_fit_method(int method);
void set_continuous_baseline(int flag);

// ---- Spectrum analysis ---------------------------------------------------------------------------
void set_DP_light_cursor(int flag);
void set_use_tabs(int flag);
void set_AS_multiplier(float multiplier);
void set_AS_vertical_offset(float percent);
void set_DP_prevent_overlap(int flag);
void set_DP_labels_at_top(int flag);
void set_DP_with_line(int flag);
void set_DP_always_info(int flag);
void set_DP_first_arg(int flag);
void set_1D_DP_label_orientation(int orientation);
void set_2D_DP_label_orientation(int orientation);
void set_fraction_lorentzian(float fraction);
void set_ID_horizontal_font(int flag);
extern float MH;  // peak-picking threshold, percent
extern float RM;  // noise multiple of the baseline finders and peak picking
extern int16_t ID_label_position;
extern int calculation_type;  // 1 native, 0 WIN32

// ---- Data model ----------------------------------------------------------------------------------
void set_ZZ_file_path(const char* path);
void set_ZZ_file_type(const char* type);

// ---- Shell ---------------------------------------------------------------------------------------
void set_mouse_scaling_PE(int scaling);

// What the stand-ins were last given, by setter name: numbers in "%d" / "%g" form, several
// arguments joined by ","; empty when the setter was never called. Tests read it.
std::string pending_value(const std::string& setter);
void clear_pending_values();
