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

// Drawing code of the kind the display does: a mapping, pens, brushes, fonts, XOR marks,
// text with alignment and tabs, clipping and saved states.
inline void draw_scene(DC& dc) {
    dc.set_map_mode(MM_ANISOTROPIC);
    dc.set_window_ext(600, 400);
    dc.set_viewport_ext(300, 200);
    dc.set_viewport_org(0, 10);
    const HPEN blue = create_pen(PS_SOLID, 0, RGB(0, 0, 255));
    const HPEN dotted = create_pen(PS_DOT, 0, RGB(128, 128, 128));
    const HPEN thick = create_pen(PS_SOLID, 6, RGB(255, 0, 0));
    const HBRUSH teal = create_solid_brush(RGB(0, 128, 128));
    const HFONT axis = make_font(-24, "Arial");
    const HFONT vertical = make_font(-24, "Times New Roman", 900);

    const HPEN old_pen = dc.select_object(blue);
    dc_point trace[60];
    for (int i = 0; i < 60; ++i) trace[i] = dc_point{10 * i, 200 - (i * i * 7) % 150};
    dc.polyline(trace, 60);
    dc.select_object(dotted);
    dc.set_bk_mode(TRANSPARENT);
    for (int y = 50; y < 400; y += 100) {
        dc.move_to(0, y);
        dc.line_to(600, y);
    }
    const int saved = dc.save_dc();
    dc.intersect_clip_rect(100, 100, 500, 300);
    dc.select_object(thick);
    dc.select_object(teal);
    dc.rectangle(50, 50, 300, 250);
    dc.ellipse(250, 120, 550, 380);
    dc.restore_dc(saved);
    const HFONT old_font = dc.select_object(axis);
    dc.set_text_color(RGB(200, 0, 0));
    dc.set_text_align(TA_CENTER | TA_TOP);
    dc.text_out(300, 320, "12.5 ppm");
    dc.select_object(vertical);
    dc.set_text_align(TA_LEFT | TA_BASELINE);
    dc.text_out(560, 380, "Indirect");
    dc.select_object(axis);
    dc.set_bk_mode(OPAQUE);
    dc.set_bk_color(RGB(255, 255, 0));
    dc_rect box{20, 20, 400, 120};
    dc.draw_text("PEAK\tPOINT\tHEIGHT\n1\t512\t1.0", &box, DT_EXPANDTABS);
    dc.select_object(teal);
    dc.pat_blt(100, 60, 200, 30, PATINVERT);
    dc.set_rop2(R2_NOTXORPEN);
    dc.select_object(get_stock_pen(BLACK_PEN));
    dc.move_to(0, 0);
    dc.line_to(600, 390);
    dc.set_rop2(R2_COPYPEN);
    for (int i = 0; i < 20; ++i) dc.set_pixel(30 + i, 380, RGB(0, 10 * i, 0));
    dc.select_object(old_pen);
    dc.select_object(old_font);
    dc.select_object(get_stock_brush(WHITE_BRUSH));
    for (HPEN p : {blue, dotted, thick}) delete_object(p);
    delete_object(teal);
    delete_object(axis);
    delete_object(vertical);
}

}  // namespace dc_test
