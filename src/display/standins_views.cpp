// Weak stand-ins of view_hooks.h: every view is off and draws nothing, but says it was called.
#include "display/standins_views.h"

#include <cstdio>

#include "data/dataset.h"
#include "display/mapping.h"
#include "display/view_hooks.h"

#define STANDIN __attribute__((weak))

view_standin_record& view_standins() {
    static view_standin_record record;
    return record;
}

namespace {
void called(const char* name) {
    view_standins().calls.emplace_back(name);
}
}  // namespace

// ---- Printing -----------------------------------------------------------------------------------
STANDIN void set_printing(int flag) {
    view_standins().printing = flag;
}
STANDIN DC* get_held_printer_dc() {
    return nullptr;
}
STANDIN DC* printer_dc(HWND) {
    return nullptr;
}
// Without page margins the printed drawing size is the page less a four-pixel edge on each side.
STANDIN int print_area_width(const DC& dc) {
    return dc.get_device_caps(HORZRES) - 8;
}
STANDIN int print_area_height(const DC& dc) {
    return dc.get_device_caps(VERTRES) - 8;
}

// ---- Flags --------------------------------------------------------------------------------------
STANDIN int is_stacked_plot() {
    return view_standins().stacked;
}
STANDIN int is_LOOK_active() {
    return view_standins().LOOK;
}
STANDIN int get_molecule_show() {
    return view_standins().molecules;
}
STANDIN int is_MT_active() {
    return view_standins().MT;
}
STANDIN int get_buffers_outside_BU() {
    return view_standins().buffers_outside;
}
STANDIN int get_parameter_listing_shown() {
    return view_standins().parameter_listing;
}
STANDIN int get_AI_show() {
    return view_standins().AI;
}
STANDIN int get_dual_display() {
    return view_standins().dual;
}
STANDIN int get_NS_show_type() {
    return view_standins().NS_show_type;
}
STANDIN int is_drawing_insert() {
    return view_standins().inserting;
}
STANDIN int16_t get_LF_show_type() {
    return static_cast<int16_t>(view_standins().LF_show_type);
}
STANDIN const dc_rect* get_2D_plot_rect() {
    static dc_rect rect;
    return &rect;
}
STANDIN const dc_rect* get_image_plot_rect() {
    static dc_rect rect;
    return &rect;
}
STANDIN int get_PP_draw_flag() {
    return view_standins().PP_draw;
}

// ---- Painters -----------------------------------------------------------------------------------
STANDIN void paint_DR(DC&, int, int, int) {
    called("paint_DR");
}
STANDIN void paint_PE(DC&, int, int) {
    called("paint_PE");
}
STANDIN void paint_stacked_plot(HWND, DC&, int, int) {
    called("paint_stacked_plot");
}
STANDIN void paint_2D(HWND, DC&, int, int) {
    called("paint_2D");
}
STANDIN void paint_LOOK(DC&, int, int) {
    called("paint_LOOK");
}
STANDIN void draw_RE_resonance(DC&) {
    called("draw_RE_resonance");
}
STANDIN void draw_QEL_picture(HWND, DC&, int, int) {
    called("draw_QEL_picture");
}
STANDIN void paint_image(HWND, DC&, int, int) {
    called("paint_image");
}
STANDIN void draw_notes(DC&, int, int) {
    called("draw_notes");
}
STANDIN void draw_Meta_objects(DC&, int, int) {
    called("draw_Meta_objects");
}
STANDIN void draw_PPM_lines(DC&, int, int) {
    called("draw_PPM_lines");
}
STANDIN int draw_data_table(HWND, DC&, int, int) {
    called("draw_data_table");
    return 0;
}
STANDIN void draw_inserts(HWND, DC&, int, int) {
    called("draw_inserts");
}
STANDIN void draw_molecules(DC&, int, int) {
    called("draw_molecules");
}
STANDIN void draw_MT_regions(DC&) {
    called("draw_MT_regions");
}
STANDIN void draw_buffers(DC&, int, int) {
    called("draw_buffers");
}
STANDIN void draw_FB_overlay(DC&, int, int) {
    called("draw_FB_overlay");
}
STANDIN void draw_parameter_listing(DC&, int, int) {
    called("draw_parameter_listing");
}
STANDIN int draw_compare_markers(DC&) {
    called("draw_compare_markers");
    return 0;
}
STANDIN void draw_peak_markers(HWND, DC*, int, int) {
    called("draw_peak_markers");
}
STANDIN void draw_crosshair(HWND, DC&, int, int) {
    called("draw_crosshair");
}
STANDIN void draw_water_data(DC&, int, int) {
    called("draw_water_data");
}
STANDIN void draw_exchange_data(DC&, int, int) {
    called("draw_exchange_data");
}
STANDIN void draw_AI_segments(DC&) {
    called("draw_AI_segments");
}
STANDIN void draw_LF_lines(DC&, int, int) {
    called("draw_LF_lines");
}
STANDIN void draw_LF_sum(DC&, int, int) {
    called("draw_LF_sum");
}
STANDIN void draw_LF_calc_spectrum(DC&, int, int) {
    called("draw_LF_calc_spectrum");
}
STANDIN void draw_LF_difference(DC&, int, int) {
    called("draw_LF_difference");
}
STANDIN void draw_AS_buffer(DC&, int, int) {
    called("draw_AS_buffer");
}
STANDIN void draw_peak_labels(DC&, int, int) {
    called("draw_peak_labels");
}
STANDIN void draw_NS_calculated(DC&, int, int) {
    called("draw_NS_calculated");
}
STANDIN void draw_NS_digitized(DC&, int, int, int) {
    called("draw_NS_digitized");
}
STANDIN void draw_integrals(DC&, int base, float scale, float x_step, int first, int count, int, int) {
    called("draw_integrals");
    char text[128];
    std::snprintf(text, sizeof text, "%d %g %g %d %d", base, double(scale), double(x_step), first, count);
    view_standins().integral_call = text;
}

// ---- Inset plots and Meta-Object recording ------------------------------------------------------
STANDIN HFONT get_insert_font() {
    return nullptr;
}
STANDIN HFONT get_insert_print_font() {
    return nullptr;
}
STANDIN COLORREF get_insert_color() {
    return 0;
}
STANDIN DC* get_MO_reference_dc() {
    return nullptr;
}
