// The printer: chosen through the print dialogs and held in the view context (display/view_context.h)
// until another takes its place or it is dropped.
#include "display/printer.h"

#include <string>

#include "data/dataset.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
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

// A file the print dialog names is written as every file the user names is: never over the open
// File A or File B, an existing one kept while NO_FILE_OVERWRITE is set, and only where a plain
// open for writing may write. Done when it may be written, else the refusal shown in a box.
outcome refuse_print_file(const std::string& path) {
    if (path.empty()) return outcome::done();
    if (const outcome kept = refuse_data_file_target(path.c_str(), fileA_name, fileB_name); !kept)
        return kept;
    if (get_no_overwrite() && file_exists(path.c_str())) return refuse_with_box(NO_OVERWRITE_MESSAGE);
    const int reason = write_target_refusal(path.c_str());
    if (reason == 0) return outcome::done();
    const std::string text = "The print file\n" + path + "\ncannot be written.\n" + refusal_text(reason);
    return refuse_with_box(text.c_str());
}

}  // namespace

// ---- The printer dialogs ------------------------------------------------------------------------------

std::unique_ptr<DC> show_print_dialog(HWND window, bool setup, bool* confirmed) {
    printer().refusal = outcome::done();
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
    if (*confirmed) {
        // Not shown again: the refusal ends the print as a cancel would, and is no cancel.
        printer().refusal = refuse_print_file(chosen.output_file);
        if (!printer().refusal) *confirmed = false;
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

outcome get_printer_dc(HWND window) {
    init_print_dialog(window);
    bool confirmed = false;
    std::unique_ptr<DC> dc = show_print_dialog(window, true, &confirmed);
    if (confirmed && !dc) {
        drop_printer();
        init_print_dialog(window);
        dc = show_print_dialog(window, true, &confirmed);
    }
    printer().cancelled = !confirmed && printer().refusal.ok();
    if (!dc) {
        message_beep(0);
        printer().held = 0;
        if (!printer().refusal) return printer().refusal;
        if (printer().cancelled) return outcome::cancelled("PRINT: no printer was chosen.");
        // A choice taken that still gives no printer says why, when the platform knows.
        if (confirmed && !printer_refusal().empty()) return fail_with_box(printer_refusal().c_str());
        return outcome::failed("PRINT: the printer chosen could not be used.", told_by::status);
    }
    hold_printer(std::move(dc));
    rebuild_printer_fonts(printer().dc.get(), -1);
    return outcome::done();
}

DC* printer_dc(HWND window) {
    // A choice that gives no printer has told why in its box; the null device is the failure the
    // caller reports for its own work.
    if (!printer().dc || !printer().held) (void)get_printer_dc(window);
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
