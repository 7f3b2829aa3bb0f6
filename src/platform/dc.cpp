// The device-independent half of every drawing context: mapping, saved states, clipping,
// selected objects and attributes, and the layout of text. Devices only draw in device units.
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/dc_internal.h"

namespace dc_detail {

// Takes sums formed in 64 bits, such as a scaled coordinate plus an origin, and brings them back
// into int range at plus or minus device_limit instead of letting them wrap.
int saturate(std::int64_t v) {
    return int(std::clamp(v, -device_limit, device_limit));
}

// Computes v * num / den to the nearest integer, halves away from zero, and clamps it to
// device_limit: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3. The product is formed in 128
// bits so that it cannot overflow before the division. den must not be 0, which is why the extent
// setters refuse a zero extent.
int scale_round(std::int64_t v, std::int64_t num, std::int64_t den) {
    __int128 n = static_cast<__int128>(v) * num, d = den;
    // A mirrored axis brings a negative divisor; moving its sign to the numerator lets the
    // rounding below add half of a positive d.
    if (d < 0) n = -n, d = -d;
    const __int128 q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    const __int128 limit = device_limit;
    return int(q > limit ? limit : q < -limit ? -limit : q);
}

// Only the magnitudes of the extents count, so a mirrored axis does not turn a length negative: 10
// device units with window 1000 and viewport 500 are 20 logical units.
int to_logical_extent(int v, int window_ext, int viewport_ext) {
    return scale_round(v, std::abs(std::int64_t(window_ext)), std::abs(std::int64_t(viewport_ext)));
}

dc_rect intersect(const dc_rect& a, const dc_rect& b) {
    dc_rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would leave right below left; they collapse to zero size
    // instead, so later intersections start from ordered edges.
    if (r.empty()) r = dc_rect{r.left, r.top, r.left, r.top};
    return r;
}

}  // namespace dc_detail

using dc_detail::intersect;
using dc_detail::saturate;
using dc_detail::scale_round;

namespace {

// Beyond these a pen or a font means nothing on any target, and Qt would choke on it.
constexpr int max_device_pen = 4096;
constexpr int max_device_font = 10000;

// Zero counts as positive, so multiplying a magnitude of at least 1 by the result cannot give 0.
int sign_of(int v) {
    return v < 0 ? -1 : 1;
}

// Orders the edges, since a mirrored mapping or a caller may give right before left or bottom
// before top.
dc_rect normalized(int l, int t, int r, int b) {
    return dc_rect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

bool known_rop2(int mix) {
    return mix >= R2_BLACK && mix <= R2_WHITE;
}

// clang-format off
const char* const op_names[] = {
    "set_map_mode", "set_window_ext", "set_viewport_ext", "set_window_org", "set_viewport_org",
    "offset_viewport_org", "save_dc", "restore_dc", "intersect_clip_rect", "select_clip_rect",
    "select_pen", "select_brush", "select_font", "set_text_color", "set_bk_color", "set_bk_mode",
    "set_text_align", "set_rop2", "set_poly_fill_mode", "move_to", "line_to", "polyline", "polygon",
    "rectangle", "ellipse", "fill_rect", "pat_blt", "set_pixel", "text_out", "draw_text", "draw_image"};
// clang-format on
static_assert(sizeof(op_names) / sizeof(op_names[0]) == std::size_t(dc_op::count));

}  // namespace

// A value outside the enumeration gives "?" instead of an index beyond the table. The
// static_assert checks only the table's length; its order must be kept in step with dc_op by hand.
const char* dc_op_name(dc_op op) {
    const auto i = std::size_t(op);
    return i < std::size_t(dc_op::count) ? op_names[i] : "?";
}

// Drawing reads the copied descriptions and not the handles, so those of the initial objects must
// be filled in before the first call.
DC::DC() : p_(std::make_unique<impl>()) {
    get_object(p_->s.pen, &p_->s.pen_desc);
    get_object(p_->s.brush, &p_->s.brush_desc);
    get_object(p_->s.font, &p_->s.font_desc);
}

DC::~DC() = default;

void DC::note(dc_call call) {
    record(call);
}
// The base class drops the call. An override that keeps calls must copy what their pointers refer
// to: these are often local descriptions or the caller's arrays, valid only during the call.
void DC::record(const dc_call&) {}

int DC::get_device_caps(int index) const {
    return dev_caps(index);
}

dc_size DC::device_size() const {
    return dc_size{dev_caps(HORZRES), dev_caps(VERTRES)};
}
text_metrics DC::dev_line_metrics(const log_font& font) const {
    return dev_text_metrics(font);
}
font_measure DC::dev_font_measure() const {
    return nullptr;
}
text_metrics DC::measure_font(const log_font& device_font) const {
    return dev_text_metrics(device_font);
}
int DC::measure_text(const log_font& device_font, std::string_view text) const {
    return dev_text_width(device_font, text);
}

// ---- Mapping ------------------------------------------------------------------------------------

int DC::set_map_mode(int mode) {
    // An unknown mode is refused with 0 and leaves the state as it was.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
    state& s = p_->s;
    const int previous = s.map_mode;
    s.map_mode = mode;
    // With both extents at 1, to_device needs no special case for this mode: its scaling becomes
    // the identity and only the origins shift.
    if (mode == MM_TEXT) s.window_ext = s.viewport_ext = dc_size{1, 1};
    note(dc_call{dc_op::set_map_mode, {mode}});
    return previous;
}

int DC::get_map_mode() const {
    return p_->s.map_mode;
}

namespace {
// Under MM_ISOTROPIC both axes take the smaller of the two scales; the signs stay.
void make_isotropic(const dc_size& window, dc_size& viewport) {
    // Compares the two scales by cross-multiplication, without fractions, and shrinks the viewport
    // on the axis with the larger one. Window 100 x 100 and viewport 200 x 50 compare 20000 with
    // 5000, so the width becomes 100 * 50 / 100 = 50 and the viewport 50 x 50. The minimum of 1
    // keeps the viewport extent usable as a divisor in dp_to_lp.
    const std::int64_t sx_num = std::abs(std::int64_t(viewport.cx)),
                       sx_den = std::abs(std::int64_t(window.cx));
    const std::int64_t sy_num = std::abs(std::int64_t(viewport.cy)),
                       sy_den = std::abs(std::int64_t(window.cy));
    if (sx_num * sy_den < sy_num * sx_den) {
        const int cy = std::max(1, scale_round(sy_den, sx_num, sx_den));
        viewport.cy = sign_of(viewport.cy) * cy;
    } else if (sy_num * sx_den < sx_num * sy_den) {
        const int cx = std::max(1, scale_round(sx_den, sy_num, sy_den));
        viewport.cx = sign_of(viewport.cx) * cx;
    }
}
}  // namespace

bool DC::set_window_ext(int cx, int cy, dc_size* previous) {
    state& s = p_->s;
    // The old value is handed out before any check, so the caller gets it even when the call is
    // refused or has no effect.
    if (previous) *previous = s.window_ext;
    // The extents are fixed in this mode: the call succeeds without changing or recording
    // anything.
    if (s.map_mode == MM_TEXT) return true;
    if (cx == 0 || cy == 0) return false;
    s.window_ext = dc_size{cx, cy};
    // The fitting starts from the viewport as already shrunk, so set the window extent first and
    // the viewport extent after it. From viewport 200 x 200, window 100 x 50 gives 200 x 100; a
    // following window of 100 x 100 then gives 100 x 100, not 200 x 200.
    if (s.map_mode == MM_ISOTROPIC) make_isotropic(s.window_ext, s.viewport_ext);
    note(dc_call{dc_op::set_window_ext, {cx, cy}});
    return true;
}

bool DC::set_viewport_ext(int cx, int cy, dc_size* previous) {
    state& s = p_->s;
    if (previous) *previous = s.viewport_ext;
    if (s.map_mode == MM_TEXT) return true;
    if (cx == 0 || cy == 0) return false;
    s.viewport_ext = dc_size{cx, cy};
    // The requested viewport is fitted to the window extent in force, so the stored one may be
    // smaller than asked for; the record below keeps the requested numbers.
    if (s.map_mode == MM_ISOTROPIC) make_isotropic(s.window_ext, s.viewport_ext);
    note(dc_call{dc_op::set_viewport_ext, {cx, cy}});
    return true;
}

bool DC::set_window_org(int x, int y, dc_point* previous) {
    if (previous) *previous = p_->s.window_org;
    p_->s.window_org = dc_point{x, y};
    note(dc_call{dc_op::set_window_org, {x, y}});
    return true;
}

bool DC::set_viewport_org(int x, int y, dc_point* previous) {
    if (previous) *previous = p_->s.viewport_org;
    p_->s.viewport_org = dc_point{x, y};
    note(dc_call{dc_op::set_viewport_org, {x, y}});
    return true;
}

bool DC::offset_viewport_org(int dx, int dy, dc_point* previous) {
    if (previous) *previous = p_->s.viewport_org;
    // The sum is formed in 64 bits, so repeated offsets stop at the limit instead of overflowing.
    p_->s.viewport_org.x = saturate(std::int64_t(p_->s.viewport_org.x) + dx);
    p_->s.viewport_org.y = saturate(std::int64_t(p_->s.viewport_org.y) + dy);
    note(dc_call{dc_op::offset_viewport_org, {dx, dy}});
    return true;
}

dc_size DC::get_window_ext() const {
    return p_->s.window_ext;
}
dc_size DC::get_viewport_ext() const {
    return p_->s.viewport_ext;
}
dc_point DC::get_viewport_org() const {
    return p_->s.viewport_org;
}

// Subtracts the window origin, scales by viewport over window extent and adds the viewport origin.
// With window origin 0, extents 1000 and 500 and viewport origin 10, x = 100 becomes 50 + 10 = 60.
// The subtraction and the addition run in 64 bits, and the result is clamped.
dc_point DC::to_device(int x, int y) const {
    const state& s = p_->s;
    return dc_point{saturate(std::int64_t(scale_round(std::int64_t(x) - s.window_org.x, s.viewport_ext.cx,
                                                      s.window_ext.cx)) +
                             s.viewport_org.x),
                    saturate(std::int64_t(scale_round(std::int64_t(y) - s.window_org.y, s.viewport_ext.cy,
                                                      s.window_ext.cy)) +
                             s.viewport_org.y)};
}

void DC::lp_to_dp(dc_point* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = to_device(points[i].x, points[i].y);
}

// The inverse of to_device, with the roles of the extents exchanged. Rounding makes it inexact:
// with extents 1000 and 500 and both origins 0, logical 101 becomes device 51, which comes back as
// 102.
void DC::dp_to_lp(dc_point* points, int count) const {
    const state& s = p_->s;
    for (int i = 0; i < count; ++i) {
        dc_point& p = points[i];
        p = dc_point{saturate(std::int64_t(scale_round(std::int64_t(p.x) - s.viewport_org.x, s.window_ext.cx,
                                                       s.viewport_ext.cx)) +
                              s.window_org.x),
                     saturate(std::int64_t(scale_round(std::int64_t(p.y) - s.viewport_org.y, s.window_ext.cy,
                                                       s.viewport_ext.cy)) +
                              s.window_org.y)};
    }
}

// Maps the corners and not the size, so that two boxes sharing a logical edge also share the
// device edge, with no gap or overlap from rounding.
dc_rect DC::to_device_box(int left, int top, int right, int bottom) const {
    const dc_point a = to_device(left, top);
    const dc_point b = to_device(right, bottom);
    return normalized(a.x, a.y, b.x, b.y);
}

int DC::to_logical_cx(int cx) const {
    return dc_detail::to_logical_extent(cx, p_->s.window_ext.cx, p_->s.viewport_ext.cx);
}

int DC::to_logical_cy(int cy) const {
    return dc_detail::to_logical_extent(cy, p_->s.window_ext.cy, p_->s.viewport_ext.cy);
}

// ---- Saved states and clipping ------------------------------------------------------------------

int DC::save_dc() {
    p_->saved.push_back(p_->s);
    note(dc_call{dc_op::save_dc});
    // The depth after the push is the level that restore_dc accepts to return to this state.
    return int(p_->saved.size());
}

bool DC::restore_dc(int level) {
    const int depth = int(p_->saved.size());
    // A negative level counts back from the newest state, a positive one names it directly: with
    // three saved, -1 means 3 and -3 means 1.
    const int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) return false;
    p_->s = p_->saved[std::size_t(target - 1)];
    // Drops the restored state along with those saved after it, so restoring level 1 of three
    // leaves none.
    p_->saved.resize(std::size_t(target - 1));
    // The phase is not part of the saved state; a dash pattern begun before the call must not run
    // on with the restored pen and position.
    p_->style_phase = 0;
    note(dc_call{dc_op::restore_dc, {level}});
    return true;
}

// select_clip_rect stores its rectangle uncut, so the limit to the device area is applied here,
// whenever the clip is used.
dc_rect DC::device_clip() const {
    const dc_size size = device_size();
    const dc_rect whole{0, 0, size.cx, size.cy};
    return p_->s.has_clip ? intersect(whole, p_->s.clip) : whole;
}

int DC::intersect_clip_rect(int left, int top, int right, int bottom) {
    const dc_rect box = to_device_box(left, top, right, bottom);
    // Starts from the clip in force, or the whole device without one, so this call can only narrow
    // the area. The result is kept in device units and does not move when the mapping changes
    // later.
    p_->s.clip = intersect(device_clip(), box);
    p_->s.has_clip = true;
    note(dc_call{dc_op::intersect_clip_rect, {left, top, right, bottom}});
    return p_->s.clip.empty() ? NULLREGION : SIMPLEREGION;
}

int DC::select_clip_rect(const dc_rect* device_rect) {
    // Null removes the clip, leaving the whole device; the 0 in the record tells this case from
    // the 1 that precedes a rectangle.
    if (device_rect == nullptr) {
        p_->s.has_clip = false;
        note(dc_call{dc_op::select_clip_rect, {0}});
        return SIMPLEREGION;
    }
    const dc_rect& r = *device_rect;
    p_->s.clip = normalized(r.left, r.top, r.right, r.bottom);
    p_->s.has_clip = true;
    note(dc_call{dc_op::select_clip_rect, {1, r.left, r.top, r.right, r.bottom}});
    // Judged after cutting to the device: a rectangle wholly outside it is stored but reported as
    // empty.
    return device_clip().empty() ? NULLREGION : SIMPLEREGION;
}

int DC::get_clip_box(dc_rect* logical) const {
    const dc_rect clip = device_clip();
    dc_point corners[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
    dp_to_lp(corners, 2);
    if (logical) *logical = normalized(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    // Emptiness is judged in device units, because converting to logical units may round a thin
    // clip to nothing.
    return clip.empty() ? NULLREGION : SIMPLEREGION;
}

// ---- Objects and attributes ---------------------------------------------------------------------

HPEN DC::select_object(HPEN pen) {
    log_pen desc;
    // A handle that cannot be described is refused with null before anything changes, so the old
    // pen stays selected.
    if (!get_object(pen, &desc)) return nullptr;
    state& s = p_->s;
    const HPEN previous = s.pen;
    s.pen = pen;
    s.pen_desc = desc;
    // A new pen begins its dash pattern at the start.
    p_->style_phase = 0;
    dc_call call{dc_op::select_pen};
    call.pen = &desc;
    note(call);
    return previous;
}

HBRUSH DC::select_object(HBRUSH brush) {
    log_brush desc;
    // Works as for a pen, except that the dash phase runs on: a brush does not affect lines.
    if (!get_object(brush, &desc)) return nullptr;
    state& s = p_->s;
    const HBRUSH previous = s.brush;
    s.brush = brush;
    s.brush_desc = desc;
    dc_call call{dc_op::select_brush};
    call.brush = &desc;
    note(call);
    return previous;
}

HFONT DC::select_object(HFONT font) {
    log_font desc;
    if (!get_object(font, &desc)) return nullptr;
    state& s = p_->s;
    const HFONT previous = s.font;
    s.font = font;
    s.font_desc = desc;
    dc_call call{dc_op::select_font};
    call.font = &desc;
    note(call);
    return previous;
}

HPEN DC::current_pen() const {
    return p_->s.pen;
}
HBRUSH DC::current_brush() const {
    return p_->s.brush;
}
HFONT DC::current_font() const {
    return p_->s.font;
}

COLORREF DC::set_text_color(COLORREF color) {
    const COLORREF previous = p_->s.text_color;
    // Only the 24 colour bits are stored, and the record gets the same value.
    p_->s.text_color = color & 0xFFFFFF;
    note(dc_call{dc_op::set_text_color, {int(color & 0xFFFFFF)}});
    return previous;
}
COLORREF DC::get_text_color() const {
    return p_->s.text_color;
}

COLORREF DC::set_bk_color(COLORREF color) {
    const COLORREF previous = p_->s.bk_color;
    p_->s.bk_color = color & 0xFFFFFF;
    note(dc_call{dc_op::set_bk_color, {int(color & 0xFFFFFF)}});
    return previous;
}

int DC::set_bk_mode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int previous = p_->s.bk_mode;
    p_->s.bk_mode = mode;
    note(dc_call{dc_op::set_bk_mode, {mode}});
    return previous;
}
int DC::get_bk_mode() const {
    return p_->s.bk_mode;
}

unsigned DC::set_text_align(unsigned align) {
    const unsigned previous = p_->s.text_align;
    p_->s.text_align = align;
    note(dc_call{dc_op::set_text_align, {int(align)}});
    return previous;
}
unsigned DC::get_text_align() const {
    return p_->s.text_align;
}

int DC::set_rop2(int mix) {
    if (!known_rop2(mix)) return 0;
    const int previous = p_->s.rop2;
    p_->s.rop2 = mix;
    note(dc_call{dc_op::set_rop2, {mix}});
    return previous;
}
int DC::get_rop2() const {
    return p_->s.rop2;
}

int DC::set_poly_fill_mode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    const int previous = p_->s.poly_fill;
    p_->s.poly_fill = mode;
    note(dc_call{dc_op::set_poly_fill_mode, {mode}});
    return previous;
}

// Gathers what a device needs besides pen and brush, read afresh for each drawing call so that
// attribute changes take effect at once. The clip is already cut to the device.
DC::dev_paint DC::paint() const {
    const state& s = p_->s;
    return dev_paint{device_clip(), s.rop2, s.bk_mode, s.bk_color, s.poly_fill};
}

DC::dev_pen DC::device_pen() const {
    const state& s = p_->s;
    dev_pen pen;
    pen.style = s.pen_desc.style;
    pen.color = s.pen_desc.color;
    pen.width = pen_width_on_device(s.pen_desc.width);
    return pen;
}

// A width of 0 or less means one device pixel at any scale. Others follow the horizontal scale
// alone: width 3 with window 1000 and viewport 500 is 1.5, rounded to 2. The lower bound keeps
// thin pens visible when scaled down.
int DC::pen_width_on_device(int logical_width) const {
    const state& s = p_->s;
    if (logical_width <= 0) return 1;
    return std::clamp(scale_round(logical_width, std::abs(std::int64_t(s.viewport_ext.cx)),
                                  std::abs(std::int64_t(s.window_ext.cx))),
                      1, max_device_pen);
}

DC::dev_brush DC::device_brush() const {
    return dev_brush{p_->s.brush_desc.style == BS_NULL, p_->s.brush_desc.color};
}

// Scales by magnitudes so that a mirrored mapping does not flip the height's sign, which tells
// character height (negative) from cell height: -24 with window 1000 and viewport 500 becomes -12.
log_font DC::device_font() const {
    const state& s = p_->s;
    log_font f = s.font_desc;
    if (f.height != 0) {
        const int h = scale_round(std::abs(std::int64_t(f.height)), std::abs(std::int64_t(s.viewport_ext.cy)),
                                  std::abs(std::int64_t(s.window_ext.cy)));
        f.height = sign_of(f.height) * std::clamp(h, 1, max_device_font);
    } else {
        // A sixth of an inch is 12 points: 96 dots per inch give 16 pixels. The mapping does not
        // scale this default.
        f.height = std::max(1, dev_caps(LOGPIXELSY) / 6);  // the default: a 12-point cell
    }
    // A width of 0 stays 0, which leaves the font its natural proportions; other widths become
    // positive.
    if (f.width != 0)
        f.width =
            std::clamp(scale_round(std::abs(std::int64_t(f.width)), std::abs(std::int64_t(s.viewport_ext.cx)),
                                   std::abs(std::int64_t(s.window_ext.cx))),
                       1, max_device_font);
    return f;
}

abort_proc DC::current_abort_proc() const {
    return p_->abort;
}

// ---- Lines and shapes ---------------------------------------------------------------------------

bool DC::move_to(int x, int y, dc_point* previous) {
    if (previous) *previous = p_->s.position;
    p_->s.position = dc_point{x, y};
    // A new starting point also restarts the dash pattern, which successive line_to calls
    // otherwise share.
    p_->style_phase = 0;
    note(dc_call{dc_op::move_to, {x, y}});
    return true;
}

dc_point DC::get_current_position() const {
    return p_->s.position;
}

bool DC::line_to(int x, int y) {
    const dc_point from = p_->s.position;
    // The position advances before the pen is looked at, so a null pen still moves it and later
    // lines start in the right place.
    p_->s.position = dc_point{x, y};
    note(dc_call{dc_op::line_to, {x, y}});
    if (p_->s.pen_desc.style == PS_NULL) return true;
    const dc_point points[2] = {to_device(from.x, from.y), to_device(x, y)};
    // Hands over the phase kept in the context, so that a dashed pen can run on across a chain of
    // line_to calls.
    dev_polyline(points, 2, device_pen(), p_->style_phase, paint());
    return true;
}

bool DC::polyline(const dc_point* points, int count) {
    if (points == nullptr || count < 2) return false;
    dc_call call{dc_op::polyline};
    call.points = points;
    call.count = count;
    note(call);
    if (p_->s.pen_desc.style == PS_NULL) return true;
    // The points are converted in a reused buffer: the caller's array is const, and a new
    // allocation per call is avoided.
    p_->scratch.assign(points, points + count);
    lp_to_dp(p_->scratch.data(), count);
    // The polyline has a phase of its own and leaves that of line_to, and the current position,
    // untouched.
    int phase = 0;
    dev_polyline(p_->scratch.data(), count, device_pen(), phase, paint());
    return true;
}

bool DC::polygon(const dc_point* points, int count) {
    if (points == nullptr || count < 2) return false;
    dc_call call{dc_op::polygon};
    call.points = points;
    call.count = count;
    note(call);
    // There is no early return for a null pen as in polyline, because the brush may still fill the
    // interior.
    p_->scratch.assign(points, points + count);
    lp_to_dp(p_->scratch.data(), count);
    dev_polygon(p_->scratch.data(), count, device_pen(), device_brush(), paint());
    return true;
}

bool DC::rectangle(int left, int top, int right, int bottom) {
    note(dc_call{dc_op::rectangle, {left, top, right, bottom}});
    const dc_rect box = to_device_box(left, top, right, bottom);
    // A box can shrink to nothing: with both origins 0 and a scale of 1/10, edges 0 and 1 both
    // land on 0. Nothing is drawn then, but the call still succeeds.
    if (!box.empty()) dev_rectangle(box, device_pen(), device_brush(), paint());
    return true;
}

bool DC::ellipse(int left, int top, int right, int bottom) {
    note(dc_call{dc_op::ellipse, {left, top, right, bottom}});
    const dc_rect box = to_device_box(left, top, right, bottom);
    if (!box.empty()) dev_ellipse(box, device_pen(), device_brush(), paint());
    return true;
}

bool DC::fill_rect(const dc_rect& rect, HBRUSH brush) {
    log_brush desc;
    // The brush is given by the caller and need not be selected; a bad handle fails before
    // anything is recorded.
    if (!get_object(brush, &desc)) return false;
    dc_call call{dc_op::fill_rect, {rect.left, rect.top, rect.right, rect.bottom}};
    call.brush = &desc;
    note(call);
    const dc_rect box = to_device_box(rect.left, rect.top, rect.right, rect.bottom);
    // Always copies the colour: the mix set by set_rop2 has no effect on fills.
    if (desc.style != BS_NULL && !box.empty()) dev_fill(box, desc.color, R2_COPYPEN, device_clip());
    return true;
}

// Translates the raster operation into a mix for dev_fill. Only the two pattern operations need
// the brush, so a null brush suppresses those alone; inverting, blackening and whitening still
// happen.
bool DC::pat_blt(int x, int y, int width, int height, std::uint32_t operation) {
    int mix = 0;
    bool uses_brush = false;
    switch (operation) {
        case PATCOPY:
            mix = R2_COPYPEN, uses_brush = true;
            break;
        case PATINVERT:
            mix = R2_XORPEN, uses_brush = true;
            break;
        case DSTINVERT:
            mix = R2_NOT;
            break;
        case BLACKNESS:
            mix = R2_BLACK;
            break;
        case WHITENESS:
            mix = R2_WHITE;
            break;
        default:
            return false;
    }
    note(dc_call{dc_op::pat_blt, {x, y, width, height, int(operation)}});
    if (uses_brush && p_->s.brush_desc.style == BS_NULL) return true;
    // A negative width or height extends the other way, since to_device_box orders the corners: x
    // = 10 with width -4 covers 6 to 10 in logical units.
    const dc_rect box =
        to_device_box(x, y, saturate(std::int64_t(x) + width), saturate(std::int64_t(y) + height));
    if (!box.empty()) dev_fill(box, p_->s.brush_desc.color, mix, device_clip());
    return true;
}

bool DC::set_pixel(int x, int y, COLORREF color) {
    note(dc_call{dc_op::set_pixel, {x, y, int(color & 0xFFFFFF)}});
    // Sets exactly one device pixel, however large a logical unit is. A point outside the clip
    // gives false, though the call has already been recorded.
    const dc_point d = to_device(x, y);
    const dc_rect clip = device_clip();
    if (d.x < clip.left || d.x >= clip.right || d.y < clip.top || d.y >= clip.bottom) return false;
    dev_fill(dc_rect{d.x, d.y, d.x + 1, d.y + 1}, color & 0xFFFFFF, R2_COPYPEN, clip);
    return true;
}

bool DC::dev_pixel_rows(int, int, const COLORREF*, int, int, const dc_rect&) {
    // False tells set_pixel_rows that the device has no direct path, and it then draws run by run.
    return false;
}

void DC::set_pixel_row(int x, int y, const COLORREF* colours, int count) {
    set_pixel_rows(x, y, colours, count, 1);
}

// Draws one line of colours, repeated over the given number of rows. It first offers the band to
// the device whole, then falls back to runs of equal colour: A A B in one row becomes a fill two
// units wide and a single pixel.
void DC::set_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows) {
    if (!colours || count <= 0 || rows <= 0) return;
    // Only the horizontal extents are compared here; the test of the mapped corners below checks
    // the vertical size.
    const bool one_to_one = get_map_mode() == MM_TEXT || get_window_ext().cx == get_viewport_ext().cx;
    if (one_to_one) {
        // Rows that run upwards on the device (a mirrored mapping) are the same band from its far end.
        const dc_point d = to_device(x, y), far = to_device(x + count, y + rows);
        // The mapped band must have exactly the given size; a mirrored x axis yields -count and
        // goes to the loop. For rows running upwards, d.y = 100 and far.y = 97 cover 98 to 100, so
        // the top is min(100, 98) = 98.
        if (far.x - d.x == count && std::abs(far.y - d.y) == rows &&
            dev_pixel_rows(d.x, std::min(d.y, far.y + 1), colours, count, rows, device_clip()))
            return;
    }
    for (int i = 0; i < count;) {
        const COLORREF colour = colours[i];
        int end = i + 1;
        while (end < count && colours[end] == colour) ++end;
        // CLR_INVALID marks a gap: the run is skipped and what lies beneath stays.
        if (colour == CLR_INVALID) {
        } else if (end - i == 1 && rows == 1) {
            set_pixel(x + i, y, colour);
        } else {
            // The run is recorded as a fill with a temporary brush, without touching the selected
            // one.
            log_brush run{BS_SOLID, colour & 0xFFFFFF};
            dc_call call{dc_op::fill_rect, {x + i, y, x + end, y + rows}};
            call.brush = &run;
            note(call);
            const dc_rect box = to_device_box(x + i, y, x + end, y + rows);
            if (!box.empty()) dev_fill(box, run.color, R2_COPYPEN, device_clip());
        }
        i = end;
    }
}

bool DC::dev_image(const dc_rect&, int, int, const COLORREF*, const dc_rect&) {
    return false;
}

bool DC::draw_image(const dc_rect& rect, int width, int height, const COLORREF* pixels) {
    // The corners are passed on unordered, so the check in draw_device_image can see a mirrored
    // mapping.
    const dc_point a = to_device(rect.left, rect.top), b = to_device(rect.right, rect.bottom);
    return draw_device_image(dc_rect{a.x, a.y, b.x, b.y}, width, height, pixels);
}

bool DC::draw_device_image(const dc_rect& box, int width, int height, const COLORREF* pixels) {
    if (!pixels || width <= 0 || height <= 0) return false;
    // Reversed corners are refused, not drawn mirrored, whereas an empty box below counts as done.
    if (box.left > box.right || box.top > box.bottom) return false;
    if (box.empty()) return true;
    return dev_image(box, width, height, pixels, device_clip());
}

COLORREF DC::get_pixel(int x, int y) const {
    const dc_point d = to_device(x, y);
    const dc_rect clip = device_clip();
    // A pixel outside the clip is not read, even if the device has it; CLR_INVALID cannot be
    // confused with a 24-bit colour.
    if (d.x < clip.left || d.x >= clip.right || d.y < clip.top || d.y >= clip.bottom) return CLR_INVALID;
    return dev_get_pixel(d.x, d.y);
}

// ---- Documents ----------------------------------------------------------------------------------

int DC::start_doc(const char* document_name) {
    // A null name becomes an empty text, so devices need not test for null.
    return dev_start_doc(document_name ? document_name : "");
}
int DC::start_page() {
    return dev_start_page();
}
int DC::end_page() {
    return dev_end_page();
}
int DC::end_doc() {
    return dev_end_doc();
}
int DC::abort_doc() {
    return dev_abort_doc();
}
void DC::set_abort_proc(abort_proc proc) {
    // Kept beside the drawing state, so save_dc and restore_dc leave it alone; devices fetch it
    // through current_abort_proc.
    p_->abort = proc;
}

// The defaults for a device without documents: starting, both page calls and aborting return -1,
// while dev_end_doc returns 0.
int DC::dev_start_doc(const char*) {
    return -1;
}
int DC::dev_start_page() {
    return -1;
}
int DC::dev_end_page() {
    return -1;
}
int DC::dev_end_doc() {
    return 0;
}
int DC::dev_abort_doc() {
    return -1;
}
