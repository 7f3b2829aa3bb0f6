// Menus: our own tree of items, shown through Qt menus that are built once per menu and kept. The
// window keeps one QMenuBar; setting a menu swaps the bar's popups, so no menu dies in a swap. A
// popup on the bar gets its items when it first opens (or one of its items is chosen): a run that
// never opens a menu never pays for the hundreds of items. Without a screen nobody sees the bar,
// and the popups themselves wait until something asks for the bar or chooses an item.
#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <memory>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"

struct menu_node {
    menu_entry_kind kind = MENU_ITEM;
    int id = 0;
    unsigned flags = 0;
    bool filled = false;           // of a popup on the bar: its Qt items are built
    const char* text = "";         // the table's own text
    std::vector<menu_node> items;  // of a popup
    QPointer<QAction> action;      // of an item, once built
};

// The Qt popups are top-level widgets; the application deletes those still alive when it ends, so
// they are held by guarded pointers and deleted here only while they exist.
struct platform_menu {
    std::string name;
    // The table the menu was loaded from, read into `top` when the menu is first used: a menu that
    // is never shown nor asked about (most sub-routine menus of a run) costs no more than this.
    const menu_entry* table = nullptr;
    int count = 0;
    bool read = false;
    std::vector<menu_node> top;           // popups only; through nodes()
    std::vector<QPointer<QMenu>> popups;  // the bar's popups, once built
    bool built = false;
    HWND window = nullptr;  // the window whose bar shows it
    bool on_bar = false;    // its popups are on that bar (else they wait)

    ~platform_menu() {
        for (QPointer<QMenu>& p : popups) delete p.data();
    }
};

namespace {

std::vector<std::unique_ptr<platform_menu>> menus;

// The entries directly in the popup (or at the top level) whose entries start at `pos`: each
// popup among them counts once, not its items.
size_t direct_entries(const menu_entry* table, int count, int pos) {
    size_t n = 0;
    for (int depth = 0; pos < count; ++pos) {
        if (table[pos].kind == MENU_END) {
            if (depth-- == 0) break;
            continue;
        }
        if (depth == 0) ++n;
        if (table[pos].kind == MENU_POPUP) ++depth;
    }
    return n;
}

// Reads entries up to the MENU_END of the popup being read (or the end at the top level, which
// holds popups only); with no `out`, only checks that they balance. Each level's nodes are
// allocated once, at their number.
bool parse(const menu_entry* table, int count, int* pos, std::vector<menu_node>* out, bool in_popup) {
    if (out) out->reserve(out->size() + direct_entries(table, count, *pos));
    while (*pos < count) {
        const menu_entry& e = table[(*pos)++];
        if (e.kind == MENU_END) return in_popup;
        if (!in_popup && e.kind != MENU_POPUP) return false;
        menu_node node;
        node.kind = e.kind;
        node.id = e.id;
        node.text = e.text.c_str();
        node.flags = e.flags;
        if (e.kind == MENU_POPUP && !parse(table, count, pos, out ? &node.items : nullptr, true))
            return false;
        if (out) out->push_back(std::move(node));
    }
    return !in_popup;
}

// The menu's tree, read from its table at the first call.
std::vector<menu_node>& nodes(HMENU menu) {
    if (!menu->read) {
        int pos = 0;
        parse(menu->table, menu->count, &pos, &menu->top, false);
        menu->read = true;
    }
    return menu->top;
}

template <typename F>
void for_each_item(std::vector<menu_node>& nodes, int id, F f) {
    for (menu_node& n : nodes) {
        if (n.kind == MENU_POPUP) for_each_item(n.items, id, f);
        if (n.kind == MENU_ITEM && n.id == id) f(n);
    }
}

menu_node* first_item(HMENU menu, int id) {
    menu_node* found = nullptr;
    for_each_item(nodes(menu), id, [&found](menu_node& n) {
        if (!found) found = &n;
    });
    return found;
}

void show_state(menu_node& n) {
    if (!n.action) return;
    n.action->setCheckable((n.flags & MENU_CHECKED) != 0);
    n.action->setChecked((n.flags & MENU_CHECKED) != 0);
    n.action->setEnabled((n.flags & MENU_DISABLED) == 0);
}

void post_to_owner(HMENU menu, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    if (menu->window) post_input(menu->window, message, wparam, lparam, lock_state());
}

QAction* make_action(HMENU menu, menu_node& n, QObject* parent) {
    auto* a = new QAction(to_qt_text(n.text), parent);
    const int id = n.id;
    a->setProperty("kavo_id", id);
    QObject::connect(a, &QAction::triggered, [menu, id] {
        // Qt flips a checkable action by itself; the program owns the check marks.
        for_each_item(nodes(menu), id, [](menu_node& node) { show_state(node); });
        post_to_owner(menu, MSG_COMMAND, make_word_pair(id, COMMAND_FROM_MENU), 0);
    });
    QObject::connect(a, &QAction::hovered, [menu, id] {
        post_to_owner(menu, MSG_MENU_SELECT, make_word_pair(id, 0), reinterpret_cast<msg_lparam>(menu));
    });
    n.action = a;
    show_state(n);
    return a;
}

void build_popup(HMENU menu, QMenu* qmenu, std::vector<menu_node>& items) {
    for (menu_node& n : items) {
        if (n.kind == MENU_SEPARATOR) {
            qmenu->addSeparator();
        } else if (n.kind == MENU_POPUP) {
            QMenu* sub = qmenu->addMenu(to_qt_text(n.text));
            QObject::connect(sub->menuAction(), &QAction::hovered, [menu] {
                post_to_owner(menu, MSG_MENU_SELECT, make_word_pair(0, MENU_SELECT_POPUP),
                              reinterpret_cast<msg_lparam>(menu));
            });
            build_popup(menu, sub, n.items);
        } else {
            qmenu->addAction(make_action(menu, n, qmenu));
        }
    }
}

// The items of popup `index` of the bar, built once.
void fill(HMENU menu, size_t index) {
    menu_node& n = nodes(menu)[index];
    QMenu* popup = index < menu->popups.size() ? menu->popups[index].data() : nullptr;
    if (n.filled || !popup) return;
    n.filled = true;
    build_popup(menu, popup, n.items);
}

// The popup on the bar that holds item `id`, with its items built.
void fill_holder(HMENU menu, int id) {
    std::vector<menu_node>& top = nodes(menu);
    for (size_t i = 0; i < top.size(); ++i) {
        bool holds = false;
        for_each_item(top[i].items, id, [&holds](menu_node&) { holds = true; });
        if (holds) fill(menu, i);
    }
}

void build(HMENU menu) {
    if (menu->built) return;
    for (menu_node& n : nodes(menu)) {
        auto* popup = new QMenu(to_qt_text(n.text));
        const size_t index = menu->popups.size();
        QObject::connect(popup, &QMenu::aboutToShow, [menu, index] { fill(menu, index); });
        // Closing the menu tells the program, which then shows its idle status text.
        QObject::connect(popup, &QMenu::aboutToHide, [menu] {
            post_to_owner(menu, MSG_MENU_SELECT, make_word_pair(0, MENU_SELECT_CLOSED), 0);
        });
        menu->popups.emplace_back(popup);
    }
    menu->built = true;
}

void put_on_bar(HMENU menu, QMenuBar* bar) {
    build(menu);
    for (QPointer<QMenu>& popup : menu->popups)
        if (popup) bar->addMenu(popup.data());
}

}  // namespace

// The table and its texts are the program's own static data: the menu keeps pointing at them.
HMENU load_menu(const char* name, const menu_entry* table, int count) {
    int pos = 0;
    if (!table || count < 0 || !parse(table, count, &pos, nullptr, false)) return nullptr;
    auto menu = std::make_unique<platform_menu>();
    menu->name = name ? name : "";
    menu->table = table;
    menu->count = count;
    menus.push_back(std::move(menu));
    return menus.back().get();
}

bool is_menu(HMENU menu) {
    for (const auto& m : menus)
        if (m.get() == menu) return true;
    return false;
}

bool destroy_menu(HMENU menu) {
    if (!is_menu(menu)) return false;
    if (menu->window) set_menu(menu->window, nullptr);
    std::erase_if(menus, [menu](const auto& m) { return m.get() == menu; });
    return true;
}

bool set_menu(HWND window, HMENU menu) {
    platform_window* pw = find_window(window);
    QMenuBar* bar = window_menu_bar_as_is(window);
    if (!pw || !bar || (menu && !is_menu(menu))) return false;
    // A visible bar lays its items out again at every removal; one being emptied for good is
    // hidden first.
    if (!menu) show_menu_bar(window, false);
    bar->clear();  // our popups and actions are not the bar's children: they survive
    if (pw->menu && is_menu(pw->menu)) {
        pw->menu->window = nullptr;
        pw->menu->on_bar = false;
    }
    if (menu && menu->window && menu->window != window) set_menu(menu->window, nullptr);
    pw->menu = menu;
    if (menu) {
        menu->window = window;
        if (!headless::is_headless()) put_waiting_popups(window);
        show_menu_bar(window, true);
    }
    return true;
}

void put_waiting_popups(HWND window) {
    platform_window* pw = find_window(window);
    const HMENU menu = pw ? pw->menu : nullptr;
    if (!menu || !is_menu(menu) || menu->on_bar || menu->window != window) return;
    QMenuBar* bar = window_menu_bar_as_is(window);
    if (!bar) return;
    put_on_bar(menu, bar);
    menu->on_bar = true;
}

QStringList waiting_menu_titles(HWND window) {
    platform_window* pw = find_window(window);
    const HMENU menu = pw ? pw->menu : nullptr;
    QStringList titles;
    if (!menu || !is_menu(menu) || menu->on_bar) return titles;
    for (const menu_node& n : nodes(menu)) titles << to_qt_text(n.text);
    return titles;
}

HMENU get_menu(HWND window) {
    platform_window* pw = find_window(window);
    return pw && is_menu(pw->menu) ? pw->menu : nullptr;
}

void menu_window_gone(HWND window) {
    for (const auto& m : menus)
        if (m->window == window) {
            m->window = nullptr;
            m->on_bar = false;
        }
}

std::string menu_name(HMENU menu) {
    return is_menu(menu) ? menu->name : std::string();
}

static int change_flag(HMENU menu, int id, unsigned flag, bool on) {
    if (!is_menu(menu)) return -1;
    menu_node* first = first_item(menu, id);
    if (!first) return -1;
    const int previous = static_cast<int>(first->flags & flag);
    for_each_item(nodes(menu), id, [flag, on](menu_node& n) {
        n.flags = on ? (n.flags | flag) : (n.flags & ~flag);
        show_state(n);
    });
    return previous;
}

int check_menu_item(HMENU menu, int id, bool checked) {
    return change_flag(menu, id, MENU_CHECKED, checked);
}

int enable_menu_item(HMENU menu, int id, bool enabled) {
    return change_flag(menu, id, MENU_DISABLED, !enabled);
}

int menu_item_state(HMENU menu, int id) {
    menu_node* n = is_menu(menu) ? first_item(menu, id) : nullptr;
    return n ? static_cast<int>(n->flags) : -1;
}

std::string menu_item_text(HMENU menu, int id) {
    menu_node* n = is_menu(menu) ? first_item(menu, id) : nullptr;
    return n ? n->text : std::string();
}

bool choose_menu_item(HWND window, int id) {
    HMENU menu = get_menu(window);
    menu_node* n = menu ? first_item(menu, id) : nullptr;
    if (n) {
        put_waiting_popups(window);
        fill_holder(menu, id);
    }
    if (!n || (n->flags & MENU_DISABLED) || !n->action) return false;
    n->action->trigger();
    return true;
}

bool highlight_menu_item(HWND window, int id) {
    HMENU menu = get_menu(window);
    if (!menu) return false;
    if (id == 0) return post_message(window, MSG_MENU_SELECT, make_word_pair(0, MENU_SELECT_CLOSED), 0);
    return post_message(window, MSG_MENU_SELECT, make_word_pair(id, 0), reinterpret_cast<msg_lparam>(menu));
}
