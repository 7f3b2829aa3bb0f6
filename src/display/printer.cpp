// The printer: chosen through the print dialogs and held in the view context (display/view_context.h)
// until another takes its place or it is dropped.
#include "display/printer.h"

#include "data/services.h"
#include "display/fonts.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "platform/choosers.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"

namespace {

printer_maker maker = nullptr;

printer_state& printer() {
    return view().printer;
}

void warn(const char* text) {
    message_box(nullptr, text, PROGRAM_CAPTION, MB_OK_ONLY | MB_ICON_WARNING);
}

}  // namespace

// ---- The printer dialogs ------------------------------------------------------------------------------

std::unique_ptr<DC> show_print_dialog(HWND window, bool setup, bool* confirmed) {
    printer_choice chosen = printer().choice;
    const bool ask = !headless::is_headless() || headless::has_dialog_answer("print");
    *confirmed = ask ? run_print_chooser(window, chosen, setup) : true;
    if (!*confirmed && ask && last_chooser_error() == CHOOSER_ERROR_NO_PRINT_SUPPORT) {
        // Without the printer module there is no dialog and no printer, but a PDF file can
        // still be written: the user hears why and gets the page there.
        warn(
            "The printer module libkavo_printer.so could not be loaded,\n"
            "so no printer can be chosen.\nThe page is printed to a PDF file instead.");
        *confirmed = true;
    }
    if (!*confirmed) return nullptr;
    printer().choice = chosen;
    return maker ? maker(chosen) : create_printer_dc(chosen);
}

void document_lost() {
    if (printer().job_state == 2) printer().job_state = printer().keep_open ? 1 : 0;
}

void hold_printer(std::unique_ptr<DC> dc) {
    printer().dc = std::move(dc);
    printer().held = 1;
    document_lost();
}

void drop_printer() {
    printer().dc.reset();
    document_lost();
}

void printer_error_or_cancel(HWND window) {
    message_beep(0);
    message_box(window, "Printer Error or Cancel.", PROGRAM_CAPTION, MB_OK_ONLY | MB_ICON_WARNING);
    printer().held = 0;
}

// ---- The printer held ------------------------------------------------------------------------------

void init_print_dialog(HWND window) {
    printer().owner = window;
}

void get_printer_dc(HWND window) {
    init_print_dialog(window);
    bool confirmed = false;
    std::unique_ptr<DC> dc = show_print_dialog(window, true, &confirmed);
    if (confirmed && !dc) {
        drop_printer();
        init_print_dialog(window);
        dc = show_print_dialog(window, true, &confirmed);
    }
    printer().cancelled = !confirmed;
    if (!dc) {
        message_beep(0);
        printer().held = 0;
        // A choice taken that still gives no printer says why, when the platform knows.
        if (confirmed && !printer_refusal().empty()) warn(printer_refusal().c_str());
        return;
    }
    hold_printer(std::move(dc));
    rebuild_printer_fonts(printer().dc.get(), -1);
}

DC* printer_dc(HWND window) {
    if (!printer().dc || !printer().held) get_printer_dc(window);
    return printer().dc.get();
}

int free_printer_dc() {
    const int had = printer().dc ? 1 : 0;
    drop_printer();
    return had;
}

void set_printer_maker(printer_maker m) {
    maker = m;
}
