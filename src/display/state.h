// The display's state as a whole: the display's globals that other files read or write, and the
// reset that puts what the display keeps between paints back to the values the program starts
// with, which lets test programs run their cases in any order. Pens, fonts and the text metrics
// taken from them are resources made at start-up and stay. Everything else a part keeps lives
// in its own file (or in the view context) and comes back through the part's reset below.
#pragma once

#include "platform/dc.h"

// ---- Globals the reset puts back -----------------------------------------------------------------

// The four dimension labels ("Direct Dimension", ...) that the configuration sets and the 2D
// axes and the acquisition dialog show, at most 79 characters each; empty at start.
constexpr int DIMENSION_LABEL_SIZE = 80;
extern char dimension_label[4][DIMENSION_LABEL_SIZE];
// 1 while the DC-offset scroll bar is shown.
extern int dc_scroll_on;
// The factor by which AC changes the vertical scale while a macro or link runs; 0.8 at start.
extern float AC_factor;
// 1 at start; QD sets it, SD clears it; printing and metafiles turn it off while they draw.
extern int quick_display;
// The mouse-zoom memory: zoom_x0 and zoom_x1 as they were before the last box dragged in ZO
// became the region. A new drag starts from it again; ZoomFBox's OK keeps the region it opened on.
extern int saved_zoom_x0, saved_zoom_x1;

// Every global above, for the test that holds the reset to them: X(name) once each.
#define KAVO_DISPLAY_RESET_GLOBALS(X) \
    X(dimension_label) X(dc_scroll_on) X(AC_factor) X(quick_display) X(saved_zoom_x0) X(saved_zoom_x1)

// ---- Resources made at start-up (the reset leaves them) -------------------------------------------

// The pen set; null before the first create_pens and after delete_pens.
extern HPEN BlackPen, RedPen, RealPen, ImagPen, AxisPen, IntPen, NSCalcPen, NSDigPen, LFSumPen, LFLinePen,
    DiffPen;
extern HPEN DottedRedPen, DottedBluePen, DottedGreenPen, DottedBlackPen, DottedGrayPen;
extern HBRUSH ZoomBrush;
// The metrics of the font last selected: text height plus external leading, average character
// width and the width of a wide (capital) character. They read and are set as ints; a selection
// (store_text_metrics) only notes its font, which is measured when one of them is next read: most
// selections of a start-up or a batch run are never read, and each font measured costs its engine.
class font_metric {
   public:
    constexpr font_metric() = default;
    font_metric(const font_metric&) = delete;
    font_metric& operator=(const font_metric&) = delete;
    operator int() const {
        if (pending_) measure_pending();
        return value_;
    }
    font_metric& operator=(int value) {
        if (pending_) measure_pending();
        value_ = value;
        return *this;
    }

   private:
    friend void store_text_metrics(const DC& dc);
    static void measure_pending();
    static bool pending_;  // a selection's font waits to be measured
    int value_ = 0;
};
extern font_metric line_height;
extern font_metric char_width;
extern font_metric caps_width;

// No zoom box or drag rectangle, the axis settings and labels and the 2D display's settings at
// their defaults, not printing.
void reset_display_state();

// The parts whose state is private to their own file.
void reset_mapping_state();  // mapping.cpp: the zoom box on the screen
void reset_font_colours();   // fonts.cpp: the colours chosen for the named fonts (black)
void reset_pen_settings();   // pens.cpp: the pens' colours and widths on screen and paper
void reset_previous_zoom();  // previous_zoom.cpp
void reset_axis_settings();  // axis_settings.cpp
