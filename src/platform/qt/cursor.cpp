// Cursors over the client areas of the main windows.
#include "platform/cursor.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <utility>

#include "platform/qt/window_internal.h"

namespace {

// One cursor kind and one show counter serve all main windows. apply() must run after a change to
// either, or the windows keep the old cursor.
cursor_kind current = CURSOR_ARROW;
int show_count = 0;

// A cross of light lines with a dark edge, visible on a dark background.
QCursor light_cross() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The dark lines, 3 wide, go first; the light ones, 1 wide, then cover their middle and leave
    // a dark pixel on either side.
    painter.setPen(QPen(QColor(64, 64, 64), 3));
    painter.drawLine(16, 2, 16, 30);
    painter.drawLine(2, 16, 30, 16);
    painter.setPen(QPen(QColor(255, 255, 224), 1));
    painter.drawLine(16, 2, 16, 30);
    painter.drawLine(2, 16, 30, 16);
    // The painter must let go of the pixmap before the cursor is made from it.
    painter.end();
    return QCursor(picture, 16, 16);
}

// An upward arrow of light lines with a dark edge, its tip the hot spot.
QCursor light_up_arrow() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The wide dark pass must come first, or it would hide the light lines.
    for (const auto& [colour, width] :
         {std::pair{QColor(64, 64, 64), 3}, std::pair{QColor(255, 255, 224), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(16, 2, 16, 30);
        painter.drawLine(16, 2, 10, 10);
        painter.drawLine(16, 2, 22, 10);
    }
    painter.end();
    return QCursor(picture, 16, 2);
}

// The two light kinds are drawn by cursor_of() and do not reach this table. Kinds without a case
// fall back to the arrow.
Qt::CursorShape shape_of(cursor_kind kind) {
    switch (kind) {
        case CURSOR_CROSS:
        case CURSOR_ZOOM:
            return Qt::CrossCursor;
        case CURSOR_WAIT:
            return Qt::WaitCursor;
        case CURSOR_SIZE_ALL:
            return Qt::SizeAllCursor;
        case CURSOR_SIZE_NS:
            return Qt::SizeVerCursor;
        case CURSOR_SIZE_WE:
            return Qt::SizeHorCursor;
        case CURSOR_HIDDEN:
            return Qt::BlankCursor;
        case CURSOR_SIZE_NWSE:
            return Qt::SizeFDiagCursor;
        case CURSOR_SIZE_NESW:
            return Qt::SizeBDiagCursor;
        case CURSOR_PEAK:
            return Qt::UpArrowCursor;
        default:
            return Qt::ArrowCursor;
    }
}

QCursor cursor_of(cursor_kind kind) {
    if (kind == CURSOR_ZOOM_LIGHT) return light_cross();
    if (kind == CURSOR_PEAK_LIGHT) return light_up_arrow();
    return QCursor(shape_of(kind));
}

// A negative counter overrides the current kind with a blank cursor. Windows without a client
// widget are skipped.
void apply() {
    const QCursor cursor = show_count < 0 ? QCursor(Qt::BlankCursor) : cursor_of(current);
    for (HWND w : children_of(nullptr))
        if (QWidget* client = client_widget(w)) client->setCursor(cursor);
}

}  // namespace

// Returns the kind it replaces, so that a caller can put it back. Setting the same kind again
// leaves the windows alone.
cursor_kind set_cursor(cursor_kind kind) {
    const cursor_kind previous = current;
    current = kind;
    if (previous != kind) apply();
    return previous;
}

cursor_kind current_cursor() {
    return current;
}

// Stores the kind with the window and changes nothing on screen; an unknown window is ignored.
void set_window_cursor(HWND window, cursor_kind kind) {
    if (platform_window* pw = find_window(window)) pw->class_cursor = kind;
}

cursor_kind get_window_cursor(HWND window) {
    platform_window* pw = find_window(window);
    return pw ? pw->class_cursor : CURSOR_ARROW;
}

// Hiding nests: two hides take the counter from 0 to -2, and it takes two shows to reach 0 and see
// the cursor again. The new count is returned.
int show_cursor(bool show) {
    show_count += show ? 1 : -1;
    apply();
    return show_count;
}

// The cursor can be hidden in two independent ways, by the counter or by its kind, and both must
// allow it.
bool is_cursor_visible() {
    return show_count >= 0 && current != CURSOR_HIDDEN;
}

// Applies without comparing first, so the client areas get the arrow even when the state was
// already at its start values.
void reset_cursor_state() {
    current = CURSOR_ARROW;
    show_count = 0;
    apply();
}
