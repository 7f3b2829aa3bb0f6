// The printers of the system, through the toolkit's print support, which lives in a module of its
// own (libkavo_printer.so beside the program's code) that is loaded when a printer or a printer
// dialog is first asked for: the program does not load the print support at start-up.
#pragma once

#include <QPageLayout>
#include <QString>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// A printer and its page, as the print and page set-up dialogs show and leave them.
struct printer_settings {
    QString printer_name;
    QString output_file;
    double width_mm = 0;
    double height_mm = 0;
    bool landscape = false;
    int dpi = 0;
};

struct printer_module {
    // A device printing on the named printer (the system's default one for an empty name) at dpi
    // dots per inch on `page`; null when there is no such printer.
    QPagedPaintDevice* (*open_printer)(const QString& name, int dpi, const QPageLayout& page);
    void (*set_document_name)(QPagedPaintDevice* printer, const QString& name);
    void (*abort_printing)(QPagedPaintDevice* printer);
    // The print dialog (the page set-up dialog when setup_only) on `settings`, run by `accepted`;
    // true and `settings` as the dialog leaves them when it is accepted.
    bool (*choose)(QWidget* parent, bool setup_only, bool (*accepted)(QDialog&), printer_settings& settings);
};

// The module's functions, loaded at the first call and kept for the run; null (and a message on
// stderr) when the module cannot be loaded.
const printer_module* printer_functions();
