// libkavo_printer.so: the program's one user of the toolkit's print support, loaded when a printer
// is first needed (platform/qt/printer_module.h). It calls nothing of the program's own.
#include "platform/qt/printer_module.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The device comes from new and nothing here keeps the pointer, so deleting it falls to the
// caller.
QPagedPaintDevice* open_printer(const QString& name, int dpi, const QPageLayout& page) {
    const QPrinterInfo info =
        name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    auto* printer = new QPrinter(info, QPrinter::HighResolution);
    // The resolution set here replaces the one that HighResolution chose in the constructor.
    printer->setResolution(dpi);
    printer->setPageLayout(page);
    return printer;
}

void set_document_name(QPagedPaintDevice* printer, const QString& name) {
    // The cast is unchecked: the device must be one that open_printer made.
    static_cast<QPrinter*>(printer)->setDocName(name);
}

void abort_printing(QPagedPaintDevice* printer) {
    static_cast<QPrinter*>(printer)->abort();
}

// Works on a printer object of its own and copies back into s only after acceptance, so a
// cancelled dialog leaves s as it was. The incoming s.dpi is not applied; the field is only filled
// on return.
bool choose(QWidget* parent, bool setup_only, bool (*accepted)(QDialog&), printer_settings& s) {
    QPrinter printer(QPrinter::HighResolution);
    if (!s.printer_name.isEmpty()) printer.setPrinterName(s.printer_name);
    if (!s.output_file.isEmpty()) printer.setOutputFileName(s.output_file);
    printer.setPageSize(QPageSize(QSizeF(s.width_mm, s.height_mm), QPageSize::Millimeter));
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    bool ok = false;
    if (setup_only) {
        QPageSetupDialog dialog(&printer, parent);
        ok = accepted(dialog);
    } else {
        QPrintDialog dialog(&printer, parent);
        ok = accepted(dialog);
    }
    if (!ok) return false;
    s.printer_name = printer.printerName();
    s.output_file = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    // The page size does not turn with the orientation: A4 in landscape gives 210 by 297 with
    // landscape true, the same form that the set-up above takes in.
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    s.width_mm = size.width();
    s.height_mm = size.height();
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    s.dpi = printer.resolution();
    return true;
}

const printer_module functions{open_printer, set_document_name, abort_printing, choose};

}  // namespace

// C linkage keeps the name unmangled, so that printer_functions can look it up as a plain string.
extern "C" __attribute__((visibility("default"))) const printer_module* kavo_printer_module() {
    return &functions;
}
