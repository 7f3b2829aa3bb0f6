#include "platform/dc_recording.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/dc_internal.h"

namespace {

bool contains_nocase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

bool fixed_pitch_face(const log_font& font) {
    const std::string_view face(font.face_name);
    return (font.pitch_and_family & 3) == FIXED_PITCH || contains_nocase(face, "courier") ||
           contains_nocase(face, "mono") || contains_nocase(face, "fixedsys") ||
           contains_nocase(face, "terminal");
}

// How many integers each call carries (select_clip_rect: 1 or 5, by its first).
int argument_count(dc_op op, const dc_call& call) {
    switch (op) {
        case dc_op::save_dc:
        case dc_op::select_pen:
        case dc_op::select_brush:
        case dc_op::select_font:
        case dc_op::polyline:
        case dc_op::polygon:
            return 0;
        case dc_op::set_map_mode:
        case dc_op::restore_dc:
        case dc_op::set_text_color:
        case dc_op::set_bk_color:
        case dc_op::set_bk_mode:
        case dc_op::set_text_align:
        case dc_op::set_rop2:
        case dc_op::set_poly_fill_mode:
            return 1;
        case dc_op::select_clip_rect:
            return call.v[0] ? 5 : 1;
        case dc_op::set_pixel:
            return 3;
        case dc_op::intersect_clip_rect:
        case dc_op::rectangle:
        case dc_op::ellipse:
        case dc_op::fill_rect:
            return 4;
        case dc_op::pat_blt:
        case dc_op::draw_text:
            return 5;
        default:
            return 2;
    }
}

std::string colour_text(int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d)", red_of(COLORREF(c)), green_of(COLORREF(c)),
                  blue_of(COLORREF(c)));
    return buf;
}

const char* pen_style_name(int style) {
    static const char* const names[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "null"};
    return style >= 0 && style <= PS_NULL ? names[style] : "?";
}

}  // namespace

std::string to_text(const dc_record& r) {
    std::string line = dc_op_name(r.op);
    switch (r.op) {
        case dc_op::select_pen:
            line += std::string(" ") + pen_style_name(r.pen.style) + " " + std::to_string(r.pen.width) + " " +
                    colour_text(int(r.pen.color));
            return line;
        case dc_op::select_brush:
            if (r.brush.style == BS_NULL) return line += " null";
            return (line += " solid ") += colour_text(int(r.brush.color));
        case dc_op::select_font:
            ((line += " \"") += r.font.face_name) += "\" ";
            line += std::to_string(r.font.height) + " " + std::to_string(r.font.weight) + " " +
                    std::to_string(r.font.escapement) + (r.font.italic ? " italic" : "");
            return line;
        case dc_op::set_text_color:
        case dc_op::set_bk_color:
            return line + " " + colour_text(r.args[0]);
        case dc_op::set_pixel:
            return line + " " + std::to_string(r.args[0]) + " " + std::to_string(r.args[1]) + " " +
                   colour_text(r.args[2]);
        case dc_op::pat_blt: {
            char op[16];
            std::snprintf(op, sizeof op, "0x%06x", unsigned(r.args[4]));
            for (int i = 0; i < 4; ++i) (line += ' ') += std::to_string(r.args[std::size_t(i)]);
            return (line += ' ') += op;
        }
        default:
            break;
    }
    for (int a : r.args) (line += ' ') += std::to_string(a);
    if (r.op == dc_op::fill_rect) {
        line += ' ';
        line += r.brush.style == BS_NULL ? std::string("null") : colour_text(int(r.brush.color));
    }
    for (const dc_point& p : r.points) {
        ((line += " (") += std::to_string(p.x)) += ',';
        (line += std::to_string(p.y)) += ')';
    }
    if (r.op == dc_op::text_out || r.op == dc_op::draw_text) ((line += " \"") += r.text) += '"';
    return line;
}

recording_dc::recording_dc(const device_caps& caps) : caps_(caps) {}

recording_dc::recording_dc(const DC& reference) : reference_(&reference) {
    caps_.technology = DT_METAFILE;
    caps_.horz_res = reference.get_device_caps(HORZRES);
    caps_.vert_res = reference.get_device_caps(VERTRES);
    caps_.horz_mm = reference.get_device_caps(HORZSIZE);
    caps_.vert_mm = reference.get_device_caps(VERTSIZE);
    caps_.dpi_x = reference.get_device_caps(LOGPIXELSX);
    caps_.dpi_y = reference.get_device_caps(LOGPIXELSY);
    caps_.bits_pixel = reference.get_device_caps(BITSPIXEL);
}

std::vector<std::string> recording_dc::log() const {
    std::vector<std::string> lines;
    lines.reserve(records_.size());
    for (const dc_record& r : records_) lines.push_back(to_text(r));
    return lines;
}

int recording_dc::dev_caps(int index) const {
    switch (index) {
        case TECHNOLOGY:
            return caps_.technology;
        case HORZSIZE:
            return caps_.horz_mm;
        case VERTSIZE:
            return caps_.vert_mm;
        case HORZRES:
            return caps_.horz_res;
        case VERTRES:
            return caps_.vert_res;
        case BITSPIXEL:
            return caps_.bits_pixel;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case LOGPIXELSX:
            return caps_.dpi_x;
        case LOGPIXELSY:
            return caps_.dpi_y;
        default:
            return 0;
    }
}

text_metrics recording_dc::dev_text_metrics(const log_font& font) const {
    if (reference_) return reference_->measure_font(font);
    text_metrics m;
    int em = 0;
    if (font.height < 0) {
        em = -font.height;
        m.internal_leading = em / 8;
        m.height = em + m.internal_leading;
    } else {
        m.height = std::max(1, font.height);
        m.internal_leading = m.height / 9;
        em = m.height - m.internal_leading;
    }
    m.descent = m.height / 5;
    m.ascent = m.height - m.descent;
    const bool fixed = fixed_pitch_face(font);
    m.ave_char_width = std::max(1, fixed ? em * 3 / 5 : em / 2);
    m.max_char_width = fixed ? m.ave_char_width : std::max(1, em);
    m.weight = font.weight == FW_DONTCARE ? FW_NORMAL : font.weight;
    m.italic = font.italic;
    m.pitch_and_family =
        (fixed ? 0 : TMPF_VARIABLE_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | (font.pitch_and_family & 0xF0);
    return m;
}

int recording_dc::dev_text_width(const log_font& font, std::string_view text) const {
    if (reference_) return reference_->measure_text(font, text);
    return int(text.size()) * dev_text_metrics(font).ave_char_width;
}

void recording_dc::record(const dc_call& call) {
    dc_record r;
    r.op = call.op;
    r.args.assign(call.v, call.v + argument_count(call.op, call));
    if (call.points) r.points.assign(call.points, call.points + call.count);
    r.text = std::string(call.text);
    if (call.pen) r.pen = *call.pen;
    if (call.brush) r.brush = *call.brush;
    if (call.font) r.font = *call.font;
    records_.push_back(std::move(r));
}

// ---- Replay -------------------------------------------------------------------------------------

namespace {

// The objects made for one replay, shared between equal selections and deleted at the end. A
// picture may select tens of thousands of pens, so they are found by key.
class replay_objects {
   public:
    ~replay_objects() {
        for (auto& [desc, h] : pens_) delete_object(h);
        for (auto& [desc, h] : brushes_) delete_object(h);
        for (auto& [desc, h] : fonts_) delete_object(h);
    }
    HPEN pen(const log_pen& d) {
        auto [at, made] = pens_.try_emplace(std::tuple(d.style, d.width, d.color), nullptr);
        if (made) at->second = create_pen_indirect(d);
        return at->second;
    }
    HBRUSH brush(const log_brush& d) {
        auto [at, made] = brushes_.try_emplace(std::pair(d.style, d.color), nullptr);
        if (made) at->second = create_brush_indirect(d);
        return at->second;
    }
    HFONT font(const log_font& d) {
        for (auto& [desc, h] : fonts_)
            if (desc == d) return h;
        fonts_.emplace_back(d, create_font_indirect(d));
        return fonts_.back().second;
    }
    bool thin = false;                     // polylines thinned to the target's pixels
    std::vector<dc_point> points, device;  // scratch of the thinned lines
    std::vector<std::uint8_t> cells, lit;  // scratch of dense lines drawn as pixels
    std::vector<COLORREF> pixels;

   private:
    std::map<std::tuple<int, int, COLORREF>, HPEN> pens_;
    std::map<std::pair<int, COLORREF>, HBRUSH> brushes_;
    std::vector<std::pair<log_font, HFONT>> fonts_;
};

// Thins `points` (logical units of dc) to what can show on its pixels: the column extremes of
// their device points. Returns the points to draw (`points` itself when nothing could go).
const std::vector<dc_point>& thinned(const DC& dc, const std::vector<dc_point>& points, replay_objects& o) {
    const std::size_t n = points.size();
    o.device.assign(points.begin(), points.end());
    dc.lp_to_dp(o.device.data(), int(n));
    o.points.clear();
    column_extremes(
        n, [&](std::size_t i) { return o.device[i]; }, [&](std::size_t i) { o.points.push_back(points[i]); });
    return o.points.size() < n ? o.points : points;
}

// A decoded picture's bitmap: drawn whole where the target draws images, else as runs of one
// colour over its cells, each run one fill_rect in the picture's units. The runs are bounded by
// the target's pixels: a row of cells no device pixel high draws nothing and is left out, and a
// cell no device pixel wide joins the run it lies in, which covers the same pixels as the cells
// drawn one by one.
void draw_bitmap(const dc_record& r, DC& dc, replay_objects& o) {
    const std::vector<int>& a = r.args;
    if (!r.image || a.size() != 5 || a[4] < 1) return;
    const dc_image& image = *r.image;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return;
    if (dc.draw_image(dc_rect{a[0], a[1], a[2], a[3]}, image.width, image.height, image.pixels.data()))
        return;
    const std::size_t columns = std::size_t(a[4]);
    if (r.points.size() < columns + 3) return;
    const std::size_t rows = r.points.size() - columns - 2;
    const dc_point* xs = r.points.data();
    const dc_point* ys = xs + columns + 1;
    for (std::size_t c = 0; c < columns; ++c)
        if (xs[c].y < 0 || xs[c].y >= image.width) return;
    for (std::size_t k = 0; k < rows; ++k)
        if (ys[k].y < 0 || ys[k].y >= image.height) return;
    // Where the edges land on the device: columns from the x of the first edges, rows from the y
    // of the others.
    o.device.resize(r.points.size());
    for (std::size_t c = 0; c <= columns; ++c) o.device[c] = {xs[c].x, ys[0].x};
    for (std::size_t k = 0; k <= rows; ++k) o.device[columns + 1 + k] = {xs[0].x, ys[k].x};
    dc.lp_to_dp(o.device.data(), int(o.device.size()));
    const dc_point* dx = o.device.data();
    const dc_point* dy = dx + columns + 1;
    const auto narrow = [&](std::size_t c) { return dx[c].x == dx[c + 1].x; };
    for (std::size_t k = 0; k < rows; ++k) {
        if (dy[k].y == dy[k + 1].y) continue;
        const COLORREF* row = &image.pixels[std::size_t(ys[k].y) * std::size_t(image.width)];
        const int top = std::min(ys[k].x, ys[k + 1].x), bottom = std::max(ys[k].x, ys[k + 1].x);
        for (std::size_t c = 0; c < columns;) {
            if (narrow(c)) {
                ++c;
                continue;
            }
            const COLORREF colour = row[xs[c].y];
            std::size_t end = c + 1;
            while (end < columns && (narrow(end) || row[xs[end].y] == colour)) ++end;
            const int left = std::min(xs[c].x, xs[end].x), right = std::max(xs[c].x, xs[end].x);
            dc.fill_rect(dc_rect{left, top, right, bottom}, o.brush(log_brush{BS_SOLID, colour}));
            c = end;
        }
    }
}

// ---- Dense lines on a page ------------------------------------------------------------------------

// A page takes vectors, and each point of a line costs it bytes to write and to compress whatever
// pixels it covers. Polylines drawn with solid pens in such numbers that their points outnumber an
// eighth of the pixels they span go to the page as those pixels, handed over in strips of rows as
// images whose unlit pixels leave the page as it is. Their centre lines are walked as a window
// walks its thin lines, into one cell a device pixel (an index into the run's colours); a wider
// pen, of one colour, then lights the pixels whose centres lie within half its width of a lit
// centre (the round ends and joins of the page's own lines).
constexpr std::size_t pixels_per_point = 8;
constexpr std::size_t band_cells = std::size_t(1) << 25;    // cells walked at once
constexpr std::size_t strip_pixels = std::size_t(1) << 20;  // pixels of one image
constexpr int widest_pen = 16;

// Polylines and pen selections from one record on, drawn with solid pens (or none) of one width on
// the device, in at most 255 colours, or in one when wider than a pixel.
struct dense_run {
    std::size_t first = 0, end = 0;
    std::size_t points = 0;  // of the polylines that draw
    int width = 0;           // of the pens that draw, in device pixels
    dc_rect bounds;          // logical, the points' least and greatest coordinates
    log_pen start_pen;
    std::vector<COLORREF> colours;
};

// Where a colour is among the run's (from 1), 0 when it is not and there is no room for it.
std::uint8_t colour_cell(std::vector<COLORREF>& colours, COLORREF colour) {
    const auto at = std::find(colours.begin(), colours.end(), colour);
    if (at != colours.end()) return std::uint8_t(at - colours.begin() + 1);
    if (colours.size() == 255) return 0;
    colours.push_back(colour);
    return std::uint8_t(colours.size());
}

bool solid_or_none(const log_pen& pen) {
    return pen.style == PS_SOLID || pen.style == PS_NULL;
}

dense_run find_dense_run(const DC& dc, const std::vector<dc_record>& records, std::size_t first) {
    dense_run run;
    run.first = run.end = first;
    if (dc.get_rop2() != R2_COPYPEN || !get_object(dc.current_pen(), &run.start_pen) ||
        !solid_or_none(run.start_pen))
        return run;
    const log_pen* pen = &run.start_pen;
    std::size_t k = first;
    for (; k < records.size(); ++k) {
        const dc_record& r = records[k];
        if (r.op == dc_op::select_pen) {
            if (!solid_or_none(r.pen)) break;
            pen = &r.pen;
            continue;
        }
        if (r.op != dc_op::polyline) break;
        if (pen->style == PS_NULL || r.points.size() < 2) continue;
        const int width = dc.pen_width_on_device(pen->width);
        if (width > widest_pen || (run.width != 0 && width != run.width)) break;
        if (width > 1 && !run.colours.empty() && run.colours[0] != pen->color) break;
        if (colour_cell(run.colours, pen->color) == 0) break;
        run.width = width;
        for (const dc_point& p : r.points) {
            if (run.points == 0) run.bounds = dc_rect{p.x, p.y, p.x, p.y};
            run.bounds.left = std::min(run.bounds.left, p.x),
            run.bounds.right = std::max(run.bounds.right, p.x);
            run.bounds.top = std::min(run.bounds.top, p.y),
            run.bounds.bottom = std::max(run.bounds.bottom, p.y);
            ++run.points;
        }
    }
    run.end = k;
    return run;
}

// The pixels a pen `width` wide lights around a centre pixel (x, y), row by row: an odd width is
// centred on the pixel, an even one on its top left corner, as the page centres its lines on the
// corners of its pixels.
struct pen_row {
    int dy, left, right;  // lights x + left to x + right on row y + dy
};
std::vector<pen_row> pen_rows(int width) {
    std::vector<pen_row> rows;
    const int half = width / 2;
    const double centre = width % 2 ? 0.0 : 0.5, reach = width * width / 4.0;
    for (int dy = -half; dy <= width - 1 - half; ++dy) {
        pen_row row{dy, width, -width};
        for (int dx = -half; dx <= width - 1 - half; ++dx) {
            const double ex = dx + centre, ey = dy + centre;
            if (ex * ex + ey * ey > reach) continue;
            row.left = std::min(row.left, dx), row.right = std::max(row.right, dx);
        }
        if (row.left <= row.right) rows.push_back(row);
    }
    return rows;
}

// The centre lines of the run walked into the cells of `area` (device units), each through the
// column extremes of its device points (as thinned() keeps them); a wide pen's lines also light
// their last point.
void walk_dense_run(const DC& dc, const std::vector<dc_record>& records, dense_run& run, const dc_rect& area,
                    replay_objects& o) {
    const std::size_t width = std::size_t(area.width());
    std::uint8_t cell = run.start_pen.style == PS_NULL ? 0 : colour_cell(run.colours, run.start_pen.color);
    const auto plot = [&](int x, int y, std::int64_t) {
        o.cells[std::size_t(y - area.top) * width + std::size_t(x - area.left)] = cell;
    };
    for (std::size_t k = run.first; k < run.end; ++k) {
        const dc_record& r = records[k];
        if (r.op == dc_op::select_pen) {
            cell = r.pen.style == PS_NULL ? 0 : colour_cell(run.colours, r.pen.color);
            continue;
        }
        if (cell == 0 || r.points.size() < 2) continue;
        o.device.assign(r.points.begin(), r.points.end());
        dc.lp_to_dp(o.device.data(), int(o.device.size()));
        const dc_point* last = nullptr;
        column_extremes(
            o.device.size(), [&](std::size_t i) { return o.device[i]; },
            [&](std::size_t i) {
                if (last) dc_detail::walk_line(*last, o.device[i], area, plot);
                last = &o.device[i];
            });
        if (run.width > 1 && last->x >= area.left && last->x < area.right && last->y >= area.top &&
            last->y < area.bottom)
            plot(last->x, last->y, 0);
    }
}

// The lit pixels of rows top to bottom of the band, into o.lit (a row of the band's width each),
// from the centres walked into the cells of `area`, which reaches beyond the band by the pen's
// width on every side.
void light_strip(const dense_run& run, const std::vector<pen_row>& pen, const dc_rect& band,
                 const dc_rect& area, int top, int bottom, replay_objects& o) {
    const std::size_t width = std::size_t(band.width()), area_width = std::size_t(area.width());
    const std::size_t offset = std::size_t(band.left - area.left);
    o.lit.assign(width * std::size_t(bottom - top), 0);
    if (run.width == 1) {
        for (int y = top; y < bottom; ++y)
            std::copy_n(&o.cells[std::size_t(y - area.top) * area_width + offset], width,
                        &o.lit[std::size_t(y - top) * width]);
        return;
    }
    for (int cy = std::max(area.top, top - run.width); cy < std::min(area.bottom, bottom + run.width); ++cy) {
        const std::uint8_t* centres = &o.cells[std::size_t(cy - area.top) * area_width];
        for (std::size_t i = 0; i < area_width; ++i) {
            if (centres[i] == 0) continue;
            const int cx = area.left + int(i);
            for (const pen_row& p : pen) {
                const int y = cy + p.dy;
                if (y < top || y >= bottom) continue;
                const int left = std::max(band.left, cx + p.left),
                          right = std::min(band.right - 1, cx + p.right);
                if (left > right) continue;
                std::fill(&o.lit[std::size_t(y - top) * width + std::size_t(left - band.left)],
                          &o.lit[std::size_t(y - top) * width + std::size_t(right - band.left)] + 1,
                          centres[i]);
            }
        }
    }
}

// Hands the lit pixels of the band to the page in strips of rows, each cut to the part of it that
// is lit. False when the page refuses the first image (nothing was drawn then).
bool hand_over_band(DC& dc, const dense_run& run, const dc_rect& band, const dc_rect& area, replay_objects& o,
                    bool& handed) {
    const std::size_t width = std::size_t(band.width());
    const int strip_rows = int(std::max<std::size_t>(1, strip_pixels / width));
    const std::vector<pen_row> pen = pen_rows(run.width);
    for (int top = band.top; top < band.bottom; top += strip_rows) {
        const int bottom = std::min(band.bottom, top + strip_rows);
        light_strip(run, pen, band, area, top, bottom, o);
        std::size_t left = width, right = 0;
        int lit_top = bottom, lit_bottom = top;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = &o.lit[std::size_t(y - top) * width];
            const std::uint8_t* end = row + width;
            const std::uint8_t* lit = std::find_if(row, end, [](std::uint8_t c) { return c != 0; });
            if (lit == end) continue;
            const std::uint8_t* back = end;
            while (*(back - 1) == 0) --back;
            left = std::min(left, std::size_t(lit - row)), right = std::max(right, std::size_t(back - row));
            lit_top = std::min(lit_top, y), lit_bottom = y + 1;
        }
        if (lit_top >= lit_bottom) continue;
        const std::size_t w = right - left;
        o.pixels.resize(w * std::size_t(lit_bottom - lit_top));
        COLORREF* out = o.pixels.data();
        for (int y = lit_top; y < lit_bottom; ++y) {
            const std::uint8_t* row = &o.lit[std::size_t(y - top) * width + left];
            for (std::size_t x = 0; x < w; ++x) *out++ = row[x] ? run.colours[row[x] - 1u] : CLR_INVALID;
        }
        const dc_rect box{band.left + int(left), lit_top, band.left + int(right), lit_bottom};
        if (!dc.draw_device_image(box, box.width(), box.height(), o.pixels.data()) && !handed) return false;
        handed = true;
    }
    return true;
}

// Draws the run on a page as pixels when that costs the page less than lines; false when it is
// left to be drawn as lines (nothing was drawn then): on a page that draws no images, or when
// nothing of it lights a pixel.
bool draw_as_pixels(const std::vector<dc_record>& records, dense_run& run, DC& dc, replay_objects& o) {
    dc_point corners[2] = {{run.bounds.left, run.bounds.top}, {run.bounds.right, run.bounds.bottom}};
    dc.lp_to_dp(corners, 2);
    const int reach = run.width;  // beyond the centres, enough for the pen
    dc_rect box{std::min(corners[0].x, corners[1].x) - reach, std::min(corners[0].y, corners[1].y) - reach,
                std::max(corners[0].x, corners[1].x) + 1 + reach,
                std::max(corners[0].y, corners[1].y) + 1 + reach};
    {
        // The clip, in device units to a pixel or two (the page clips the images exactly).
        dc_rect clip;
        dc.get_clip_box(&clip);
        dc_point edges[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
        dc.lp_to_dp(edges, 2);
        const dc_size page = dc.device_size();
        box = dc_detail::intersect(box, dc_rect{std::max(0, std::min(edges[0].x, edges[1].x) - 2),
                                                std::max(0, std::min(edges[0].y, edges[1].y) - 2),
                                                std::min(page.cx, std::max(edges[0].x, edges[1].x) + 2),
                                                std::min(page.cy, std::max(edges[0].y, edges[1].y) + 2)});
    }
    if (box.empty()) return false;
    const std::size_t width = std::size_t(box.width());
    if (run.points * pixels_per_point < width * std::size_t(box.height())) return false;
    const std::size_t area_width = width + 2 * std::size_t(reach);
    const int band_rows = int(std::max<std::size_t>(1, band_cells / std::max<std::size_t>(area_width, 1)));
    bool handed = false;
    for (int top = box.top; top < box.bottom; top += band_rows) {
        const dc_rect band{box.left, top, box.right, std::min(box.bottom, top + band_rows)};
        const dc_rect area{band.left - reach, band.top - reach, band.right + reach, band.bottom + reach};
        o.cells.assign(area_width * std::size_t(area.height()), 0);
        walk_dense_run(dc, records, run, area, o);
        if (!hand_over_band(dc, run, band, area, o, handed)) return false;
    }
    if (!handed) return false;
    for (std::size_t k = run.end; k-- > run.first;)
        if (records[k].op == dc_op::select_pen) {
            dc.select_object(o.pen(records[k].pen));
            break;
        }
    return true;
}

void replay_one(const dc_record& r, DC& dc, int base_level, replay_objects& objects);

// Draws the polylines and pen selections from `first` on a page, as pixels where they are dense;
// the record after those drawn (`first` when the pen in force is not a solid one).
std::size_t draw_polylines_on_page(const std::vector<dc_record>& records, std::size_t first, DC& dc,
                                   int base_level, replay_objects& o) {
    dense_run run = find_dense_run(dc, records, first);
    if (run.points > 0 && draw_as_pixels(records, run, dc, o)) return run.end;
    for (std::size_t k = run.first; k < run.end; ++k) replay_one(records[k], dc, base_level, o);
    return run.end;
}

void replay_one(const dc_record& r, DC& dc, int base_level, replay_objects& objects) {
    const std::vector<int>& a = r.args;
    switch (r.op) {
        case dc_op::set_map_mode:
            dc.set_map_mode(a[0]);
            break;
        case dc_op::set_window_ext:
            dc.set_window_ext(a[0], a[1]);
            break;
        case dc_op::set_viewport_ext:
            dc.set_viewport_ext(a[0], a[1]);
            break;
        case dc_op::set_window_org:
            dc.set_window_org(a[0], a[1]);
            break;
        case dc_op::set_viewport_org:
            dc.set_viewport_org(a[0], a[1]);
            break;
        case dc_op::offset_viewport_org:
            dc.offset_viewport_org(a[0], a[1]);
            break;
        case dc_op::save_dc:
            dc.save_dc();
            break;
        case dc_op::restore_dc:
            dc.restore_dc(a[0] > 0 ? base_level + a[0] : a[0]);
            break;
        case dc_op::intersect_clip_rect:
            dc.intersect_clip_rect(a[0], a[1], a[2], a[3]);
            break;
        case dc_op::select_clip_rect: {
            const dc_rect clip{a.size() == 5 ? a[1] : 0, a.size() == 5 ? a[2] : 0, a.size() == 5 ? a[3] : 0,
                               a.size() == 5 ? a[4] : 0};
            dc.select_clip_rect(a[0] ? &clip : nullptr);
            break;
        }
        case dc_op::select_pen:
            dc.select_object(objects.pen(r.pen));
            break;
        case dc_op::select_brush:
            dc.select_object(objects.brush(r.brush));
            break;
        case dc_op::select_font:
            dc.select_object(objects.font(r.font));
            break;
        case dc_op::set_text_color:
            dc.set_text_color(COLORREF(a[0]));
            break;
        case dc_op::set_bk_color:
            dc.set_bk_color(COLORREF(a[0]));
            break;
        case dc_op::set_bk_mode:
            dc.set_bk_mode(a[0]);
            break;
        case dc_op::set_text_align:
            dc.set_text_align(unsigned(a[0]));
            break;
        case dc_op::set_rop2:
            dc.set_rop2(a[0]);
            break;
        case dc_op::set_poly_fill_mode:
            dc.set_poly_fill_mode(a[0]);
            break;
        case dc_op::move_to:
            dc.move_to(a[0], a[1]);
            break;
        case dc_op::line_to:
            dc.line_to(a[0], a[1]);
            break;
        case dc_op::polyline: {
            const std::vector<dc_point>& points = objects.thin ? thinned(dc, r.points, objects) : r.points;
            dc.polyline(points.data(), int(points.size()));
            break;
        }
        case dc_op::polygon:
            dc.polygon(r.points.data(), int(r.points.size()));
            break;
        case dc_op::rectangle:
            dc.rectangle(a[0], a[1], a[2], a[3]);
            break;
        case dc_op::ellipse:
            dc.ellipse(a[0], a[1], a[2], a[3]);
            break;
        case dc_op::fill_rect:
            dc.fill_rect(dc_rect{a[0], a[1], a[2], a[3]}, objects.brush(r.brush));
            break;
        case dc_op::pat_blt:
            dc.pat_blt(a[0], a[1], a[2], a[3], std::uint32_t(a[4]));
            break;
        case dc_op::set_pixel:
            dc.set_pixel(a[0], a[1], COLORREF(a[2]));
            break;
        case dc_op::text_out:
            dc.text_out(a[0], a[1], r.text);
            break;
        case dc_op::draw_text: {
            dc_rect box{a[0], a[1], a[2], a[3]};
            dc.draw_text(r.text, &box, unsigned(a[4]));
            break;
        }
        case dc_op::draw_image:
            draw_bitmap(r, dc, objects);
            break;
        case dc_op::count:
            break;
    }
}

}  // namespace

void replay(const std::vector<dc_record>& records, DC& target, bool thin) {
    replay_objects objects;
    objects.thin = thin;
    const bool page = thin && target.get_device_caps(TECHNOLOGY) == DT_RASPRINTER;
    const int base_level = target.save_dc();
    for (std::size_t i = 0; i < records.size();) {
        if (page && records[i].op == dc_op::polyline) {
            const std::size_t next = draw_polylines_on_page(records, i, target, base_level, objects);
            if (next > i) {
                i = next;
                continue;
            }
        }
        replay_one(records[i], target, base_level, objects);
        ++i;
    }
    target.restore_dc(base_level);
}
