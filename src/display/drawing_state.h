// The drawing state that recording the display for another device changes (the drawing size, the
// text metrics of the selected font, the quick display), kept while one lives and put back when
// it goes, so the screen is drawn as before whatever became of the recording.
#pragma once

#include "data/window_state.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"

class kept_drawing_state {
   public:
    kept_drawing_state()
        : width_(draw_width),
          height_(draw_height),
          line_(line_height),
          char_(char_width),
          caps_(caps_width),
          quick_(quick_display) {}
    ~kept_drawing_state() {
        draw_width = width_;
        draw_height = height_;
        line_height = line_;
        char_width = char_;
        caps_width = caps_;
        quick_display = quick_;
    }
    kept_drawing_state(const kept_drawing_state&) = delete;
    kept_drawing_state& operator=(const kept_drawing_state&) = delete;
    // The drawing size when it was kept.
    int width() const { return width_; }
    int height() const { return height_; }

   private:
    int width_, height_, line_, char_, caps_, quick_;
};
