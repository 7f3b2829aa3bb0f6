// The integral list: regions of the current slice, each its first and last data point and the
// sum of the real parts inside, in the order they were added. Shown by the 1D painter, defined in
// the integral mode, set by macros and kept with the data in the INTEGRALS sections of the text
// tailer and the type-3 header (and a short form for the archive database).
//
// REL_VALUE scales the shown values (shown = REL_VALUE x raw); 0 means no scale has been set.
#pragma once

#include <cstdint>
#include <cstdio>

#include "analysis/state.h"
#include "data/memory.h"
#include "platform/window_handle.h"

struct integral {
    int32_t start = 0;           // first data point of the region
    int32_t end = 0;             // last data point (inclusive)
    float value = 0;             // raw sum of the real parts, not scaled
    int32_t label_position = 1;  // value label at the curve's end: 0 above, 1 at it, 2 below
    integral* next = nullptr;
};

// REL_VALUE is analysis state (analysis/state.h).

// The text forms of write_integrals: the tailer block, the type-3 header section, the archive
// database's short form (ppm ends and raw values only).
enum integral_form : int { INTEGRALS_TAILER = 0, INTEGRALS_HEADER = 1, INTEGRALS_DATABASE = 2 };

// ---- The list ---------------------------------------------------------------------------------------
integral* get_integral_list();     // null when empty
integral* get_current_integral();  // the last appended or found; may be null
int16_t have_integrals();          // 1 when the list holds one or more
// Appends a record (label position 1) and makes it current: 1, or 0 when memory is short.
int add_integral();
void clear_integrals();
// The last record removed; the new last one becomes current.
void delete_last_integral();
// The current record removed; its predecessor (or the new head) becomes current.
void remove_current_integral();
// Makes current the first integral in list order holding data point p: 1, or 0 with none current.
int find_integral_at(int p);
// Makes `record` current when it is in the list: 1, else 0 with the current one unchanged.
int make_integral_current(const integral* record);
// Every value summed again over the current slice; integrals that no longer lie inside its N
// points are dropped.
void recalc_integrals();
// By start point, equal starts keeping their order; the records keep their places and exchange
// their contents. 1, or 0 after the warning "Not enough memory to order integrals.".
int order_integrals();
// Sum of the real parts from first to last inclusive; 0 when last < first.
float sum_real_points(const fcomplex* data, int first, int last);
// An integral between two shifts in ppm (either order). A bound outside the N points is reported
// and clamped (the first to point 0, the second to N - 1). A non-zero `value` sets REL_VALUE so
// that the new integral shows it.
void add_integral_range(double a, double b, double value);

// ---- The text forms ---------------------------------------------------------------------------------
// The whole list in `form`, first and end line included: 1, or 0 with nothing written when the
// list is empty.
int write_integrals(std::FILE* stream, int form);
// Called just after the section's first line ("INTEGRALS" or "##$INTEGRALS"): the list replaced
// by the section's integrals and REL_VALUE by its scale. A section without its scale line changes
// nothing. Reading stops at the end line, at a line the section cannot hold (left unread for the
// caller) or at the end of the file; what was read so far stays. The tailer form marks the data
// modified. 1 when a list was read, else 0.
int read_INTEGRALS_section(std::FILE* stream);
int read_JCAMP_INTEGRALS_section(std::FILE* stream);
// R of the integral mode: the INTEGRALS block of File A's text tailer read again (the list and
// REL_VALUE replaced). 1 when the tailer was read, 0 when File A has no tailer or cannot be
// opened.
int read_integrals_from_tailer(HWND window);
// The data model's readers and writers reach the sections through these handlers.
void install_integral_sections();

// ---- Value labels -----------------------------------------------------------------------------------
// 1: labels drawn with the horizontal integral font; 0 (at start) the vertical one.
int get_ID_horizontal_font();
int set_ID_horizontal_font(int flag);  // the flag set

// The list emptied, REL_VALUE 0 and vertical labels (program start, test fixtures).
void reset_integral_state();
