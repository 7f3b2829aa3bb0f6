// The ten named fonts every text of the display is drawn in, each with a screen and a printer
// variant of one size (tenths of a point), their colours, the select operations that pick the
// variant of the current target and refresh the text metrics, the choose commands, the size steps
// of macros and Meta-Object recording, and the small page-measuring record of printing.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// font_id of each named font (-1: all of them).
enum font_id : int {
    ALL_FONTS = -1,
    AXIS_FONT_ID = 1,
    CMDLINE_FONT_ID = 2,
    CLIP_FONT_ID = 3,
    INTEGRAL_HORIZONTAL_FONT_ID = 4,
    PARM_FONT_ID = 5,
    PEAK_VER_FONT_ID = 6,
    PEAK_HOR_FONT_ID = 7,
    MOLE_FONT_ID = 8,
    AXIS_VER_FONT_ID = 9,
    INTEGRAL_VERTICAL_FONT_ID = 10,
};

// Start-up defaults of all ten fonts (size 120, default weight, upright, the table's face).
void init_fonts();
// Makes the named font (name compared without regard to case: "Axis", "Axis_Ver", "Clip",
// "CmdLine", "INTEGRAL_HORIZONTAL", "INTEGRAL_VERTICAL", "MOLE", "Parm", "Peak_HOR", "Peak_VER")
// from a size in tenths of a point (sign dropped), weight, italic flag and face. Returns the
// printer font, or null when the name matches none or the window has no device context.
HFONT set_font(HWND window, int size, int weight, int italic, const char* face, const char* name);
void delete_fonts();

// Character height for a size in tenths of a point on dc, as the negative value a log_font takes.
int font_height(const DC& dc, int size);
int font_width(const DC& dc, int size);
// Fills a logical font; a face that does not fit (32 characters or more) is reported and left
// empty so that the platform picks its default face.
void FontName(HWND window, int height, int width, int weight, int escapement, int italic, const char* face,
              log_font* font);

// Select operations: the printer variant while printing, else the screen variant, with the
// font's text colour (black on a monochrome screen or on paper without colour printing).
void select_axis_font(DC& dc);
void select_axis_font_ver(DC& dc);
void select_clip_font(DC& dc);
void select_cmdline_font(DC& dc);
void select_integral_font_hor(DC& dc);
void select_integral_font_ver(DC& dc);
void select_molecule_font(DC& dc);
void select_parm_font(DC& dc);
void select_peak_font_hor(DC& dc);
void select_peak_font_ver(DC& dc);

// Character heights of the current target's variant; line_height when the font has no height.
int get_axis_font_height();
int get_axis_font_ver_height();
int get_cmdline_font_height();
int get_parm_font_height();

// The printer variants made again for dc (or the held printer while printing), one font or all.
void rebuild_printer_fonts(DC* dc, int id);

// Size steps (tenths of a point); a result below zero becomes 100.
void step_axis_font(HWND window, int step);
void step_axis_font_ver(HWND window, int step);
void step_clip_font(HWND window, int step);
void step_cmdline_font(HWND window, int step);
void step_integral_font_hor(HWND window, int step);
void step_integral_font_ver(HWND window, int step);
void step_peak_font_hor(HWND window, int step);
void step_peak_font_ver(HWND window, int step);
void set_molecule_font_size(HWND window, float points);
// Both fonts of a pair scaled by factor (factor >= 0) or divided by |factor| (factor < 0).
void scale_axis_fonts(HWND window, float factor);
void scale_integral_fonts(HWND window, float factor);
void scale_peak_fonts(HWND window, float factor);
// Size of a font in tenths of a point.
int get_font_size(int id);
// The screen or printer variant's logical font, for tests and the recorders.
log_font get_screen_log_font(int id);
log_font get_printer_log_font(int id);

// Colours: from the configuration's three numbers (fewer change nothing), or as values.
void set_axis_font_color(const char* text);
void set_clip_font_color(const char* text);
void set_parm_font_color(const char* text);
void set_cmdline_font_color(const char* text);
void set_peak_font_color(const char* text);
void set_integral_font_color(const char* text);
COLORREF get_axis_font_color();
COLORREF get_clip_font_color();
COLORREF get_parm_font_color();
COLORREF get_peak_font_color();
COLORREF get_integral_font_color();
COLORREF get_cmdline_font_color();

// The font chooser on a screen logical font (edited in place); true on OK with the chosen size
// (tenths of a point) and colour.
bool choose_font(HWND window, log_font* font, int* size, COLORREF* colour);
// The chooser on a note's or an insert's font: on OK the screen font is made again from the
// choice, the printer font is dropped (the next print makes it), and size and colour are taken.
template <class Record>
void choose_record_font(HWND window, Record& r) {
    int size = r.font_size;
    COLORREF colour = r.colour;
    if (!choose_font(window, &r.screen, &size, &colour)) return;
    if (r.screen_font) delete_object(r.screen_font);
    r.screen_font = create_font_indirect(r.screen);
    if (r.printer_font) delete_object(r.printer_font);
    r.printer_font = nullptr;
    r.font_size = size;
    r.colour = colour;
}
// The choose commands FA, FC, FL, FI, Fj, FM, FV, FH (the command table redraws after them), and
// the vertical axis font.
outcome choose_axis_font(HWND window, const char* word);
int choose_axis_font_ver(HWND window);
outcome choose_clip_font(HWND window, const char* word);
outcome choose_cmdline_font(HWND window, const char* word);
outcome choose_integral_fonts(HWND window, const char* word);
outcome choose_molecule_font(HWND window, const char* word);
outcome choose_parm_font(HWND window, const char* word);
outcome choose_peak_font_ver(HWND window, const char* word);
outcome choose_peak_font_hor(HWND window, const char* word);

// A printed page's measures.
struct text_layout {
    int page_width = 0;   // horizontal resolution, device pixels
    int page_height = 0;  // vertical resolution
    int char_width = 0;   // average character width
    int line_height = 0;  // text height plus external leading
    int caps_width = 0;   // wide-character width
};
void text_layout_clear(text_layout& layout);
void text_layout_init(text_layout& layout, const DC& dc);
void text_layout_take_metrics(text_layout& layout, const DC& dc);
void text_layout_take_page_size(text_layout& layout, const DC& dc);
void text_layout_add_width(text_layout& layout, int d);
void text_layout_add_height(text_layout& layout, int d);
