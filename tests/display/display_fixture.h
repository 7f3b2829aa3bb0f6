// A small 1D data set on a known drawing area, the pens and fonts made, every view of other
// subsystems off, not printing, and a recording device context to read what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "platform/dc_recording.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

class DisplayTest : public TempDirTest {
   protected:
    void SetUp() override;
    void TearDown() override;

    // The current slice: real (and imaginary) parts; a frequency-domain complex spectrum unless
    // said otherwise. Extremes are worked out as a redraw would.
    void load(const std::vector<float>& real, const std::vector<float>& imag = {}, int domain = 1,
              int mode = 1);
    // A spectrum of n points with one peak of height `peak` at `at`, 0 elsewhere.
    void load_peak(int n, int at, float peak);

    // Records of one kind, and the point counts of the polylines.
    std::vector<dc_record> records(const recording_dc& dc, dc_op op) const;
    std::vector<int> polyline_sizes(const recording_dc& dc) const;
    // The pixels that the set_pixel and fill_rect records paint, each in the colour last put there.
    std::map<std::pair<int, int>, COLORREF> painted(const recording_dc& dc) const;
    // Texts drawn with text_out, in order.
    std::vector<std::string> texts(const recording_dc& dc) const;

    std::vector<fcomplex> data;
};

// What a section writer puts in a file, as text (the writer must answer 1).
std::string written_by(int (*write)(std::FILE* file));
// A section reader on a file that holds `text`, from its start; *left_at tells where it left the
// stream.
int read_from(const std::string& text, int (*read)(HWND window, std::FILE* file), long* left_at = nullptr);

// A main window of the given client size that draws nothing itself; draw_width and draw_height
// take its size.
HWND create_test_window(int width, int height);

// The pixels of the window's picture, row by row.
std::vector<COLORREF> window_pixels(HWND window, int width, int height);

}  // namespace kavo_test
