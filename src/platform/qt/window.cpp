// The main window on Qt: a frame widget (menu bar, scroll bars, client) whose client shows the
// backing image. Qt events become queued messages; only our loop calls the window procedure.
#include "platform/window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/qt/keys_internal.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/scrollbar.h"

namespace {

std::vector<std::unique_ptr<platform_window>> windows;
// The window found last: most look-ups ask for the same window again.
platform_window* found_last = nullptr;
HWND capture_window = nullptr;
HWND focus_window = nullptr;

constexpr int default_width = 800;
constexpr int default_height = 600;

unsigned mouse_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MOUSE_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MOUSE_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MOUSE_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MOUSE_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MOUSE_CONTROL;
    return flags;
}

unsigned input_state(Qt::KeyboardModifiers modifiers) {
    return modifiers_from_qt(modifiers) | lock_state();
}

// The client area: shows the backing image and turns mouse input into messages.
class client_area : public QWidget {
   public:
    client_area(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        platform_window* pw = find_window(window_);
        if (!pw) return;
        QPainter painter(this);
        painter.drawImage(0, 0, backing_image(*pw));
    }
    void mousePressEvent(QMouseEvent* e) override { post_mouse(e, down_message(e->button())); }
    void mouseReleaseEvent(QMouseEvent* e) override { post_mouse(e, up_message(e->button())); }
    void mouseMoveEvent(QMouseEvent* e) override { post_mouse(e, MSG_MOUSE_MOVE); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const Qt::MouseButton b = e->button();
        post_mouse(e, b == Qt::LeftButton    ? MSG_LBUTTON_DBLCLK
                      : b == Qt::RightButton ? MSG_RBUTTON_DBLCLK
                                             : down_message(b));
    }
    void wheelEvent(QWheelEvent* e) override {
        const unsigned flags = mouse_flags(e->buttons(), e->modifiers());
        const int delta = e->angleDelta().y();
        const QPoint p = e->position().toPoint();
        post_input(window_, MSG_MOUSE_WHEEL, make_word_pair(flags, static_cast<unsigned>(delta)),
                   make_point_param(p.x(), p.y()), input_state(e->modifiers()));
    }

   private:
    static unsigned down_message(Qt::MouseButton b) {
        return b == Qt::LeftButton     ? MSG_LBUTTON_DOWN
               : b == Qt::RightButton  ? MSG_RBUTTON_DOWN
               : b == Qt::MiddleButton ? MSG_MBUTTON_DOWN
                                       : MSG_NONE;
    }
    static unsigned up_message(Qt::MouseButton b) {
        return b == Qt::LeftButton ? MSG_LBUTTON_UP : b == Qt::RightButton ? MSG_RBUTTON_UP : MSG_NONE;
    }
    void post_mouse(QMouseEvent* e, unsigned message) {
        if (message == MSG_NONE) return;
        const QPoint p = e->position().toPoint();
        post_input(window_, message, mouse_flags(e->buttons(), e->modifiers()),
                   make_point_param(p.x(), p.y()), input_state(e->modifiers()));
    }
    HWND window_;
};

// Text that the bar lays out as one line in the font's own glyphs: printable ASCII. Line breaks
// make more lines, and other characters may come from a fallback font with a taller line.
bool one_plain_line(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

}  // namespace

// The menu bar of a main window.
class frame_menu_bar : public QMenuBar {
   public:
    using QMenuBar::QMenuBar;
    // The height the bar's own layout (sizeHint) gives it, found without laying a title out:
    // measuring the titles is the first shaping of their font, which costs more than the rest of
    // the layout. The titles lie in one row, each item as high as the style makes one line of the
    // font, so the height depends on no title's text. The titles are the bar's own and those of a
    // menu whose popups are not on it yet (`waiting`). Zero where that may not hold: a separator
    // (the style may wrap the row after it), an icon, a title that is not one plain line, a
    // corner widget, no title at all.
    int one_row_height(const QStringList& waiting) const {
        if (isNativeMenuBar() || cornerWidget(Qt::TopLeftCorner) || cornerWidget(Qt::TopRightCorner))
            return 0;
        ensurePolished();
        const QStyle* s = style();
        // A line of text is as high as the font's ascent and descent together, rounded up: not
        // QFontMetrics::height(), which rounds each of them.
        const QFontMetricsF metrics(fontMetrics());
        const QSize line(1, int(std::ceil(metrics.ascent() + metrics.descent())));
        int item = 0;
        for (const QAction* a : actions()) {
            if (!a->isVisible()) continue;
            if (a->isSeparator() || !a->icon().isNull() || !one_plain_line(a->text())) return 0;
            QStyleOptionMenuItem option;
            initStyleOption(&option, a);
            // Any width will do: the style pads every size that is not empty.
            item = std::max(item, s->sizeFromContents(QStyle::CT_MenuBarItem, &option, line, this).height());
        }
        for (const QString& title : waiting) {
            if (!one_plain_line(title)) return 0;
            QStyleOptionMenuItem option;
            waiting_title_option(&option, title);
            item = std::max(item, s->sizeFromContents(QStyle::CT_MenuBarItem, &option, line, this).height());
        }
        if (item == 0) return 0;
        const int frame = s->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
        const int margin = s->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
        QStyleOptionMenuItem option;
        option.rect = rect();
        option.menuRect = rect();
        option.state = QStyle::State_None;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.palette = palette();
        return s->sizeFromContents(QStyle::CT_MenuBar, &option, QSize(0, item + 2 * (frame + margin)), this)
            .height();
    }

   private:
    // The option the bar's initStyleOption gives the title of a popup's action, enabled and
    // neither chosen nor open, as every popup's title is on a bar that waits for them.
    void waiting_title_option(QStyleOptionMenuItem* option, const QString& title) const {
        option->palette = palette();
        option->state = QStyle::State_None;
        if (isEnabled())
            option->state |= QStyle::State_Enabled;
        else
            option->palette.setCurrentColorGroup(QPalette::Disabled);
        option->fontMetrics = fontMetrics();
        if (hasFocus()) option->state |= QStyle::State_HasFocus;
        option->menuRect = rect();
        option->menuItemType = QStyleOptionMenuItem::Normal;
        option->checkType = QStyleOptionMenuItem::NotCheckable;
        option->text = title;
    }
};

// The top-level widget of a main window.
class main_frame : public QWidget {
   public:
    explicit main_frame(HWND window) : window_(window) {
        setFocusPolicy(Qt::StrongFocus);
        menu_bar = new frame_menu_bar(this);
        menu_bar->setNativeMenuBar(false);
        menu_bar->hide();
        vertical = new QScrollBar(Qt::Vertical, this);
        horizontal = new QScrollBar(Qt::Horizontal, this);
        vertical->hide();
        horizontal->hide();
        client = new client_area(window, this);
    }
    frame_menu_bar* menu_bar;
    // The bar holds a menu and takes its room from the client. Without a screen it takes the room
    // but stays hidden: nobody could see it, and a shown bar lays its titles out again at each
    // resize and show.
    bool menu_bar_in_use = false;
    QScrollBar* vertical;
    QScrollBar* horizontal;
    QWidget* client;

   protected:
    // Every key goes to the program, Tab included (no focus chain in this window).
    bool event(QEvent* e) override {
        // Ctrl and Alt+Shift combinations are the program's accelerators, never a menu mnemonic
        // (plain Alt+letter) or other shortcut of the toolkit.
        if (e->type() == QEvent::ShortcutOverride) {
            const Qt::KeyboardModifiers m = static_cast<QKeyEvent*>(e)->modifiers();
            if ((m & Qt::ControlModifier) || ((m & Qt::AltModifier) && (m & Qt::ShiftModifier))) {
                e->accept();
                return true;
            }
        }
        if (e->type() == QEvent::KeyPress) {
            post_key_event(window_, *static_cast<QKeyEvent*>(e));
            return true;
        }
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
            post_message(window_, MSG_SYS_COLOR_CHANGE);
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent*) override { relayout_frame(window_); }
    void moveEvent(QMoveEvent* e) override {
        if (platform_window* pw = find_window(window_)) pw->position = e->pos();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();  // the program decides, through its window procedure
        post_input(window_, MSG_CLOSE, 0, 0, lock_state());
    }

   private:
    HWND window_;
};

platform_window* add_window(std::unique_ptr<platform_window> window) {
    windows.push_back(std::move(window));
    return windows.back().get();
}

platform_window* find_window(HWND window) {
    if (window == nullptr) return nullptr;
    if (window == found_last) return found_last;
    for (const auto& w : windows)
        if (w.get() == window) return found_last = w.get();
    return nullptr;
}

void remove_window(HWND window) {
    if (window == found_last) found_last = nullptr;
    std::erase_if(windows, [window](const auto& w) { return w.get() == window; });
}

std::vector<HWND> children_of(HWND parent) {
    std::vector<HWND> out;
    for (const auto& w : windows)
        if (w->parent == parent) out.push_back(w.get());
    return out;
}

HWND first_child_of_kind(HWND parent, platform_window::kind kind) {
    for (const auto& w : windows)
        if (w->parent == parent && w->type == kind) return w.get();
    return nullptr;
}

QWidget* client_widget(HWND window) {
    platform_window* pw = find_window(window);
    return pw && pw->frame ? pw->frame->client : nullptr;
}

QWidget* window_widget(HWND window) {
    platform_window* pw = find_window(window);
    return pw ? pw->widget.data() : nullptr;
}

QMenuBar* window_menu_bar_as_is(HWND window) {
    platform_window* pw = find_window(window);
    return pw && pw->frame ? pw->frame->menu_bar : nullptr;
}

QMenuBar* window_menu_bar(HWND window) {
    put_waiting_popups(window);
    return window_menu_bar_as_is(window);
}

QScrollBar* window_scroll_bar(HWND window, bool vertical) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame) return nullptr;
    return vertical ? pw->frame->vertical : pw->frame->horizontal;
}

QString to_qt_text(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

static void client_resized(platform_window& pw, int width, int height) {
    pw.client_size = QSize(width, height);
    pw.image = QImage();
    pw.invalid = true;
    pw.erase = true;
    post_message(&pw, MSG_SIZE, 0, make_point_param(width, height));
    relayout_children(&pw);
}

void show_menu_bar(HWND window, bool in_use) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame) return;
    main_frame* f = pw->frame;
    f->menu_bar_in_use = in_use;
    f->menu_bar->setVisible(in_use && !headless::is_headless());
    relayout_frame(window);
}

static int menu_bar_height(platform_window& pw) {
    const main_frame& f = *pw.frame;
    if (!f.menu_bar_in_use) return 0;
    // Nobody sees a headless bar's titles: its room is found without measuring them, and without
    // the popups of a menu that waits to be put on it.
    if (headless::is_headless())
        if (const int height = f.menu_bar->one_row_height(waiting_menu_titles(&pw))) return height;
    put_waiting_popups(&pw);
    return f.menu_bar->sizeHint().height();
}

void relayout_frame(HWND window) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame) return;
    main_frame* f = pw->frame;
    const int thick = scroll_bar_thickness();
    const int bar_h = menu_bar_height(*pw);
    const int v_w = f->vertical->isHidden() ? 0 : thick;
    const int h_h = f->horizontal->isHidden() ? 0 : thick;
    const int width = std::max(0, f->width() - v_w);
    const int height = std::max(0, f->height() - bar_h - h_h);
    f->menu_bar->setGeometry(0, 0, f->width(), bar_h);
    f->vertical->setGeometry(width, bar_h, v_w, height);
    f->horizontal->setGeometry(0, bar_h + height, width, h_h);
    f->client->setGeometry(0, bar_h, width, height);
    if (pw->client_size != QSize(width, height)) client_resized(*pw, width, height);
}

namespace {

// Raises the bars in their order, so that they lie over the client's other children (the integral
// display's scroll bars, ...). Raising repaints a bar even where it is on top already, so when the
// children already end with the bars in this order (each made), they are left as they are.
void raise_bars(QWidget* const* bars, int count) {
    if (count == 0) return;
    const QWidget* parent = bars[0]->parentWidget();
    bool on_top = parent != nullptr && parent->children().size() >= count;
    for (int i = 0; on_top && i < count; ++i) {
        const QObjectList& children = parent->children();
        on_top =
            bars[i]->parentWidget() == parent && children[children.size() - count + i] == bars[i] &&
            (bars[i]->testAttribute(Qt::WA_WState_Created) || !parent->testAttribute(Qt::WA_WState_Created));
    }
    if (on_top) return;
    for (int i = 0; i < count; ++i) bars[i]->raise();
}

}  // namespace

void relayout_children(HWND window) {
    platform_window* pw = find_window(window);
    if (!pw) return;
    constexpr int BARS_MAX = 8;
    QWidget* bars[BARS_MAX];
    int count = 0;
    // By index: placing a bar reaches Qt, and nothing it does may leave a loop over the registry
    // pointing into a moved vector.
    for (size_t i = 0; i < windows.size(); ++i) {
        platform_window* c = windows[i].get();
        if (c->parent != window || !c->widget) continue;
        if (c->type == platform_window::kind::status_bar)
            place_status_bar(*c, pw->client_size.width(), pw->client_size.height());
        else if (c->type == platform_window::kind::toolbar)
            place_toolbar(*c, pw->client_size.width());
        else
            continue;
        if (count == BARS_MAX) {
            raise_bars(bars, count);
            count = 0;
        }
        bars[count++] = c->widget.data();
    }
    raise_bars(bars, count);
}

msg_result control_message(platform_window& control, unsigned message, msg_wparam, msg_lparam) {
    if (message == MSG_SIZE) relayout_children(control.parent);
    return 0;
}

namespace {

// Every row of the image awaits the background in force now.
void leave_rows_waiting(platform_window& window) {
    const int height = window.image.height();
    window.row_waits.assign(std::size_t(height), true);
    window.rows_waiting = height;
    window.fill_colour = window.background;
}

// The image at the client size; a new size leaves its pixels unfilled.
QImage& sized_backing_image(platform_window& window) {
    if (window.image.size() == window.client_size) return window.image;
    window.image = QImage();
    window.row_waits.clear();
    window.rows_waiting = 0;
    const qsizetype width = std::max(0, window.client_size.width());
    const qsizetype height = std::max(0, window.client_size.height());
    if (width == 0 || height == 0) return window.image;
    // The pixels of earlier sizes are kept for the next: memory touched once is cheap to use again.
    if (width * height > window.pixel_capacity) {
        window.pixels.reset(new (std::nothrow) std::uint32_t[std::size_t(width * height)]);
        window.pixel_capacity = window.pixels ? width * height : 0;
        if (!window.pixels) return window.image;
    }
    window.image = QImage(reinterpret_cast<uchar*>(window.pixels.get()), int(width), int(height), width * 4,
                          QImage::Format_RGB32);
    leave_rows_waiting(window);
    return window.image;
}

// Fills the rows in [top, bottom) that a new size or an erase left waiting.
void fill_waiting(platform_window& window, int top, int bottom) {
    if (window.rows_waiting == 0) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, window.image.height());
    const QRgb pixel = window.fill_colour.rgb();
    const int width = window.image.width();
    for (int y = top; y < bottom; ++y) {
        if (!window.row_waits[std::size_t(y)]) continue;
        QRgb* line = reinterpret_cast<QRgb*>(window.image.scanLine(y));
        std::fill(line, line + width, pixel);
        window.row_waits[std::size_t(y)] = false;
        --window.rows_waiting;
    }
}

}  // namespace

QImage& backing_image(platform_window& window) {
    QImage& image = sized_backing_image(window);
    fill_waiting(window, 0, image.height());
    return image;
}

void begin_paint_message(platform_window& window) {
    window.invalid = false;
    // The erase waits, like a new size's fill, for the first drawing or showing of each row.
    if (!sized_backing_image(window).isNull() && window.erase) leave_rows_waiting(window);
    window.erase = false;
}

void end_paint_message(platform_window& window) {
    if (window.frame) window.frame->client->update();
}

QImage* window_backing_image(HWND window) {
    platform_window* pw = find_window(window);
    return pw && pw->frame ? &backing_image(*pw) : nullptr;
}

QImage* window_backing_image_unfilled(HWND window) {
    platform_window* pw = find_window(window);
    return pw && pw->frame ? &sized_backing_image(*pw) : nullptr;
}

void ready_backing_image(HWND window, int top, int bottom) {
    if (platform_window* pw = find_window(window)) fill_waiting(*pw, top, bottom);
}

void window_image_changed(HWND window) {
    if (QWidget* c = client_widget(window)) c->update();
}

QImage client_image(HWND window) {
    QImage* image = window_backing_image(window);
    return image ? image->copy() : QImage();
}

HWND create_frame_window(const main_window_params& params) {
    auto owned = std::make_unique<platform_window>();
    platform_window* pw = add_window(std::move(owned));
    pw->type = platform_window::kind::main;
    pw->proc = params.proc;
    pw->title = params.title ? params.title : "";
    pw->frame = new main_frame(pw);
    pw->widget = pw->frame;
    // Without a screen the frame is shown to the program (visible, sized, laid out, taking input)
    // but never rendered by the toolkit: nobody could see it. The program's own drawing goes to
    // the backing image as always.
    if (headless::is_headless()) {
        pw->frame->setAttribute(Qt::WA_DontShowOnScreen);
        pw->frame->setUpdatesEnabled(false);
    }
    wire_scroll_bar(pw->frame->vertical, pw, 0, pw, SCROLL_BAR_VERTICAL);
    wire_scroll_bar(pw->frame->horizontal, pw, 0, pw, SCROLL_BAR_HORIZONTAL);
    pw->frame->setWindowTitle(to_qt_text(params.title));
    const int width = params.width == WINDOW_DEFAULT ? default_width : params.width;
    const int height = params.height == WINDOW_DEFAULT ? default_height : params.height;
    pw->position =
        QPoint(params.x == WINDOW_DEFAULT ? 0 : params.x, params.y == WINDOW_DEFAULT ? 0 : params.y);
    pw->frame->move(pw->position);
    pw->frame->resize(std::max(1, width), std::max(1, height));
    relayout_frame(pw);
    if (pw->proc)
        pw->proc(pw, MSG_CREATE, 0,
                 reinterpret_cast<msg_lparam>(params.create_text ? params.create_text : ""));
    return find_window(pw) ? pw : nullptr;
}

void destroy_window(HWND window) {
    platform_window* pw = find_window(window);
    if (!pw) return;
    if (pw->type == platform_window::kind::main && pw->proc) pw->proc(window, MSG_DESTROY, 0, 0);
    if (pw->type == platform_window::kind::dialog) dialog_window_gone(window);
    if (!find_window(window)) return;  // the procedure destroyed it itself
    for (HWND child : children_of(window)) destroy_window(child);
    if (pw->type == platform_window::kind::main) menu_window_gone(window);
    queue_forget_window(window);
    if (capture_window == window) capture_window = nullptr;
    if (focus_window == window) focus_window = nullptr;
    QWidget* widget = pw->widget.data();
    remove_window(window);
    delete widget;
}

bool is_window(HWND window) {
    return find_window(window) != nullptr;
}

void show_window(HWND window) {
    if (QWidget* w = window_widget(window)) w->show();
}

bool is_window_visible(HWND window) {
    QWidget* w = window_widget(window);
    return w && w->isVisible();
}

void move_window(HWND window, int x, int y, int width, int height) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->widget) return;
    if (pw->type != platform_window::kind::main) {
        pw->widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
        return;
    }
    pw->position = QPoint(x, y);
    pw->widget->move(x, y);
    pw->widget->resize(std::max(1, width), std::max(1, height));
    relayout_frame(window);
}

void set_client_area_size(HWND window, int width, int height) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame) return;
    main_frame* f = pw->frame;
    const int thick = scroll_bar_thickness();
    const int bar_h = menu_bar_height(*pw);
    f->resize(std::max(1, width + (f->vertical->isHidden() ? 0 : thick)),
              std::max(1, height + bar_h + (f->horizontal->isHidden() ? 0 : thick)));
    relayout_frame(window);
}

void get_client_area_size(HWND window, int* width, int* height) {
    platform_window* pw = find_window(window);
    int w = 0, h = 0;
    if (pw && pw->frame) {
        w = pw->client_size.width();
        h = pw->client_size.height();
    } else if (pw && pw->widget) {
        w = pw->widget->width();
        h = pw->widget->height();
    }
    if (width) *width = w;
    if (height) *height = h;
}

void get_window_rect(HWND window, int* x, int* y, int* width, int* height) {
    platform_window* pw = find_window(window);
    QRect r = pw && pw->widget ? pw->widget->geometry() : QRect();
    if (pw && pw->frame) r.moveTopLeft(pw->position);
    if (x) *x = r.x();
    if (y) *y = r.y();
    if (width) *width = r.width();
    if (height) *height = r.height();
}

int window_height(HWND window) {
    QWidget* w = window_widget(window);
    return w ? w->height() : 0;
}

void enable_window(HWND window, bool enabled) {
    if (platform_window* pw = find_window(window)) pw->disabled = !enabled;
}

bool is_window_enabled(HWND window) {
    const platform_window* pw = find_window(window);
    return pw && !pw->disabled;
}

void set_window_text(HWND window, const char* title) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->widget) return;
    pw->title = title ? title : "";
    pw->widget->setWindowTitle(to_qt_text(title));
}

std::string get_window_text(HWND window) {
    platform_window* pw = find_window(window);
    return pw ? pw->title : std::string();
}

void set_erase_color(HWND window, unsigned char red, unsigned char green, unsigned char blue) {
    if (platform_window* pw = find_window(window)) pw->background = QColor(red, green, blue);
}

void invalidate_window(HWND window, bool erase) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame) return;
    pw->invalid = true;
    pw->erase = pw->erase || erase;
}

void update_window(HWND window) {
    platform_window* pw = find_window(window);
    if (!pw || !pw->frame || !pw->invalid) return;
    begin_paint_message(*pw);
    if (pw->proc) pw->proc(window, MSG_PAINT, 0, 0);
    if (find_window(window)) end_paint_message(*pw);
}

void show_window_now(HWND window) {
    if (QWidget* c = client_widget(window)) c->repaint();
}

bool save_client_image(HWND window, const char* png_path) {
    QImage* image = window_backing_image(window);
    return image && !image->isNull() && image->save(to_qt_text(png_path), "PNG");
}

void set_capture(HWND window) {
    if (find_window(window)) capture_window = window;
}
void release_capture() {
    capture_window = nullptr;
}
HWND get_capture() {
    return find_window(capture_window) ? capture_window : nullptr;
}

void set_focus(HWND window) {
    if (!find_window(window)) return;
    focus_window = window;
    if (QWidget* w = window_widget(window); w && w->isVisible()) {
        w->activateWindow();
        w->setFocus();
    }
}
HWND get_focus() {
    return find_window(focus_window) ? focus_window : nullptr;
}
