// Printing. One print is one page: the display drawn by the paint dispatcher on the printer's
// device context inside the page margins, with its frame and parameter block. Without StartDoc
// every page is a document of its own; between StartDoc and EndDoc the pages gather into one.
#include "display/printing.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/dialog_fields.h"
#include "display/display.h"
#include "display/drawing_state.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/printer.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "platform/choosers.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "simulation/shim_model.h"

namespace {

// The page being printed; the printer, the page set-up and the document are the view context's.
struct print_job_state {
    // Set to 1 by the abort dialog and cleared at the start of each page; print_abort_proc and
    // print_the_page read it to tell a cancelled page from one that failed.
    int user_abort = 0;
    // Null whenever no abort dialog is up, which is what keeps a closed dialog from being
    // destroyed a second time.
    HWND abort_dialog = nullptr;
    std::string document_name;
    bool printed = false;  // the last print reached its page
    std::string report;    // where the last print's pages went, for its command to leave standing
};

print_job_state& job() {  // made when first used: a start-up writes nothing here
    static print_job_state state;
    return state;
}

// A reference into the view context, so writing through it changes the state that the functions of
// printer.cpp use too.
printer_state& printer() {
    return view().printer;
}

print_page_setup& page() {
    return view().page;
}

int not_negative(int mm) {
    return mm < 0 ? 0 : mm;
}

// Shows a message box for each step while debug messages are on, and does nothing otherwise.
void debug_note(const char* text) {
    if (get_debug_messages()) warning_box(text);
}

void warn(const char* text) {
    message_box(nullptr, text, PROGRAM_CAPTION, MB_OK_ONLY | MB_ICON_WARNING);
}

// ---- Page geometry ---------------------------------------------------------------------------------

// Logical units are device pixels; the logical origin is the top-left corner inside the margins.
void set_page_mapping(DC& dc, int width, int height) {
    // Window and viewport extents are equal, so the scale is 1 and only the origin moves: with an
    // origin of (100, 80), the logical point (0, 0) lands on device pixel (100, 80) and (width, 0)
    // on (100 + width, 80). In GDI the extents count only in a scalable mapping mode, hence the
    // mode is set first.
    const dc_point origin = print_page_origin(dc);
    dc.set_map_mode(MM_ISOTROPIC);
    dc.set_window_ext(width, height);
    dc.set_viewport_ext(width, height);
    dc.set_viewport_org(origin.x, origin.y);
}

// ---- The abort dialog --------------------------------------------------------------------------------

constexpr int ID_ABORT_CANCEL = 1;

constexpr dialog_control abort_controls[] = {
    {CONTROL_STATIC, -1, "KAVO is sending the print job to the printer.", 8, 8, 184, 10, DLG_CENTER},
    {CONTROL_STATIC, -1, "Press Cancel Button", 8, 22, 184, 10, DLG_CENTER},
    {CONTROL_STATIC, -1, "to cancel the printing operation.", 8, 34, 184, 10, DLG_CENTER},
    {CONTROL_PUSH_BUTTON, ID_ABORT_CANCEL, "Cancel", 75, 52, 50, 14, DLG_DEFAULT},
};
const dialog_template abort_template{
    "PrintDlgBox", PROGRAM_CAPTION, 200, 74, abort_controls, static_cast<int>(std::size(abort_controls))};

// Cancel (Escape and closing the frame too) stops the print at once.
void abort_dialog_proc(HWND dialog, const dialog_event& event) {
    // Runs inside dispatch_waiting_for while a page spools, so it must leave the state in a form
    // that print_the_page can finish from: the flag set, the owner enabled again and the dialog
    // handle null.
    if (event.kind != DIALOG_COMMAND || (event.id != ID_ABORT_CANCEL && event.id != DIALOG_ID_CANCEL)) return;
    job().user_abort = 1;
    if (printer().dc) printer().dc->abort_doc();
    // With held at 0 the next print asks for a printer again; the device context itself is kept,
    // because the page that is being stopped still uses it.
    printer().held = 0;
    // The owner is enabled before the dialog ends, since Windows would otherwise pass the
    // activation to some other window. print_the_page leaves this step out after a cancel.
    enable_window(printer().owner, true);
    end_dialog(dialog, 0);
    job().abort_dialog = nullptr;
}

// Called by the printer while a page spools: the abort dialog hears the user; everything else
// waits in the queue until the page is done. 1 goes on, 0 stops.
int print_abort_proc(DC*, int) {
    // Dispatching can run abort_dialog_proc, which sets user_abort, so the flag is read again
    // afterwards: a click on Cancel handled here already makes this same call return 0.
    if (!job().user_abort && job().abort_dialog) dispatch_waiting_for(job().abort_dialog);
    return job().user_abort ? 0 : 1;
}

// ---- One page in the job ---------------------------------------------------------------------------

bool platform_error(const char* what, int code) {
    // Returns false in every case, so that a caller can show the error and fail in one statement.
    // A code of -1 from start_doc reads "StartDoc error code = -1".
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s error code = %ld", what, static_cast<long>(code));
    warning_box(message_buffer);
    return false;
}

// Pages that went to a file say where: on the status bar, and on stderr in a batch run. The caller
// cleared the last file before ending the document.
void report_print_file() {
    // An empty name means that no file was written, and then neither the status bar nor the kept
    // report is touched.
    const std::string file = last_print_file();
    if (file.empty()) return;
    const std::string report = "Printed to " + file;
    to_status_bar(0, report.c_str());
    job().report = report;
    if (headless::is_headless()) headless::report_line("printed to " + file);
}

// Opens the document as the job state asks; false (after its message) when the printer refuses.
bool open_document(DC& dc) {
    // The job states are 0 for no StartDoc job, 1 for a job asked for whose document is not
    // started yet, and 2 for a document already open, which this page simply joins.
    if (printer().job_state == 2) return true;
    const int code = dc.start_doc(job().document_name.c_str());
    if (code <= 0) return platform_error("StartDoc", code);
    // Only a job asked for by StartDoc moves on to state 2. A single page leaves the state at 0,
    // so the next page starts a document of its own.
    if (printer().job_state == 1) {
        printer().job_state = 2;
        printer().keep_open = 1;
    }
    return true;
}

// Start page, the page, end page and, outside a StartDoc job, end of the document.
bool print_into_document(HWND window, DC& dc, int width, int height) {
    // Each step runs only if the one before it succeeded, and false makes print_the_page abort the
    // document.
    if (!open_document(dc)) return false;
    debug_note("StartDoc Printing Message Sent");
    if (const int code = dc.start_page(); code <= 0) return platform_error("StartPage", code);
    debug_note("StartPage Printing Message Sent");
    render_page(dc, window, width, height);
    debug_note("Printing GDI instructions completed.");
    if (const int code = dc.end_page(); code <= 0) {
        // After a cancel the failing end_page is expected: the abort dialog has already aborted
        // the document. Returning true avoids an error box and a second abort_doc, and
        // print_the_page still reports the page as not printed because user_abort is set.
        if (job().user_abort) return true;
        return platform_error("EndPage", code);
    }
    debug_note("EndPage Printing Message Sent");
    // While keep_open is set the document stays open for further pages, and end_doc_command or
    // end_open_print_job ends it.
    if (!printer().keep_open) {
        clear_last_print_file();
        if (const int code = dc.end_doc(); code <= 0) return platform_error("EndDoc", code);
        report_print_file();
    }
    debug_note("EndDoc Printing Message Sent");
    return true;
}

// ---- The Page Setup dialog ---------------------------------------------------------------------------

constexpr dialog_control page_setup_controls[] = {
    {CONTROL_CHECK_BOX, ID_SQUARE_2D, "Square 2D plots only", 8, 8, 120, 10},
    {CONTROL_CHECK_BOX, ID_PRINT_BOX, "Border Box Printed on Page", 8, 20, 120, 10},
    {CONTROL_CHECK_BOX, ID_PRINT_PARAMETERS, "Parameters Printed on Page", 8, 32, 120, 10},
    {CONTROL_CHECK_BOX, ID_PRINT_COLOR, "Print in Color", 8, 44, 120, 10},
    {CONTROL_CHECK_BOX, ID_DISPLAY_MONO, "Monochrome Display", 8, 56, 120, 10},
    {CONTROL_STATIC, -1, "Top Margin", 140, 8, 50, 10},
    {CONTROL_EDIT, ID_TOP_MARGIN, "", 192, 6, 30, 12},
    {CONTROL_STATIC, -1, "Bottom Margin", 140, 22, 50, 10},
    {CONTROL_EDIT, ID_BOTTOM_MARGIN, "", 192, 20, 30, 12},
    {CONTROL_STATIC, -1, "Left Margin", 140, 36, 50, 10},
    {CONTROL_EDIT, ID_LEFT_MARGIN, "", 192, 34, 30, 12},
    {CONTROL_STATIC, -1, "Right Margin", 140, 50, 50, 10},
    {CONTROL_EDIT, ID_RIGHT_MARGIN, "", 192, 48, 30, 12},
    {CONTROL_STATIC, -1, "mm", 226, 8, 14, 10},
    {CONTROL_STATIC, -1, "Pen Width for the Screen", 8, 76, 110, 10},
    {CONTROL_EDIT, ID_PEN_SCREEN, "", 120, 74, 30, 12},
    {CONTROL_STATIC, -1, "Pen Width for Printing", 8, 90, 110, 10},
    {CONTROL_EDIT, ID_PEN_PRINT, "", 120, 88, 30, 12},
    {CONTROL_STATIC, -1, "Axis Tick Density  (1, 2, 3 ...)", 8, 104, 110, 10},
    {CONTROL_EDIT, ID_TICK_DENSITY, "", 120, 102, 30, 12},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 140, 100, 44, 14, DLG_DEFAULT},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 192, 100, 44, 14},
};
const dialog_template page_setup_template{
    "PAGESETUP", "Page Setup",        248,
    124,         page_setup_controls, static_cast<int>(std::size(page_setup_controls))};

// Every value the dialog can change, as it was when it opened.
struct page_setup_values {
    // The members are filled by position in current_page_setup, and nearly all are of type int, so
    // the compiler would not notice two that had changed places. Keep both orders the same.
    int square_2D, print_box, print_parameters, print_color, display_mono;
    int top, bottom, left, right;
    int pen_screen, axis_screen, pen_print, axis_print;
    float tick_density;
};

page_setup_values current_page_setup() {
    return {page().square_2D,
            page().print_box,
            page().print_parameters,
            is_print_color(),
            is_display_mono(),
            page().top,
            page().bottom,
            page().left,
            page().right,
            get_pen_width_screen(),
            get_axis_width_screen(),
            get_pen_width_print(),
            get_axis_width_print(),
            get_axis_tick_density()};
}

// Puts back every value, changed or not, so it may run more than once with the same result. Pen
// and axis widths are restored separately because they may have differed before the dialog opened.
void restore_page_setup(const page_setup_values& v) {
    page().square_2D = v.square_2D;
    page().print_box = v.print_box;
    page().print_parameters = v.print_parameters;
    set_print_color(v.print_color);
    set_display_mono(v.display_mono);
    page().top = v.top;
    page().bottom = v.bottom;
    page().left = v.left;
    page().right = v.right;
    set_pen_width_screen(v.pen_screen);
    set_axis_width_screen(v.axis_screen);
    set_pen_width_print(v.pen_print);
    set_axis_width_print(v.axis_print);
    set_axis_tick_density(v.tick_density);
}

void page_setup_proc(HWND dialog, const dialog_event& event) {
    // The values to go back to, passed in by page_setup_dialog. They are needed because the edit
    // fields change the live settings at each keystroke, while the check boxes are not read until
    // OK.
    auto* kept = static_cast<page_setup_values*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT: {
            check_dialog_button(dialog, ID_SQUARE_2D, page().square_2D != 0);
            check_dialog_button(dialog, ID_PRINT_BOX, page().print_box != 0);
            check_dialog_button(dialog, ID_PRINT_PARAMETERS, page().print_parameters != 0);
            check_dialog_button(dialog, ID_PRINT_COLOR, is_print_color() != 0);
            check_dialog_button(dialog, ID_DISPLAY_MONO, is_display_mono() != 0);
            set_field_int(dialog, ID_TOP_MARGIN, page().top);
            set_field_int(dialog, ID_BOTTOM_MARGIN, page().bottom);
            set_field_int(dialog, ID_LEFT_MARGIN, page().left);
            set_field_int(dialog, ID_RIGHT_MARGIN, page().right);
            set_field_int(dialog, ID_PEN_SCREEN, get_pen_width_screen());
            set_field_int(dialog, ID_PEN_PRINT, get_pen_width_print());
            set_field_real(dialog, ID_TICK_DENSITY, "%6.2f", get_axis_tick_density());
            return;
        }
        case DIALOG_EDIT_CHANGED: {
            const std::string text = get_field_text(dialog, event.id);
            // atoi reads the leading digits and gives 0 where there are none: "12mm" counts as 12
            // and an emptied field as 0. A margin typed as "-5" is then raised to 0 by
            // not_negative.
            const int value = std::atoi(text.c_str());
            switch (event.id) {
                case ID_TOP_MARGIN:
                    page().top = not_negative(value);
                    break;
                case ID_BOTTOM_MARGIN:
                    page().bottom = not_negative(value);
                    break;
                case ID_LEFT_MARGIN:
                    page().left = not_negative(value);
                    break;
                case ID_RIGHT_MARGIN:
                    page().right = not_negative(value);
                    break;
                case ID_PEN_SCREEN:
                    // One field drives both widths, so typing here makes the axis pen as wide as
                    // the plot pen even if they differed before. The field for printing works the
                    // same way.
                    set_pen_width_screen(value);
                    set_axis_width_screen(value);
                    break;
                case ID_PEN_PRINT:
                    set_pen_width_print(value);
                    set_axis_width_print(value);
                    break;
                case ID_TICK_DENSITY:
                    set_axis_tick_density(static_cast<float>(std::atof(text.c_str())));
                    break;
                default:
                    break;
            }
            return;
        }
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The margins, widths and tick density are already in force by now, so OK has only
                // the check boxes left to take over.
                page().square_2D = is_dialog_button_checked(dialog, ID_SQUARE_2D) ? 1 : 0;
                page().print_box = is_dialog_button_checked(dialog, ID_PRINT_BOX) ? 1 : 0;
                page().print_parameters = is_dialog_button_checked(dialog, ID_PRINT_PARAMETERS) ? 1 : 0;
                set_print_color(is_dialog_button_checked(dialog, ID_PRINT_COLOR) ? 1 : 0);
                set_display_mono(is_dialog_button_checked(dialog, ID_DISPLAY_MONO) ? 1 : 0);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // Undoes what the edit fields have changed since the dialog opened; the check
                // boxes have changed nothing yet.
                if (kept) restore_page_setup(*kept);
                end_dialog(dialog, 0);
            }
            return;
        default:
            return;
    }
}

}  // namespace

// ---- Flags and margins ----------------------------------------------------------------------------------

int get_square_2D() {
    return page().square_2D;
}

// Any non-zero flag is stored as 1, as in the two setters for the box and the parameters, so the
// getters give 0 or 1 for whatever was set here.
void set_square_2D(int flag) {
    page().square_2D = flag ? 1 : 0;
}

int get_print_box() {
    return page().print_box;
}

void set_print_box(int flag) {
    page().print_box = flag ? 1 : 0;
}

int get_print_parameters() {
    return page().print_parameters;
}

void set_print_parameters(int flag) {
    page().print_parameters = flag ? 1 : 0;
}

// Margins are in millimetres, and a negative one is stored as 0, the same rule the dialog follows.
void set_top_margin(int mm) {
    page().top = not_negative(mm);
}
void set_bottom_margin(int mm) {
    page().bottom = not_negative(mm);
}
void set_left_margin(int mm) {
    page().left = not_negative(mm);
}
void set_right_margin(int mm) {
    page().right = not_negative(mm);
}
int get_top_margin() {
    return page().top;
}
int get_bottom_margin() {
    return page().bottom;
}
int get_left_margin() {
    return page().left;
}
int get_right_margin() {
    return page().right;
}

// ---- Printing a page ------------------------------------------------------------------------------------

outcome print_setup(HWND window) {
    // Unlike get_printer_dc, this asks with the full print dialog first and then prints at once.
    init_print_dialog(window);
    bool confirmed = false;
    std::unique_ptr<DC> dc = show_print_dialog(window, false, &confirmed);
    // Shared by both ways of ending without a printer. The box is shown here, and the outcome is
    // marked as shown so that it carries that along.
    const auto no_printer = [window] {
        printer_error_or_cancel(window);
        return outcome::cancelled("Printer Error or Cancel.").as_shown();
    };
    if (!confirmed) return no_printer();
    // The dialog was confirmed but gave no device context: the held printer is dropped and the
    // user is asked once more, this time with the set-up dialog. A second miss ends the command.
    if (!dc) {
        drop_printer();
        init_print_dialog(window);
        dc = show_print_dialog(window, true, &confirmed);
        if (!dc) return no_printer();
    }
    // Must come before do_print, which asks for a printer itself while held is 0; holding the new
    // one first keeps a further dialog from appearing.
    hold_printer(std::move(dc));
    return do_print(window);
}

outcome do_print(HWND window) {
    // Cleared before any early return, so that neither flag can still speak for an earlier print.
    job().printed = printer().cancelled = false;
    // Nothing is printed when no printer is chosen; the dialog is not shown a second time.
    if (printer().held == 0) {
        const outcome chosen = get_printer_dc(window);
        // A dialog the user cancelled is no failure.
        if (chosen.end() == ending::cancelled) return outcome::done();
        // A refusal or a failure, unlike a cancel, goes back to the caller with its own reason.
        if (!chosen) return chosen;
    }
    if (printer().held == 0) return outcome::failed("PRINT: no printer was chosen.", told_by::status);
    // held can be 1 without a device context, since drop_printer clears only the latter.
    // printer_dc then asks for a printer again and may still return null.
    DC* dc = printer_dc(window);
    if (!dc) return outcome::failed("PRINT: no printer was chosen.", told_by::status);

    text_layout layout;
    text_layout_init(layout, *dc);
    const int width = print_area_width(*dc);
    const int height = print_area_height(*dc);
    set_page_mapping(*dc, width, height);

    // From here until set_printing(0) the shared drawing state (printing flag, view device, text
    // metrics, pens, quick_display) is set up for the page. There is no return in between, so the
    // state is put back after a failed page too; keep it that way when adding steps.
    set_printing(1);
    view().device = view_device::printer_page;
    store_text_metrics(*dc);
    rebuild_printer_fonts(dc, -1);
    create_pens(is_print_color());
    // What was selected before is kept, so that the device context, which lives on for later
    // pages, gets its own objects back.
    const HBRUSH kept_brush = dc->select_object(get_stock_brush(NULL_BRUSH));
    const HPEN kept_pen = dc->select_object(RealPen);
    const HFONT kept_font = dc->current_font();
    const int kept_quick = quick_display;
    quick_display = 0;

    // print_the_page returns 0 for success, and 1 for a cancel as well as for an error, so both
    // lead to the message below.
    job().printed = print_the_page(window, *dc, width, height) == 0;
    outcome printed;
    if (!job().printed) {
        message_beep(0);
        printed = fail_with_box("Unable to print the page.");
    }

    debug_note("Preparing to reset colors to screen colors");
    // A failed or cancelled page clears held but leaves the device context in place, so dc is
    // still valid here. The page's pen is taken out of it before create_pens makes the pens for
    // the screen, because GDI does not let a selected object be deleted.
    if (kept_pen) dc->select_object(kept_pen);
    if (kept_brush) dc->select_object(kept_brush);
    if (kept_font) dc->select_object(kept_font);
    // The argument asks for colour, the opposite of the monochrome flag: a monochrome display
    // gives 0, any other gives 1.
    create_pens(is_display_mono() == 0 ? 1 : 0);
    debug_note("Preparing to reset TextMetrics for screen display.");
    set_printing(0);
    view().device = view_device::window;
    std::unique_ptr<DC> window_dc = window ? get_window_dc(window) : nullptr;
    if (!window_dc) warning_box("Error obtaining Device Context after printing.");
    // The metrics stored during the print are the printer's, and the window's text needs its own
    // again before send_size has the window laid out anew.
    if (window_dc) store_text_metrics(*window_dc);
    debug_note("TextMetrics reset");
    send_size(window);
    // Put back only after send_size, so quick_display is still 0 during that call.
    quick_display = kept_quick;
    create_pens(is_display_mono() == 0 ? 1 : 0);
    text_layout_clear(layout);
    debug_note("Exiting do_print routine");
    return printed;
}

int print_the_page(HWND window, DC& dc, int width, int height) {
    // Names the document for start_doc and also serves as the caption of the abort dialog.
    job().document_name = std::string("Kavo printing -- ") + fileA_title;
    bool ok = false;
    {
        // Nothing reads this object; it counts for its lifetime, which the braces end before the
        // window is enabled again and the dialog is taken down.
        const kept_drawing_state kept;
        // A cancel of the previous page would otherwise still stand, and print_abort_proc would
        // stop this page at its first call.
        job().user_abort = 0;
        printer().owner = window;
        job().abort_dialog = create_dialog(window, abort_template, abort_dialog_proc);
        // Without the dialog the user could not cancel, so nothing is printed: ok stays false and
        // the clean-up below treats it as a failed page.
        if (!job().abort_dialog) {
            warning_box("Failed to get print dialog handle.");
        } else {
            set_window_text(job().abort_dialog, job().document_name.c_str());
            // The window takes no input while the page spools, so no second print can be started
            // from it. The abort dialog was created before this and remains usable.
            enable_window(window, false);
            dc.set_abort_proc(print_abort_proc);
            store_text_metrics(dc);
            ok = print_into_document(window, dc, width, height);
        }
    }
    // After a cancel the abort dialog has already enabled its owner, which is this same window.
    if (!job().user_abort) enable_window(window, true);
    dc.set_abort_proc(nullptr);
    // Clearing held makes the next print ask for a printer, and document_lost puts an open
    // StartDoc job back from state 2 to state 1, so that its next page opens a new document. A
    // cancelled page does not come through here when print_into_document returned true for it.
    if (!ok) {
        dc.abort_doc();
        printer().held = 0;
        document_lost();
    }
    // Still set after a normal end or an error; after a cancel it is null, since the dialog has
    // ended itself.
    if (job().abort_dialog) destroy_window(job().abort_dialog);
    job().abort_dialog = nullptr;
    debug_note("Leaving PrintThePage routine");
    // The conditional binds more loosely than ||, so the result is 1 if the page failed or the
    // user cancelled, and 0 only if neither happened.
    return !ok || job().user_abort ? 1 : 0;
}

void render_page(DC& dc, HWND window, int width, int height) {
    // Set here as well as in do_print, so the page does not depend on the mapping that the device
    // context has after start_page.
    set_page_mapping(dc, width, height);
    // The clip ends at the far edges of the printed area (the frame lies on them).
    const dc_point origin = print_page_origin(dc);
    // The clip is in device pixels, hence the added origin, and its right and bottom edges are
    // exclusive as in GDI. With an origin of 100 and a width of 2000 the frame's right side falls
    // on pixel 2100, and a clip ending at 2101 still shows it.
    const dc_rect clip{origin.x, origin.y, origin.x + width + 1, origin.y + height + 1};
    dc.select_clip_rect(&clip);
    paint_display(window, dc, width, height);
    if (page().print_box) {
        const HPEN kept = dc.select_object(BlackPen);
        dc.move_to(0, 0);
        dc.line_to(width, 0);
        dc.line_to(width, height);
        dc.line_to(0, height);
        dc.line_to(0, 0);
        if (kept) dc.select_object(kept);
    }
    // Drawn after the display and the frame, so it lies over both; it is left out while
    // is_QEL_active() holds, even if parameters are switched on.
    if (page().print_parameters && !is_QEL_active()) print_header(dc, width, height);
    // The device context outlives the page, so the clip must not stay on it.
    dc.select_clip_rect(nullptr);
}

// ---- Commands ----------------------------------------------------------------------------------------

outcome print_command(HWND window, const char*) {
    warn_nonfinite_points("the plot drawn from them may be wrong.");
    // A page that joins an open document reports no file, and without this the path of an earlier
    // print would be reported again.
    job().report.clear();
    const outcome printed = do_print(window);
    if (!printed) return printed;
    // Where the pages went stays in the status bar.
    return outcome::done_reporting(job().report);
}

outcome start_doc_command(HWND, const char*) {
    // Only notes the wish: no printer is asked for and no document opened until the next page
    // reaches open_document.
    printer().job_state = 1;
    printer().keep_open = 1;
    return outcome::done();
}

outcome end_doc_command(HWND, const char*) {
    // Cleared before the check for a printer, so EndDoc also takes back a StartDoc that no page
    // has followed, even though it then refuses.
    printer().job_state = 0;
    printer().keep_open = 0;
    if (!printer().dc) return refuse_reply("   No print job is open.");
    // Whatever name last_print_file gives afterwards comes from this end_doc and not from an
    // earlier document.
    clear_last_print_file();
    if (printer().dc->end_doc() <= 0) return outcome::failed("EndDoc: the print job could not be ended.");
    job().report.clear();
    report_print_file();
    return outcome::done_reporting(job().report);
}

bool end_open_print_job() {
    // Must be read before the state is cleared below. State 1 does not count as open: no page was
    // printed, so there is nothing to end and the result is true.
    const bool open = printer().job_state == 2 && printer().dc;
    printer().job_state = 0;
    printer().keep_open = 0;
    if (!open) return true;
    if (headless::is_headless())
        headless::report_line("The print job opened by StartDoc had no EndDoc: it is ended now.");
    clear_last_print_file();
    if (const int code = printer().dc->end_doc(); code <= 0) {
        platform_error("EndDoc", code);
        warn("Unable to print the page.");
        return false;
    }
    report_print_file();
    return true;
}

namespace {

enum square2d_sub_word_code { SQUARE2D_ON, SQUARE2D_OFF };

constexpr sub_word SQUARE2D_SUB_WORDS[] = {
    {{"on"}, SQUARE2D_ON, sub_word_takes::nothing, ""},
    {{"off"}, SQUARE2D_OFF, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> square2d_sub_words() {
    return SQUARE2D_SUB_WORDS;
}

outcome square2d_command(HWND, const char*) {
    // The dash and the equals sign separate words too, so "-off" and "=off" are both read as
    // "off".
    constexpr const char* separators = " -=\t\r\n";
    const char* word = next_command_token(separators);
    if (!word) {
        // Without a word the command toggles the setting.
        page().square_2D = page().square_2D ? 0 : 1;
        return outcome::done();
    }
    const sub_word* s = find_sub_word(SQUARE2D_SUB_WORDS, word);
    if (!s) return refuse_reply("%s", "  - USAGE: square2d <on/off>");
    // Checked before the flag is set, so a line with extra words changes nothing.
    if (const outcome more = no_word_after("square2d", *s, separators); !more) return more;
    page().square_2D = s->code == SQUARE2D_ON ? 1 : 0;
    return outcome::done();
}

int page_setup_dialog(HWND window) {
    const page_setup_values kept = current_page_setup();
    // The dialog gets a copy, so whatever its procedure does with it, kept still holds the values
    // from the start.
    page_setup_values copy = kept;
    if (run_dialog(window, page_setup_template, page_setup_proc, &copy) == 1) return 1;
    // Runs for any end other than OK. After Cancel the procedure has restored the values already,
    // and doing it again changes nothing.
    restore_page_setup(kept);
    return 0;
}

void reset_printing() {
    // The dialog is destroyed while its handle is still known; the next line forgets it.
    if (job().abort_dialog) destroy_window(job().abort_dialog);
    job() = print_job_state{};
    // The old state owns the printer's device context, so replacing it releases the held printer
    // as well.
    view().printer = printer_state{};
    view().page = print_page_setup{};
    view().on_paper = false;
    view().device = view_device::window;
}
