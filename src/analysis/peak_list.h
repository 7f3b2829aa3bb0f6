// The peak list: one list of peaks in the order they were added (until it is ordered), shared by
// the define-peaks mode, the pickers, the peak-list files and sections and the painters, which
// draw the labels on every paint. Every new record is built from `current_peak` and copies the
// label options that hold when it is added; changing an option later leaves existing records.
//
// Also the small switches several analysis tables share: UseTabs (tab-separated or fixed-column
// clipboard tables, commands TB and tabs) and the one-shot flag with which the peak listing has
// the next paint draw the peak markers.
#pragma once

#include <cstdint>

#include "analysis/state.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

struct PeakRecord {
    int32_t id = 0;  // 1-based, rewritten by renumber_peaks
    uint32_t kind = PEAK_1D;
    int32_t x_point = 0;      // data point in dimension 1
    int32_t label_shift = 0;  // pixels, set by the label layout and by dragging
    float y_offset = 0;       // pixels
    float x_offset = 0;       // data points of dimension 1
    float x_hz = 0;           // interpolated when peak interpolation is on
    float x_point_hz = 0;     // frequency of x_point itself
    float intensity = 0;      // signed real value
    float rel_intensity = 0;  // percent of the data range
    float area = 0;           // area (1D) or volume (2D)
    float rel_area = 0;       // area x area_scale
    int32_t y_slice = 0;
    float y_hz = 0;
    float y_slice_hz = 0;
    int16_t vertical = 0;        // label drawn with the vertical peak font
    int16_t first_arg_only = 0;  // an information label shows only its first word
    int16_t info_only = 0;       // the label text is shown even with peak labels off
    int16_t line_to_peak = 0;    // a leader joins the label to the peak (1D)
    int16_t at_top = 0;          // label at the top of the plot with a bent leader
    int16_t overlap_flag = 0;    // scratch mark of the label layout
    int16_t label_row = 0;       // scratch of the layout's fit: 1 + the row above the spectrum the
                                 // label was moved to, -1 when it had no room, 0 where it stands
    int32_t label_left = 0, label_bottom = 0, label_right = 0, label_top = 0;
    char label[PEAK_LABEL_SIZE] = {};
    PeakRecord* next = nullptr;
};

// The working values of the next record (current_peak_values, current_peak), the list itself
// (peak_list, peak_cursor, peak_next_id) and area_scale (area -> rel_area) are analysis state
// (analysis/state.h).

enum class label_orientation : int { horizontal = 0, vertical = 1 };
// add_peak's orientation argument: horizontal, vertical, or the default of the current display.
enum : int { PEAK_HORIZONTAL = 0, PEAK_VERTICAL = 1, PEAK_DEFAULT_ORIENTATION = -1 };

// ---- The list ---------------------------------------------------------------------------------------
// Appends a record built from current_peak; an empty label becomes the record's id. 1, or 0 after
// the warning "Could not allocate memory in DP" (the list unchanged).
int add_peak(int orientation);
int delete_peak(int id);  // 1 when a record had that id
int clear_peak_list();    // 1
void renumber_peaks();
// Descending x_hz (equal ones keep their order), renumbered; the records stay in place and their
// contents move. An ordered list is left untouched after one walk. 1, or 0 after the warning
// "Not enough memory to order records.".
int order_peak_list();
int has_peak_list();
int count_peaks();
float get_peak_x_hz(int n);  // x_hz of the record at 0-based position n; 0 for an empty list
void rescale_relative_areas();
void reset_peak_label_x_offsets();
// The id of the record nearest point (and slice, when `with_slice`): |dx| (+ |dy|); the earlier
// record wins a tie. -1 for an empty list.
int nearest_peak_id(long point, long slice, bool with_slice);
PeakRecord* find_peak(int id);

// ---- The options every new record copies -----------------------------------------------------------
int get_DP_prevent_overlap();
void set_DP_prevent_overlap(int on);
int get_DP_first_arg();
void set_DP_first_arg(int on);
int get_DP_always_info();
void set_DP_always_info(int on);
int get_DP_with_line();
void set_DP_with_line(int on);
int get_DP_labels_at_top();
void set_DP_labels_at_top(int on);  // the "Peak Labels at Top" check mark
label_orientation get_1D_DP_label_orientation();
void set_1D_DP_label_orientation(label_orientation orientation);
label_orientation get_2D_DP_label_orientation();
void set_2D_DP_label_orientation(label_orientation orientation);
int get_DP_snap_to_peak();
void set_DP_snap_to_peak(int on);
int get_peak_info_label();
void set_peak_info_label(int on);
int get_peak_labels_hz();
void set_peak_labels_hz(int on);
int get_DP_light_cursor();
void set_DP_light_cursor(int on);
// The label of the peaks the DP key X picks: at most 79 characters kept.
const char* get_DP_info_string();
void set_DP_info_string(const char* text);

// The check marks of the options that have one. The shell installs the hook that sets a mark on
// its menu item; without one nothing is marked.
enum class peak_menu_mark : int { labels_on, labels_at_top, snap_to_peak, info_label, labels_in_hz };
using peak_menu_hook = void (*)(peak_menu_mark mark, int on);
void install_peak_menu_hook(peak_menu_hook hook);
void mark_peak_menu(peak_menu_mark mark, int on);

// ---- Shared switches --------------------------------------------------------------------------------
// UseTabs: 1 only for 1.
void set_use_tabs(int value);
int get_use_tabs();
// TB / tabs [on|off|?]: on and off set it; "?" tells the state and no word toggles and tells the
// new state (done with a reply); another word is refused with the usage line.
outcome do_tabs(HWND window, const char* word);
void set_PP_draw_flag(int flag);
int get_PP_draw_flag();

// ---- The text of a label ----------------------------------------------------------------------------
// ppm of a frequency of dimension 1 or 2 of File A: hz / (SF - O / 1e6), 0 when SF is not positive.
float peak_ppm(float hz, int dimension);
// The label text of a record: its label (its first word with first_arg_only) when the information
// label is on or the record is info_only, else its frequency in ppm or Hz.
void peak_label_text(char* out, int size, const PeakRecord& record);

// The peak list and its options back at their start values.
void reset_peak_list_state();
