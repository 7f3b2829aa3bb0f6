// Read-outs of long work (line fits, resonance extraction, spin-system and shim simulation, the
// virtual spectrometer): lines of text written straight onto the main window while the work runs
// and lets no messages through. The core layers reach neither the window's drawing context nor
// the display's fonts and colours; the display installs the hooks below at start-up and a
// window_readout forwards to them. Until they are installed a read-out draws nothing.
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/window_handle.h"

// The display's fonts a read-out is written in.
enum class readout_font { command_line, clipboard_text };

// Metrics of the selected font, in pixels: text height plus external leading, average character
// width and the width of a wide (capital) character.
struct readout_metrics {
    int line_height = 0;
    int char_width = 0;
    int caps_width = 0;
};

struct window_text_hooks {
    // A drawing context on the window (client pixels, the tool bar's strip included); null when
    // there is none.
    std::unique_ptr<DC> (*open)(HWND window) = nullptr;
    // Selects the font (the screen variant) with its text colour; answers its metrics.
    readout_metrics (*select_font)(DC& dc, readout_font font) = nullptr;
    // The display's background colour.
    COLORREF (*background)() = nullptr;
    // Draws the whole display on dc at once (long work repaints between its read-outs).
    void (*repaint)(HWND window, DC& dc) = nullptr;
    // Brings what was drawn to the screen now, since no paint message runs until the work ends.
    void (*show)(HWND window) = nullptr;
};

// Makes `hooks` (copied) the way every later read-out draws; empty hooks draw nothing again.
void install_window_text_hooks(const window_text_hooks& hooks);

// One read-out on `window`, from opening its drawing context to closing it: text left and top
// aligned on an opaque background of the display's colour, in `font`. Each write reaches the
// screen before it returns. Without installed hooks or a window every call does nothing.
class window_readout {
   public:
    window_readout(HWND window, readout_font font);
    ~window_readout();
    window_readout(const window_readout&) = delete;
    window_readout& operator=(const window_readout&) = delete;

    // Whether there is a window to draw on.
    explicit operator bool() const { return dc_ != nullptr; }
    const readout_metrics& metrics() const { return metrics_; }

    // The text with its top-left corner at (x, y), in client pixels.
    void text_at(int x, int y, const char* text);
    // The text in character cell (column, row): x = column x char_width, y = top + row x
    // line_height. `top` is where row 0 starts (toolbar_height for the rows below the tool bar).
    void text_in_cell(int column, int row, const char* text, int top = 0);
    // Fills [left, right) x [top, bottom) with the display's background colour, without outline.
    void clear_band(int left, int top, int right, int bottom);
    // Draws the whole display again now; the read-out's font and alignment stay as they were.
    void repaint();

   private:
    void show();

    HWND window_ = nullptr;
    std::unique_ptr<DC> dc_;
    readout_metrics metrics_;
    COLORREF background_ = RGB(255, 255, 255);
};
