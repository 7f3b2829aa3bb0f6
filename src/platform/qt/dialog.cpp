// Dialogs on Qt: a QDialog holding one widget per control of the template. Qt signals of the
// user's actions only post messages to the dialog; the dialog's window procedure turns them into
// events of the program's dialog procedure when our loop dispatches them.
#include "platform/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/keys.h"
#include "platform/qt/dialog_internal.h"
#include "platform/qt/fonts.h"
#include "platform/qt/headless_internal.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/scrollbar.h"
#include "platform/window.h"

namespace {

// Builds dialogs from templates, runs them modal or modeless, and keeps a log of what each one
// showed. run_dialog and create_dialog share make_dialog, which registers the window and its state
// before any control exists, and open_dialog, which sends DIALOG_INIT. Widget signals come back
// through dialog_window_proc to deliver_dialog_event, the one place that calls a dialog's
// procedure. A procedure may destroy its own dialog, so code looks the state up again by handle
// after such a call. The remaining functions address a control by dialog handle and id and return
// a neutral value when either is missing.
std::map<HWND, std::unique_ptr<dialog_state>> states;
// Handles in the order the dialogs were made. open_dialogs reports in this order, and
// reset_dialogs destroys in it.
std::vector<HWND> creation_order;
// The log. Its entries can move when another dialog opens, so a dialog remembers an index into it
// and not a pointer.
std::vector<dialog_record> records;
// Raised whenever the log is emptied, which makes indexes taken earlier invalid. It starts at 1
// while a new state holds 0, so a dialog has no record until open_dialog gives it one.
unsigned generation = 1;

// Queues the id in the low word and the notification in the high word. The procedure therefore
// does not run inside the Qt signal, where destroying the dialog would delete the widget that is
// still emitting.
void post_notification(HWND dialog, int id, unsigned notification) {
    post_input(dialog, MSG_COMMAND, make_word_pair(static_cast<unsigned>(id), notification), 0, lock_state());
}

// The frame: Escape, Enter and closing become commands for the procedure; nothing else of
// QDialog's own ending machinery runs.
class dialog_frame : public QDialog {
   public:
    dialog_frame(HWND dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {}

    // QDialog's own reject would hide the window. Here the dialog stays open until its procedure
    // answers the Cancel command with end_dialog.
    void reject() override { post_notification(dialog_, DIALOG_ID_CANCEL, NOTIFY_CLICKED); }
    // Empty so that Qt cannot hide the dialog by accepting it; only end_dialog closes it.
    void accept() override {}

   protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            post_notification(dialog_, DIALOG_ID_CANCEL, NOTIFY_CLICKED);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // The id comes from the state and not from a button, so Enter works without a default
            // button too: default_id starts as DIALOG_ID_OK.
            if (dialog_state* s = find_dialog_state(dialog_))
                post_notification(dialog_, s->default_id, NOTIFY_CLICKED);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event keeps the window open; the procedure decides what the posted Cancel
        // does.
        e->ignore();
        post_notification(dialog_, DIALOG_ID_CANCEL, NOTIFY_CLICKED);
    }

   private:
    HWND dialog_;
};

// Keeps the dialog's idea of the focused control when the user moves the focus.
class focus_watch : public QObject {
   public:
    // The watched widget is passed as parent, so Qt deletes the filter together with it.
    focus_watch(HWND dialog, int id, QObject* parent) : QObject(parent), dialog_(dialog), id_(id) {}

   protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (dialog_state* s = find_dialog_state(dialog_)) s->focus = id_;
        // False lets the event go on to the widget, which still needs it to take the focus.
        return false;
    }

   private:
    HWND dialog_;
    int id_;
};

// "&Name" shows as "Name" on a static; "&&" is a literal "&".
QString without_mnemonics(const std::string& text) {
    // A '&' with a character after it is skipped and that character is copied unseen, so "A&&B"
    // gives "A&B" and "&Open" gives "Open". A '&' at the very end is dropped.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return text_from_bytes(out);
}

// Turns CR LF and a lone CR into the single '\n' that Qt uses; a lone '\n' stays. "a\r\nb\rc"
// becomes "a\nb\nc". Null counts as empty text.
QString multi_line_to_qt(const char* text) {
    std::string s = text ? text : "";
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += '\n';
        } else {
            out += s[i];
        }
    }
    return text_from_bytes(out);
}

// The way back: each '\n' becomes CR LF, so text read from a multi-line edit has CR LF line ends
// even if it was set with bare '\n'.
std::string multi_line_from_qt(const QString& text) {
    std::string out;
    for (char c : text.toUtf8().toStdString()) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Checks a template before anything is built. It needs a name, at least one control, and ids that
// differ, because controls are later found by id alone.
bool template_usable(const dialog_template& t) {
    if (!t.name || !*t.name || !t.controls || t.count <= 0) return false;
    std::set<int> ids;
    int long_texts = 0;
    for (int i = 0; i < t.count; ++i) {
        const dialog_control& c = t.controls[i];
        // At most one control may use the long text, it must be a static, and the template must
        // supply that text.
        if (c.style & DLG_LONG_TEXT) {
            if (c.kind != CONTROL_STATIC || !t.long_text || ++long_texts > 1) return false;
        }
        // Statics with an id of zero or less are plain labels and may share it. All other
        // controls, and statics with a positive id, go through the duplicate check.
        if (c.kind == CONTROL_STATIC && c.id <= 0) continue;
        if (!ids.insert(c.id).second) return false;
    }
    return true;
}

// Converts template units to pixels, rounding to the nearest. With x = 7, a width of 10 units
// gives (70 + 2) / 4 = 18; with y = 16, a height of 14 gives (224 + 4) / 8 = 28.
struct dialog_units {
    int x, y;  // pixels per four horizontal and eight vertical units
    int px(int v) const { return (v * x + 2) / 4; }
    int py(int v) const { return (v * y + 4) / 8; }
};

QWidget* make_widget(dialog_state& s, dialog_item& item, const dialog_control& c, dialog_frame* frame) {
    const HWND w = s.window;
    const int id = c.id;
    switch (c.kind) {
        case CONTROL_STATIC: {
            auto* label = new QLabel(without_mnemonics(item.caption), frame);
            label->setAlignment((c.style & DLG_CENTER)  ? Qt::AlignHCenter | Qt::AlignTop
                                : (c.style & DLG_RIGHT) ? Qt::AlignRight | Qt::AlignTop
                                                        : Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            return label;
        }
        case CONTROL_EDIT: {
            if (c.style & DLG_MULTI_LINE) {
                auto* edit = new QPlainTextEdit(frame);
                // Set before the connection below: textChanged also fires for text set by code, so
                // the initial text would otherwise be reported as an edit.
                edit->setPlainText(multi_line_to_qt(item.caption.c_str()));
                edit->setReadOnly(c.style & DLG_READ_ONLY);
                QObject::connect(edit, &QPlainTextEdit::textChanged,
                                 [w, id] { post_notification(w, id, NOTIFY_EDIT_CHANGED); });
                return edit;
            }
            auto* edit = new QLineEdit(text_from_bytes(item.caption), frame);
            edit->setReadOnly(c.style & DLG_READ_ONLY);
            // textEdited fires only for the user's typing, unlike textChanged, so setText needs no
            // special care here.
            QObject::connect(edit, &QLineEdit::textEdited,
                             [w, id] { post_notification(w, id, NOTIFY_EDIT_CHANGED); });
            return edit;
        }
        case CONTROL_GROUP_BOX:
            return new QGroupBox(text_from_bytes(item.caption), frame);
        case CONTROL_PUSH_BUTTON: {
            auto* button = new QPushButton(text_from_bytes(item.caption), frame);
            // Buttons in a QDialog are auto-default, which lets the default mark follow the focus.
            // Turning that off keeps it on the button the template names.
            button->setAutoDefault(false);
            button->setDefault(c.style & DLG_DEFAULT);
            QObject::connect(button, &QPushButton::clicked,
                             [w, id] { post_notification(w, id, NOTIFY_CLICKED); });
            return button;
        }
        case CONTROL_RADIO_BUTTON: {
            auto* radio = new QRadioButton(text_from_bytes(item.caption), frame);
            radio->setAutoExclusive(false);  // groups are ours: radio buttons of a group may lie apart
            // Without auto-exclusion a click on a checked radio button unchecks it.
            // set_radio_checked checks it again and clears its group before the command is posted,
            // so the procedure sees the final state.
            QObject::connect(radio, &QRadioButton::clicked, [w, id] {
                dialog_state* st = find_dialog_state(w);
                dialog_item* it = st ? find_dialog_item(*st, id) : nullptr;
                if (it) set_radio_checked(*st, *it);
                post_notification(w, id, NOTIFY_CLICKED);
            });
            return radio;
        }
        case CONTROL_CHECK_BOX: {
            auto* box = new QCheckBox(text_from_bytes(item.caption), frame);
            QObject::connect(box, &QCheckBox::clicked, [w, id] { post_notification(w, id, NOTIFY_CLICKED); });
            return box;
        }
        case CONTROL_LIST_BOX: {
            auto* list = new QListWidget(frame);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // This signal also fires when code changes the row, which is why list_add, list_clear
            // and list_select block the widget's signals.
            QObject::connect(list, &QListWidget::currentRowChanged,
                             [w, id](int) { post_notification(w, id, NOTIFY_SELECTION_CHANGED); });
            QObject::connect(list, &QListWidget::itemDoubleClicked,
                             [w, id](QListWidgetItem*) { post_notification(w, id, NOTIFY_DOUBLE_CLICKED); });
            return list;
        }
        case CONTROL_COMBO_BOX: {
            auto* combo = new QComboBox(frame);
            combo->setEditable(!(c.style & DLG_DROP_LIST));
            // Keeps Qt from adding typed text to the list when the user presses Enter.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // activated comes only from a choice by the user, not from setCurrentIndex.
            QObject::connect(combo, &QComboBox::activated,
                             [w, id](int) { post_notification(w, id, NOTIFY_SELECTION_CHANGED); });
            // Only an editable combo box has a line edit; a drop list gives null here and starts
            // without its caption.
            if (combo->lineEdit()) {
                combo->lineEdit()->setText(text_from_bytes(item.caption));
                QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                                 [w, id] { post_notification(w, id, NOTIFY_EDIT_CHANGED); });
            }
            return combo;
        }
        case CONTROL_SCROLL_BAR: {
            auto* bar = new QScrollBar((c.style & DLG_VERTICAL) ? Qt::Vertical : Qt::Horizontal, frame);
            // A scroll bar gets a window of its own, registered as a child of the dialog, because
            // range and position are kept per window. add_window takes ownership; item.bar is only
            // a plain pointer to it.
            auto owned = std::make_unique<platform_window>();
            owned->type = platform_window::kind::scroll_bar;
            owned->parent = w;
            owned->id = id;
            platform_window* pw = add_window(std::move(owned));
            pw->widget = bar;
            item.bar = pw;
            wire_scroll_bar(bar, w, id, pw, SCROLL_BAR_CONTROL);
            // Starts with the empty range 0 to 0; the program widens it with
            // set_dialog_scroll_range.
            set_scroll_range(pw, SCROLL_BAR_CONTROL, 0, 0);
            return bar;
        }
    }
    return nullptr;
}

// The window procedure of every dialog: posted notifications become events of its procedure.
msg_result dialog_window_proc(HWND w, unsigned m, msg_wparam wp, msg_lparam lp) {
    if (m == MSG_COMMAND) {
        // Undoes the packing of post_notification. Id 7 with NOTIFY_DOUBLE_CLICKED arrives as e.id
        // = 7 and DIALOG_DOUBLE_CLICKED; any notification not listed counts as a command.
        const int id = static_cast<int>(param_low_unsigned(wp));
        const unsigned n = param_high_unsigned(wp);
        dialog_event e;
        e.id = id;
        e.kind = n == NOTIFY_EDIT_CHANGED        ? DIALOG_EDIT_CHANGED
                 : n == NOTIFY_SELECTION_CHANGED ? DIALOG_SELECTION_CHANGED
                 : n == NOTIFY_DOUBLE_CLICKED    ? DIALOG_DOUBLE_CLICKED
                                                 : DIALOG_COMMAND;
        deliver_dialog_event(w, e);
    } else if (m == MSG_VSCROLL || m == MSG_HSCROLL) {
        dialog_event e;
        e.kind = DIALOG_SCROLL;
        // For scrolling, lp carries the control's id, while the low word of wp is the scroll code
        // and the high word the position.
        e.id = static_cast<int>(lp);
        e.code = param_low_unsigned(wp);
        e.position = param_high(static_cast<std::intptr_t>(wp));
        deliver_dialog_event(w, e);
    } else if (m == MSG_CLOSE) {
        dialog_event e;
        e.kind = DIALOG_COMMAND;
        e.id = DIALOG_ID_CANCEL;
        deliver_dialog_event(w, e);
    } else if (m == MSG_DIALOG_SCRIPT_STEP) {
        play_dialog_script_step(w);
    }
    return 0;
}

// Builds the frame and its controls; null when the template is unusable.
HWND make_dialog(HWND owner, const dialog_template& t, dialog_proc proc, void* param, bool modal) {
    if (!template_usable(t) || !QCoreApplication::instance()) return nullptr;
    // An owner that is no longer a live window is dropped and the dialog opens without one.
    if (owner && !find_window(owner)) owner = nullptr;
    auto owned = std::make_unique<platform_window>();
    owned->type = platform_window::kind::dialog;
    owned->parent = owner;
    owned->title = t.title ? t.title : "";
    owned->proc = &dialog_window_proc;
    platform_window* pw = add_window(std::move(owned));

    auto state = std::make_unique<dialog_state>();
    // The reference stays valid after the unique_ptr moves into the map, because the state itself
    // stays where it is on the heap.
    dialog_state& s = *state;
    s.window = pw;
    s.name = t.name;
    s.proc = proc;
    s.param = param;
    s.modal = modal;
    // Registered before the controls are built, so that handlers which look the state up by handle
    // can find it.
    states[pw] = std::move(state);
    creation_order.push_back(pw);

    auto* frame = new dialog_frame(pw, window_widget(owner));
    pw->widget = frame;
    frame->setWindowTitle(text_from_bytes(pw->title));
    QFont font = QApplication::font();
    if (t.font_size > 0) font.setPointSize(t.font_size);
    frame->setFont(font);
    const QFontMetrics metrics(font);
    // The average character width stands for four horizontal units and the font height for eight
    // vertical ones, so the dialog scales with its font. The lower bound of 1 keeps sizes from
    // collapsing to nothing.
    const dialog_units units{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.height())};
    frame->setFixedSize(std::max(1, units.px(t.width)), std::max(1, units.py(t.height)));

    for (int i = 0; i < t.count; ++i) {
        const dialog_control& c = t.controls[i];
        dialog_item item;
        item.id = c.id;
        item.kind = c.kind;
        item.style = c.style;
        item.group = c.group;
        item.caption = t.text(i);
        s.items.push_back(item);
        // Valid only until the next push_back, which may move the items; it is not kept beyond
        // this pass of the loop.
        dialog_item& it = s.items.back();
        QWidget* widget = make_widget(s, it, c, frame);
        it.widget = widget;
        int height = units.py(c.height);
        // The template's height is not used for a combo box; Qt's preferred height for the closed
        // field is.
        if (c.kind == CONTROL_COMBO_BOX) height = widget->sizeHint().height();
        widget->setGeometry(units.px(c.x), units.py(c.y), std::max(0, units.px(c.width)),
                            std::max(0, height));
        if (c.style & DLG_DISABLED) widget->setEnabled(false);
        // An explicit hide also keeps the control hidden when the frame is shown later.
        if (c.style & DLG_HIDDEN) widget->hide();
        // If several buttons carry the default style, the last one decides what Enter does.
        if (c.kind == CONTROL_PUSH_BUTTON && (c.style & DLG_DEFAULT)) s.default_id = c.id;
        if (c.id > 0 || c.kind != CONTROL_STATIC)
            widget->installEventFilter(new focus_watch(pw, c.id, widget));
    }
    for (const dialog_item& it : s.items)  // frames lie beneath what they surround
        if (it.kind == CONTROL_GROUP_BOX) it.widget->lower();
    return pw;
}

// Reads edits and combo boxes from the live widget, since the user changes them. Other kinds
// return the stored caption, mnemonic '&' included, except that a list box returns an empty
// string.
std::string text_of(const dialog_item& item) {
    QWidget* w = item.widget.data();
    if (!w) return {};
    switch (item.kind) {
        case CONTROL_EDIT:
            if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return multi_line_from_qt(e->toPlainText());
            return static_cast<QLineEdit*>(w)->text().toUtf8().toStdString();
        case CONTROL_COMBO_BOX:
            return static_cast<QComboBox*>(w)->currentText().toUtf8().toStdString();
        case CONTROL_LIST_BOX:
            return {};
        default:
            return item.caption;
    }
}

void set_text_of(dialog_item& item, const char* text) {
    QWidget* w = item.widget.data();
    if (!w) return;
    const QSignalBlocker quiet(w);  // a text the program sets is no edit of the user's
    switch (item.kind) {
        case CONTROL_EDIT:
            if (auto* e = qobject_cast<QPlainTextEdit*>(w))
                e->setPlainText(multi_line_to_qt(text));
            else
                static_cast<QLineEdit*>(w)->setText(text_from_bytes(text ? text : ""));
            return;
        case CONTROL_COMBO_BOX: {
            auto* combo = static_cast<QComboBox*>(w);
            if (combo->lineEdit()) {
                // Blocking the combo box does not block its line edit, a separate object, so that
                // needs a blocker of its own.
                const QSignalBlocker quiet_edit(combo->lineEdit());
                combo->lineEdit()->setText(text_from_bytes(text ? text : ""));
            }
            return;
        }
        case CONTROL_LIST_BOX:
            return;
        case CONTROL_STATIC:
            // The raw text is stored and only the label loses its mnemonics, so text_of returns
            // what the program set.
            item.caption = text ? text : "";
            static_cast<QLabel*>(w)->setText(without_mnemonics(item.caption));
            return;
        case CONTROL_GROUP_BOX:
            item.caption = text ? text : "";
            static_cast<QGroupBox*>(w)->setTitle(text_from_bytes(item.caption));
            return;
        case CONTROL_SCROLL_BAR:
            return;
        default:
            item.caption = text ? text : "";
            static_cast<QAbstractButton*>(w)->setText(text_from_bytes(item.caption));
            return;
    }
}

// The single-line field of an edit or editable combo box. Null for a multi-line edit, a drop list
// and all other kinds.
QLineEdit* line_edit_of(const dialog_item& item) {
    if (item.kind == CONTROL_EDIT) return qobject_cast<QLineEdit*>(item.widget.data());
    if (item.kind == CONTROL_COMBO_BOX)
        if (auto* c = qobject_cast<QComboBox*>(item.widget.data())) return c->lineEdit();
    return nullptr;
}

// Length in Qt's own characters, the same measure as selection positions. The string from text_of
// would not compare: "é" is two bytes there, and a line break counts as CR LF.
int qt_text_length(const dialog_item& item) {
    if (QLineEdit* e = line_edit_of(item)) return static_cast<int>(e->text().size());
    if (auto* e = qobject_cast<QPlainTextEdit*>(item.widget.data()))
        return static_cast<int>(e->toPlainText().size());
    return 0;
}

dialog_item* item_of(HWND dialog, int id) {
    dialog_state* s = find_dialog_state(dialog);
    return s ? find_dialog_item(*s, id) : nullptr;
}

// Accepts null, so callers can pass the result of item_of unchecked. Past this test, a widget that
// is not a QListWidget must be a QComboBox.
bool has_list(const dialog_item* item) {
    return item && item->widget && (item->kind == CONTROL_LIST_BOX || item->kind == CONTROL_COMBO_BOX);
}

// Fills in the final part of the dialog's record. Must run while the widgets still exist, since
// the snapshot reads them; does nothing if the log was cleared meanwhile.
void close_record(dialog_state& s) {
    dialog_record* r = dialog_record_of(s);
    if (!r) return;
    r->result = s.ended ? s.result : -1;
    r->closed = take_dialog_snapshot(s);
    // The min keeps the unsigned subtraction from wrapping. With 5 actions and next_action at 3, 2
    // are left.
    r->actions_left = static_cast<int>(s.script.size() - std::min(s.next_action, s.script.size()));
    r->is_open = false;
}

// Records the dialog, hands it its script, sends DIALOG_INIT and shows it. False when the
// dialog ended or went away during DIALOG_INIT.
bool open_dialog(HWND w, HWND owner, void* param) {
    dialog_state& s = *find_dialog_state(w);  // not used after DIALOG_INIT: the procedure may destroy it
    dialog_record record;
    record.name = s.name;
    record.owner = owner;
    record.modal = s.modal;
    record.scripted = take_dialog_script(s.name, &s.script);
    records.push_back(record);
    s.record = records.size() - 1;
    s.log_generation = generation;

    dialog_event init;
    init.kind = DIALOG_INIT;
    init.param = param;
    deliver_dialog_event(w, init);
    // A modeless dialog ended during DIALOG_INIT has already been destroyed by
    // deliver_dialog_event. A modal one still exists with ended set, so its opening state is still
    // recorded before the return below.
    dialog_state* after = find_dialog_state(w);
    if (!after) return false;
    if (dialog_record* r = dialog_record_of(*after)) r->opened = take_dialog_snapshot(*after);
    if (after->ended) return false;
    // Set before show, because Qt does not apply a changed modality to a window that is already
    // visible.
    if (after->modal) window_widget(w)->setWindowModality(Qt::ApplicationModal);
    window_widget(w)->show();
    // The first step is only posted, so the script starts when the loop dispatches messages, after
    // the dialog is shown.
    if (!after->script.empty()) post_message(w, MSG_DIALOG_SCRIPT_STEP);
    return true;
}

}  // namespace

// ---- Shared with the other dialog files ----

dialog_state* find_dialog_state(HWND dialog) {
    // Both the state and the window must exist; a state whose window is already gone counts as
    // missing.
    auto it = states.find(dialog);
    return it == states.end() || !find_window(dialog) ? nullptr : it->second.get();
}

// Skips items whose widget Qt has deleted, so a returned item has a live widget. Labels sharing an
// id yield the first one.
dialog_item* find_dialog_item(dialog_state& state, int id) {
    for (dialog_item& item : state.items)
        if (item.id == id && item.widget) return &item;
    return nullptr;
}

dialog_record* dialog_record_of(const dialog_state& state) {
    // The index alone is not enough: once the log is cleared, a new dialog may take index 0, and
    // an older dialog with index 0 would write into its record. The generation tells them apart.
    if (state.log_generation != generation || state.record >= records.size()) return nullptr;
    return &records[state.record];
}

void deliver_dialog_event(HWND dialog, const dialog_event& event) {
    dialog_state* s = find_dialog_state(dialog);
    if (!s || !s->proc) return;
    if (s->ended && event.kind != DIALOG_DESTROY) return;
    // Counts nested calls, since the procedure can cause further events for the same dialog. If
    // end_dialog is called at depth 2, the inner return leaves 1 and the dialog stays; the outer
    // return reaches 0 and destroys it.
    ++s->in_proc;
    s->proc(dialog, event);
    s = find_dialog_state(dialog);
    if (!s) return;  // the procedure destroyed it
    --s->in_proc;
    // Modal dialogs are left to run_dialog. The going flag prevents a second destruction when this
    // call was itself the DIALOG_DESTROY event.
    if (!s->modal && s->ended && s->in_proc == 0 && !s->going) destroy_window(dialog);
}

void set_radio_checked(dialog_state& state, dialog_item& item) {
    for (dialog_item& other : state.items) {
        if (other.kind != CONTROL_RADIO_BUTTON || !other.widget) continue;
        const bool same = &other == &item;
        // Group 0 means no group: such a button changes alone. Otherwise buttons with the same
        // group number are cleared, wherever they stand in the template.
        if (!same && (item.group == 0 || other.group != item.group)) continue;
        auto* radio = static_cast<QRadioButton*>(other.widget.data());
        const QSignalBlocker quiet(radio);
        radio->setChecked(same);
    }
}

// Copies the present contents of the controls. The list and selection calls find the dialog again
// by handle, so it must still be registered.
dialog_snapshot take_dialog_snapshot(const dialog_state& s) {
    dialog_snapshot snap;
    snap.focus = s.focus;
    for (const dialog_item& item : s.items) {
        if (!item.widget) continue;
        dialog_control_state c;
        c.id = item.id;
        c.kind = item.kind;
        c.text = text_of(item);
        c.enabled = item.widget->isEnabled();
        if (auto* b = qobject_cast<QAbstractButton*>(item.widget.data())) c.checked = b->isChecked();
        if (has_list(&item)) {
            const HWND w = s.window;
            for (int i = 0, n = list_count(w, item.id); i < n; ++i)
                c.items.push_back(list_text(w, item.id, i));
            c.selection = list_selection(w, item.id);
        }
        if (item.id == s.focus && !c.text.empty()) {
            int start = 0, end = 0;
            // True only for a focused, non-empty text field selected from start to end. Controls
            // without a text selection make the call fail and leave the flag alone.
            if (get_dialog_selection(s.window, item.id, &start, &end))
                snap.focus_all_selected = start == 0 && end >= qt_text_length(item);
        }
        snap.controls.push_back(std::move(c));
    }
    return snap;
}

// Last step in a dialog's life, run while its window can still be found. The record is closed
// before DIALOG_DESTROY, so it shows the controls as they were before the procedure's clean-up.
void dialog_window_gone(HWND window) {
    dialog_state* s = find_dialog_state(window);
    if (!s || s->going) return;
    // Set first, so that a destroy request made by the procedure during DIALOG_DESTROY does not
    // start this again.
    s->going = true;
    close_record(*s);
    dialog_event e;
    e.kind = DIALOG_DESTROY;
    deliver_dialog_event(window, e);
    if (dialog_state* still = find_dialog_state(window)) {
        // A modal dialog destroyed without end_dialog would leave run_dialog waiting in its loop;
        // this ends that loop with -1.
        if (still->loop && !still->loop->ended)
            end_modal_loop(*still->loop, still->ended ? still->result : -1);
    }
    // Erased last, because delivering the event and ending the loop both need the state.
    states.erase(window);
    std::erase(creation_order, window);
}

void reset_dialogs() {
    // A copy, because destroying a dialog removes it from creation_order during the iteration.
    const std::vector<HWND> open = creation_order;
    for (HWND w : open) destroy_window(w);
    states.clear();
    creation_order.clear();
    records.clear();
    ++generation;
    forget_dialog_scripts();
}

// ---- Public ----

int run_dialog(HWND owner, const dialog_template& tmpl, dialog_proc proc, void* param) {
    // Returns the result given to end_dialog, or -1 if the dialog could not be made or went away
    // without one.
    const HWND w = make_dialog(owner, tmpl, proc, param, true);
    if (!w) return -1;
    modal_loop loop;
    // Attached before DIALOG_INIT, so that end_dialog or a destruction during that event already
    // reaches the loop.
    find_dialog_state(w)->loop = &loop;
    if (open_dialog(w, owner, param)) run_modal_loop(loop);
    dialog_state* s = find_dialog_state(w);
    // The loop returned although the dialog has not ended. One Cancel is posted and the loop runs
    // again; if the procedure does not end the dialog then, the result is -1.
    if (s && !s->ended) {
        // Nothing more will come (headless, or the program is quitting): the user's Cancel.
        if (dialog_record* r = dialog_record_of(*s)) r->cancelled_by_driver = true;
        if (headless::is_headless()) headless_unscripted_dialog("dialog " + s->name);
        if (find_dialog_state(w)) post_notification(w, DIALOG_ID_CANCEL, NOTIFY_CLICKED);
        if (find_dialog_state(w) && !loop.ended) run_modal_loop(loop);
    }
    s = find_dialog_state(w);
    // If the dialog is already destroyed, its result survives only in the loop, where
    // dialog_window_gone or end_dialog left it.
    const int result = s ? (s->ended ? s->result : -1) : (loop.ended ? loop.result : -1);
    if (s) {
        // The loop is a local variable here; detaching it keeps the destruction below from
        // touching it.
        s->loop = nullptr;
        destroy_window(w);
    }
    return result;
}

HWND create_dialog(HWND owner, const dialog_template& tmpl, dialog_proc proc, void* param) {
    const HWND w = make_dialog(owner, tmpl, proc, param, false);
    if (!w) return nullptr;
    open_dialog(w, owner, param);
    // Null also when the procedure ended or destroyed the dialog during DIALOG_INIT, so the caller
    // never gets a dead handle from that.
    return find_dialog_state(w) ? w : nullptr;
}

void end_dialog(HWND dialog, int result) {
    dialog_state* s = find_dialog_state(dialog);
    // The first result counts; later calls change nothing.
    if (!s || s->ended) return;
    s->ended = true;
    s->result = result;
    if (s->modal) {
        if (s->loop) end_modal_loop(*s->loop, result);
        // A modal dialog is only hidden here. run_dialog still needs its state for the result and
        // destroys it afterwards.
        if (QWidget* w = window_widget(dialog)) w->hide();
    } else if (s->in_proc == 0 && !s->going) {
        destroy_window(dialog);
    }
}

bool is_dialog(HWND dialog) {
    return find_dialog_state(dialog) != nullptr;
}

void* dialog_param(HWND dialog) {
    dialog_state* s = find_dialog_state(dialog);
    return s ? s->param : nullptr;
}

std::vector<HWND> open_dialogs(const std::string& name) {
    std::vector<HWND> out;
    for (HWND w : creation_order)
        if (dialog_state* s = find_dialog_state(w); s && s->name == name) out.push_back(w);
    return out;
}

bool set_dialog_text(HWND dialog, int id, const char* text) {
    dialog_item* item = item_of(dialog, id);
    if (!item) return false;
    set_text_of(*item, text);
    return true;
}

std::string get_dialog_text(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    return item ? text_of(*item) : std::string();
}

// Copies at most size - 1 bytes plus the terminator and returns the bytes copied without it. A
// missing control leaves the buffer as an empty string.
int get_dialog_text(HWND dialog, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    dialog_item* item = item_of(dialog, id);
    if (!item) return 0;
    const std::string text = text_of(*item);
    // A cut inside a UTF-8 character moves back to its start. "aé" is 61 C3 A9; with size 3, n
    // starts at 2, where A9 is a continuation byte, so n drops to 1 and only "a" is copied.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool check_dialog_button(HWND dialog, int id, bool checked) {
    dialog_state* s = find_dialog_state(dialog);
    dialog_item* item = s ? find_dialog_item(*s, id) : nullptr;
    if (!item || (item->kind != CONTROL_RADIO_BUTTON && item->kind != CONTROL_CHECK_BOX)) return false;
    // Checking a radio button clears the rest of its group. Unchecking one takes the path below
    // and touches no other button, so a group can end up with none checked.
    if (item->kind == CONTROL_RADIO_BUTTON && checked) {
        set_radio_checked(*s, *item);
        return true;
    }
    auto* button = static_cast<QAbstractButton*>(item->widget.data());
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
    return true;
}

bool is_dialog_button_checked(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    auto* button = item ? qobject_cast<QAbstractButton*>(item->widget.data()) : nullptr;
    // Push buttons are buttons to Qt too, but are not checkable and so report false.
    return button && button->isCheckable() && button->isChecked();
}

bool enable_dialog_item(HWND dialog, int id, bool enabled) {
    dialog_item* item = item_of(dialog, id);
    if (!item) return false;
    item->widget->setEnabled(enabled);
    return true;
}

bool is_dialog_item_enabled(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    return item && item->widget->isEnabled();
}

bool set_dialog_focus(HWND dialog, int id, bool select_all) {
    dialog_state* s = find_dialog_state(dialog);
    dialog_item* item = s ? find_dialog_item(*s, id) : nullptr;
    if (!item) return false;
    // Stored here and not left to focus_watch: during DIALOG_INIT the frame is not shown yet, so
    // no FocusIn arrives.
    s->focus = id;
    item->widget->setFocus(Qt::OtherFocusReason);
    if (!select_all) return true;
    if (QLineEdit* e = line_edit_of(*item)) e->selectAll();
    if (auto* e = qobject_cast<QPlainTextEdit*>(item->widget.data())) e->selectAll();
    return true;
}

int dialog_focus(HWND dialog) {
    dialog_state* s = find_dialog_state(dialog);
    return s ? s->focus : 0;
}

// Gives positions in Qt's characters, not in bytes of get_dialog_text. Without a selection both
// are the cursor position. Either pointer may be null.
bool get_dialog_selection(HWND dialog, int id, int* start, int* end) {
    dialog_item* item = item_of(dialog, id);
    if (!item) return false;
    int a = 0, b = 0;
    if (QLineEdit* e = line_edit_of(*item)) {
        // selectionStart is -1 when nothing is selected, hence the test and the cursor position
        // instead.
        a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        b = e->hasSelectedText() ? e->selectionEnd() : a;
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(item->widget.data())) {
        a = e->textCursor().selectionStart();
        b = e->textCursor().selectionEnd();
    } else {
        return false;
    }
    if (start) *start = a;
    if (end) *end = b;
    return true;
}

// Appends an entry and returns its index, or -1 if the control has no list. No selection event
// results.
int list_add(HWND dialog, int id, const char* text) {
    dialog_item* item = item_of(dialog, id);
    if (!has_list(item)) return -1;
    const QSignalBlocker quiet(item->widget.data());
    const QString t = text_from_bytes(text ? text : "");
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        list->addItem(t);
        return list->count() - 1;
    }
    auto* combo = static_cast<QComboBox*>(item->widget.data());
    // Qt makes the first entry added to an empty combo box current and writes it into the field,
    // so the field's text is saved and put back.
    const QString shown = combo->lineEdit() ? combo->lineEdit()->text() : QString();
    combo->addItem(t);
    if (combo->lineEdit()) combo->lineEdit()->setText(shown);  // adding an entry keeps the field
    return combo->count() - 1;
}

bool list_clear(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    if (!has_list(item)) return false;
    const QSignalBlocker quiet(item->widget.data());
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data()))
        list->clear();
    else
        static_cast<QComboBox*>(item->widget.data())->clear();
    return true;
}

int list_count(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    if (!has_list(item)) return 0;
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) return list->count();
    return static_cast<QComboBox*>(item->widget.data())->count();
}

std::string list_text(HWND dialog, int id, int index) {
    dialog_item* item = item_of(dialog, id);
    // The range test also covers the -1 that list_selection returns for no selection, which gives
    // an empty string.
    if (!has_list(item) || index < 0 || index >= list_count(dialog, id)) return {};
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data()))
        return list->item(index)->text().toUtf8().toStdString();
    return static_cast<QComboBox*>(item->widget.data())->itemText(index).toUtf8().toStdString();
}

// Accepts -1 to select nothing; otherwise the index must be below the count. As the signals are
// blocked, the procedure gets no selection event.
bool list_select(HWND dialog, int id, int index) {
    dialog_item* item = item_of(dialog, id);
    if (!has_list(item) || index < -1 || index >= list_count(dialog, id)) return false;
    const QSignalBlocker quiet(item->widget.data());
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        list->clearSelection();
        list->setCurrentRow(index);
        // In a QListWidget the current row and the selected row are separate, so the row is also
        // selected explicitly.
        if (index >= 0) list->item(index)->setSelected(true);
        return true;
    }
    auto* combo = static_cast<QComboBox*>(item->widget.data());
    if (combo->lineEdit()) {
        const QSignalBlocker quiet_edit(combo->lineEdit());
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(index);
    }
    return true;
}

int list_selection(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    if (!has_list(item)) return -1;
    if (auto* list = qobject_cast<QListWidget*>(item->widget.data())) {
        QListWidgetItem* current = list->currentItem();
        // Both conditions are needed: a row may stay current after its selection was cleared, and
        // that counts as no selection.
        return current && current->isSelected() ? list->row(current) : -1;
    }
    return static_cast<QComboBox*>(item->widget.data())->currentIndex();
}

std::string list_selected_text(HWND dialog, int id) {
    return list_text(dialog, id, list_selection(dialog, id));
}

bool set_dialog_scroll_range(HWND dialog, int id, int min, int max) {
    dialog_item* item = item_of(dialog, id);
    if (!item || !item->bar) return false;
    set_scroll_range(item->bar, SCROLL_BAR_CONTROL, min, max);
    return true;
}

int set_dialog_scroll_pos(HWND dialog, int id, int pos) {
    dialog_item* item = item_of(dialog, id);
    // A control that is missing or is no scroll bar gives 0, which a caller cannot tell from a
    // real position 0.
    return item && item->bar ? set_scroll_pos(item->bar, SCROLL_BAR_CONTROL, pos) : 0;
}

int get_dialog_scroll_pos(HWND dialog, int id) {
    dialog_item* item = item_of(dialog, id);
    return item && item->bar ? get_scroll_pos(item->bar, SCROLL_BAR_CONTROL) : 0;
}

// The pointer refers into this snapshot's own list and lives only as long as that list is
// unchanged. Null if the id was not recorded.
const dialog_control_state* dialog_snapshot::find(int id) const {
    for (const dialog_control_state& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

std::string dialog_snapshot::text(int id) const {
    const dialog_control_state* c = find(id);
    return c ? c->text : std::string();
}

bool dialog_snapshot::checked(int id) const {
    const dialog_control_state* c = find(id);
    return c && c->checked;
}

// Refers to the live log: opening another dialog can move its records, so keep no pointers into it
// across that.
const std::vector<dialog_record>& dialog_log() {
    return records;
}

// Dialogs still open keep working but lose their records: after the generation changes,
// dialog_record_of returns null for them.
void clear_dialog_log() {
    records.clear();
    ++generation;
}
