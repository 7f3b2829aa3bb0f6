// Small conversions between the drawing context's records and Qt's, for the Qt drawing contexts.
#pragma once

#include <QPen>
#include <QPolygonF>
#include <QRect>

#include "platform/dc.h"

inline QRect to_qrect(const dc_rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

inline Qt::PenStyle to_qt_pen_style(int style) {
    switch (style) {
        case PS_DASH:
            return Qt::DashLine;
        case PS_DOT:
            return Qt::DotLine;
        case PS_DASHDOT:
            return Qt::DashDotLine;
        case PS_DASHDOTDOT:
            return Qt::DashDotDotLine;
        case PS_NULL:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// The points moved by `shift` (0.5 puts a line through the middle of its pixels).
inline QPolygonF to_qpolygon(const dc_point* points, int count, double shift = 0.0) {
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon << QPointF(points[i].x + shift, points[i].y + shift);
    return polygon;
}
