// Drawing contexts on real targets, for code that must not see Qt: images in memory, PDF files
// and printers. The Qt half of the platform implements them (link kavo_platform_qt).
#pragma once

#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/window_handle.h"

// A DC on the client area of a main window (its backing image), for the paint message and for
// marks drawn outside it; what is drawn outside a paint reaches the screen when the DC goes away.
// Take one per use: the client image is replaced when the window is resized. Null for a window
// without a client area.
std::unique_ptr<DC> get_window_dc(HWND window);

// An image of width x height pixels at `dpi`, filled with `background`.
std::unique_ptr<DC> create_memory_dc(int width, int height, int dpi = 96,
                                     COLORREF background = RGB(255, 255, 255));
// Writes the image of an image DC as a PNG file (beside it first, then renamed); false when the DC
// has no image or the file cannot be written.
bool save_dc_image(const DC& dc, const std::string& path);

// The paper of a printed document.
struct page_setup {
    double width_mm = 210.0;  // A4
    double height_mm = 297.0;
    int dpi = 600;
    bool landscape = false;
};

// A PDF file as a printer: start_doc, then start_page / end_page for each page, then end_doc,
// which puts the file in place (it is written beside `path` and renamed). abort_doc or
// destroying the DC with a document open leaves no file behind.
std::unique_ptr<DC> create_pdf_dc(const std::string& path, const page_setup& page = page_setup{});

// The printer a print chooser picked. An output file prints to that PDF file; otherwise the named
// printer (or the system's default printer when the name is empty). In a headless run, or when no
// printer can be had, the pages go to the next free "print-NNN.pdf" in the program's temp folder.
struct printer_choice {
    std::string printer_name;
    std::string output_file;
    page_setup page;
};
std::unique_ptr<DC> create_printer_dc(const printer_choice& choice);
// Why the last create_printer_dc gave no DC, when it knows (no free print file name, no private
// temp folder); empty otherwise.
std::string printer_refusal();
// The PDF file the last document ended on a printer DC went to (empty when none went to a file).
std::string last_print_file();
// Forgets that file, so that the next end of a document tells whether it went to a file even when
// its name is the one the last went to (that file since deleted, the name free again).
void clear_last_print_file();
