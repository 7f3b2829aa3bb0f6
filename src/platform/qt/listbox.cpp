/*
 * Wraps a QListWidget as a child window of the program, reached through its window handle.
 * Creation registers the window record and attaches the widget to it; the other functions look the
 * widget up again from the handle and do nothing, or return -1 or an empty list, when it is not a
 * list box. The top line is kept as a property on the widget, shared by the functions that set,
 * read and reset it.
 */
#include "platform/listbox.h"

#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "platform/qt/window_internal.h"

namespace {

QListWidget* list_widget(HWND box) {
    platform_window* pw = find_window(box);
    if (!pw || pw->type != platform_window::kind::list_box) return nullptr;
    return qobject_cast<QListWidget*>(pw->widget.data());
}

}  // namespace

HWND create_list_box(HWND parent, int id, int x, int y, int width, int height) {
    QWidget* client = client_widget(parent);
    if (!client) return nullptr;
    auto owned = std::make_unique<platform_window>();
    owned->type = platform_window::kind::list_box;
    owned->parent = parent;
    owned->id = id;
    // The record's ownership moves into the window registry here, so only the returned pointer may
    // be used afterwards.
    platform_window* pw = add_window(std::move(owned));
    auto* list = new QListWidget(client);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setGeometry(x, y, std::max(0, width), std::max(0, height));
    pw->widget = list;
    list->show();
    return pw;
}

int list_box_add(HWND box, const char* text) {
    QListWidget* list = list_widget(box);
    if (!list) return -1;
    list->addItem(QString::fromUtf8(text ? text : ""));
    return list->count() - 1;
}

void list_box_set_top(HWND box, int index) {
    QListWidget* list = list_widget(box);
    if (!list || index < 0 || index >= list->count()) return;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    // Near the end of the list Qt may be unable to scroll the item right to the top, so the
    // requested index is remembered rather than read back from the scroll bar.
    list->setProperty("kavo_top", index);
}

int list_box_top(HWND box) {
    QListWidget* list = list_widget(box);
    if (!list) return -1;
    const QVariant top = list->property("kavo_top");
    return top.isValid() ? top.toInt() : 0;
}

void list_box_reset(HWND box) {
    if (QListWidget* list = list_widget(box)) {
        list->clear();
        list->setProperty("kavo_top", 0);
    }
}

std::vector<std::string> list_box_lines(HWND box) {
    std::vector<std::string> lines;
    if (QListWidget* list = list_widget(box))
        for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
}
