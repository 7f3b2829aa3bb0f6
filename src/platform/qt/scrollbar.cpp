// Scroll bars: the program owns range and position; a user action only posts a message.
#include "platform/scrollbar.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"

namespace {

// Picks the stored range and position that a bar stands for. The kind must fit the window:
// SCROLL_BAR_CONTROL needs a scroll bar window, the other kinds a main window; a mismatch or an
// unknown window gives null.
scroll_state* state_of(HWND window, scroll_bar_kind bar) {
    platform_window* pw = find_window(window);
    if (!pw) return nullptr;
    if (bar == SCROLL_BAR_CONTROL) return pw->type == platform_window::kind::scroll_bar ? &pw->bar : nullptr;
    if (pw->type != platform_window::kind::main) return nullptr;
    return bar == SCROLL_BAR_VERTICAL ? &pw->vbar : &pw->hbar;
}

// The cast relies on create_scroll_bar, which stores a QScrollBar as the widget of such a window.
QScrollBar* widget_of(HWND window, scroll_bar_kind bar) {
    if (bar == SCROLL_BAR_CONTROL) {
        platform_window* pw = find_window(window);
        return pw && pw->type == platform_window::kind::scroll_bar
                   ? static_cast<QScrollBar*>(pw->widget.data())
                   : nullptr;
    }
    return window_scroll_bar(window, bar == SCROLL_BAR_VERTICAL);
}

// Shows the state on the Qt bar without any signal reaching us.
void show_state(HWND window, scroll_bar_kind bar) {
    scroll_state* s = state_of(window, bar);
    QScrollBar* w = widget_of(window, bar);
    if (!s || !w) return;
    // A bar that shows the state already is left alone (every layout of the window sets its bars).
    const bool shown = w->minimum() == s->min && w->maximum() == s->max && w->value() == s->pos &&
                       w->sliderPosition() == s->pos &&
                       (bar == SCROLL_BAR_CONTROL || w->isHidden() != (s->max > s->min));
    if (shown) return;
    const QSignalBlocker block(w);
    w->setRange(s->min, s->max);
    w->setValue(s->pos);
    w->setSliderPosition(s->pos);
    if (bar == SCROLL_BAR_CONTROL) return;
    const bool visible = s->max > s->min;  // an empty range hides a main bar
    // Hidden equal to wanted-visible means the two disagree. The bar is switched before the layout
    // runs, so a layout that comes back to show_state finds nothing left to change and the
    // recursion ends.
    if (w->isHidden() == visible) {
        w->setVisible(visible);
        relayout_frame(window);
    }
}

// Both orientations share these codes: a step towards the maximum is SCROLL_LINE_DOWN on a
// horizontal bar as well.
unsigned code_of(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SCROLL_LINE_DOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return SCROLL_LINE_UP;
        case QAbstractSlider::SliderPageStepAdd:
            return SCROLL_PAGE_DOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SCROLL_PAGE_UP;
        case QAbstractSlider::SliderToMinimum:
            return SCROLL_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SCROLL_BOTTOM;
        case QAbstractSlider::SliderMove:
            return SCROLL_THUMB_TRACK;
        default:
            return SCROLL_END;
    }
}

HWND main_of(HWND window) {
    platform_window* pw = find_window(window);
    return pw && pw->type == platform_window::kind::scroll_bar ? pw->parent : window;
}

}  // namespace

// main_window receives the messages, while window and kind name the bar whose state is shown; for
// a bar control these are the parent and the control itself. id travels as the lparam.
void wire_scroll_bar(QScrollBar* bar, HWND main_window, int id, HWND window, int kind) {
    const unsigned message = bar->orientation() == Qt::Vertical ? MSG_VSCROLL : MSG_HSCROLL;
    const auto which = static_cast<scroll_bar_kind>(kind);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [=](int action) {
        const unsigned code = code_of(action);
        // Qt emits actionTriggered after moving sliderPosition but before changing value, so the
        // wanted position is read from the slider. With the state at 10 and a step of 1, the
        // message carries 11, show_state puts the slider back to 10, and Qt then takes 10 as the
        // value.
        post_input(main_window, message, make_word_pair(code, static_cast<unsigned>(bar->sliderPosition())),
                   id, lock_state());
        // During a drag the slider stays where the user holds it; putting it back would pull it
        // from under the pointer.
        if (code != SCROLL_THUMB_TRACK) show_state(window, which);  // the program moves the bar
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [=] {
        post_input(main_window, message,
                   make_word_pair(SCROLL_THUMB_POSITION, static_cast<unsigned>(bar->sliderPosition())), id,
                   lock_state());
        // The drag left the slider away from the stored position, so it returns there until the
        // program sets a new one.
        show_state(window, which);
    });
}

void set_scroll_range(HWND window, scroll_bar_kind bar, int min, int max, bool) {
    scroll_state* s = state_of(window, bar);
    if (!s) return;
    // Reversed bounds are swapped and the position is pulled inside: 100 and 0 with position 150
    // give the range 0 to 100 and position 100. The unnamed flag has no effect.
    s->min = std::min(min, max);
    s->max = std::max(min, max);
    s->pos = std::clamp(s->pos, s->min, s->max);
    show_state(window, bar);
}

void get_scroll_range(HWND window, scroll_bar_kind bar, int* min, int* max) {
    scroll_state* s = state_of(window, bar);
    if (min) *min = s ? s->min : 0;
    if (max) *max = s ? s->max : 0;
}

int set_scroll_pos(HWND window, scroll_bar_kind bar, int pos, bool) {
    scroll_state* s = state_of(window, bar);
    if (!s) return 0;
    const int previous = s->pos;
    // std::clamp needs min <= max, which set_scroll_range keeps.
    s->pos = std::clamp(pos, s->min, s->max);
    show_state(window, bar);
    return previous;
}

// Reads the stored position, not the widget's, so a drag shows here only once the program has
// called set_scroll_pos.
int get_scroll_pos(HWND window, scroll_bar_kind bar) {
    scroll_state* s = state_of(window, bar);
    return s ? s->pos : 0;
}

bool is_scroll_bar_visible(HWND window, scroll_bar_kind bar) {
    QScrollBar* w = widget_of(window, bar);
    return w && !w->isHidden();
}

HWND create_scroll_bar(HWND parent, int id, bool vertical, int x, int y, int width, int height) {
    QWidget* client = client_widget(parent);
    // An id of 0 is refused because post_scroll_action sends 0 as the lparam for a window's own
    // bars.
    if (!client || id == 0) return nullptr;
    auto owned = std::make_unique<platform_window>();
    owned->type = platform_window::kind::scroll_bar;
    owned->parent = parent;
    owned->id = id;
    platform_window* pw = add_window(std::move(owned));
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, client);
    bar->setGeometry(x, y, std::max(0, width), std::max(0, height));
    // Must come before show_state, which reaches the bar through this field.
    pw->widget = bar;
    wire_scroll_bar(bar, parent, id, pw, SCROLL_BAR_CONTROL);
    show_state(pw, SCROLL_BAR_CONTROL);
    bar->show();
    return pw;
}

// With duplicate ids the first child in the order of children_of wins.
HWND find_child(HWND parent, int id) {
    for (HWND child : children_of(parent))
        if (find_window(child)->id == id) return child;
    return nullptr;
}

int scroll_thumb_width() {
    return scroll_bar_thickness();
}

int scroll_bar_thickness() {
    // The style's metric needs a QApplication; without one a fixed width is returned.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 16;
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Posts the message a user action would cause, without touching the bar or its stored position.
void post_scroll_action(HWND window, scroll_bar_kind bar, unsigned code, int position) {
    const unsigned message = bar == SCROLL_BAR_VERTICAL ? MSG_VSCROLL : MSG_HSCROLL;
    platform_window* pw = find_window(window);
    if (!pw) return;
    if (bar == SCROLL_BAR_CONTROL) {
        QScrollBar* w = widget_of(window, bar);
        // The kind of a control does not tell its direction, so the widget is asked; without a
        // widget it counts as vertical.
        const unsigned m = w && w->orientation() == Qt::Horizontal ? MSG_HSCROLL : MSG_VSCROLL;
        post_input(main_of(window), m, make_word_pair(code, static_cast<unsigned>(position)), pw->id,
                   lock_state());
        return;
    }
    post_input(window, message, make_word_pair(code, static_cast<unsigned>(position)), 0, lock_state());
}
