// The headless driver: input through the same Qt road as a user's, the loop run to rest, the
// answers of boxes and dialogs from a script, and what was shown read back.
#include "platform/headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/cursor.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/qt/headless_internal.h"
#include "platform/qt/keys_internal.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/statusbar.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

QApplication* own_application = nullptr;
HWND attached = nullptr;
accelerator_table attached_accelerators;

struct box_rule {
    std::string fragment;
    int answer;
};
std::vector<box_rule> box_rules;
std::deque<int> box_answers;
std::function<void(const box_record&)> unscripted_handler;
std::function<void(const std::string&)> unscripted_dialog_handler;
bool echo_unscripted = true;
std::map<std::string, std::deque<std::string>> dialog_answers;
std::vector<std::string> report_log;
// Every line the program writes on stderr for a batch run begins with its name.
constexpr const char* REPORT_PREFIX = "kavo: ";

void send_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text, unsigned vkey,
              int printable) {
    QWidget* frame = window_widget(attached);
    if (!frame) return;
    if (qt_key == 0) {  // a key Qt has no code for: straight into the queue
        post_key(attached, vkey, modifiers_from_qt(modifiers), printable);
        return;
    }
    QKeyEvent event(QEvent::KeyPress, qt_key, modifiers, text);
    QCoreApplication::sendEvent(frame, &event);
}

// The key (and modifiers) that types character `c`.
void type_character(unsigned char c) {
    const QString text(QChar(static_cast<ushort>(c)));
    switch (c) {
        case 8:
            return send_key(Qt::Key_Backspace, Qt::NoModifier, text, VKEY_BACK, 0);
        case 9:
            return send_key(Qt::Key_Tab, Qt::NoModifier, text, VKEY_TAB, 0);
        case 13:
            return send_key(Qt::Key_Return, Qt::NoModifier, text, VKEY_RETURN, 0);
        case 27:
            return send_key(Qt::Key_Escape, Qt::NoModifier, text, VKEY_ESCAPE, 0);
        default:
            break;
    }
    if (c >= 1 && c <= 26) return send_key(Qt::Key_A + (c - 1), Qt::ControlModifier, text, 'A' + c - 1, 0);
    if (c >= 'a' && c <= 'z') return send_key(Qt::Key_A + (c - 'a'), Qt::NoModifier, text, c - 'a' + 'A', c);
    if (c >= 'A' && c <= 'Z') return send_key(Qt::Key_A + (c - 'A'), Qt::ShiftModifier, text, c, c);
    if (c >= 32 && c <= 126) return send_key(c, Qt::NoModifier, text, c == ' ' ? VKEY_SPACE : VKEY_OTHER, c);
}

const char* answer_name(int answer) {
    switch (answer) {
        case BOX_ANSWER_OK:
            return "OK";
        case BOX_ANSWER_YES:
            return "Yes";
        case BOX_ANSWER_NO:
            return "No";
        default:
            return "Cancel";
    }
}

// The platform when the environment names none: Qt would try the X server alone and abort
// without one. With no display at all the offscreen platform, on which a batch run needs nothing
// and a window is refused; with a display named, that display and offscreen behind it, so that one
// that cannot be reached (a stale DISPLAY of an ssh session) ends on the same road.
const char* platform_choice() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return nullptr;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "offscreen";
    if (wayland && (!x11 || qgetenv("XDG_SESSION_TYPE") == "wayland")) return "wayland;xcb;offscreen";
    return "xcb;offscreen";
}

// Where the session gives no run-time folder, the one Qt would fall back to, made as Qt makes it
// (this user's alone), so that a cron job's stderr holds no line of Qt's about it.
void settle_runtime_folder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray user = qgetenv("USER");
    const QByteArray own = QByteArray("/tmp/runtime-") +
                           (user.isEmpty() || user.contains('/') ? QByteArray::number(getuid()) : user);
    struct stat st;
    if (mkdir(own.constData(), 0700) != 0 && errno != EEXIST) return;
    if (stat(own.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return;
    if ((st.st_mode & 0777) != 0700 && chmod(own.constData(), 0700) != 0) return;
    qputenv("XDG_RUNTIME_DIR", own);
}

// While the platform is chosen: a display named that cannot be reached is met by trying it and
// then the offscreen platform behind it; Qt's lines about the display that failed are the
// program's to say (it does, when it then has no window to open), not Qt's.
QtMessageHandler kept_handler = nullptr;
void quiet_platform_lines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0 && type != QtFatalMsg) return;
    if (kept_handler) kept_handler(type, context, text);
}

}  // namespace

void headless_unscripted_box(const box_record& record) {
    headless::report_line(record.caption + ": " + record.text + " -> " + answer_name(record.answer));
    if (unscripted_handler) unscripted_handler(record);
}

void headless_unscripted_dialog(const std::string& what) {
    headless::report_line(what + ": no script, cancelled");
    if (unscripted_dialog_handler) unscripted_dialog_handler(what);
}

namespace headless {

void on_unscripted_dialog(std::function<void(const std::string& what)> handler) {
    unscripted_dialog_handler = std::move(handler);
}

void start_application() {
    if (QCoreApplication::instance()) return;
    // Qt takes the platform's option out of the arguments it is given, so they are set afresh.
    static char name[] = "kavo";
    static char option[] = "-platform";
    static char platform[32];
    static char* argv[4];
    static int argc;
    argv[0] = name;
    argv[1] = argv[2] = argv[3] = nullptr;
    argc = 1;
    if (const char* choice = platform_choice()) {
        std::snprintf(platform, sizeof platform, "%s", choice);
        argv[1] = option;
        argv[2] = platform;
        argc = 3;
    }
    settle_runtime_folder();
    kept_handler = qInstallMessageHandler(quiet_platform_lines);
    own_application = new QApplication(argc, argv);
    qInstallMessageHandler(kept_handler);
    QApplication::setQuitOnLastWindowClosed(false);
    install_application_style();
    // The font configuration is read before the program makes its windows and tables, as it
    // would be at the first text measured: the scratch memory of its reading, given back, then
    // serves them, instead of lying above them.
    (void)QFontDatabase::families();
}

void stop_application() {
    for (HWND w : children_of(nullptr)) destroy_window(w);
    delete own_application;
    own_application = nullptr;
}

// The platform of an application is fixed while it lives: the answer is kept for the application
// it was found for, and forgotten when that application goes. Every command line drawn asks it.
bool is_headless() {
    static QCoreApplication* asked = nullptr;
    static bool answer = true;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application == asked) return answer;
    if (!qobject_cast<QGuiApplication*>(application)) return true;
    const QString platform = QGuiApplication::platformName();
    answer = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    asked = application;
    QObject::connect(application, &QObject::destroyed, [] { asked = nullptr; });
    return answer;
}

void attach(HWND main, const accelerator_table& accelerators) {
    attached = main;
    attached_accelerators = accelerators;
    if (is_headless()) set_system_requests_recorded_only(true);
    show_window(main);
    set_focus(main);
}

void type(const std::string& text) {
    for (char c : text) type_character(static_cast<unsigned char>(c));
}

void press(unsigned vkey, unsigned modifiers) {
    int printable = 0;
    if (vkey >= 'A' && vkey <= 'Z')
        printable = (modifiers & KEYSTATE_SHIFT) ? int(vkey) : int(vkey) - 'A' + 'a';
    if ((vkey >= '0' && vkey <= '9') || vkey == VKEY_SPACE) printable = static_cast<int>(vkey);
    const QString text = printable ? QString(QChar(printable)) : QString();
    send_key(qt_key_from_vkey(vkey), qt_modifiers(modifiers), text, vkey, printable);
}

void command(int id) {
    post_message(attached, MSG_COMMAND, make_word_pair(id, COMMAND_FROM_MENU), 0);
}

void mouse(unsigned message, int x, int y, unsigned flags) {
    QWidget* client = client_widget(attached);
    if (!client) return;
    QEvent::Type type = QEvent::MouseButtonPress;
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
        case MSG_MOUSE_MOVE:
            type = QEvent::MouseMove;
            break;
        case MSG_LBUTTON_DOWN:
            button = Qt::LeftButton;
            break;
        case MSG_RBUTTON_DOWN:
            button = Qt::RightButton;
            break;
        case MSG_MBUTTON_DOWN:
            button = Qt::MiddleButton;
            break;
        case MSG_LBUTTON_UP:
            type = QEvent::MouseButtonRelease, button = Qt::LeftButton;
            break;
        case MSG_RBUTTON_UP:
            type = QEvent::MouseButtonRelease, button = Qt::RightButton;
            break;
        case MSG_LBUTTON_DBLCLK:
            type = QEvent::MouseButtonDblClick, button = Qt::LeftButton;
            break;
        case MSG_RBUTTON_DBLCLK:
            type = QEvent::MouseButtonDblClick, button = Qt::RightButton;
            break;
        default:
            return;
    }
    Qt::MouseButtons buttons;
    if (flags & MOUSE_LBUTTON) buttons |= Qt::LeftButton;
    if (flags & MOUSE_RBUTTON) buttons |= Qt::RightButton;
    if (flags & MOUSE_MBUTTON) buttons |= Qt::MiddleButton;
    Qt::KeyboardModifiers modifiers;
    if (flags & MOUSE_SHIFT) modifiers |= Qt::ShiftModifier;
    if (flags & MOUSE_CONTROL) modifiers |= Qt::ControlModifier;
    const QPointF local(x, y);
    QMouseEvent event(type, local, client->mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(client, &event);
}

void wheel(int delta, unsigned flags) {
    QWidget* client = client_widget(attached);
    if (!client) return;
    Qt::KeyboardModifiers modifiers;
    if (flags & MOUSE_SHIFT) modifiers |= Qt::ShiftModifier;
    if (flags & MOUSE_CONTROL) modifiers |= Qt::ControlModifier;
    const QPointF local(client->width() / 2, client->height() / 2);
    QWheelEvent event(local, client->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &event);
}

void resize(int width, int height) {
    set_client_area_size(attached, width, height);
}

pump_result pump(int step_limit) {
    pump_result result;
    for (;;) {
        if (result.steps >= step_limit) return result;
        if (run_loop_turn(attached_accelerators)) {
            ++result.steps;
            continue;
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        if (!has_pending()) break;
    }
    result.settled = true;
    return result;
}

void answer_box_containing(const std::string& fragment, int answer) {
    box_rules.push_back({fragment, answer});
}

void queue_box_answers(std::initializer_list<int> answers) {
    box_answers.insert(box_answers.end(), answers.begin(), answers.end());
}

void on_unscripted_box(std::function<void(const box_record&)> handler) {
    unscripted_handler = std::move(handler);
}
void echo_unscripted_boxes(bool echo) {
    echo_unscripted = echo;
}

std::string one_line(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        line += " / ";
    }
    return line;
}

void report_line(const std::string& text) {
    const std::string line = REPORT_PREFIX + one_line(text);
    report_log.push_back(line);
    if (!echo_unscripted) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

const std::vector<std::string>& reported_lines() {
    return report_log;
}

bool take_scripted_answer(const std::string& text, int* answer) {
    for (auto it = box_rules.begin(); it != box_rules.end(); ++it) {
        if (text.find(it->fragment) == std::string::npos) continue;
        *answer = it->answer;
        box_rules.erase(it);
        return true;
    }
    if (box_answers.empty()) return false;
    *answer = box_answers.front();
    box_answers.pop_front();
    return true;
}

void queue_dialog_answer(const std::string& kind, const std::string& answer) {
    dialog_answers[kind].push_back(answer);
}

bool take_dialog_answer(const std::string& kind, std::string* answer) {
    auto it = dialog_answers.find(kind);
    if (it == dialog_answers.end() || it->second.empty()) return false;
    *answer = it->second.front();
    it->second.pop_front();
    return true;
}

bool has_dialog_answer(const std::string& kind) {
    auto it = dialog_answers.find(kind);
    return it != dialog_answers.end() && !it->second.empty();
}

std::string title() {
    return get_window_text(attached);
}
std::string status_text(int part) {
    return get_status_text(get_status_bar(attached), part);
}
std::string menu() {
    return menu_name(get_menu(attached));
}
const std::vector<box_record>& boxes() {
    return box_log();
}

std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const box_record& b : box_log()) texts.push_back(b.text);
    return texts;
}

const std::vector<unsigned>& beeps() {
    return beep_log();
}

void reset() {
    attached = nullptr;
    attached_accelerators = {};
    box_rules.clear();
    box_answers.clear();
    unscripted_handler = nullptr;
    unscripted_dialog_handler = nullptr;
    echo_unscripted = true;
    reset_dialogs();
    reset_choosers();
    dialog_answers.clear();
    report_log.clear();
    queue_reset();
    clear_box_log();
    clear_beep_log();
    clear_system_requests();
    set_lock_state(0);
    reset_cursor_state();
}

}  // namespace headless
