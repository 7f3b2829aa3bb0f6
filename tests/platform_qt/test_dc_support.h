// Small helpers for the drawing-context tests on Qt: the application object, images to draw on,
// and comparisons of pixels.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/headless.h"
#include "platform/qt/dc_image.h"

namespace dc_test {

// The application object (tests run on the offscreen platform); made when there is none yet.
inline void ensure_application() {
    headless::start_application();
}

// A white image of w x h pixels at `dpi`.
inline QImage white_image(int w, int h, int dpi = 96) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return image;
}

// An image with a different colour in every pixel, so that a mix that changes a pixel shows.
inline QImage patterned_image(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x * y) & 0xFF));
    return image;
}

inline COLORREF pixel(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The box around every pixel that differs from `background`; empty when none does.
inline dc_rect ink_box(const QImage& image, QRgb background = qRgb(255, 255, 255)) {
    dc_rect box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    return box.empty() ? dc_rect{} : box;
}

inline int count_changed(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) != b.pixel(x, y));
    return n;
}

inline HFONT make_font(int height, const char* face, int escapement = 0, int weight = FW_NORMAL) {
    log_font lf;
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    lf.weight = weight;
    std::snprintf(lf.face_name, LF_FACESIZE, "%s", face);
    return create_font_indirect(lf);
}

// Deletes a pen, brush or font when the test ends.
template <typename Handle>
struct object_guard {
    Handle handle;
    explicit object_guard(Handle h) : handle(h) {}
    ~object_guard() { delete_object(handle); }
    operator Handle() const { return handle; }
};

}  // namespace dc_test
