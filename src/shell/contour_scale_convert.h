// Which contour levels the 2D display draws (CONTOUR, C+, C-, C0), the "AC_Box" dialog behind the
// amplitude change AC, and CX, which reinterprets the 32-bit words of the current slice when a
// foreign file was read with the wrong number type or byte order.
#pragma once

#include <cstdint>
#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/dialog.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// CONTOUR +|positive, -|negative, 0|b|both: the contour sign 1, -1 or 0, a redraw and 1; without a
// word the usage reply and 2; any other word 0.
outcome do_contour(HWND window, const char* word);
std::span<const sub_word> contour_sub_words();
// C+, C-, C0.
outcome contour_plus(HWND window, const char* word);
outcome contour_minus(HWND window, const char* word);
outcome contour_both(HWND window, const char* word);

// The factor typed in "AC_Box"; OK multiplies the vertical display scale by it.
// AC_factor_box: shell state (shell/state.h).
void AC_Box_proc(HWND dialog, const dialog_event& event);
// Runs "AC_Box" over `window`: 1 after OK (the scale multiplied), 0 after Cancel.
int open_AC_Box(HWND window);

// How CX reads each word: 0 byte-reversed floats, 1 integers to floats, 2 byte-reversed integers
// to floats. It keeps its value between uses; 0 at start.
enum : int16_t { CX_SWAP_BYTES = 0, CX_INTEGERS = 1, CX_SWAPPED_INTEGERS = 2 };
// CX_mode: shell state (shell/state.h).
void set_CX_mode(int mode);
void CX_Setup_proc(HWND dialog, const dialog_event& event);
// Runs "CX_Setup": 1 after OK, 0 after Cancel (the mode put back).
int CX_Setup_dialog(HWND window);
// Converts every word of the current slice by CX_mode, asking for the mode first unless a macro or
// a link runs; Cancel converts nothing (cancelled), and without data nothing is asked (refused).
// Byte-reversed floats that would turn finite numbers into NaN or infinities, or back, are refused
// as BS refuses them. data_modified is left as it is.
outcome do_CX(HWND window);
// Command-table action of CX (the table redraws).
outcome CX_action(HWND window, const char* word, int argument);

// The mode and the factor at their start values.
void reset_contour_scale_convert();
