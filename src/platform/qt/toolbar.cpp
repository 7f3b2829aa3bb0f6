// The tool bar: our own small icons on flat buttons along the top of the client area.
#include "platform/toolbar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/window.h"

namespace {

constexpr int icon_w = 20, icon_h = 16;
constexpr int button_w = icon_w + 6, button_h = icon_h + 6;
constexpr int separator_w = 8;
constexpr int bar_h = button_h + 4;

void draw_icon(QPainter& p, toolbar_icon icon) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    switch (icon) {
        case ICON_OPEN:  // an open folder
            p.setBrush(QColor(230, 190, 80));
            p.drawPolygon(QPolygonF({{2, 4}, {7, 4}, {9, 6}, {17, 6}, {17, 14}, {2, 14}}));
            p.drawPolygon(QPolygonF({{4, 8}, {19, 8}, {17, 14}, {2, 14}}));
            break;
        case ICON_SAVE:  // a disk
            p.setBrush(QColor(70, 90, 160));
            p.drawRect(QRectF(4, 1.5, 12, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 2.5, 7, 4));
            break;
        case ICON_COPY:  // two sheets
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 1.5, 9, 10));
            p.drawRect(QRectF(8, 4.5, 9, 10));
            break;
        case ICON_PRINT:  // a printer with a sheet
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 1.5, 8, 6));
            p.setBrush(QColor(150, 150, 150));
            p.drawRect(QRectF(2.5, 7, 15, 6));
            break;
        case ICON_PAGE_SETUP:  // a sheet with margins
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 1, 10, 14));
            p.setPen(QPen(QColor(120, 120, 200), 1, Qt::DotLine));
            p.drawRect(QRectF(7, 3, 6, 10));
            break;
        case ICON_WAVE: {  // a decaying wave
            QPainterPath path({1, 8});
            for (int x = 1; x <= 19; ++x) path.lineTo(x, 8 - 6 * std::exp(-x / 8.0) * std::cos(x * 1.4));
            p.drawPath(path);
            break;
        }
        case ICON_PHASE:  // a dial
            p.drawEllipse(QRectF(4, 2, 12, 12));
            p.drawLine(QPointF(10, 8), QPointF(14, 4));
            break;
        case ICON_ZOOM:  // a magnifier
            p.drawEllipse(QRectF(3, 1.5, 9, 9));
            p.setPen(QPen(QColor(30, 30, 30), 2.2));
            p.drawLine(QPointF(11, 10), QPointF(16, 15));
            break;
        case ICON_INTEGRAL: {  // an integral sign
            QPainterPath path({13, 2});
            path.cubicTo(9, 0, 10, 8, 10, 8);
            path.cubicTo(10, 8, 11, 16, 7, 14);
            p.drawPath(path);
            break;
        }
        case ICON_PEAK: {  // one line on a base line
            QPainterPath path({1, 14});
            for (int x = 1; x <= 19; ++x) path.lineTo(x, 14 - 12 / (1 + (x - 10) * (x - 10) / 2.0));
            p.drawPath(path);
            break;
        }
        case ICON_LINK:  // two chain links
            p.drawRoundedRect(QRectF(2, 5, 9, 6), 3, 3);
            p.drawRoundedRect(QRectF(9, 5, 9, 6), 3, 3);
            break;
        case ICON_HELP: {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(14);
            p.setFont(f);
            p.drawText(QRect(0, 0, icon_w, icon_h), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ICON_SEPARATOR:
            break;
    }
}

QIcon make_icon(toolbar_icon icon) {
    QPixmap pixmap(icon_w, icon_h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw_icon(p, icon);
    return QIcon(pixmap);
}

// A button that draws its icon when it is first painted: a run without a screen never paints the
// bar, so it never draws the icons (the help icon alone loads a font).
class tool_button : public QToolButton {
   public:
    tool_button(toolbar_icon icon, QWidget* parent) : QToolButton(parent), icon_(icon) {}

   protected:
    void paintEvent(QPaintEvent* e) override {
        if (!has_icon_) {
            has_icon_ = true;
            setIcon(make_icon(icon_));
        }
        QToolButton::paintEvent(e);
    }
    // The text of a tooltip comes from the program when it is about to show (toolbar_widget).
    bool event(QEvent* e) override;

   private:
    toolbar_icon icon_;
    bool has_icon_ = false;
};

// The bar keeps its buttons' pictures and commands from the start; the Qt buttons are made with the
// bar where a screen shows it, and without a screen only when one is first clicked or asked for:
// nobody sees them, and twelve buttons with their connections are the larger part of a bar.
class toolbar_widget : public QWidget {
   public:
    toolbar_widget(HWND self, QWidget* parent) : QWidget(parent), self_(self) { setAutoFillBackground(true); }
    void add(const toolbar_button& b) {
        commands.push_back(b.icon == ICON_SEPARATOR ? 0 : b.command);
        icons_.push_back(b.icon);
    }
    // The Qt buttons, made at the first call.
    const std::vector<QToolButton*>& buttons() {
        if (buttons_.size() == icons_.size()) return buttons_;
        buttons_.reserve(icons_.size());
        int x = 2;
        for (size_t i = 0; i < icons_.size(); ++i) {
            if (icons_[i] == ICON_SEPARATOR) {
                buttons_.push_back(nullptr);
                x += separator_w;
                continue;
            }
            auto* button = new tool_button(icons_[i], this);
            button->setAutoRaise(true);
            button->setIconSize(QSize(icon_w, icon_h));
            button->setGeometry(x, 2, button_w, button_h);
            const int command = commands[i];
            connect(button, &QToolButton::clicked, [this, command] {
                post_input(parent_window(), MSG_COMMAND, make_word_pair(command, COMMAND_FROM_TOOLBAR), 0,
                           lock_state());
            });
            // Made after the bar was shown, a button shows with it; made before, it shows when the
            // bar does.
            if (isVisible()) button->show();
            buttons_.push_back(button);
            x += button_w;
        }
        return buttons_;
    }
    std::vector<int> commands;

    // Tells the parent that the tooltip of button `index` shows.
    void notify_tooltip_shown(int index) {
        platform_window* pw = find_window(self_);
        if (!pw) return;
        notify_header header{self_, toolbar_button_command(self_, index), NOTIFY_TOOLTIP_SHOW};
        send_message(pw->parent, MSG_NOTIFY, static_cast<msg_wparam>(header.id),
                     reinterpret_cast<msg_lparam>(&header));
    }

    // Shows the tooltip of `button` that the program gives; false when the button is not the bar's.
    bool show_tooltip(QToolButton* button, const QHelpEvent& e) {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i] != button) continue;
            const std::string text = toolbar_tooltip(self_, static_cast<int>(i));
            QToolTip::showText(e.globalPos(), to_qt_text(text.c_str()), button);
            notify_tooltip_shown(static_cast<int>(i));
            return true;
        }
        return false;
    }

   private:
    HWND parent_window() const {
        platform_window* pw = find_window(self_);
        return pw ? pw->parent : nullptr;
    }
    HWND self_;
    std::vector<toolbar_icon> icons_;
    std::vector<QToolButton*> buttons_;  // empty until made, then one per entry, null for a gap
};

// The button asks the bar itself: a filter installed on each button would cost each an allocation.
bool tool_button::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* bar = dynamic_cast<toolbar_widget*>(parentWidget());
        if (bar && bar->show_tooltip(this, *static_cast<QHelpEvent*>(e))) return true;
    }
    return QToolButton::event(e);
}

toolbar_widget* bar_widget(HWND toolbar) {
    platform_window* pw = find_window(toolbar);
    if (!pw || pw->type != platform_window::kind::toolbar) return nullptr;
    return static_cast<toolbar_widget*>(pw->widget.data());
}

}  // namespace

void place_toolbar(platform_window& bar, int client_width) {
    if (!bar.widget) return;
    const QRect place(0, 0, client_width, bar_h);
    if (bar.widget->geometry() != place) bar.widget->setGeometry(place);
}

HWND create_toolbar_control(HWND parent, int id, const toolbar_button* buttons, int count) {
    QWidget* client = client_widget(parent);
    if (!client || (count > 0 && !buttons) || count < 0) return nullptr;
    auto owned = std::make_unique<platform_window>();
    owned->type = platform_window::kind::toolbar;
    owned->parent = parent;
    owned->id = id;
    platform_window* pw = add_window(std::move(owned));
    auto* widget = new toolbar_widget(pw, client);
    for (int i = 0; i < count; ++i) widget->add(buttons[i]);
    if (!headless::is_headless()) widget->buttons();
    pw->widget = widget;
    int w = 0;
    get_client_area_size(parent, &w, nullptr);
    place_toolbar(*pw, w);
    widget->raise();
    widget->show();
    return pw;
}

HWND get_toolbar(HWND parent) {
    return first_child_of_kind(parent, platform_window::kind::toolbar);
}

int toolbar_button_count(HWND toolbar) {
    toolbar_widget* w = bar_widget(toolbar);
    return w ? static_cast<int>(w->commands.size()) : 0;
}

int toolbar_button_command(HWND toolbar, int index) {
    toolbar_widget* w = bar_widget(toolbar);
    if (!w || index < 0 || index >= static_cast<int>(w->commands.size())) return 0;
    return w->commands[static_cast<size_t>(index)];
}

std::string toolbar_tooltip(HWND toolbar, int index) {
    const int command = toolbar_button_command(toolbar, index);
    platform_window* pw = find_window(toolbar);
    if (command == 0 || !pw) return {};
    tooltip_request request;
    request.header = {toolbar, command, NOTIFY_TOOLTIP_NEEDS_TEXT};
    request.command = command;
    send_message(pw->parent, MSG_NOTIFY, static_cast<msg_wparam>(command),
                 reinterpret_cast<msg_lparam>(&request));
    request.text[sizeof request.text - 1] = '\0';
    return request.text;
}

bool click_toolbar_button(HWND toolbar, int index) {
    toolbar_widget* w = bar_widget(toolbar);
    if (!w || index < 0 || index >= static_cast<int>(w->commands.size())) return false;
    QToolButton* button = w->buttons()[static_cast<size_t>(index)];
    if (!button) return false;
    button->click();
    return true;
}

std::vector<QToolButton*> toolbar_buttons(HWND toolbar) {
    toolbar_widget* w = bar_widget(toolbar);
    if (!w) return {};
    std::vector<QToolButton*> made;
    for (QToolButton* b : w->buttons())
        if (b) made.push_back(b);
    return made;
}
