// The image display: the displayed plane of a 2D or 3D data set as a grey-scale picture, one
// pixel (or a small cell when the data are coarser than the screen) per point, its grey growing
// with the point's real value. It is a sub-routine with the 2D menu and its own title; while it
// is on, the paint dispatcher draws it in place of the 1D trace. Its brightness is the position
// of the main window's vertical scroll bar (0..1000; 10 makes the tallest value white).
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// The command words image, mri and MR, with the options ActualSize (a), NegativeImage
// (negative, n) and SquareImage (square, s), the last two with an optional on or off. 2 with the
// usage on the command line for "?" or a bad on/off word; otherwise the display is entered (or
// refused) and a redraw asked for: 1.
outcome image_command(HWND window, const char* word);
// IMAGE's sub-words, which IMAGE dispatches from.
std::span<const sub_word> image_sub_words();

// Turns the display on: beep and "Not a Image file" (refused) for a set of fewer than 2 slices.
// Otherwise the other sub-routines and the 2D display are left, the integrals hidden, the tallest
// slice found, the tool bar hidden, the 2D menu and the title "Image Display" shown and the window
// laid out again; done.
outcome enter_image_display(HWND window);
// Turns it off: the base title, tool bar and main menu come back and the current slice is the 1D
// data again.
void leave_image_display(HWND window);
int is_image_display();

// The brightness, held within 0..1000.
void set_image_scroll(int value);
int get_image_scroll();

// The options (each 0 or 1); they last for the run.
struct image_options {
    int actual_size = 0;
    int negative_image = 0;
    int square_image = 1;
};
image_options get_image_options();
void set_image_options(const image_options& options);

// The picture, its axes and (at level 3) the plane caption. The picture rectangle is kept for the
// pixel conversions (get_image_plot_rect).
void paint_image(view_context& view, HWND window, DC& dc, int width, int height);
const dc_rect* get_image_plot_rect();

// The grey level 0..255 of a value at the present brightness and tallest slice (255 - level in
// the negative image); a negative value is black.
int image_grey_index(float value);

// Everything back to its start (the display state's reset calls it).
void reset_image_display();
