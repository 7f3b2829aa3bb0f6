// Reading metafiles of the three forms into drawing calls, and playing them into a rectangle.
// Every record is read through a reader bounded to the record itself, and every count is checked
// against the bytes the record has before anything is taken from it: a short or lying file is
// refused as a whole.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/metafile.h"
#include "platform/metafile_format.h"

using namespace metafile_format;

namespace {

constexpr std::size_t most_objects = 65536;
constexpr std::uintmax_t largest_file = 256u << 20;

struct file_object {
    enum kind_t { none, a_pen, a_brush, a_font, a_region, other } kind = none;
    log_pen pen;
    log_brush brush;
    log_font font;
    dc_rect box;
};

// Where logical units of an enhanced file land in its reference device's pixels.
struct emf_mapping {
    int mode = MM_TEXT;
    dc_point window_org, viewport_org;
    dc_size window_ext{1, 1}, viewport_ext{1, 1};
};

// Builds the picture's calls. A 16-bit file keeps its window records (the player's viewport is the
// target rectangle, as the window of such a file is meant to be); an enhanced file's coordinates
// are taken through its own mapping into reference pixels.
class picture_builder {
   public:
    picture_builder(metafile_picture& picture, bool enhanced) : pic_(picture), enhanced_(enhanced) {}

    std::vector<file_object> objects;

    dc_point point(int x, int y) {
        const dc_point p{convert(x, sx_, ox_), convert(y, sy_, oy_)};
        if (!enhanced_) extend(p);
        return p;
    }
    dc_rect rect(int l, int t, int r, int b) {
        const dc_point a = point(l, t), c = point(r, b);
        return dc_rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    int length_x(int v) const { return int(std::lround(v * std::fabs(sx_))); }
    int length_y(int v) const { return int(std::lround(v * std::fabs(sy_))); }

    void emit(dc_op op, std::initializer_list<int> args) {
        dc_record r;
        r.op = op;
        r.args.assign(args);
        pic_.records.push_back(std::move(r));
    }
    void emit_points(dc_op op, std::vector<dc_point> points) {
        dc_record r;
        r.op = op;
        r.points = std::move(points);
        pic_.records.push_back(std::move(r));
    }
    void emit_text(int x, int y, std::string text) {
        const dc_point p = point(x, y);
        dc_record r;
        r.op = dc_op::text_out;
        r.args = {p.x, p.y};
        r.text = std::move(text);
        pic_.records.push_back(std::move(r));
    }
    void emit_select(const file_object& o) {
        dc_record r;
        if (o.kind == file_object::a_pen) {
            r.op = dc_op::select_pen;
            r.pen = o.pen;
            r.pen.width = length_x(o.pen.width);
        } else if (o.kind == file_object::a_brush) {
            r.op = dc_op::select_brush;
            r.brush = o.brush;
        } else if (o.kind == file_object::a_font) {
            r.op = dc_op::select_font;
            r.font = o.font;
            r.font.height = o.font.height < 0 ? -length_y(-o.font.height) : length_y(o.font.height);
            r.font.width = length_x(o.font.width);
        } else {
            return;
        }
        pic_.records.push_back(std::move(r));
    }
    void clip_to(const std::optional<dc_rect>& box) {
        emit(dc_op::select_clip_rect, {0});
        if (box) emit(dc_op::intersect_clip_rect, {box->left, box->top, box->right, box->bottom});
    }

    // Saved states: a restore that names no state the file saved is left out, so the file can
    // never restore what the player or its caller saved.
    void save() {
        saved_.push_back(map_);
        emit(dc_op::save_dc, {});
    }
    void restore(int level) {
        const int depth = int(saved_.size());
        const int back = level < 0 ? -level : depth - level + 1;
        if (level == 0 || back < 1 || back > depth) return;
        map_ = saved_[std::size_t(depth - back)];
        saved_.resize(std::size_t(depth - back));
        update_mapping();
        emit(dc_op::restore_dc, {-back});
    }

    // 16-bit files: the first window names the picture's space.
    void window_org(int x, int y) {
        if (!org_seen_) first_org_ = {x, y};
        org_seen_ = true;
        emit(dc_op::set_window_org, {x, y});
    }
    void window_ext(int cx, int cy) {
        if (!ext_seen_ && cx != 0 && cy != 0) {
            first_ext_ = {cx, cy};
            ext_seen_ = true;
        }
        emit(dc_op::set_window_ext, {cx, cy});
    }
    std::optional<dc_rect> window_bounds() const {
        if (!ext_seen_) return std::nullopt;
        return dc_rect{first_org_.x, first_org_.y, first_org_.x + first_ext_.cx,
                       first_org_.y + first_ext_.cy};
    }
    std::optional<dc_rect> drawn_extent() const { return drawn_; }

    // Enhanced files: the mapping in force, kept in reference pixels.
    emf_mapping& mapping() { return map_; }
    void set_pixels_per_mm(double x, double y) {
        px_per_mm_x_ = x;
        px_per_mm_y_ = y;
    }
    void update_mapping();

   private:
    static int convert(int v, double s, double o) {
        const double d = std::clamp(v * s + o, -1073741824.0, 1073741824.0);
        return int(std::lround(d));
    }
    void extend(dc_point p) {
        if (!drawn_)
            drawn_ = dc_rect{p.x, p.y, p.x, p.y};
        else
            drawn_ = dc_rect{std::min(drawn_->left, p.x), std::min(drawn_->top, p.y),
                             std::max(drawn_->right, p.x), std::max(drawn_->bottom, p.y)};
    }

    metafile_picture& pic_;
    bool enhanced_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
    double px_per_mm_x_ = 96 / 25.4, px_per_mm_y_ = 96 / 25.4;
    emf_mapping map_;
    std::vector<emf_mapping> saved_;
    bool org_seen_ = false, ext_seen_ = false;
    dc_point first_org_;
    dc_size first_ext_;
    std::optional<dc_rect> drawn_;
};

void picture_builder::update_mapping() {
    const emf_mapping& m = map_;
    // Logical units per millimetre of the fixed modes (their y axis points up).
    const double units_per_mm[] = {10.0, 100.0, 100 / 25.4, 1000 / 25.4, 1440 / 25.4};
    if (m.mode >= 2 && m.mode <= 6) {
        sx_ = px_per_mm_x_ / units_per_mm[m.mode - 2];
        sy_ = -px_per_mm_y_ / units_per_mm[m.mode - 2];
    } else if ((m.mode == MM_ANISOTROPIC || m.mode == MM_ISOTROPIC) && m.window_ext.cx && m.window_ext.cy) {
        sx_ = double(m.viewport_ext.cx) / m.window_ext.cx;
        sy_ = double(m.viewport_ext.cy) / m.window_ext.cy;
        if (m.mode == MM_ISOTROPIC) {
            const double s = std::min(std::fabs(sx_), std::fabs(sy_));
            sx_ = std::copysign(s, sx_);
            sy_ = std::copysign(s, sy_);
        }
    } else {
        sx_ = sy_ = 1;
    }
    ox_ = m.viewport_org.x - m.window_org.x * sx_;
    oy_ = m.viewport_org.y - m.window_org.y * sy_;
}

file_object* object_at(std::vector<file_object>& table, std::size_t index) {
    return index < table.size() && table[index].kind != file_object::none ? &table[index] : nullptr;
}

// ---- The 16-bit form ---------------------------------------------------------------------------------

// The lowest free slot takes a new object, as the form expects.
bool add_object(std::vector<file_object>& table, const file_object& o) {
    for (file_object& slot : table)
        if (slot.kind == file_object::none) {
            slot = o;
            return true;
        }
    if (table.size() >= most_objects) return false;
    table.push_back(o);
    return true;
}

// Points of a polygon or polyline: count at `at`, pairs of 16-bit words after it.
bool read_points16(byte_reader& p, std::size_t at, std::size_t count, picture_builder& b,
                   std::vector<dc_point>* out) {
    if (!p.has(at, count * 4)) return false;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i) out->push_back(b.point(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return true;
}

std::string bytes_text(byte_reader& p, std::size_t at, std::size_t n) {
    if (!p.has(at, n)) {
        p.u8(p.size());  // marks the record bad
        return {};
    }
    return std::string(reinterpret_cast<const char*>(p.at(at)), n);
}

file_object wmf_font(byte_reader& p) {
    file_object o;
    o.kind = file_object::a_font;
    log_font& f = o.font;
    f.height = p.i16(0);
    f.width = p.i16(2);
    f.escapement = p.i16(4);
    f.orientation = p.i16(6);
    f.weight = p.i16(8);
    f.italic = p.u8(10);
    f.underline = p.u8(11);
    f.strike_out = p.u8(12);
    f.char_set = p.u8(13);
    f.out_precision = p.u8(14);
    f.clip_precision = p.u8(15);
    f.quality = p.u8(16);
    f.pitch_and_family = p.u8(17);
    for (std::size_t i = 0; i + 1 < std::size_t(LF_FACESIZE) && p.has(18 + i, 1); ++i) {
        const char c = char(p.u8(18 + i));
        if (c == 0) break;
        f.face_name[i] = c;
    }
    return o;
}

// One record's parameters; false when the record is not sound.
bool wmf_record(std::uint16_t function, byte_reader& p, picture_builder& b) {
    std::vector<file_object>& table = b.objects;
    switch (function) {
        case META_SETWINDOWORG:
            b.window_org(p.i16(2), p.i16(0));
            break;
        case META_SETWINDOWEXT:
            b.window_ext(p.i16(2), p.i16(0));
            break;
        case META_SAVEDC:
            b.save();
            break;
        case META_RESTOREDC:
            b.restore(p.i16(0));
            break;
        case META_SETBKMODE:
            b.emit(dc_op::set_bk_mode, {p.u16(0)});
            break;
        case META_SETROP2:
            b.emit(dc_op::set_rop2, {p.u16(0)});
            break;
        case META_SETPOLYFILLMODE:
            b.emit(dc_op::set_poly_fill_mode, {p.u16(0)});
            break;
        case META_SETTEXTALIGN:
            b.emit(dc_op::set_text_align, {p.u16(0)});
            break;
        case META_SETTEXTCOLOR:
            b.emit(dc_op::set_text_color, {int(p.u32(0))});
            break;
        case META_SETBKCOLOR:
            b.emit(dc_op::set_bk_color, {int(p.u32(0))});
            break;
        case META_MOVETO:
        case META_LINETO: {
            const dc_point q = b.point(p.i16(2), p.i16(0));
            b.emit(function == META_MOVETO ? dc_op::move_to : dc_op::line_to, {q.x, q.y});
            break;
        }
        case META_POLYLINE:
        case META_POLYGON: {
            std::vector<dc_point> points;
            if (!read_points16(p, 2, p.u16(0), b, &points)) return false;
            b.emit_points(function == META_POLYGON ? dc_op::polygon : dc_op::polyline, std::move(points));
            break;
        }
        case META_POLYPOLYGON: {
            const std::size_t polygons = p.u16(0);
            std::size_t at = 2 + 2 * polygons;
            if (!p.has(2, 2 * polygons)) return false;
            for (std::size_t i = 0; i < polygons; ++i) {
                const std::size_t count = p.u16(2 + 2 * i);
                std::vector<dc_point> points;
                if (!read_points16(p, at, count, b, &points)) return false;
                b.emit_points(dc_op::polygon, std::move(points));
                at += 4 * count;
            }
            break;
        }
        case META_RECTANGLE:
        case META_ELLIPSE:
        case META_ROUNDRECT: {
            const std::size_t k = function == META_ROUNDRECT ? 4 : 0;  // corner sizes come first
            const dc_rect r = b.rect(p.i16(k + 6), p.i16(k + 4), p.i16(k + 2), p.i16(k));
            b.emit(function == META_ELLIPSE ? dc_op::ellipse : dc_op::rectangle,
                   {r.left, r.top, r.right, r.bottom});
            break;
        }
        case META_INTERSECTCLIPRECT: {
            const dc_rect r = b.rect(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
            b.emit(dc_op::intersect_clip_rect, {r.left, r.top, r.right, r.bottom});
            break;
        }
        case META_SETPIXEL: {
            const dc_point q = b.point(p.i16(6), p.i16(4));
            b.emit(dc_op::set_pixel, {q.x, q.y, int(p.u32(0))});
            break;
        }
        case META_PATBLT: {
            const dc_point q = b.point(p.i16(10), p.i16(8));
            b.emit(dc_op::pat_blt, {q.x, q.y, p.i16(6), p.i16(4), int(p.u32(0))});
            break;
        }
        case META_TEXTOUT: {
            const std::size_t n = p.u16(0), at = 2 + ((n + 1) & ~std::size_t(1));
            std::string text = bytes_text(p, 2, n);
            b.emit_text(p.i16(at + 2), p.i16(at), std::move(text));
            break;
        }
        case META_EXTTEXTOUT: {
            const std::size_t n = p.u16(4);
            const unsigned options = p.u16(6);
            const std::size_t at = (options & 0x6) ? 16 : 8;  // an opaque or clipping rectangle first
            b.emit_text(p.i16(2), p.i16(0), bytes_text(p, at, n));
            break;
        }
        case META_CREATEPENINDIRECT: {
            file_object o;
            o.kind = file_object::a_pen;
            o.pen = log_pen{p.u16(0) & 0x0F, p.i16(2), COLORREF(p.u32(6))};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            file_object o;
            o.kind = file_object::a_brush;
            o.brush = log_brush{p.u16(0) == BS_NULL ? BS_NULL : BS_SOLID, COLORREF(p.u32(2))};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEFONTINDIRECT:
            if (!add_object(table, wmf_font(p))) return false;
            break;
        case META_CREATEREGION: {
            file_object o;
            o.kind = file_object::a_region;
            o.box = b.rect(p.i16(14), p.i16(16), p.i16(18), p.i16(20));
            if (!add_object(table, o)) return false;
            break;
        }
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH: {
            // Not drawn here, but the object takes its slot; a pattern is shown as grey.
            file_object o;
            o.kind = function == META_CREATEPALETTE ? file_object::other : file_object::a_brush;
            o.brush = log_brush{BS_SOLID, RGB(128, 128, 128)};
            if (!add_object(table, o)) return false;
            break;
        }
        case META_SELECTOBJECT:
            if (const file_object* o = object_at(table, p.u16(0))) b.emit_select(*o);
            break;
        case META_DELETEOBJECT:
            if (file_object* o = object_at(table, p.u16(0))) *o = file_object{};
            break;
        case META_SELECTCLIPREGION: {
            const file_object* o = object_at(table, p.u16(0));
            b.clip_to(o && o->kind == file_object::a_region ? std::optional<dc_rect>(o->box) : std::nullopt);
            break;
        }
        default:
            break;  // mapping of the device, bitmaps, escapes: not ours to follow
    }
    return !p.bad();
}

bool decode_wmf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out) {
    metafile_picture pic;
    std::size_t at = 0;
    if (size >= 4 && byte_reader(bytes, size).u32(0) == PLACEABLE_KEY) {
        if (size < PLACEABLE_HEADER_SIZE) return false;
        byte_reader h(bytes, size);
        pic.kind = metafile_kind::placeable;
        pic.placeable = placeable_header{std::int16_t(h.i16(6)), std::int16_t(h.i16(8)),
                                         std::int16_t(h.i16(10)), std::int16_t(h.i16(12)), h.u16(14)};
        at = PLACEABLE_HEADER_SIZE;
    }
    byte_reader r(bytes + at, size - at);
    const unsigned type = r.u16(0), header_words = r.u16(2), version = r.u16(4);
    if (r.bad() || r.size() < 18 || (type != 1 && type != 2) || header_words != 9 ||
        (version != 0x0100 && version != 0x0300))
        return false;
    // The header's own size of the picture: a file cut short of it is refused.
    if (std::uint64_t(r.u32(6)) * 2 > r.size()) return false;
    picture_builder b(pic, false);
    b.objects.resize(std::min<std::size_t>(r.u16(10), most_objects));
    std::size_t pos = 18;
    while (pos < r.size()) {
        const std::uint32_t words = r.u32(pos);
        const std::uint16_t function = r.u16(pos + 4);
        if (r.bad() || words < 3 || !r.has(pos, std::size_t(words) * 2)) return false;
        if (function == META_EOF) break;
        byte_reader params(r.at(pos + 6), std::size_t(words) * 2 - 6);
        if (!wmf_record(function, params, b)) return false;
        pos += std::size_t(words) * 2;
    }
    if (const auto window = b.window_bounds())
        pic.bounds = *window;
    else if (pic.kind == metafile_kind::placeable)
        pic.bounds =
            dc_rect{pic.placeable.left, pic.placeable.top, pic.placeable.right, pic.placeable.bottom};
    else if (const auto drawn = b.drawn_extent())
        pic.bounds = dc_rect{drawn->left, drawn->top, drawn->right + 1, drawn->bottom + 1};
    *out = std::move(pic);
    return true;
}

// ---- The enhanced form -------------------------------------------------------------------------------

file_object stock_object(std::uint32_t index) {
    file_object o;
    if (HPEN pen = get_stock_pen(int(index))) {
        o.kind = file_object::a_pen;
        get_object(pen, &o.pen);
    } else if (HBRUSH brush = get_stock_brush(int(index))) {
        o.kind = file_object::a_brush;
        get_object(brush, &o.brush);
    } else if (index >= 10 && index <= 17) {
        HFONT font = get_stock_font(int(index));
        o.kind = file_object::a_font;
        get_object(font ? font : get_stock_font(SYSTEM_FONT), &o.font);
    }
    return o;
}

bool set_object(std::vector<file_object>& table, std::uint32_t index, const file_object& o) {
    if (index == 0 || index >= most_objects) return false;
    if (index >= table.size()) table.resize(index + 1);
    table[index] = o;
    return true;
}

file_object emf_font(byte_reader& p) {
    file_object o;
    o.kind = file_object::a_font;
    log_font& f = o.font;
    f.height = p.i32(12);
    f.width = p.i32(16);
    f.escapement = p.i32(20);
    f.orientation = p.i32(24);
    f.weight = p.i32(28);
    f.italic = p.u8(32);
    f.underline = p.u8(33);
    f.strike_out = p.u8(34);
    f.char_set = p.u8(35);
    f.out_precision = p.u8(36);
    f.clip_precision = p.u8(37);
    f.quality = p.u8(38);
    f.pitch_and_family = p.u8(39);
    std::u16string face;
    for (std::size_t i = 0; i < std::size_t(LF_FACESIZE) && p.has(40 + 2 * i, 2); ++i) {
        const char16_t c = p.u16(40 + 2 * i);
        if (c == 0) break;
        face += c;
    }
    const std::string name = from_utf16(face);
    std::copy_n(name.begin(), std::min(name.size(), std::size_t(LF_FACESIZE - 1)), f.face_name);
    return o;
}

bool emf_points(byte_reader& p, std::size_t at, std::size_t count, bool narrow, picture_builder& b,
                std::vector<dc_point>* out) {
    const std::size_t each = narrow ? 4 : 8;
    if (count > p.size() / each || !p.has(at, count * each)) return false;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = at + each * i;
        out->push_back(narrow ? b.point(p.i16(k), p.i16(k + 2)) : b.point(p.i32(k), p.i32(k + 4)));
    }
    return true;
}

bool emf_polypolygon(byte_reader& p, bool narrow, picture_builder& b) {
    const std::size_t polygons = p.u32(24), total = p.u32(28);
    if (polygons > p.size() / 4 || !p.has(32, 4 * polygons)) return false;
    std::size_t at = 32 + 4 * polygons, used = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        const std::size_t count = p.u32(32 + 4 * i);
        if (count > total - used) return false;
        std::vector<dc_point> points;
        if (!emf_points(p, at, count, narrow, b, &points)) return false;
        b.emit_points(dc_op::polygon, std::move(points));
        at += count * (narrow ? 4 : 8);
        used += count;
    }
    return true;
}

bool emf_text(byte_reader& p, bool wide, picture_builder& b) {
    const std::size_t n = p.u32(44), at = p.u32(48);
    if (n > p.size() || !p.has(at, wide ? 2 * n : n)) return false;
    std::string text;
    if (wide) {
        std::u16string units;
        for (std::size_t i = 0; i < n; ++i) units += char16_t(p.u16(at + 2 * i));
        text = from_utf16(units);
    } else {
        text = bytes_text(p, at, n);
    }
    b.emit_text(p.i32(36), p.i32(40), std::move(text));
    return true;
}

bool emf_mapping_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    emf_mapping& m = b.mapping();
    const int x = p.i32(8), y = type == EMR_SETMAPMODE ? 0 : p.i32(12);
    switch (type) {
        case EMR_SETMAPMODE:
            m.mode = x;
            break;
        case EMR_SETWINDOWEXTEX:
            if (x == 0 || y == 0) return true;
            m.window_ext = {x, y};
            break;
        case EMR_SETVIEWPORTEXTEX:
            if (x == 0 || y == 0) return true;
            m.viewport_ext = {x, y};
            break;
        case EMR_SETWINDOWORGEX:
            m.window_org = {x, y};
            break;
        case EMR_SETVIEWPORTORGEX:
            m.viewport_org = {x, y};
            break;
        default:
            return false;
    }
    b.update_mapping();
    return true;
}

bool emf_object_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    std::vector<file_object>& table = b.objects;
    const std::uint32_t index = p.u32(8);
    file_object o;
    switch (type) {
        case EMR_CREATEPEN:
            o.kind = file_object::a_pen;
            o.pen = log_pen{int(p.u32(12) & 0x0F), p.i32(16), COLORREF(p.u32(24))};
            return set_object(table, index, o);
        case EMR_EXTCREATEPEN:
            o.kind = file_object::a_pen;
            o.pen = log_pen{int(p.u32(28) & 0x0F), int(p.u32(32) & 0x7FFFFFFF), COLORREF(p.u32(40))};
            if (p.u32(36) == BS_NULL) o.pen.style = PS_NULL;
            return set_object(table, index, o);
        case EMR_CREATEBRUSHINDIRECT:
            o.kind = file_object::a_brush;
            o.brush = log_brush{p.u32(12) == BS_NULL ? BS_NULL : BS_SOLID, COLORREF(p.u32(16))};
            return set_object(table, index, o);
        case EMR_EXTCREATEFONTINDIRECTW:
            return set_object(table, index, emf_font(p));
        case EMR_SELECTOBJECT:
            if (index & EMF_STOCK_OBJECT)
                b.emit_select(stock_object(index & ~EMF_STOCK_OBJECT));
            else if (const file_object* held = object_at(table, index))
                b.emit_select(*held);
            return true;
        case EMR_DELETEOBJECT:
            if (file_object* held = object_at(table, index)) *held = file_object{};
            return true;
        default:
            return false;
    }
}

bool emf_record(std::uint32_t type, byte_reader& p, picture_builder& b) {
    switch (type) {
        case EMR_SETMAPMODE:
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
            emf_mapping_record(type, p, b);
            break;
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
        case EMR_SELECTOBJECT:
        case EMR_DELETEOBJECT:
            if (!emf_object_record(type, p, b)) return false;
            break;
        case EMR_SAVEDC:
            b.save();
            break;
        case EMR_RESTOREDC:
            b.restore(p.i32(8));
            break;
        case EMR_SETBKMODE:
            b.emit(dc_op::set_bk_mode, {p.i32(8)});
            break;
        case EMR_SETROP2:
            b.emit(dc_op::set_rop2, {p.i32(8)});
            break;
        case EMR_SETPOLYFILLMODE:
            b.emit(dc_op::set_poly_fill_mode, {p.i32(8)});
            break;
        case EMR_SETTEXTALIGN:
            b.emit(dc_op::set_text_align, {p.i32(8)});
            break;
        case EMR_SETTEXTCOLOR:
            b.emit(dc_op::set_text_color, {p.i32(8)});
            break;
        case EMR_SETBKCOLOR:
            b.emit(dc_op::set_bk_color, {p.i32(8)});
            break;
        case EMR_MOVETOEX:
        case EMR_LINETO: {
            const dc_point q = b.point(p.i32(8), p.i32(12));
            b.emit(type == EMR_MOVETOEX ? dc_op::move_to : dc_op::line_to, {q.x, q.y});
            break;
        }
        case EMR_SETPIXELV: {
            const dc_point q = b.point(p.i32(8), p.i32(12));
            b.emit(dc_op::set_pixel, {q.x, q.y, p.i32(16)});
            break;
        }
        case EMR_POLYLINE:
        case EMR_POLYGON:
        case EMR_POLYLINE16:
        case EMR_POLYGON16: {
            std::vector<dc_point> points;
            const bool narrow = type == EMR_POLYLINE16 || type == EMR_POLYGON16;
            if (!emf_points(p, 28, p.u32(24), narrow, b, &points)) return false;
            const bool closed = type == EMR_POLYGON || type == EMR_POLYGON16;
            b.emit_points(closed ? dc_op::polygon : dc_op::polyline, std::move(points));
            break;
        }
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16:
            if (!emf_polypolygon(p, type == EMR_POLYPOLYGON16, b)) return false;
            break;
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
        case EMR_ROUNDRECT: {
            const dc_rect r = b.rect(p.i32(8), p.i32(12), p.i32(16), p.i32(20));
            b.emit(type == EMR_ELLIPSE ? dc_op::ellipse : dc_op::rectangle,
                   {r.left, r.top, r.right, r.bottom});
            break;
        }
        case EMR_INTERSECTCLIPRECT: {
            const dc_rect r = b.rect(p.i32(8), p.i32(12), p.i32(16), p.i32(20));
            b.emit(dc_op::intersect_clip_rect, {r.left, r.top, r.right, r.bottom});
            break;
        }
        case EMR_EXTSELECTCLIPRGN: {
            // A region is given in reference pixels, the picture's own units: its bounding box clips.
            if (p.u32(8) == 0) {
                b.clip_to(std::nullopt);
                break;
            }
            const dc_rect box{p.i32(32), p.i32(36), p.i32(40), p.i32(44)};
            b.clip_to(box);
            break;
        }
        case EMR_BITBLT: {
            if (p.u32(96) != 0) break;  // a bitmap: not drawn here
            const dc_point q = b.point(p.i32(24), p.i32(28));
            const int w = p.i32(32), h = p.i32(36);
            b.emit(dc_op::pat_blt, {q.x, q.y, w < 0 ? -b.length_x(-w) : b.length_x(w),
                                    h < 0 ? -b.length_y(-h) : b.length_y(h), int(p.u32(40))});
            break;
        }
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA:
            if (!emf_text(p, type == EMR_EXTTEXTOUTW, b)) return false;
            break;
        default:
            break;  // paths, bitmaps, transforms, comments: not ours to follow
    }
    return !p.bad();
}

bool read_emf_header(byte_reader& r, metafile_picture& pic, std::size_t* header_size) {
    const std::uint32_t size = r.u32(4);
    if (r.bad() || r.u32(0) != EMR_HEADER || size < 88 || size % 4 || !r.has(0, size) ||
        r.u32(40) != EMF_SIGNATURE || r.u32(48) > r.size())
        return false;
    enhanced_header& h = pic.enhanced;
    h.frame = dc_rect{r.i32(24), r.i32(28), r.i32(32), r.i32(36)};
    h.device_pixels = dc_size{r.i32(72), r.i32(76)};
    h.device_mm = dc_size{r.i32(80), r.i32(84)};
    const std::size_t chars = r.u32(60), offset = r.u32(64);
    if (chars > 0) {
        if (chars > size || offset < 88 || !r.has(offset, 2 * chars) || offset + 2 * chars > size)
            return false;
        std::u16string text;
        for (std::size_t i = 0; i < chars; ++i) text += char16_t(r.u16(offset + 2 * i));
        h.description = from_utf16(text);
    }
    *header_size = size;
    return !r.bad();
}

bool decode_emf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out) {
    metafile_picture pic;
    pic.kind = metafile_kind::enhanced;
    byte_reader r(bytes, size);
    std::size_t pos = 0;
    if (!read_emf_header(r, pic, &pos)) return false;
    picture_builder b(pic, true);
    const enhanced_header& h = pic.enhanced;
    const bool sized =
        h.device_pixels.cx > 0 && h.device_pixels.cy > 0 && h.device_mm.cx > 0 && h.device_mm.cy > 0;
    const double px_x = sized ? double(h.device_pixels.cx) / h.device_mm.cx : 96 / 25.4;
    const double px_y = sized ? double(h.device_pixels.cy) / h.device_mm.cy : 96 / 25.4;
    b.set_pixels_per_mm(px_x, px_y);
    pic.bounds =
        dc_rect{int(std::lround(h.frame.left * px_x / 100)), int(std::lround(h.frame.top * px_y / 100)),
                int(std::lround(h.frame.right * px_x / 100)), int(std::lround(h.frame.bottom * px_y / 100))};
    if (pic.bounds.width() == 0 || pic.bounds.height() == 0)  // no frame: the bounds in pixels
        pic.bounds = dc_rect{r.i32(8), r.i32(12), r.i32(16) + 1, r.i32(20) + 1};
    while (pos < size) {
        const std::uint32_t type = r.u32(pos), length = r.u32(pos + 4);
        if (r.bad() || length < 8 || !r.has(pos, length)) return false;
        if (type == EMR_EOF) break;
        byte_reader record(r.at(pos), length);
        if (!emf_record(type, record, b)) return false;
        pos += length;
    }
    *out = std::move(pic);
    return true;
}

}  // namespace

bool decode_metafile(const std::uint8_t* bytes, std::size_t size, metafile_picture* picture) {
    if (!bytes || !picture || size < 4) return false;
    if (byte_reader(bytes, size).u32(0) == EMR_HEADER && size >= 88) return decode_emf(bytes, size, picture);
    return decode_wmf(bytes, size, picture);
}

bool read_metafile_file(const std::string& path, metafile_picture* picture) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > largest_file) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    return decode_metafile(bytes.data(), bytes.size(), picture);
}

bool play_metafile(const metafile_picture& picture, DC& dc, const dc_rect& rect) {
    const dc_rect& b = picture.bounds;
    if (b.width() == 0 || b.height() == 0) return false;
    dc_point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    dc.lp_to_dp(corners, 2);
    const int width = corners[1].x - corners[0].x, height = corners[1].y - corners[0].y;
    if (width == 0 || height == 0) return true;  // nothing of it can show
    const int level = dc.save_dc();
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_org(b.left, b.top);
    dc.set_window_ext(b.width(), b.height());
    dc.set_viewport_org(corners[0].x, corners[0].y);
    dc.set_viewport_ext(width, height);
    replay(picture.records, dc);
    dc.restore_dc(level);
    return true;
}
