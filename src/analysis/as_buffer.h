// The add/subtract buffer: one stored copy of the spectrum (or, in Complex Arrayed mode, of the
// slice matrix), shown over the current spectrum, shifted sideways by whole points, scaled by a
// multiplier and added to or subtracted from the data. AL loads it; the AS mode ("AS") works with
// it; DD shows it outside the mode. It lives in memory only. The drawing and the AS_Parm_Box
// dialog are the display's (display/as_display.h).
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// ---- The buffer -------------------------------------------------------------------------------------
// AL and the AS key L: the current slice (level 0) or every slice (level 1) copied in, the old
// copy released first. Refused without data; other levels and a short memory leave it empty after
// a warning, whose text is the reason.
outcome load_AS_buffer(HWND window);
inline constexpr const char* AS_MEMORY_SHORT = "Could not allocate memory for AS file!";
// Releases the copy; non-zero when there was one.
int free_AS_buffer();
// The copy's first row (null when none), its points and its slices.
const fcomplex* get_AS_vector();
int get_AS_points();
int get_AS_slices();

// Buffer point k (times the multiplier) added to (add 1) or subtracted from (0) data point
// k + offset, row by row at level 1; points whose partner lies outside keep their values. Done when
// the data changed (they are marked modified), else failed with the warning shown.
outcome add_subtract_AS_buffer(int add);

// ---- The mode -------------------------------------------------------------------------------------
// The typed command AS. While a macro or a link runs, a valid buffer is added once and the mode
// is not entered. Refusals are warnings, silent under a macro or link except the unsupported
// level. Done when entered or added, else refused or failed with the reason.
outcome enter_AS(HWND window);
// Return: the vertical range released when AS froze it, the menu and title of the base level, the
// dual display as it was at entry.
void exit_AS(HWND window);
int is_AS_active();

// ---- Settings -------------------------------------------------------------------------------------
float get_AS_multiplier();
void set_AS_multiplier(float multiplier);  // configuration AS_MULT, macro SET AM
float get_AS_vertical_offset();
void set_AS_vertical_offset(float percent);  // configuration AS_DC; 0 the spectrum's baseline, 100 the top
int get_AS_offset();
void set_AS_offset(int offset);  // buffer point k belongs to data point k + offset
int get_AS_difference_mode();
void set_AS_difference_mode(int on);  // 1: the spectrum minus the buffer is drawn
// The buffer drawn with the spectrum (main menu item 877's mark follows through the installed
// mark).
int get_dual_display();
void set_dual_display(int on);
void install_dual_display_mark(void (*mark)(int on));
// DD: the dual display toggled. Turning it on is refused while the buffer is not loaded or differs
// in size from the current spectrum, which the dual display cannot draw.
outcome toggle_dual_display(HWND window);
inline constexpr const char* DUAL_NOT_LOADED =
    "Secondary Spectrum buffer is not loaded.\n Use AL to load one.";
inline constexpr const char* DUAL_DIFFERENT_SIZE =
    "Secondary Spectrum buffer is a different size\nfrom the current spectrum.";

// Which field of AS_Parm_Box takes the focus when it next opens (one at a time).
enum AS_focus { AS_FOCUS_NONE, AS_FOCUS_MULTIPLIER, AS_FOCUS_OFFSET, AS_FOCUS_VERTICAL };
void focus_AS_multiplier();
void focus_AS_offset();
void focus_AS_vertical();
// The pending request, cleared.
AS_focus take_AS_focus_request();

// Buffer released, settings at their start values, mode off (program start, test fixtures).
void reset_AS_state();
