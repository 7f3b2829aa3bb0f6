// A drawing context that draws nothing and keeps every call it receives, in logical units, with
// the objects it selects by value. Tests of drawing code read its log; a recording replayed on
// another DC draws what the recorded code would have drawn there; the metafile writers start
// from the same records.
//
// Text is measured with fixed metrics unless a reference DC is given. A font of height -e (a
// character height e) has internal leading e/8 and a cell e + e/8 high; a height h > 0 is the
// cell, with internal leading h/9 (0 takes a cell of dpi/6). The descent is a fifth of the cell,
// there is no external leading, and every character advances e/2, or 3e/5 in a fixed-pitch face
// (Courier..., ...Mono, or FIXED_PITCH), which answers without TMPF_VARIABLE_PITCH.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"

// The pixels of an image, row after row from the top.
struct dc_image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

struct dc_record {
    dc_op op = dc_op::count;
    std::vector<int> args;
    std::vector<dc_point> points;
    std::string text;
    log_pen pen;
    log_brush brush;
    log_font font;
    std::shared_ptr<const dc_image> image;  // draw_image only
};

// One readable line per record, e.g. "line_to 10 20", "select_pen solid 1 rgb(0,0,255)",
// "text_out 5 0 \"12.5\"", "polyline (0,0) (10,5)".
std::string to_text(const dc_record& record);

struct device_caps {
    int technology = DT_RASDISPLAY;
    int horz_res = 1024;
    int vert_res = 768;
    int horz_mm = 271;  // 1024 pixels at 96 per inch
    int vert_mm = 203;
    int dpi_x = 96;
    int dpi_y = 96;
    int bits_pixel = 24;
};

class recording_dc : public DC {
   public:
    explicit recording_dc(const device_caps& caps = device_caps{});
    // Capabilities and text measures of `reference` (which must outlive this DC); TECHNOLOGY
    // answers DT_METAFILE.
    explicit recording_dc(const DC& reference);

    const std::vector<dc_record>& records() const { return records_; }
    std::vector<std::string> log() const;
    void clear() { records_.clear(); }

   protected:
    int dev_caps(int index) const override;
    void dev_polyline(const dc_point*, int, const dev_pen&, int&, const dev_paint&) override {}
    void dev_polygon(const dc_point*, int, const dev_pen&, const dev_brush&, const dev_paint&) override {}
    void dev_rectangle(const dc_rect&, const dev_pen&, const dev_brush&, const dev_paint&) override {}
    void dev_ellipse(const dc_rect&, const dev_pen&, const dev_brush&, const dev_paint&) override {}
    void dev_fill(const dc_rect&, COLORREF, int, const dc_rect&) override {}
    COLORREF dev_get_pixel(int, int) const override { return CLR_INVALID; }
    void dev_text(dc_point, std::string_view, const log_font&, int, const dev_text_paint&) override {}
    text_metrics dev_text_metrics(const log_font& font) const override;
    int dev_text_width(const log_font& font, std::string_view text) const override;
    void record(const dc_call& call) override;

   private:
    device_caps caps_;
    const DC* reference_ = nullptr;
    std::vector<dc_record> records_;
};

// Of each run of consecutive points that share x (`at(i)` gives point i of n), the first, the
// lowest, the highest and the last, in their order and each once: keep(i) receives their indices,
// rising. A thin solid line through these touches the same pixels as through them all.
template <typename At, typename Keep>
void column_extremes(std::size_t n, At&& at, Keep&& keep) {
    std::size_t i = 0;
    while (i < n) {
        const dc_point first = at(i);
        std::size_t end = i + 1, low = i, high = i;
        int low_y = first.y, high_y = first.y;
        for (; end < n; ++end) {
            const dc_point p = at(end);
            if (p.x != first.x) break;
            if (p.y < low_y) low = end, low_y = p.y;
            if (p.y > high_y) high = end, high_y = p.y;
        }
        const std::size_t picks[4] = {i, std::min(low, high), std::max(low, high), end - 1};
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1]) keep(picks[k]);
        i = end;
    }
}

// Draws the records on `target`. The target's state (mapping, objects, attributes, clip) is as
// before afterwards, and every object made for the replay is deleted again. With `thin`, a polyline
// is drawn through no more points than show on the target's pixels (see thinned() in the source).
void replay(const std::vector<dc_record>& records, DC& target, bool thin = false);
