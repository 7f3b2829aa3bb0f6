// What the display reads of the shell: the text metrics of the font last selected and the few
// shell routines that the drawing code calls. The shell defines them; standins_shell.cpp holds
// weak versions so that the display links (and is tested) without the shell. The drawing size,
// the tool bar's height and the mouse are the data model's (data/window_state.h).
#pragma once

#include "data/window_state.h"
#include "platform/window_handle.h"

class DC;

// Metrics of the font last selected: text height plus external leading, average character width
// and the width of a wide (capital) character.
extern int line_height;
extern int char_width;
extern int caps_width;

// Measures the font selected into dc into line_height, char_width and caps_width.
void store_text_metrics(const DC& dc);
// Leaves every sub-routine that can be left.
void exit_all_subroutines(HWND window);

// The four dimension labels of the configuration ("Direct Dimension", ...).
constexpr int DIMENSION_LABEL_CHARS = 80;
extern char dimension_label[4][DIMENSION_LABEL_CHARS];

// The acquisition-parameter dialog, opened with the focus on one field. The user may change the
// sweep widths and frequencies of headerA there.
enum acquisition_field { ACQ_SW1, ACQ_SW2, ACQ_SF1, ACQ_SF2 };
int open_acquisition_box(HWND window, acquisition_field field);

// Set the first (last) point and slice of the zoom region, keeping the values they replace as the
// previous region.
void set_zoom_start(int first_point, int first_slice);
void set_zoom_end(int last_point, int last_slice);
