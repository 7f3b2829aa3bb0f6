// The state behind a drawing context, shared by the files that implement DC. Not for callers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dc.h"

namespace dc_detail {
// Device coordinates stay within this bound, so that no arithmetic on them can overflow.
constexpr std::int64_t device_limit = std::int64_t(1) << 29;
int saturate(std::int64_t v);
// v * num / den rounded to the nearest integer (halves away from zero), held within the bound.
int scale_round(std::int64_t v, std::int64_t num, std::int64_t den);
// A device extent in logical units under the given window and viewport extents.
int to_logical_extent(int v, int window_ext, int viewport_ext);
dc_rect intersect(const dc_rect& a, const dc_rect& b);
}  // namespace dc_detail

struct DC::state {
    int map_mode = MM_TEXT;
    dc_point window_org;
    dc_point viewport_org;
    dc_size window_ext{1, 1};
    dc_size viewport_ext{1, 1};
    bool has_clip = false;
    dc_rect clip;  // device units
    HPEN pen = get_stock_pen(BLACK_PEN);
    HBRUSH brush = get_stock_brush(WHITE_BRUSH);
    HFONT font = get_stock_font(SYSTEM_FONT);
    log_pen pen_desc;
    log_brush brush_desc;
    log_font font_desc;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    unsigned text_align = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int poly_fill = ALTERNATE;
    dc_point position;  // logical
};

struct DC::impl {
    state s;
    std::vector<state> saved;
    int style_phase = 0;
    abort_proc abort = nullptr;
    std::vector<dc_point> scratch;
};
