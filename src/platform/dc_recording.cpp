#include "platform/dc_recording.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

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

   private:
    std::map<std::tuple<int, int, COLORREF>, HPEN> pens_;
    std::map<std::pair<int, COLORREF>, HBRUSH> brushes_;
    std::vector<std::pair<log_font, HFONT>> fonts_;
};

// Thins `points` (logical units of dc) to what can show on its pixels: of a run of points that
// fall in one device column, only the first, the lowest, the highest and the last are kept, in
// their order. A thin solid line through them touches the same pixels as through them all.
// Returns the points to draw (`points` itself when nothing could go).
const std::vector<dc_point>& thinned(const DC& dc, const std::vector<dc_point>& points, replay_objects& o) {
    const std::size_t n = points.size();
    o.device.assign(points.begin(), points.end());
    dc.lp_to_dp(o.device.data(), int(n));
    o.points.clear();
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i + 1, low = i, high = i;
        while (end < n && o.device[end].x == o.device[i].x) {
            if (o.device[end].y < o.device[low].y) low = end;
            if (o.device[end].y > o.device[high].y) high = end;
            ++end;
        }
        const std::size_t last = end - 1;
        std::size_t keep[4] = {i, std::min(low, high), std::max(low, high), last};
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1]) o.points.push_back(points[keep[k]]);
        i = end;
    }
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
    const int base_level = target.save_dc();
    for (const dc_record& r : records) replay_one(r, target, base_level, objects);
    target.restore_dc(base_level);
}
