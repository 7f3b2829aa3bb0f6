// The builder that turns the records of a metafile into the calls of a picture, shared by the
// readers of the two forms. Not for callers: see metafile.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/metafile.h"
#include "platform/metafile_format.h"

namespace metafile_format {

constexpr std::size_t most_objects = 65536;

// Coordinates are held within this of zero, so that any two of them still subtract within an int.
constexpr double most_coordinate = 1073741823.0;
// Rounded to the nearest integer, halves away from zero (as lround, without its call); a NaN
// holds at zero.
inline int held(double v) {
    const double r = std::clamp(v, -most_coordinate, most_coordinate);
    if (r != r) return 0;
    const long long whole = static_cast<long long>(r);  // towards zero, exact within the bound
    const double part = r - double(whole);
    return int(whole + (part >= 0.5) - (part <= -0.5));
}
// The rectangle of a corner and a size, each edge held.
inline dc_rect held_rect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return dc_rect{held(double(x)), held(double(y)), held(double(x + width)), held(double(y + height))};
}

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
    std::uint64_t bitmap_pixels = 0;  // drawn of the picture's bitmaps so far (metafile_dib.cpp)

    dc_point point(int x, int y) {
        const dc_point p{convert(x, sx_, ox_), convert(y, sy_, oy_)};
        if (!enhanced_) extend(p);
        return p;
    }
    dc_rect rect(int l, int t, int r, int b) {
        const dc_point a = point(l, t), c = point(r, b);
        return dc_rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    int length_x(int v) const { return held(v * std::fabs(sx_)); }
    int length_y(int v) const { return held(v * std::fabs(sy_)); }

    void emit(dc_op op, std::initializer_list<int> args) {
        if (op == dc_op::line_to) {
            lines_.push_back({*args.begin(), *(args.begin() + 1)});
            return;
        }
        dc_record r;
        r.op = op;
        r.args.assign(args);
        push(std::move(r));
    }
    // Room for `more` records beyond those held (and the lines waiting).
    void reserve(std::size_t more) {
        flush_lines();
        std::vector<dc_record>& r = pic_.records;
        if (r.capacity() - r.size() < more) r.reserve(std::max(r.size() + more, 2 * r.capacity()));
    }
    // A long run of lines from point to point becomes the line to its first point, one polyline
    // and a move to its end, so that a file of millions of them is held and played as a few
    // records (the player thins a polyline to its target's pixels). Shorter runs stay lines.
    void flush_lines() {
        if (lines_.empty()) return;
        std::vector<dc_point> run;
        run.swap(lines_);
        if (run.size() < long_run) {
            for (const dc_point& p : run) push_line(dc_op::line_to, p);
            return;
        }
        const dc_point last = run.back();
        push_line(dc_op::line_to, run.front());
        dc_record r;
        r.op = dc_op::polyline;
        r.points = std::move(run);
        keep_column_extremes(r.points);
        pic_.records.push_back(std::move(r));
        push_line(dc_op::move_to, last);
    }
    void emit_record(dc_record r) {
        if (!enhanced_) {
            extend({r.args[0], r.args[1]});
            extend({r.args[2], r.args[3]});
        }
        push(std::move(r));
    }
    void emit_points(dc_op op, std::vector<dc_point> points) {
        dc_record r;
        r.op = op;
        r.points = std::move(points);
        if (op == dc_op::polyline) keep_column_extremes(r.points);
        push(std::move(r));
    }
    void emit_text(int x, int y, std::string text) {
        const dc_point p = point(x, y);
        dc_record r;
        r.op = dc_op::text_out;
        r.args = {p.x, p.y};
        r.text = std::move(text);
        push(std::move(r));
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
            r.font.height = length_y(o.font.height);
            r.font.width = length_x(o.font.width);
        } else {
            return;
        }
        push(std::move(r));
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
        const std::size_t back = levels_back(level, saved_.size());
        if (back == 0) return;
        map_ = saved_[saved_.size() - back];
        saved_.resize(saved_.size() - back);
        update_mapping();
        emit(dc_op::restore_dc, {-int(back)});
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
    static constexpr std::size_t long_run = 64;
    void push(dc_record r) {
        flush_lines();
        pic_.records.push_back(std::move(r));
    }
    // A polyline keeps the column extremes of its points (see column_extremes): points of one x
    // land in one device column on any target, where the player would keep no more of them.
    static void keep_column_extremes(std::vector<dc_point>& points) {
        std::size_t kept = 0;
        column_extremes(
            points.size(), [&](std::size_t i) { return points[i]; },
            [&](std::size_t i) { points[kept++] = points[i]; });
        if (kept == points.size()) return;
        points.resize(kept);
        points.shrink_to_fit();
    }
    void push_line(dc_op op, dc_point p) {
        dc_record r;
        r.op = op;
        r.args = {p.x, p.y};
        pic_.records.push_back(std::move(r));
    }
    std::vector<dc_point> lines_;  // lines waiting to be emitted
    static int convert(int v, double s, double o) { return held(v * s + o); }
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

inline void picture_builder::update_mapping() {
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

inline file_object* object_at(std::vector<file_object>& table, std::size_t index) {
    return index < table.size() && table[index].kind != file_object::none ? &table[index] : nullptr;
}

// The bytes at [at, at + n) of a record as text; marks the record bad when they are not there.
std::string bytes_text(byte_reader& p, std::size_t at, std::size_t n);

// A device-independent bitmap read into colours, row by row from the top.
struct dib_image {
    int width = 0;
    int height = 0;
    bool bottom_up = false;  // as stored: a source rectangle may count its rows from the bottom
    std::vector<COLORREF> pixels;
};
// The bitmap whose header is at [header_at, header_at + header_size) and whose bits are at
// [bits_at, bits_at + bits_size) of the record: 1 read, 0 when its sizes lie, -1 for a form not
// drawn here (compressed bitmaps, unusual depths).
int read_dib(byte_reader& p, std::size_t header_at, std::size_t header_size, std::size_t bits_at,
             std::size_t bits_size, dib_image* image);
// The same for a packed bitmap at `at`: header, colours and bits one after the other.
int read_packed_dib(byte_reader& p, std::size_t at, dib_image* image);
// Draws the source rectangle of the image into the destination rectangle (file units): one
// draw_image record, drawn whole where the target draws images, else as runs of one colour over
// its cells (see replay). The image's pixels may be taken.
void emit_bitmap(picture_builder& b, dib_image& image, const dc_rect& source, const dc_rect& destination);

// The bytes of an enhanced file as its reader takes them, in order: the header, then each record.
// bytes(at, n) answers the n bytes from `at`, or null when the file has fewer; `at` never goes
// back before the last one asked for, and the answer holds until the next question.
class emf_source {
   public:
    virtual ~emf_source() = default;
    virtual std::size_t size() const = 0;
    virtual const std::uint8_t* bytes(std::size_t at, std::size_t n) = 0;
};

bool decode_wmf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out);
bool decode_emf(const std::uint8_t* bytes, std::size_t size, metafile_picture* out);
bool decode_emf(emf_source& source, metafile_picture* out);
// Whether bytes that start with `head` (size bytes in all) are of the enhanced form.
bool is_enhanced(const std::uint8_t* head, std::size_t size);

}  // namespace metafile_format
