// The views and overlays that other parts of the program draw through the paint dispatcher and
// the 1D painter, with the flags that decide whether they are drawn. Each owner defines its own;
// until then standins_views.cpp answers "not active" and draws nothing (weak definitions, which
// the owner's take over as soon as they are linked). The mode flags marked "shell" are stood in
// by the shell's sub-routine tables until their owners land, so the display does not define them;
// the zoom, integral and two-region phasing flags and View Slices are the data model's.
#pragma once

#include <cstdint>

#include "data/memory.h"
#include "platform/dc.h"
#include "platform/window_handle.h"
#include "analysis/pending.h"
#include "analysis/settings.h"
#include "simulation/pending.h"

// ---- Printing: the flag every painter reads, the printer and the printed drawing size ---------
int is_printing();  // shell
void set_printing(int flag);
// The printer's device context when one is held, else null; printer_dc asks for one first.
DC* get_held_printer_dc();
DC* printer_dc(HWND window);
int print_area_width(const DC& dc);
int print_area_height(const DC& dc);

// ---- Views that own the display -----------------------------------------------------------------
int is_DR_active();  // shell
void paint_DR(DC& dc, int unused, int width, int height);
void paint_PE(DC& dc, int width, int height);
void paint_PH(DC& dc, int width, int height);
int is_stacked_plot();
void paint_stacked_plot(HWND window, DC& dc, int width, int height);
// 2D display and worksheet view: stand-ins in processing/standins_fft.h until their owners land.
int is_2D_display();
void paint_2D(HWND window, DC& dc, int width, int height);
const dc_rect* get_2D_plot_rect();
int is_LOOK_active();
void paint_LOOK(DC& dc, int width, int height);
int is_RE_active();  // shell
void draw_RE_resonance(DC& dc);
int16_t in_window_view();
void draw_QEL_picture(HWND window, DC& dc, int width, int height);
int is_image_display();
void paint_image(HWND window, DC& dc, int width, int height);
const dc_rect* get_image_plot_rect();

// ---- Lists drawn over a view ----------------------------------------------------------------------
void draw_notes(DC& dc, int width, int height);
void draw_Meta_objects(DC& dc, int width, int height);
void draw_PPM_lines(DC& dc, int width, int height);
int draw_data_table(HWND window, DC& dc, int width, int height);
void draw_inserts(HWND window, DC& dc, int width, int height);
int get_molecule_show();
void draw_molecules(DC& dc, int width, int height);
int is_MT_active();
void draw_MT_regions(DC& dc);
int get_buffers_outside_BU();
void draw_buffers(DC& dc, int width, int height);
int is_FB_active();  // shell
void draw_FB_overlay(DC& dc, int width, int height);
int get_parameter_listing_shown();
void draw_parameter_listing(DC& dc, int width, int height);
int draw_compare_markers(DC& dc);
int is_DP_active();  // shell
int get_PP_draw_flag();
void draw_peak_markers(HWND window, DC* dc, int width, int height);
void draw_crosshair(HWND window, DC& dc, int x, int y);
void draw_water_data(DC& dc, int width, int height);
void draw_exchange_data(DC& dc, int width, int height);
int get_AI_show();
void draw_AI_segments(DC& dc);

// ---- What the 1D painter draws with the trace ----------------------------------------------------
int get_LF_state();  // shell
int16_t get_LF_show_type();
void draw_LF_lines(DC& dc, int width, int height);
void draw_LF_sum(DC& dc, int width, int height);
void draw_LF_calc_spectrum(DC& dc, int width, int height);
void draw_LF_difference(DC& dc, int width, int height);
int get_CL_flag();
void draw_CL_lines(DC& dc, int width, int height);
int get_dual_display();
void draw_AS_buffer(DC& dc, int width, int height);
void draw_peak_labels(DC& dc, int width, int height);
int is_NS_active();  // shell
int get_NS_show_type();
void draw_NS_calculated(DC& dc, int width, int height);
void draw_NS_digitized(DC& dc, int width, int height, int difference);
void draw_integrals(DC& dc, int base, float scale, float x_step, int first, int count, int width, int height);

// ---- Inset plots and Meta-Object recording (fonts and axes ask) ------------------------------------
int is_drawing_insert();
HFONT get_insert_font();
HFONT get_insert_print_font();
COLORREF get_insert_color();
// The reference device of a Meta-Object recording in progress, else null.
DC* get_MO_reference_dc();
