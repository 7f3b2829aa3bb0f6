// The raster drawing context: draws on a 32-bit QImage with exact mixes. One-pixel lines are
// walked pixel by pixel (the end pixel left out); wider lines, polygon and ellipse areas are
// rasterised by Qt without antialiasing into a coverage mask. A call whose mix is not idempotent
// (XOR, NOT-XOR, NOT, ...) first gathers every pixel it touches, so each changes exactly once and
// drawing it twice restores the image. Text goes through QPainter.
#include "platform/qt/dc_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dc_devices.h"
#include "platform/dc_internal.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/fonts.h"

using dc_detail::intersect;
using dc_detail::walk_line;

namespace {

// COLORREF has red in the lowest byte, the image has blue there, so the two swap places and alpha
// is set to opaque: 0x00332211 becomes 0xFF112233.
std::uint32_t to_pixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
// The reverse of to_pixel(); alpha is dropped.
COLORREF from_pixel(std::uint32_t p) {
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

// The mix R2_x applied bit by bit: (x - 1) is the truth table over (pen, destination).
std::uint32_t mix(int rop2, std::uint32_t pen, std::uint32_t dst) {
    if (rop2 == R2_COPYPEN) return pen | 0xFF000000u;
    // R2_XORPEN is 7, so its table is 6: bits 4 and 2 are set, and the result is (pen & ~dst) |
    // (~pen & dst), an exclusive or.
    const unsigned table = unsigned(rop2 - 1);
    std::uint32_t r = 0;
    if (table & 8) r |= pen & dst;
    if (table & 4) r |= pen & ~dst;
    if (table & 2) r |= ~pen & dst;
    if (table & 1) r |= ~pen & ~dst;
    // The inverted terms also disturb the top byte, so alpha is set back to opaque.
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

// Applying the mix twice gives the same as once (copy, AND, OR, ...): such calls may touch a
// pixel more than once.
bool idempotent(int rop2) {
    const unsigned table = unsigned(rop2 - 1);
    // Bit p * 2 + d of the table is the result for pen bit p over destination bit d, the same
    // numbering mix() uses.
    auto f = [&](unsigned p, unsigned d) { return (table >> (p * 2 + d)) & 1u; };
    // Feeds each result back in as the destination. For XOR, pen 1 over 0 gives 1 and then 0, so
    // it fails; for R2_COPYPEN the result depends on the pen alone and it passes.
    for (unsigned p = 0; p < 2; ++p)
        for (unsigned d = 0; d < 2; ++d)
            if (f(p, f(p, d)) != f(p, d)) return false;
    return true;
}

// Dash patterns of one-pixel styled pens: on, off, on, off, ... in pixels.
struct dash_pattern {
    // Points at the static tables of pattern_of(), so nothing is owned. A count of 0 stands for a
    // line without gaps.
    const int* runs = nullptr;
    int count = 0;
    int period = 0;
};

// Each period is the sum of its runs, 9 + 6 + 3 + 6 = 24 for PS_DASHDOT. A new pattern must keep
// to that and to a period that divides 24, or advance_phase() would make the dashes jump between
// segments.
dash_pattern pattern_of(int style) {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dash_dot[] = {9, 6, 3, 6};
    static const int dash_dot_dot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH:
            return {dash, 2, 24};
        case PS_DOT:
            return {dot, 2, 6};
        case PS_DASHDOT:
            return {dash_dot, 4, 24};
        case PS_DASHDOTDOT:
            return {dash_dot_dot, 6, 24};
        default:
            return {};
    }
}

// Runs with an even index are ink, the others gaps. For PS_DASH, phase 20 is past the first 18
// pixels and falls in the gap; phase 26 wraps to 2 and is ink. The phase must not be negative.
bool pattern_on(const dash_pattern& pattern, std::int64_t phase) {
    if (pattern.count == 0) return true;
    int pos = int(phase % pattern.period);
    for (int i = 0; i < pattern.count; ++i) {
        if (pos < pattern.runs[i]) return i % 2 == 0;
        pos -= pattern.runs[i];
    }
    return true;
}

// The dash phase after `steps` more pixels; every pattern's period divides 24.
int advance_phase(int phase, std::int64_t steps) {
    // The steps are reduced before the addition, so a very long line still fits an int: phase 20
    // after 30 steps gives (20 + 6) % 24 = 2.
    return int((phase + steps % 24) % 24);
}

// Needs at least one point. Right and bottom lie one past the last pixel, hence the + 1: points
// (2, 3) and (5, 3) with margin 1 give left 1, top 2, right 7, bottom 5.
dc_rect bounds_of(const dc_point* points, int count, int margin) {
    dc_rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x), r.right = std::max(r.right, points[i].x);
        r.top = std::min(r.top, points[i].y), r.bottom = std::max(r.bottom, points[i].y);
    }
    return dc_rect{r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
}

// The values index the colour table in apply_cover(), so their order must match it.
enum cell : std::uint8_t { cell_none = 0, cell_brush = 1, cell_gap = 2, cell_pen = 3 };

// Qt rasterises in fixed point and goes wrong far beyond the image. Shapes that reach that far are
// cut to the area being drawn (a little larger than it) before Qt sees them; cutting keeps every
// pixel inside the area as it was.
constexpr double qt_reach = double(1 << 22);

// The part of the segment p-q inside r; false when nothing is left.
bool clip_segment(QPointF& p, QPointF& q, const QRectF& r) {
    // The kept part runs from t0 to t1 along the segment, and each edge narrows that range. With x
    // from -10 to 10 and r from 0 to 5, the left edge gives t0 = 0.5, the right edge t1 = 0.75,
    // and the points become x = 0 and x = 5.
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double edges[4][2] = {
        {-dx, p.x() - r.left()}, {dx, r.right() - p.x()}, {-dy, p.y() - r.top()}, {dy, r.bottom() - p.y()}};
    for (const auto& [den, num] : edges) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it, and dividing would make no sense.
        if (den == 0) {
            if (num < 0) return false;
            continue;
        }
        const double t = num / den;
        if (den < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // q is also worked out from the old p, so that is saved before p is overwritten.
    const QPointF start = p;
    p = start + QPointF(dx, dy) * t0;
    q = start + QPointF(dx, dy) * t1;
    return true;
}

// The polygon cut to r, one edge of r after the other; the winding of every point inside r stays.
QPolygonF clip_polygon(QPolygonF polygon, const QRectF& r) {
    // One pass keeps the corners on the inner side of an edge and adds a point wherever a side
    // crosses it. The index wraps round, so the last corner joins the first.
    auto cut = [&](auto inside, auto cross) {
        QPolygonF out;
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) out << a;
            // The crossing is computed only when a and b lie on different sides, so the
            // differences divided by in at_x and at_y are not zero.
            if (inside(a) != inside(b)) out << cross(a, b);
        }
        // The next cut works on this result, so the four cuts add up.
        polygon = out;
    };
    auto at_x = [](double x) {
        return [x](QPointF a, QPointF b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    auto at_y = [](double y) {
        return [y](QPointF a, QPointF b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    cut([&](QPointF a) { return a.x() >= r.left(); }, at_x(r.left()));
    cut([&](QPointF a) { return a.x() <= r.right(); }, at_x(r.right()));
    cut([&](QPointF a) { return a.y() >= r.top(); }, at_y(r.top()));
    cut([&](QPointF a) { return a.y() <= r.bottom(); }, at_y(r.bottom()));
    return polygon;
}

// A path within reach goes back unchanged, curves included. Otherwise curves are flattened to
// polygons and then cut, as closed areas for a fill and side by side for a stroke. A stroke must
// not be cut as a polygon, because that would add lines along the edges of the area.
QPainterPath within_reach(const QPainterPath& path, const QRectF& area, bool stroke) {
    const QRectF b = path.controlPointRect();
    if (b.left() > -qt_reach && b.top() > -qt_reach && b.right() < qt_reach && b.bottom() < qt_reach)
        return path;
    QPainterPath out;
    out.setFillRule(path.fillRule());
    for (const QPolygonF& part : path.toSubpathPolygons()) {
        if (!stroke) {
            const QPolygonF kept = clip_polygon(part, area);
            // Fewer than three corners enclose no area.
            if (kept.size() > 2) out.addPolygon(kept);
            continue;
        }
        for (int i = 0; i + 1 < part.size(); ++i) {
            QPointF p = part[i], q = part[i + 1];
            if (!clip_segment(p, q, area)) continue;
            // A new subpath starts only where the line was interrupted, so that neighbouring
            // segments keep their joins.
            if (out.elementCount() == 0 || out.currentPosition() != p) out.moveTo(p);
            out.lineTo(q);
        }
    }
    return out;
}

// An image measures text in plain pixels, whatever image it is.
text_metrics measure_on_pixels(const log_font& font) {
    return measure_qfont(font, nullptr);
}

// Most shapes are drawn in three steps: begin_cover() sets the box, the cover functions mark which
// pixels belong to brush, gap or pen, and apply_cover() mixes each marked pixel once. Fills, pixel
// rows, text and the simpler lines write to the image directly. Any new drawing function must call
// ready() before it touches pixels and set drawn_ when it changes them.
class image_dc : public DC {
   public:
    image_dc(QImage* image, std::function<void()> changed, std::function<void(int, int)> ready = {})
        : image_(image), changed_(std::move(changed)), ready_(std::move(ready)) {
        // The pixels are accessed as 32-bit words, so an image in another format is converted in
        // place; a caller's own image changes its format here.
        const QImage::Format f = image_->format();
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
            f != QImage::Format_ARGB32_Premultiplied)
            *image_ = image_->convertToFormat(QImage::Format_RGB32);
        // An inch is 0.0254 m, so 3780 dots per metre give 96.012, rounded to 96. An image without
        // a resolution counts as 96.
        const int dpm = image_->dotsPerMeterY();
        dpi_ = dpm > 0 ? int(std::lround(dpm * 0.0254)) : 96;
    }
    // The other constructor takes the raw pointer first; moving the unique_ptr into owned_
    // afterwards does not move the image, so image_ stays valid.
    explicit image_dc(std::unique_ptr<QImage> owned) : image_dc(owned.get(), {}) {
        owned_ = std::move(owned);
    }
    // The change is reported once, when the context goes away, and not at all if nothing was
    // drawn.
    ~image_dc() override {
        if (drawn_ && changed_) changed_();
    }
    // The caller may read any row through the pointer, so all of them are made ready.
    const QImage* image() const {
        ready(0, image_->height());
        return image_;
    }

   protected:
    int dev_caps(int index) const override;
    void dev_polyline(const dc_point* points, int count, const dev_pen& pen, int& style_phase,
                      const dev_paint& paint) override;
    void dev_polygon(const dc_point* points, int count, const dev_pen& pen, const dev_brush& brush,
                     const dev_paint& paint) override;
    void dev_rectangle(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                       const dev_paint& paint) override;
    void dev_ellipse(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                     const dev_paint& paint) override;
    void dev_fill(const dc_rect& box, COLORREF color, int rop2, const dc_rect& clip) override;
    COLORREF dev_get_pixel(int x, int y) const override;
    bool dev_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows,
                        const dc_rect& clip) override;
    void dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                  const dev_text_paint& paint) override;
    text_metrics dev_text_metrics(const log_font& font) const override { return measure_on_pixels(font); }
    text_metrics dev_line_metrics(const log_font& font) const override {
        return measure_qfont_heights(font, nullptr);
    }
    font_measure dev_font_measure() const override { return measure_on_pixels; }
    int dev_text_width(const log_font& font, std::string_view text) const override {
        return measure_qtext(font, text, nullptr);
    }

   private:
    // Every drawing and reading of the pixels starts here, with the rows it may touch.
    void ready(int top, int bottom) const {
        if (ready_) ready_(top, bottom);
    }
    void ready(const dc_rect& clip) const { ready(clip.top, clip.bottom); }
    // The non-const scanLine detaches the image from copies that share its pixels, so those copies
    // do not change.
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(image_->scanLine(y)); }
    // Mixes at once, so a pixel visited twice is mixed twice. dev_polyline() therefore uses it for
    // idempotent mixes alone.
    void plot(int x, int y, std::uint32_t colour, int rop2, const dc_rect& clip) {
        if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
        std::uint32_t& p = row(y)[x];
        p = mix(rop2, colour, p);
    }
    // Coverage of the call being drawn, over `box_` (device units, inside the clip).
    void begin_cover(const dc_rect& box) {
        // Clears the marks of the previous call. An intersection that came out empty may have
        // negative sides, which count as 0 cells.
        box_ = box;
        cells_.assign(std::size_t(std::max(0, box.width())) * std::size_t(std::max(0, box.height())),
                      cell_none);
    }
    // Coverage over a shape's box and the half pen width around it.
    void begin_box_cover(const dc_rect& box, const dev_pen& pen, const dc_rect& clip);
    // Drops points outside the box. A later mark replaces an earlier one, which is how the pen
    // ends up over the brush.
    void cover(int x, int y, cell kind) {
        if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) return;
        cells_[std::size_t(y - box_.top) * std::size_t(box_.width()) + std::size_t(x - box_.left)] = kind;
    }
    template <typename Draw>
    void cover_with_qt(cell kind, Draw&& draw);
    void cover_thin_path(const dc_point* points, int count, bool closed, const dev_pen& pen, int& phase,
                         const dev_paint& paint);
    // Qt's rasterising of a stroke or an area into the coverage.
    void cover_stroke(const QPainterPath& path, const dev_pen& pen);
    void cover_fill(const QPainterPath& path);
    QRectF reach_of_cover(int margin) const;
    void apply_cover(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint);

    // Either the caller's image or the one held by owned_.
    QImage* image_;
    std::unique_ptr<QImage> owned_;
    std::function<void()> changed_;
    std::function<void(int, int)> ready_;
    int dpi_ = 96;
    // Set by whatever changes pixels, read by the destructor.
    bool drawn_ = false;
    dc_rect box_;
    // One `cell` value for each pixel of box_, row by row.
    std::vector<std::uint8_t> cells_;
};

int image_dc::dev_caps(int index) const {
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            // An inch is 25.4 mm: 800 pixels at 96 dots per inch give 211.67, rounded to 212.
            return int(std::lround(image_->width() * 25.4 / dpi_));
        case VERTSIZE:
            return int(std::lround(image_->height() * 25.4 / dpi_));
        case HORZRES:
            return image_->width();
        case VERTRES:
            return image_->height();
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            // By the convention of this query, -1 tells that the device has more than 8 bits per
            // pixel and no colour count.
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi_;
        default:
            return 0;
    }
}

// Lets `draw` paint on a mask the size of the box and marks the pixels it hit. Unhit pixels keep
// their earlier mark, so a brush laid down first shows through a pen drawn later.
template <typename Draw>
void image_dc::cover_with_qt(cell kind, Draw&& draw) {
    if (box_.empty()) return;
    QImage mask(box_.width(), box_.height(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner scope ends the painter before the mask is read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The shapes come in device units, while the mask starts at the corner of the box.
        painter.translate(-box_.left, -box_.top);
        draw(painter);
    }
    for (int y = 0; y < box_.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < box_.width(); ++x)
            if (line[x] > 127) cells_[std::size_t(y) * std::size_t(box_.width()) + std::size_t(x)] = kind;
    }
}

// Marks a one-pixel line. In OPAQUE mode the gaps are marked too and get the background colour;
// otherwise they keep what was there, such as the brush. The phase is a reference, so the pattern
// runs on from segment to segment and into the caller's value.
void image_dc::cover_thin_path(const dc_point* points, int count, bool closed, const dev_pen& pen, int& phase,
                               const dev_paint& paint) {
    const dash_pattern pattern = pattern_of(pen.style);
    const bool gaps = paint.bk_mode == OPAQUE;
    auto visit = [&](int x, int y, std::int64_t step) {
        // `phase` moves on only after walk_line() returns, so within a segment the step is added
        // to the phase at its start.
        if (pattern_on(pattern, phase + step))
            cover(x, y, cell_pen);
        else if (gaps)
            cover(x, y, cell_gap);
    };
    for (int i = 0; i + 1 < count; ++i)
        phase = advance_phase(phase, walk_line(points[i], points[i + 1], box_, visit));
    // The side back to the start. As each side leaves out its end pixel, a corner is marked by the
    // side that begins there.
    if (closed && count > 1)
        phase = advance_phase(phase, walk_line(points[count - 1], points[0], box_, visit));
}

QRectF image_dc::reach_of_cover(int margin) const {
    return QRectF(box_.left - margin, box_.top - margin, box_.width() + 2 * margin,
                  box_.height() + 2 * margin);
}

void image_dc::cover_stroke(const QPainterPath& path, const dev_pen& pen) {
    // The margin is wider than half the pen, so ends made by cutting, with their round caps, fall
    // outside the box.
    const QPainterPath line = within_reach(path, reach_of_cover(pen.width + 2), true);
    cover_with_qt(cell_pen, [&](QPainter& painter) {
        QPen qpen(Qt::black, pen.width, to_qt_pen_style(pen.style), Qt::RoundCap, Qt::RoundJoin);
        // dev_ellipse() is the caller that comes here with thin pens; a cosmetic pen keeps them
        // one pixel wide.
        qpen.setCosmetic(pen.width <= 1);
        painter.setPen(qpen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    });
}

void image_dc::cover_fill(const QPainterPath& path) {
    // With the margin, sides made by cutting run outside the box and do not alter its pixels.
    const QPainterPath area = within_reach(path, reach_of_cover(2), false);
    cover_with_qt(cell_brush, [&](QPainter& painter) { painter.fillPath(area, Qt::black); });
}

// The one place where gathered marks reach the image. Each pixel is visited once, so even XOR
// changes it exactly once, however many parts of the shape crossed it.
void image_dc::apply_cover(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint) {
    if (box_.empty()) return;
    drawn_ = true;
    // Indexed by `cell`; the first entry is a filler, as cell_none is skipped.
    const std::uint32_t colours[4] = {0, to_pixel(brush.color), to_pixel(paint.bk_color),
                                      to_pixel(pen.color)};
    for (int y = box_.top; y < box_.bottom; ++y) {
        std::uint32_t* line = row(y);
        const std::uint8_t* cells = &cells_[std::size_t(y - box_.top) * std::size_t(box_.width())];
        for (int x = box_.left; x < box_.right; ++x) {
            const std::uint8_t kind = cells[x - box_.left];
            if (kind != cell_none) line[x] = mix(paint.rop2, colours[kind], line[x]);
        }
    }
}

// Picks one of three ways: thin lines with an idempotent mix are plotted directly, wide lines that
// copy are painted by Qt, and the rest is gathered first. An XOR line that crosses itself needs
// the last way, or the crossing would be flipped back.
void image_dc::dev_polyline(const dc_point* points, int count, const dev_pen& pen, int& style_phase,
                            const dev_paint& paint) {
    if (pen.style == PS_NULL || count < 2) return;
    ready(paint.clip);
    if (pen.width <= 1 && idempotent(paint.rop2)) {
        drawn_ = true;
        const dash_pattern pattern = pattern_of(pen.style);
        const std::uint32_t ink = to_pixel(pen.color), bk = to_pixel(paint.bk_color);
        const bool gaps = paint.bk_mode == OPAQUE;
        auto visit = [&](int x, int y, std::int64_t step) {
            if (pattern_on(pattern, style_phase + step))
                plot(x, y, ink, paint.rop2, paint.clip);
            else if (gaps)
                plot(x, y, bk, paint.rop2, paint.clip);
        };
        // The caller's style_phase moves on with each segment, so a later call can continue the
        // dashes.
        for (int i = 0; i + 1 < count; ++i)
            style_phase = advance_phase(style_phase, walk_line(points[i], points[i + 1], paint.clip, visit));
        return;
    }
    if (pen.width > 1 && paint.rop2 == R2_COPYPEN) {  // copying needs no gathering: Qt paints straight on
        drawn_ = true;
        QPainter painter(image_);
        painter.setClipRect(to_qrect(paint.clip));
        painter.setPen(
            QPen(to_qcolor(pen.color), pen.width, to_qt_pen_style(pen.style), Qt::RoundCap, Qt::RoundJoin));
        QPainterPath line;
        line.addPolygon(to_qpolygon(points, count, 0.5));
        const dc_rect& c = paint.clip;
        // Leaves room for the pen beyond the clip, so that cut ends stay out of sight.
        const int m = pen.width + 2;
        painter.drawPath(
            within_reach(line, QRectF(c.left - m, c.top - m, c.width() + 2 * m, c.height() + 2 * m), true));
        return;
    }
    // The margin of a whole pen width more than covers the half that sticks out on each side.
    begin_cover(intersect(bounds_of(points, count, pen.width), paint.clip));
    if (pen.width <= 1) {
        cover_thin_path(points, count, false, pen, style_phase, paint);
    } else {
        QPainterPath path;
        path.addPolygon(to_qpolygon(points, count, 0.5));
        cover_stroke(path, pen);
    }
    // No brush cells were marked, so the brush passed here has no effect.
    apply_cover(pen, dev_brush{true, 0}, paint);
}

// Needs at least one point. The area is marked first and the outline over it, so a pixel in both
// is mixed once, with the pen's colour.
void image_dc::dev_polygon(const dc_point* points, int count, const dev_pen& pen, const dev_brush& brush,
                           const dev_paint& paint) {
    ready(paint.clip);
    begin_cover(intersect(bounds_of(points, count, pen.width), paint.clip));
    if (!brush.null) {
        QPainterPath area;
        // This matters where the outline crosses itself: the middle of a five-pointed star is
        // filled with WINDING and left empty otherwise.
        area.setFillRule(paint.poly_fill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        area.addPolygon(to_qpolygon(points, count));
        area.closeSubpath();
        cover_fill(area);
    }
    if (pen.style != PS_NULL) {
        if (pen.width <= 1) {
            // The dashes start afresh for each polygon and are not carried over from lines.
            int phase = 0;
            cover_thin_path(points, count, true, pen, phase, paint);
        } else {
            QPainterPath path;
            QPolygonF outline = to_qpolygon(points, count, 0.5);
            // Repeating the first point draws the closing side.
            outline << outline.front();
            path.addPolygon(outline);
            cover_stroke(path, pen);
        }
    }
    apply_cover(pen, brush, paint);
}

void image_dc::begin_box_cover(const dc_rect& box, const dev_pen& pen, const dc_rect& clip) {
    // Half the pen width and one more pixel for rounding: a pen of 5 gives a margin of 3.
    const int margin = pen.width / 2 + 1;
    begin_cover(intersect(
        dc_rect{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin}, clip));
}

void image_dc::dev_rectangle(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                             const dev_paint& paint) {
    ready(paint.clip);
    begin_box_cover(box, pen, paint.clip);
    // Cut to the coverage box first, so that a huge rectangle does not loop over pixels cover()
    // would drop.
    const dc_rect inside = intersect(box, box_);
    if (!brush.null)
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x) cover(x, y, cell_brush);
    if (pen.style != PS_NULL) {
        if (pen.width <= 1) {
            // Right and bottom are exclusive, so the last column and row lie at - 1.
            const dc_point corners[4] = {{box.left, box.top},
                                         {box.right - 1, box.top},
                                         {box.right - 1, box.bottom - 1},
                                         {box.left, box.bottom - 1}};
            int phase = 0;
            // A box one pixel wide or high is all outline. Walking its corners would fail for a
            // single pixel: all four coincide, and lines without their end pixel would mark
            // nothing.
            if (box.width() == 1 || box.height() == 1) {
                for (int y = inside.top; y < inside.bottom; ++y)
                    for (int x = inside.left; x < inside.right; ++x) cover(x, y, cell_pen);
            } else {
                cover_thin_path(corners, 4, true, pen, phase, paint);
            }
        } else {
            QPainterPath path;
            // Runs through the centres of the border pixels: a box from 10 to 20 gives a line from
            // 10.5 to 19.5.
            path.addRect(QRectF(box.left + 0.5, box.top + 0.5, box.width() - 1, box.height() - 1));
            cover_stroke(path, pen);
        }
    }
    apply_cover(pen, brush, paint);
}

// The fill takes the whole box, while the outline runs half a pixel inside it, through the centres
// of the outermost pixels. Thin outlines go through Qt as well, since walk_line() handles straight
// lines.
void image_dc::dev_ellipse(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                           const dev_paint& paint) {
    ready(paint.clip);
    begin_box_cover(box, pen, paint.clip);
    if (!brush.null) {
        QPainterPath area;
        area.addEllipse(QRectF(box.left, box.top, box.width(), box.height()));
        cover_fill(area);
    }
    if (pen.style != PS_NULL) {
        QPainterPath path;
        path.addEllipse(QRectF(box.left + 0.5, box.top + 0.5, box.width() - 1, box.height() - 1));
        cover_stroke(path, pen);
    }
    apply_cover(pen, brush, paint);
}

// Visits each pixel once, so any mix can be applied directly without gathering. An empty result
// returns before the image counts as drawn.
void image_dc::dev_fill(const dc_rect& box, COLORREF color, int rop2, const dc_rect& clip) {
    const dc_rect r = intersect(box, clip);
    if (r.empty()) return;
    ready(r);
    drawn_ = true;
    const std::uint32_t ink = to_pixel(color);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* line = row(y);
        if (rop2 == R2_COPYPEN)
            std::fill(line + r.left, line + r.right, ink);
        else
            for (int x = r.left; x < r.right; ++x) line[x] = mix(rop2, ink, line[x]);
    }
}

// Writes the same row of `count` colours into each of `rows` rows, without a mix.
bool image_dc::dev_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows,
                              const dc_rect& clip) {
    const int from = std::max(x, clip.left);
    // Added in 64 bits, since x + count could overflow an int before the clip limits it.
    const int to = static_cast<int>(std::min<std::int64_t>(std::int64_t(x) + count, clip.right));
    const int top = std::max(y, clip.top);
    const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t(y) + rows, clip.bottom));
    // Nothing visible still counts as handled, so the answer is true.
    if (from >= to || top >= bottom) return true;
    ready(top, bottom);
    for (int py = top; py < bottom; ++py) {
        std::uint32_t* line = row(py);
        for (int px = from; px < to; ++px) {
            // Counted from the unclipped x: with x = -3 and a clip starting at 0, the first colour
            // used is colours[3].
            const COLORREF c = colours[px - x];
            // CLR_INVALID marks a hole where the old pixel stays; a call made of holes alone does
            // not count as drawing.
            if (c == CLR_INVALID) continue;
            line[px] = to_pixel(c & 0xFFFFFF);
            drawn_ = true;
        }
    }
    return true;
}

COLORREF image_dc::dev_get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return CLR_INVALID;
    // Makes ready just the one row that is read.
    ready(y, y + 1);
    // constScanLine reads without detaching a shared image.
    return from_pixel(reinterpret_cast<const std::uint32_t*>(image_->constScanLine(y))[x]);
}

void image_dc::dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                        const dev_text_paint& paint) {
    // Returns before the image is made ready or counted as drawn.
    if (text.empty() || paint.clip.empty()) return;
    ready(paint.clip);
    drawn_ = true;
    QPainter painter(image_);
    const QRect clip(paint.clip.left, paint.clip.top, paint.clip.width(), paint.clip.height());
    draw_qtext(painter, origin, text, font, angle,
               qtext_paint{clip, paint.text_color, paint.opaque, paint.bk_color});
}

}  // namespace

// The image stays the caller's and must outlive the context, which keeps the bare pointer.
// `changed` runs when the context is destroyed, if something was drawn.
std::unique_ptr<DC> create_image_dc(QImage* image, std::function<void()> changed,
                                    std::function<void(int, int)> ready) {
    if (image == nullptr || image->isNull()) return nullptr;
    return std::make_unique<image_dc>(image, std::move(changed), std::move(ready));
}

// Null for a context that does not draw on an image. The pointer belongs to the context or its
// creator and must not be kept beyond the image's life.
const QImage* dc_image(const DC& dc) {
    const auto* raster = dynamic_cast<const image_dc*>(&dc);
    return raster ? raster->image() : nullptr;
}

std::unique_ptr<DC> create_memory_dc(int width, int height, int dpi, COLORREF background) {
    if (width <= 0 || height <= 0 || dpi <= 0) return nullptr;
    auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    // QImage signals a failed allocation by a null image, not by an exception.
    if (image->isNull()) return nullptr;
    // This overload of fill takes a raw pixel value, hence the conversion.
    image->fill(to_pixel(background));
    // Stored as dots per metre, from which the constructor works the dpi out again: 96 gives 3780,
    // and that gives 96.
    const int dpm = int(std::lround(dpi / 0.0254));
    image->setDotsPerMeterX(dpm);
    image->setDotsPerMeterY(dpm);
    return std::make_unique<image_dc>(std::move(image));
}

bool save_dc_image(const DC& dc, const std::string& path) {
    const QImage* image = dc_image(dc);
    if (image == nullptr) return false;
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed save
    // leaves an existing file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image->save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
