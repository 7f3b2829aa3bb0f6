// What the Qt half of the platform knows about a window. Not for use outside src/platform/qt
// except through the few functions at the end (the drawing context builds on them).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/messages.h"

class main_frame;

struct scroll_state {
    int min = 0;
    int max = 0;
    int pos = 0;
};

struct platform_window {
    enum class kind { main, status_bar, toolbar, scroll_bar, dialog, list_box };
    kind type = kind::main;
    HWND parent = nullptr;
    int id = 0;
    window_proc proc = nullptr;
    QPointer<QWidget> widget;  // the frame of a main window, else the control
    bool disabled = false;

    // Main window only.
    main_frame* frame = nullptr;
    std::string title;
    QPoint position;  // of the frame: as last asked for or as the window system moved it
    // The client area's size, and its backing image, made to that size (and filled with the
    // background) only when something draws or shows it: the frame takes several sizes while it
    // is put together, and a run that never paints never needs one.
    QSize client_size;
    QImage image;  // over `pixels`
    std::unique_ptr<std::uint32_t[]> pixels;
    qsizetype pixel_capacity = 0;
    QColor background = Qt::white;
    // Rows of the image whose pixels still await the background: each is left until something
    // draws on it, or reads or shows the image, so that sizes drawn on by nothing, drawing contexts
    // that only measure, and a paint of one strip (the command line) touch no other row. Filled
    // with the background in force when they were left.
    std::vector<bool> row_waits;
    int rows_waiting = 0;
    QColor fill_colour;
    bool invalid = false;
    bool erase = false;
    HMENU menu = nullptr;
    scroll_state vbar, hbar;
    cursor_kind class_cursor = CURSOR_ARROW;

    // Child scroll bar only.
    scroll_state bar;
};

// The registry of live windows.
platform_window* add_window(std::unique_ptr<platform_window> window);
platform_window* find_window(HWND window);  // null when it does not exist
void remove_window(HWND window);
std::vector<HWND> children_of(HWND parent);
HWND first_child_of_kind(HWND parent, platform_window::kind kind);

class QMenuBar;
class QScrollBar;
// The menu bar of a main window with the popups of the window's menu on it (put there now if they
// waited), or null.
QMenuBar* window_menu_bar(HWND window);
// The same bar as it is. Without a screen a menu's popups wait to be put on the bar until something
// asks for them: the bar, or an item chosen (menu.cpp).
QMenuBar* window_menu_bar_as_is(HWND window);
void put_waiting_popups(HWND window);
// The titles of the window's menu while its popups wait, else none (menu.cpp).
QStringList waiting_menu_titles(HWND window);
// Gives the menu bar its room in the frame or takes it away, showing or hiding the bar.
void show_menu_bar(HWND window, bool in_use);
QScrollBar* window_scroll_bar(HWND window, bool vertical);
// Makes a Qt scroll bar post scroll messages to `main_window` (lparam `id`, 0 for a main bar)
// instead of moving by itself; `window` and `kind` name the bar whose position it shows.
void wire_scroll_bar(QScrollBar* bar, HWND main_window, int id, HWND window, int kind);
// Arrow cursor, shown (driver reset).
void reset_cursor_state();
// The window goes away: its menu is no longer on a bar (menu.cpp).
void menu_window_gone(HWND window);
// A dialog goes away: its procedure hears DIALOG_DESTROY and its state is freed (dialog.cpp).
void dialog_window_gone(HWND window);

// The client widget of a main window (children lie on it), or null.
QWidget* client_widget(HWND window);
// The frame of a main window, or null.
QWidget* window_widget(HWND window);
// Places the menu bar, scroll bars and client after a change of any of them.
void relayout_frame(HWND window);
// Places the status bar and tool bar of a main window over its client area.
void relayout_children(HWND window);
// Keeps the status bar, tool bar and scroll-bar controls' geometry after the client size changed.
void place_status_bar(platform_window& bar, int client_width, int client_height);
void place_toolbar(platform_window& bar, int client_width);
class QToolButton;
// The Qt buttons of a tool bar, in their order without the gaps; made now if they were not yet.
std::vector<QToolButton*> toolbar_buttons(HWND toolbar);

// Our text (8-bit, UTF-8 on this system) as Qt text.
QString to_qt_text(const char* text);

// Prepares the window for the paint message: clears the invalid flag and erases when asked.
void begin_paint_message(platform_window& window);
// The paint message is done: the screen copies the image.
void end_paint_message(platform_window& window);

// --- For the drawing context (src/platform/qt/dc*.cpp) ---
// The backing image of a main window's client area (brought to the client size and filled), or
// null. Valid until the next resize.
QImage* window_backing_image(HWND window);
QImage& backing_image(platform_window& window);
// The same image, its pixels possibly still awaiting the background: for a drawing context, which
// calls ready_backing_image with the rows [top, bottom) before it draws on or reads them.
QImage* window_backing_image_unfilled(HWND window);
void ready_backing_image(HWND window, int top, int bottom);
// Something was drawn on the backing image outside a paint: show it.
void window_image_changed(HWND window);
// A copy of the client area as it is now (the backing image).
QImage client_image(HWND window);
