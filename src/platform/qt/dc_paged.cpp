// Drawing contexts on pages: PDF files and printers. Everything is drawn as vectors through
// QPainter in device pixels of the page. The mixes need the pixels beneath, which a page does
// not have: they are worked out as if the paper were white, so an inverted mark prints as the
// inverse of its colour and a NOT-XOR line in its own colour.
//
// A page may carry a million short lines (the contours of a 2D spectrum), so the painter's state
// changes only when a call needs another clip, pen or brush, and solid lines of one pen gather
// into one path, joined where one line ends at the next one's end, and stroked at once. A dot
// set where the path's last line ends, in its colour, is already inked by the line's round cap.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/fonts.h"
#include "platform/qt/printer_module.h"
#include "platform/system.h"

namespace {

std::string& last_file() {
    static std::string name;
    return name;
}

// The colour a mix leaves on white paper.
COLORREF on_white(int rop2, COLORREF pen) {
    const unsigned table = unsigned(rop2 - 1);
    COLORREF r = 0;
    const COLORREF white = 0xFFFFFF;
    if (table & 8) r |= pen & white;
    if (table & 4) r |= pen & ~white;
    if (table & 2) r |= ~pen & white;
    if (table & 1) r |= ~pen & ~white;
    return r & 0xFFFFFF;
}

// Where a page goes: a PDF file (written beside its final name, then renamed) or a printer.
struct page_target {
    std::string pdf_path;      // empty for a printer
    std::string printer_name;  // printers only; empty for the default one
    page_setup page;
    bool next_free_file = false;  // each document takes the next free print file
};

std::string next_print_file(bool take);

class paged_dc : public DC {
   public:
    explicit paged_dc(page_target target) : target_(std::move(target)) { make_device(); }
    ~paged_dc() override {
        if (doc_open_) dev_abort_doc();
    }
    bool valid() const { return device_ != nullptr; }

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
    bool dev_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows,
                        const dc_rect& clip) override;
    bool dev_image(const dc_rect& box, int width, int height, const COLORREF* pixels,
                   const dc_rect& clip) override;
    COLORREF dev_get_pixel(int, int) const override { return CLR_INVALID; }
    void dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                  const dev_text_paint& paint) override;
    text_metrics dev_text_metrics(const log_font& font) const override {
        return measure_qfont(font, device_.get());
    }
    text_metrics dev_line_metrics(const log_font& font) const override {
        return measure_qfont_heights(font, device_.get());
    }
    int dev_text_width(const log_font& font, std::string_view text) const override {
        return measure_qtext(font, text, device_.get());
    }
    int dev_start_doc(const char* document_name) override;
    int dev_start_page() override;
    int dev_end_page() override;
    int dev_end_doc() override;
    int dev_abort_doc() override;

   private:
    void make_device(const QString& file = QString());
    bool drawing() const { return page_open_ && painter_.isActive(); }
    void begin_shape(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint);
    template <typename Draw>
    void shape(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint, Draw&& draw);
    void finish_temp(bool keep);
    // The painter's state, changed only where it differs from what a call needs.
    void use_clip(const dc_rect& clip);
    void use_pen(const QPen& pen);
    void use_brush(const QBrush& brush);
    void forget_state() { state_known_ = false; }
    // The gathered lines.
    void add_to_path(const dc_point* points, int count, const QPen& pen, const dc_rect& clip);
    void stroke_path();
    bool inked_by_path(const dc_rect& box, const QColor& colour) const;

    page_target target_;
    std::unique_ptr<QPagedPaintDevice> device_;
    QPainter painter_;
    std::string temp_path_;
    bool doc_open_ = false;
    bool page_open_ = false;
    int pages_ = 0;

    bool state_known_ = false;  // clip_, pen_ and brush_ are the painter's
    dc_rect clip_;
    QPen pen_;
    QBrush brush_;
    QPainterPath path_;
    QPen path_pen_;
    dc_rect path_clip_;
    QPointF last_start_, last_end_;  // the ends of the path's last line
};

// Lines gathered before the path is stroked, so that it never grows without bound.
constexpr int PATH_ELEMENTS_MAX = 20000;

QPageLayout layout_of(const page_setup& page) {
    const QPageSize size(QSizeF(page.width_mm, page.height_mm), QPageSize::Millimeter);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void paged_dc::make_device(const QString& file) {
    if (!target_.pdf_path.empty()) {
        // Until a document starts, a writer without a file answers the page's measures.
        auto writer = std::make_unique<QPdfWriter>(file.isEmpty() ? QString() : file);
        writer->setResolution(target_.page.dpi);
        writer->setPageLayout(layout_of(target_.page));
        device_ = std::move(writer);
        return;
    }
    const printer_module* printers = printer_functions();
    if (!printers) return;
    device_.reset(printers->open_printer(QString::fromStdString(target_.printer_name), target_.page.dpi,
                                         layout_of(target_.page)));
}

int paged_dc::dev_caps(int index) const {
    switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case HORZSIZE:
            return device_->widthMM();
        case VERTSIZE:
            return device_->heightMM();
        case HORZRES:
            return device_->width();
        case VERTRES:
            return device_->height();
        case BITSPIXEL:
            return 24;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case LOGPIXELSX:
            return device_->logicalDpiX();
        case LOGPIXELSY:
            return device_->logicalDpiY();
        default:
            return 0;
    }
}

int paged_dc::dev_start_doc(const char* document_name) {
    if (doc_open_) return -1;
    if (target_.next_free_file) target_.pdf_path = next_print_file(true);
    if (target_.next_free_file && target_.pdf_path.empty()) return -1;
    if (!target_.pdf_path.empty()) {
        std::string pattern = target_.pdf_path + ".XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return -1;
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        close(fd);
        temp_path_ = pattern;
        make_device(QString::fromStdString(temp_path_));
        static_cast<QPdfWriter*>(device_.get())->setTitle(QString::fromLatin1(document_name));
    } else {
        printer_functions()->set_document_name(device_.get(), QString::fromLatin1(document_name));
    }
    doc_open_ = true;
    pages_ = 0;
    static int jobs = 0;
    return ++jobs;
}

int paged_dc::dev_start_page() {
    if (!doc_open_ || page_open_) return -1;
    if (pages_ == 0) {
        if (!painter_.begin(device_.get())) return -1;
        painter_.setRenderHint(QPainter::Antialiasing, true);
    } else if (!device_->newPage()) {
        return -1;
    }
    forget_state();  // a new page starts from the device's own state
    page_open_ = true;
    return 1;
}

int paged_dc::dev_end_page() {
    if (!page_open_) return -1;
    stroke_path();
    page_open_ = false;
    ++pages_;
    if (abort_proc proc = current_abort_proc(); proc != nullptr && proc(this, 0) == 0) {
        dev_abort_doc();
        return -1;
    }
    return 1;
}

void paged_dc::finish_temp(bool keep) {
    if (temp_path_.empty()) return;
    if (keep && std::rename(temp_path_.c_str(), target_.pdf_path.c_str()) == 0) {
        last_file() = target_.pdf_path;
    } else {
        std::remove(temp_path_.c_str());
        if (target_.next_free_file) std::remove(target_.pdf_path.c_str());  // the name it had taken
    }
    temp_path_.clear();
}

// The writer says nothing of a disk that filled up under it: a PDF file is whole only when its
// last bytes hold the end-of-file mark.
namespace {
bool pdf_file_complete(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char tail[33] = {};
    size_t got = 0;
    if (std::fseek(file, -32, SEEK_END) == 0 || std::fseek(file, 0, SEEK_SET) == 0)
        got = std::fread(tail, 1, 32, file);
    std::fclose(file);
    return std::string(tail, got).find("%%EOF") != std::string::npos;
}
}  // namespace

int paged_dc::dev_end_doc() {
    if (!doc_open_) return 0;
    if (page_open_) stroke_path();
    page_open_ = false;
    const bool painted = painter_.isActive();
    bool ok = painted ? painter_.end() : true;
    doc_open_ = false;
    if (painted && ok && !temp_path_.empty()) {
        device_.reset();  // the writer closes its file only when it goes
        ok = pdf_file_complete(temp_path_);
    }
    const bool wrote_file = !temp_path_.empty() && painted && ok;
    finish_temp(wrote_file);
    if (!target_.pdf_path.empty()) make_device();
    if (!ok) return -1;
    if (!painted) return 1;  // a document without pages prints nothing
    return wrote_file || target_.pdf_path.empty() ? 1 : -1;
}

int paged_dc::dev_abort_doc() {
    if (!doc_open_) return -1;
    path_.clear();
    if (painter_.isActive()) {
        if (target_.pdf_path.empty()) printer_functions()->abort_printing(device_.get());
        painter_.end();
    }
    doc_open_ = page_open_ = false;
    finish_temp(false);
    if (!target_.pdf_path.empty()) make_device();
    return 1;
}

void paged_dc::use_clip(const dc_rect& clip) {
    if (state_known_ && clip == clip_) return;
    if (!state_known_) {
        painter_.setPen(pen_);
        painter_.setBrush(brush_);
    }
    painter_.setClipRect(to_qrect(clip));
    clip_ = clip;
    state_known_ = true;
}

void paged_dc::use_pen(const QPen& pen) {
    if (pen == pen_) return;
    painter_.setPen(pen);
    pen_ = pen;
}

void paged_dc::use_brush(const QBrush& brush) {
    if (brush == brush_) return;
    painter_.setBrush(brush);
    brush_ = brush;
}

QPen qpen_of(int style, int width, COLORREF colour) {
    return QPen(to_qcolor(colour), width, to_qt_pen_style(style), Qt::RoundCap, Qt::RoundJoin);
}

void paged_dc::begin_shape(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint) {
    stroke_path();
    use_clip(paint.clip);
    use_pen(pen.style == PS_NULL ? QPen(Qt::NoPen)
                                 : qpen_of(pen.style, pen.width, on_white(paint.rop2, pen.color)));
    use_brush(brush.null ? QBrush(Qt::NoBrush) : QBrush(to_qcolor(on_white(paint.rop2, brush.color))));
}

void paged_dc::add_to_path(const dc_point* points, int count, const QPen& pen, const dc_rect& clip) {
    if (!path_.isEmpty() &&
        (pen != path_pen_ || !(clip == path_clip_) || path_.elementCount() > PATH_ELEMENTS_MAX))
        stroke_path();
    path_pen_ = pen;
    path_clip_ = clip;
    const QPointF first(points[0].x, points[0].y), last(points[count - 1].x, points[count - 1].y);
    if (count == 2 && !path_.isEmpty() && path_.currentPosition() == last &&
        path_.currentPosition() != first) {
        // A line that ends where the path stands is stroked from that end: the same ink.
        path_.lineTo(first);
    } else {
        if (path_.isEmpty() || path_.currentPosition() != first) path_.moveTo(first);
        for (int i = 1; i < count; ++i) path_.lineTo(points[i].x, points[i].y);
    }
    last_start_ = count == 2 ? first : QPointF(points[count - 2].x, points[count - 2].y);
    last_end_ = last;
}

void paged_dc::stroke_path() {
    if (path_.isEmpty()) return;
    use_clip(path_clip_);
    use_pen(path_pen_);
    use_brush(Qt::NoBrush);
    painter_.drawPath(path_);
    path_.clear();
}

bool paged_dc::inked_by_path(const dc_rect& box, const QColor& colour) const {
    if (path_.isEmpty() || box.width() != 1 || box.height() != 1 || colour != path_pen_.color()) return false;
    const QPointF at(box.left, box.top);
    return at == last_start_ || at == last_end_;
}

void paged_dc::dev_polyline(const dc_point* points, int count, const dev_pen& pen, int&,
                            const dev_paint& paint) {
    if (!drawing() || pen.style == PS_NULL || paint.rop2 == R2_NOP) return;
    if (pen.style == PS_SOLID) {
        add_to_path(points, count, qpen_of(pen.style, pen.width, on_white(paint.rop2, pen.color)),
                    paint.clip);
        return;
    }
    if (paint.bk_mode == OPAQUE) {
        dev_pen under = pen;
        under.style = PS_SOLID;
        under.color = paint.bk_color;
        begin_shape(under, dev_brush{true, 0}, paint);
        painter_.drawPolyline(to_qpolygon(points, count));
    }
    begin_shape(pen, dev_brush{true, 0}, paint);
    painter_.drawPolyline(to_qpolygon(points, count));
}

template <typename Draw>
void paged_dc::shape(const dev_pen& pen, const dev_brush& brush, const dev_paint& paint, Draw&& draw) {
    if (!drawing() || paint.rop2 == R2_NOP) return;
    begin_shape(pen, brush, paint);
    draw();
}

void paged_dc::dev_polygon(const dc_point* points, int count, const dev_pen& pen, const dev_brush& brush,
                           const dev_paint& paint) {
    shape(pen, brush, paint, [&] {
        painter_.drawPolygon(to_qpolygon(points, count),
                             paint.poly_fill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    });
}

void paged_dc::dev_rectangle(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                             const dev_paint& paint) {
    shape(pen, brush, paint,
          [&] { painter_.drawRect(QRectF(box.left, box.top, box.width() - 1, box.height() - 1)); });
}

void paged_dc::dev_ellipse(const dc_rect& box, const dev_pen& pen, const dev_brush& brush,
                           const dev_paint& paint) {
    shape(pen, brush, paint,
          [&] { painter_.drawEllipse(QRectF(box.left, box.top, box.width() - 1, box.height() - 1)); });
}

void paged_dc::dev_fill(const dc_rect& box, COLORREF color, int rop2, const dc_rect& clip) {
    if (!drawing() || rop2 == R2_NOP) return;
    const QColor colour = to_qcolor(on_white(rop2, color));
    if (inked_by_path(box, colour)) return;
    stroke_path();
    use_clip(clip);
    painter_.fillRect(to_qrect(box), colour);
}

// Rows of pixels as runs of one colour: an intensity map prints as a few rectangles a row of data.
bool paged_dc::dev_pixel_rows(int x, int y, const COLORREF* colours, int count, int rows,
                              const dc_rect& clip) {
    if (!drawing()) return true;
    stroke_path();
    use_clip(clip);
    for (int i = 0; i < count;) {
        if (colours[i] == CLR_INVALID) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < count && colours[end] == colours[i]) ++end;
        painter_.fillRect(QRect(x + i, y, end - i, rows), to_qcolor(colours[i]));
        i = end;
    }
    return true;
}

// One image, held at no more pixels than the page gives its box: a bitmap of noise costs the page
// what its box covers, not a rectangle for every pixel of the bitmap. An image with pixels left
// out goes to the page as it is, with a mask of the pixels it paints.
bool paged_dc::dev_image(const dc_rect& box, int width, int height, const COLORREF* pixels,
                         const dc_rect& clip) {
    if (!drawing()) return true;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const bool masked = std::find(pixels, pixels + count, CLR_INVALID) != pixels + count;
    QImage image(width, height, masked ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return false;
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const COLORREF* from = pixels + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = from[x] == CLR_INVALID ? qRgba(0, 0, 0, 0)
                                            : qRgb(red_of(from[x]), green_of(from[x]), blue_of(from[x]));
    }
    if (width > box.width() || height > box.height())
        image = image.scaled(std::min(width, box.width()), std::min(height, box.height()),
                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
    stroke_path();
    use_clip(clip);
    if (masked) painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.drawImage(to_qrect(box), image);
    if (masked) painter_.setRenderHint(QPainter::LosslessImageRendering, false);
    return true;
}

void paged_dc::dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                        const dev_text_paint& paint) {
    if (!drawing() || text.empty()) return;
    stroke_path();
    draw_qtext(painter_, origin, text, font, angle,
               qtext_paint{to_qrect(paint.clip), paint.text_color, paint.opaque, paint.bk_color});
}

// Why the last printer DC could not be made (made when first used: a start-up writes nothing here).
std::string& refusal() {
    static std::string why;
    return why;
}

// The next free "print-NNN.pdf" in the program's own temp folder; `take`: taken for this run (made
// empty, so that no other run takes it too). Empty, with `refusal` set, when there is none.
std::string next_print_file(bool take) {
    const std::string folder = private_temp_folder(&refusal());
    if (folder.empty()) return {};
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/print-%03d.pdf", n);
        const std::string file = folder + name;
        if (!take) {
            if (access(file.c_str(), F_OK) != 0) return file;
            continue;
        }
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return file;
        }
        if (errno != EEXIST) {
            refusal() = file + ": " + std::strerror(errno);
            return {};
        }
    }
    refusal() = "print-001.pdf to print-999.pdf all exist in " + folder + ": no print file name is free.";
    return {};
}

}  // namespace

std::unique_ptr<DC> create_pdf_dc(const std::string& path, const page_setup& page) {
    if (path.empty() || page.dpi <= 0 || page.width_mm <= 0 || page.height_mm <= 0) return nullptr;
    auto dc = std::make_unique<paged_dc>(page_target{path, {}, page});
    if (!dc->valid()) return nullptr;
    return dc;
}

std::unique_ptr<DC> create_printer_dc(const printer_choice& choice) {
    refusal().clear();
    if (choice.page.dpi <= 0 || choice.page.width_mm <= 0 || choice.page.height_mm <= 0) return nullptr;
    if (choice.output_file.empty() && !headless::is_headless()) {
        auto dc = std::make_unique<paged_dc>(page_target{{}, choice.printer_name, choice.page});
        if (dc->valid()) return dc;
    }
    if (!choice.output_file.empty()) return create_pdf_dc(choice.output_file, choice.page);
    // The folder must be usable and have a free name; each document takes its file when it starts.
    const std::string probe = next_print_file(false);
    if (probe.empty()) return nullptr;
    return std::make_unique<paged_dc>(page_target{probe, {}, choice.page, true});
}

std::string printer_refusal() {
    return refusal();
}

std::string last_print_file() {
    return last_file();
}

void clear_last_print_file() {
    last_file().clear();
}
