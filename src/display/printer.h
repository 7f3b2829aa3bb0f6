// The printer: the print dialogs that choose one and the printer they return, held in the view
// context until another takes its place. The steps printing takes with it.
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/window_handle.h"

// Shows the print dialog (the set-up dialog or the full one) and makes a device context for the
// printer chosen. *confirmed is false when the user cancelled, or when the file the dialog names
// may not be written (the command is refused with the reason, and printer_state::refused is set:
// the dialog is not shown again). A headless run has nobody to ask:
// unless a script answers, it takes the start choice, which prints to a PDF file.
std::unique_ptr<DC> show_print_dialog(HWND window, bool setup, bool* confirmed);
// The open document is gone (its printer replaced or dropped, or its page failed): a job that
// StartDoc asked for starts again on the next page.
void document_lost();
// A new printer takes the place of the held one, and a document still open on the old one goes
// with it.
void hold_printer(std::unique_ptr<DC> dc);
void drop_printer();
// A beep and "Printer Error or Cancel."; the printer is no longer held.
void printer_error_or_cancel(HWND window);
