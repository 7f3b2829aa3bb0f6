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
void set_light_cursors(int flag);
int read_MO_ini_entry(HWND window, const char* line);
void set_note_font(const char* face, int size, int weight, int italic);
void set_insert_printer_fudge(float fudge);
void set_SP_x_offset(float percent);
void set_SP_y_offset(float offset);
void set_square_2D(int flag);
void set_print_box(int flag);
void set_print_parameters(int flag);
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

// What the stand-ins were last given, by setter name: numbers in "%d" / "%g" form, several
// arguments joined by ","; empty when the setter was never called. Tests read it.
std::string pending_value(const std::string& setter);
void clear_pending_values();
