// The state behind a drawing context, shared by the files that implement DC. Not for callers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// The pixels of the segment a -> b without b. Step i (0 <= i < n, n the longer side) moves i
// pixels along the longer axis and i * d / n (rounded, halves away from a) along the other, so any
// step can be found without walking the ones before it: only the steps that can fall inside
// `limit` are visited, which keeps far-off lines cheap. plot(x, y, i). Returns n.
template <typename Plot>
std::int64_t walk_line(dc_point a, dc_point b, const dc_rect& limit, Plot&& plot) {
    const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = x_major ? std::abs(dx) : std::abs(dy);
    if (n == 0 || limit.empty()) return n;
    const std::int64_t major0 = x_major ? a.x : a.y, minor0 = x_major ? a.y : a.x;
    const std::int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minor_delta = x_major ? dy : dx;
    const std::int64_t lo = x_major ? limit.left : limit.top, hi = (x_major ? limit.right : limit.bottom) - 1;
    const std::int64_t minor_lo = x_major ? limit.top : limit.left;
    const std::int64_t minor_hi = (x_major ? limit.bottom : limit.right) - 1;
    std::int64_t first = major_step > 0 ? lo - major0 : major0 - hi;
    std::int64_t last = major_step > 0 ? hi - major0 : major0 - lo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, n - 1);
    const std::int64_t md = std::abs(minor_delta), minor_sign = minor_delta < 0 ? -1 : 1;
    if (first > last) return n;
    // The quotient and remainder of (2 i md + n) / 2n, carried from step to step (md <= n, so
    // the quotient grows by at most one a step).
    std::int64_t q = (2 * first * md + n) / (2 * n), r = (2 * first * md + n) % (2 * n);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t minor = minor0 + minor_sign * q;
        r += 2 * md;
        if (r >= 2 * n) r -= 2 * n, ++q;
        if (minor < minor_lo || minor > minor_hi) continue;
        const std::int64_t major = major0 + major_step * i;
        if (x_major)
            plot(int(major), int(minor), i);
        else
            plot(int(minor), int(major), i);
    }
    return n;
}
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
