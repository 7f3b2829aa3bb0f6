// Fonts of the drawing contexts on Qt: the faces the program names mapped to installed ones,
// Qt fonts made from a logical-font record, and text metrics and drawing in device units.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "platform/dc.h"

class QPainter;
class QPaintDevice;

// The installed family that stands in for `face` ("Arial" -> a metric-compatible sans face,
// "Times New Roman" -> serif, "Courier New" -> mono, "SYSTEM" -> the default sans face). A face
// that is installed stands for itself; an unknown one falls back by the pitch and family bits.
std::string installed_face_for(const char* face, int pitch_and_family);

// Program text as Qt text: UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString text_from_bytes(std::string_view text);

// A Qt font for a logical font whose height is in device pixels (not 0).
QFont make_qfont(const log_font& device_font);

// Metrics and widths as a device with the given paint device (null: plain pixels) measures them.
text_metrics measure_qfont(const log_font& device_font, const QPaintDevice* device);
// The same with only the heights sure (height, ascent, descent, leadings, weight, italic): the
// widths and the pitch cost a hinted outline of each letter they look at, and a line of text
// needs none of them.
text_metrics measure_qfont_heights(const log_font& device_font, const QPaintDevice* device);
int measure_qtext(const log_font& device_font, std::string_view text, const QPaintDevice* device);

// Draws one line of text whose baseline starts at `origin`, turned by `angle` tenths of a degree
// counter-clockwise, with an opaque background cell when asked.
struct qtext_paint {
    QRect clip;
    COLORREF text_color = 0;
    bool opaque = false;
    COLORREF bk_color = 0;
};
void draw_qtext(QPainter& painter, dc_point origin, std::string_view text, const log_font& device_font,
                int angle, const qtext_paint& paint);

inline QColor to_qcolor(COLORREF c) {
    return QColor(red_of(c), green_of(c), blue_of(c));
}
