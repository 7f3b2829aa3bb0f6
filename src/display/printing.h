// Printing: one printed page of the display per print, gathered into one job between StartDoc and
// EndDoc; the print dialogs and the printer they choose (printer.cpp); the page margins and print
// flags. The printing flag, the printer held, the page set-up and the print area are the view
// context's (display/view_context.h), which every painter reads.
#pragma once

#include <memory>
#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "display/view_context.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/window_handle.h"

// Flags of the configuration: SQUARE_2D (2D displays printed with a square plot, off at start),
// PRINT_BOX (a frame round the page, on) and PRINT_PARAMETERS (the parameter block, on).
int get_square_2D();
void set_square_2D(int flag);
int get_print_box();
void set_print_box(int flag);
int get_print_parameters();
void set_print_parameters(int flag);

// Page margins in whole millimetres; a negative value becomes 0.
void set_top_margin(int mm);
void set_bottom_margin(int mm);
void set_left_margin(int mm);
void set_right_margin(int mm);
int get_top_margin();
int get_bottom_margin();
int get_left_margin();
int get_right_margin();

// The print dialog made ready for `window` (the set-up dialog; a held printer is kept).
void init_print_dialog(HWND window);
// The printer set-up dialog; with a printer chosen, its fonts are made for it. Cancel: a beep, and
// cancelled; a print file that may not be written is refused, a printer that cannot be used fails.
outcome get_printer_dc(HWND window);
// The full print dialog, then a print of the display: the print's outcome, or cancelled after
// "Printer Error or Cancel." when no printer came of the dialog.
outcome print_setup(HWND window);
// The held printer, asking for one first when none is held; null when still none.
DC* printer_dc(HWND window);
// Lets the held printer go; 0 when none was held.
int free_printer_dc();
// At the program's end: a StartDoc job whose document is still open (no EndDoc came) is ended as
// EndDoc would end it, so the pages printed into it are kept, and a batch run says so. False when
// the document could not be ended (its pages are then lost, after the printer's message).
bool end_open_print_job();

// Prints the display on one page (see printing.cpp). Done when printed or when the print dialog
// was cancelled (no failure); else refused or failed with the reason.
outcome do_print(HWND window);
// One page inside the print job: 0 when printed, 1 after an error or a cancel.
int print_the_page(HWND window, DC& dc, int width, int height);
// The page: the display inside the margins, the frame and the parameter block.
void render_page(DC& dc, HWND window, int width, int height);
// The three-line parameter block at the foot of a page of width x height.
void print_header(DC& dc, int width, int height);

// Commands PL, StartDoc, EndDoc and square2d.
outcome print_command(HWND window, const char* word);
outcome start_doc_command(HWND window, const char* word);
outcome end_doc_command(HWND window, const char* word);
outcome square2d_command(HWND window, const char* word);
// The sub-words of square2d, which it dispatches from.
std::span<const sub_word> square2d_sub_words();

// The Page Setup dialog ("PAGESETUP"): 1 with OK, 0 with Cancel (every value it changed back).
int page_setup_dialog(HWND window);
enum : int {
    ID_SQUARE_2D = 101,
    ID_PRINT_BOX,
    ID_PRINT_PARAMETERS,
    ID_PRINT_COLOR,
    ID_DISPLAY_MONO,
    ID_TOP_MARGIN = 111,
    ID_BOTTOM_MARGIN,
    ID_LEFT_MARGIN,
    ID_RIGHT_MARGIN,
    ID_PEN_SCREEN = 121,
    ID_PEN_PRINT,
    ID_TICK_DENSITY,
};

// How a chosen printer becomes a device context: create_printer_dc unless a test installs its
// own (null restores it).
using printer_maker = std::unique_ptr<DC> (*)(const printer_choice& choice);
void set_printer_maker(printer_maker maker);
// Back to the start: no printer held, no job, the margins and flags at their start values.
void reset_printing();
