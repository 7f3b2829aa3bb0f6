// The status bar: parts with right edges and a text each, drawn by us over the client's bottom.
#include "platform/statusbar.h"

#include <QEvent>
#include <QPainter>

#include "platform/qt/window_internal.h"
#include "platform/window.h"

namespace {

constexpr int max_parts = 32;

// A negative right edge stretches the part to the right end of the bar.
struct status_part {
    int right = -1;
    std::string text;
    unsigned style = STATUS_SUNKEN;
};

// Holds at least one part from construction on, and set_status_parts refuses a count below 1, so
// parts[0] exists throughout.
class status_widget : public QWidget {
   public:
    explicit status_widget(QWidget* parent) : QWidget(parent) {
        parts.push_back(status_part{});
        // Qt then does not erase the background first, so paintEvent has to fill the whole
        // rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override { return {200, measures().height + 8}; }
    int char_width() const { return measures().char_width; }
    std::vector<status_part> parts;

   protected:
    // The measures of the font are kept until the font, the style or the screen changes: every
    // layout of the window asks for them.
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::FontChange:
            case QEvent::ApplicationFontChange:
            case QEvent::StyleChange:
            case QEvent::ScreenChangeInternal:
                // Puts the height back to -1, which makes the next call of measures() read the
                // font again.
                measured_ = {};
                break;
            default:
                break;
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        int left = 0;
        // Each part starts where the last drawn one ended. In a bar 300 wide, the edges 100, 80
        // and -1 draw 0 to 100, skip the second part because it ends before 100, and draw 100 to
        // 300.
        for (const status_part& part : parts) {
            const int right = part.right < 0 ? width() : std::min(part.right, width());
            if (right <= left) continue;
            // The box ends two pixels short of the edge, leaving a gap before the next part: from
            // 0 to 100 it covers the pixels 0 to 97.
            const QRect box(left, 1, right - left - 2, height() - 2);
            if (!(part.style & STATUS_NO_BORDER)) {
                p.setPen(palette().color(QPalette::Mid));
                // A one-pixel outline reaches one pixel beyond the rectangle's width and height,
                // hence the -1 on both.
                p.drawRect(box.adjusted(0, 0, -1, -1));
            }
            draw_text(p, box.adjusted(3, 0, -3, 0), part.text);
            left = right;
        }
    }

   private:
    struct font_measures {
        int height = -1;
        int char_width = 0;
    };
    // Fills the cache on first use, even from const callers such as sizeHint; a negative height
    // marks it as empty. The character width is at least 1.
    const font_measures& measures() const {
        if (measured_.height < 0) {
            const QFontMetrics metrics = fontMetrics();
            measured_ = {metrics.height(), std::max(1, metrics.averageCharWidth())};
        }
        return measured_;
    }
    mutable font_measures measured_;

    // Leading tabs: one centres the text, two put it at the right.
    static void draw_text(QPainter& p, const QRect& box, const std::string& text) {
        // At most two tabs are taken off; a third stays in the text shown.
        size_t tabs = 0;
        while (tabs < text.size() && tabs < 2 && text[tabs] == '\t') ++tabs;
        const Qt::Alignment h = tabs == 0 ? Qt::AlignLeft : tabs == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        const QString shown = to_qt_text(text.c_str() + tabs);
        p.setPen(QPalette().color(QPalette::WindowText));
        p.drawText(box, h | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, box.width())));
    }
};

// Checks the kind before the cast, so a handle of another sort of window gives null.
status_widget* bar_widget(HWND status_bar) {
    platform_window* pw = find_window(status_bar);
    if (!pw || pw->type != platform_window::kind::status_bar) return nullptr;
    return static_cast<status_widget*>(pw->widget.data());
}

}  // namespace

void place_status_bar(platform_window& bar, int client_width, int client_height) {
    if (!bar.widget) return;
    const int h = bar.widget->sizeHint().height();
    // A client shorter than the bar keeps the bar's top in view: with a client height of 10 and a
    // bar of 24, y is 0 and not -14.
    const QRect place(0, std::max(0, client_height - h), client_width, h);
    if (bar.widget->geometry() != place) bar.widget->setGeometry(place);
}

HWND create_status_bar(HWND parent, int id, const char* text) {
    QWidget* client = client_widget(parent);
    if (!client) return nullptr;
    auto owned = std::make_unique<platform_window>();
    owned->type = platform_window::kind::status_bar;
    owned->parent = parent;
    owned->id = id;
    auto* widget = new status_widget(client);
    widget->parts[0].text = text ? text : "";
    // The widget has to be in place before the record moves into add_window, and the bar is placed
    // only after its parent's size is known.
    owned->widget = widget;
    platform_window* pw = add_window(std::move(owned));
    int w = 0, h = 0;
    get_client_area_size(parent, &w, &h);
    place_status_bar(*pw, w, h);
    widget->raise();
    widget->show();
    return pw;
}

HWND get_status_bar(HWND parent) {
    return first_child_of_kind(parent, platform_window::kind::status_bar);
}

// The edges are stored as given, without a check of their order; paintEvent skips parts that would
// have no width.
bool set_status_parts(HWND status_bar, const int* right_edges, int count) {
    status_widget* w = bar_widget(status_bar);
    if (!w || !right_edges || count < 1 || count > max_parts) return false;
    bool same = w->parts.size() == static_cast<size_t>(count);
    // The size comparison comes first, so the index stays within the old parts.
    for (int i = 0; same && i < count; ++i) same = w->parts[static_cast<size_t>(i)].right == right_edges[i];
    if (same) return true;  // nothing to repaint
    // Parts that remain keep their text and style, new ones start empty and sunken, and those cut
    // off lose their text.
    w->parts.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) w->parts[static_cast<size_t>(i)].right = right_edges[i];
    w->update();
    return true;
}

// Edges come back as they were set, negative ones included; the list is empty when the handle is
// no status bar.
std::vector<int> get_status_parts(HWND status_bar) {
    std::vector<int> edges;
    if (status_widget* w = bar_widget(status_bar))
        for (const status_part& p : w->parts) edges.push_back(p.right);
    return edges;
}

// Replaces text and style together; a null text empties the part.
bool set_status_text(HWND status_bar, int part, const char* text, unsigned style) {
    status_widget* w = bar_widget(status_bar);
    if (!w || part < 0 || part >= static_cast<int>(w->parts.size())) return false;
    w->parts[static_cast<size_t>(part)].text = text ? text : "";
    w->parts[static_cast<size_t>(part)].style = style;
    w->update();
    return true;
}

// The text still has its leading alignment tabs.
std::string get_status_text(HWND status_bar, int part) {
    status_widget* w = bar_widget(status_bar);
    if (!w || part < 0 || part >= static_cast<int>(w->parts.size())) return {};
    return w->parts[static_cast<size_t>(part)].text;
}

unsigned get_status_style(HWND status_bar, int part) {
    status_widget* w = bar_widget(status_bar);
    if (!w || part < 0 || part >= static_cast<int>(w->parts.size())) return 0;
    return w->parts[static_cast<size_t>(part)].style;
}

// 0 means there is no such bar, since a real width is at least 1.
int status_bar_char_width(HWND status_bar) {
    status_widget* w = bar_widget(status_bar);
    return w ? w->char_width() : 0;
}
