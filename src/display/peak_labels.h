// The peak list drawn over the spectrum: each peak's label (its frequency or its label text) laid
// out so that labels avoid each other, a leader line to the peak, a small marker at each peak and,
// while the define-peaks mode is on, an inverting frame about each label. The 1D and 2D painters
// call draw_peak_labels on every paint; the paint dispatcher draws the markers while DP is on or
// the peak listing asked for them once. Also the DP mouse helpers that find the peak nearest the
// pointer.
#pragma once

#include "analysis/peak_list.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Lays out all labels (twice, ordering the list and spreading pushed runs between), fits them
// into the window or page (fit_peak_labels, while overlap is prevented in the 1D display) and
// draws those shown: all while peak labels are on, else the info-only ones; then, when labels had
// no room, one line saying how many.
void draw_peak_labels(const view_context& view, DC& dc, int width, int height);

// What the fit of the labels did: the foot of the rows above the spectrum it moved the labels to
// (0 when the labels stood inside as laid out), and how many labels it found no room for.
struct label_fit {
    int rows_foot = 0;
    int left_out = 0;
};
// Where a drawn label (shown and visible) lies partly outside `area`, every drawn label moves to
// rows at the top of the area, neighbours in turn in the next row, each as near its peak as its
// row lets it, with a leader down to the peak; as few rows as hold them all, the last ending above
// `rows_bottom`. When even those rows cannot hold them, the labels of the smallest lines are left
// out (label_row -1, their rectangles empty). Sets each record's label_row.
label_fit fit_peak_labels(const dc_rect& area, int rows_bottom);
// The fit of the last draw_peak_labels.
label_fit last_label_fit();

// One label's rectangle (label_left/bottom/right/top), from its point, offsets and text size; the
// overlap push follows when `prevent_overlap` is set and the 2D display is off.
void layout_peak_label(const view_context& view, DC& dc, PeakRecord& record, const char* text,
                       int prevent_overlap, int reset_shift, int width, int height);
int label_x_pixel(const PeakRecord& record, const dc_rect& plot);
int label_y_pixel(const PeakRecord& record, const dc_rect& plot);
// Pushes the record's label right past every earlier label it overlaps, marking both.
void push_label_past_overlaps(PeakRecord& record);
// Moves each run of marked labels back left by the even shift that best centres it on its peaks.
void spread_overlapping_labels();
int label_shift_deviation(const PeakRecord* first, const PeakRecord* last, int a);

void draw_peak_leader(const view_context& view, DC& dc, const PeakRecord& record, int width, int height);
// Markers of every peak (only those inside the zoom region in the zoom layout); without a DC the
// window's own, with the drawing mapping.
void draw_peak_markers(const view_context& view, HWND window, DC* dc, int width, int height);
void draw_peak_marker(const view_context& view, DC& dc, const PeakRecord& record);
// Four one-pixel inverting strips about the label; drawing it twice removes it.
void draw_label_frame(DC& dc, HBRUSH brush, const PeakRecord& record);

// ---- The pointer and the nearest peak (DP keys K, R, L, U, D) ---------------------------------------
void track_cursor_position(int x, int y);  // pixels below the tool bar
struct tracked_position {
    int x = 0, y = 0, previous_x = 0, previous_y = 0;
};
tracked_position tracked_cursor_position();
// The rectangle the labels are laid out in: the 2D plot while the 2D display is on, else the area
// below the tool bar down to the plot's foot.
dc_rect peak_plot_rect(const view_context& view, int width, int height);
// The id of the peak nearest the pixel, or -1 for an empty list.
int find_nearest_peak(int x, int y);
int kill_nearest_peak(HWND window);
int move_peak_label_right();
int move_peak_label_left();
int move_peak_label_up();
int move_peak_label_down();
