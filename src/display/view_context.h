// The view context: what every painter draws through. It says which device the views are drawn on
// (the window, a printer page, or a picture recorded against the window or the printer), holds
// the printed page's set-up and the printer chosen for it, the plot rectangles the views laid out
// at their last paint, which whole-window views are on and which insert is being drawn, and the
// line primitives every painter uses. Painters ask it instead of each other; the paint
// dispatcher, printing and the picture recorders fill it. Nothing here calls a painter.
//
// A painter takes the context as its first parameter, named `view`: inside the painter that name
// hides the process's view(), so a painter draws only with the context it was handed. Code that
// draws outside a paint (the mouse, a command redrawing one mark) hands the painter view().
#pragma once

#include <memory>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/window_handle.h"

enum class view_device { window, printer_page, picture };

// The printed page: margins in whole millimetres, and the configuration's flags SQUARE_2D (2D
// displays printed with a square plot, off at start), PRINT_BOX (a frame round the page, on) and
// PRINT_PARAMETERS (the parameter block, on).
struct print_page_setup {
    int top = 0, bottom = 0, left = 0, right = 0;
    int square_2D = 0;
    int print_box = 1;
    int print_parameters = 1;
};

// The printer and the print job: the print dialog's owner and last choice (the next dialog starts
// from it), the printer it returned, and the document the pages gather into.
struct printer_state {
    HWND owner = nullptr;
    printer_choice choice;
    std::unique_ptr<DC> dc;  // the printer the dialog returned
    int held = 0;            // 1 once a dialog returned a printer; 0 after a failure or a cancel
    int job_state = 0;       // 0 no job, 1 asked for by StartDoc, 2 open
    int keep_open = 0;       // pages do not end the document
    bool cancelled = false;  // the user cancelled the last print dialog
    outcome refusal;         // why the file the last print dialog named may not be written
};

// The insert being drawn: its fonts on the screen and on paper, and its colour.
struct insert_look {
    HFONT screen_font = nullptr;
    HFONT printer_font = nullptr;
    COLORREF colour = 0;
};

struct view_context {
    view_device device = view_device::window;
    // Laid out in the printer's units with its fonts and pens: a printer page, or a picture
    // recorded against the printer.
    bool on_paper = false;
    print_page_setup page;
    printer_state printer;
    // The plots the 2D and image painters laid out at their last paint; every pixel conversion of
    // those views uses them.
    dc_rect plot_2D{};
    dc_rect plot_image{};
    // Views that own the plot: the image display and the stacked plot.
    bool image_view = false;
    bool stacked_view = false;
    // The insert being drawn, null between inserts.
    const insert_look* insert = nullptr;
    // Where text is measured when that is not the device drawn on (null: the device drawn on).
    DC* text_reference = nullptr;
};

// The one context of the process.
view_context& view();
// Back to the start: the window, no plots laid out, no view active, no insert drawn. The printer
// and the page set-up stay (reset_printing puts them back).
void reset_view_context();

// 1 while a page is drawn for the printer or a picture is recorded against it; printing and the
// picture recorders set it (the painters read view.on_paper).
int is_printing();
void set_printing(int flag);

// The printer when one is held and usable, else null.
DC* get_held_printer_dc();

// The drawing width and height of a printed page on dc: the page less four pixels on each side
// and less the page margins. print_page_origin is the top-left corner inside the margins, in
// device pixels.
int print_area_width(const DC& dc);
int print_area_height(const DC& dc);
dc_point print_page_origin(const DC& dc);

// The 2D plot of a display width x height: the 2D margins' shares of it, less four text lines at
// the foot; square on a printed page when SQUARE_2D is on.
dc_rect layout_2D_plot_rect(int width, int height);

// ---- Line primitives ---------------------------------------------------------------------------------

int move_to(DC& dc, int x, int y);
int line_to(DC& dc, int x, int y);
int set_pixel(DC& dc, int x, int y, COLORREF colour);
// Selects DottedGrayPen keeping the pen it replaces in one slot (a second select before the
// restore loses the first kept pen); 1 when a previous pen came back.
int select_dotted_gray_pen(DC& dc);
int restore_dotted_pen(DC& dc);
