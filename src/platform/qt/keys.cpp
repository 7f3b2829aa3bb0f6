// Keys: Qt key codes to our virtual keys, the keyboard state, accelerators, the abort poll, beeps.
#include "platform/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>

#include "platform/headless.h"
#include "platform/qt/keys_internal.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/termination.h"

namespace {

// Holds only the lock bits of KEYSTATE_*: key presses flip them, set_lock_state replaces them, and
// both posting functions add them to the state of each key down.
unsigned locks = 0;
std::vector<unsigned> beeps;

// Both translation directions search this table from the top, so the order of rows sharing a
// virtual key matters: VKEY_TAB turns back into Key_Tab, not Key_Backtab, and VKEY_RETURN into
// Key_Return, not Key_Enter.
struct key_pair {
    int qt;
    unsigned vkey;
};
// Keys whose code is not their letter or digit.
constexpr key_pair named_keys[] = {
    {Qt::Key_Backspace, VKEY_BACK},   {Qt::Key_Tab, VKEY_TAB},
    {Qt::Key_Backtab, VKEY_TAB},      {Qt::Key_Return, VKEY_RETURN},
    {Qt::Key_Enter, VKEY_RETURN},     {Qt::Key_Shift, VKEY_SHIFT},
    {Qt::Key_Control, VKEY_CONTROL},  {Qt::Key_Alt, VKEY_ALT},
    {Qt::Key_Pause, VKEY_PAUSE},      {Qt::Key_CapsLock, VKEY_CAPS_LOCK},
    {Qt::Key_Escape, VKEY_ESCAPE},    {Qt::Key_Space, VKEY_SPACE},
    {Qt::Key_PageUp, VKEY_PAGE_UP},   {Qt::Key_PageDown, VKEY_PAGE_DOWN},
    {Qt::Key_End, VKEY_END},          {Qt::Key_Home, VKEY_HOME},
    {Qt::Key_Left, VKEY_LEFT},        {Qt::Key_Up, VKEY_UP},
    {Qt::Key_Right, VKEY_RIGHT},      {Qt::Key_Down, VKEY_DOWN},
    {Qt::Key_Insert, VKEY_INSERT},    {Qt::Key_Delete, VKEY_DELETE},
    {Qt::Key_NumLock, VKEY_NUM_LOCK}, {Qt::Key_ScrollLock, VKEY_SCROLL_LOCK},
};

// Zero for a key that is not a lock, which lets callers use the result both as a test and as a
// mask.
unsigned lock_bit(unsigned vkey) {
    switch (vkey) {
        case VKEY_CAPS_LOCK:
            return KEYSTATE_CAPS_LOCK;
        case VKEY_NUM_LOCK:
            return KEYSTATE_NUM_LOCK;
        case VKEY_SCROLL_LOCK:
            return KEYSTATE_SCROLL_LOCK;
        default:
            return 0;
    }
}

// A key down carries a virtual key, where one code serves both cases of a letter, so 'Q' is enough
// there. A character message carries the typed character, so both cases are tested, and 27 is the
// Escape character.
bool is_abort_key(const queued_message& m) {
    if (m.id == MSG_KEY_DOWN) return m.wparam == 'Q' || m.wparam == VKEY_ESCAPE;
    if (m.id == MSG_CHAR) return m.wparam == 'Q' || m.wparam == 'q' || m.wparam == 27;
    return false;
}

}  // namespace

// Letters, digits and function keys are consecutive in Qt, so an offset translates them: Key_C is
// Key_A + 2 and gives 'C'. The text flag matters only for a key found nowhere here: a comma gives
// VKEY_OTHER with text and 0 without.
unsigned vkey_from_qt(int qt_key, bool has_text) {
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return VKEY_F1 + (qt_key - Qt::Key_F1);
    for (const key_pair& k : named_keys)
        if (k.qt == qt_key) return k.vkey;
    return has_text ? static_cast<unsigned>(VKEY_OTHER) : 0u;
}

int qt_key_from_vkey(unsigned vkey) {
    if (vkey >= 'A' && vkey <= 'Z') return Qt::Key_A + static_cast<int>(vkey - 'A');
    if (vkey >= '0' && vkey <= '9') return Qt::Key_0 + static_cast<int>(vkey - '0');
    if (vkey >= VKEY_F1 && vkey <= VKEY_F12) return Qt::Key_F1 + static_cast<int>(vkey - VKEY_F1);
    for (const key_pair& k : named_keys)
        if (k.vkey == vkey) return k.qt;
    return 0;
}

unsigned modifiers_from_qt(Qt::KeyboardModifiers modifiers) {
    unsigned state = 0;
    if (modifiers & Qt::ShiftModifier) state |= KEYSTATE_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= KEYSTATE_CONTROL;
    if (modifiers & Qt::AltModifier) state |= KEYSTATE_ALT;
    return state;
}

Qt::KeyboardModifiers qt_modifiers(unsigned key_state) {
    Qt::KeyboardModifiers m;
    if (key_state & KEYSTATE_SHIFT) m |= Qt::ShiftModifier;
    if (key_state & KEYSTATE_CONTROL) m |= Qt::ControlModifier;
    if (key_state & KEYSTATE_ALT) m |= Qt::AltModifier;
    return m;
}

void post_key_event(HWND window, const QKeyEvent& event) {
    const QString text = event.text();
    int printable = 0;
    // Only a single ASCII character from 32 to 126 counts as printable. An accented letter such as
    // é (233) leaves 0 here, and since its key has no virtual key either, the press is dropped
    // below.
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126)
        printable = text[0].unicode();
    const unsigned vkey = vkey_from_qt(event.key(), printable != 0);
    if (vkey == 0) return;
    // A lock key toggles its lock when pressed (not on auto-repeat); the key down shows the new state.
    if (unsigned bit = lock_bit(vkey); bit && !event.isAutoRepeat()) locks ^= bit;
    const unsigned state = modifiers_from_qt(event.modifiers()) | locks;
    post_input(window, MSG_KEY_DOWN, vkey, 0, state, key_character(vkey, state, printable));
}

// Inside a message: the state that came with it. Outside any (start-up): the state now.
static unsigned state_that_counts() {
    if (dispatching_now()) return current_message().key_state;
    unsigned state = locks;
    // Asking Qt for the modifiers needs a GUI application; with none, or only a core one, the lock
    // bits alone make up the state.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        state |= modifiers_from_qt(QGuiApplication::queryKeyboardModifiers());
    return state;
}

// Answers for Shift, Control and Alt only, since the state has no bits for other keys being held;
// those report false.
bool is_key_down(unsigned vkey) {
    const unsigned state = state_that_counts();
    switch (vkey) {
        case VKEY_SHIFT:
            return state & KEYSTATE_SHIFT;
        case VKEY_CONTROL:
            return state & KEYSTATE_CONTROL;
        case VKEY_ALT:
            return state & KEYSTATE_ALT;
        default:
            return false;
    }
}

bool is_key_toggled(unsigned vkey) {
    return (state_that_counts() & lock_bit(vkey)) != 0;
}

unsigned lock_state() {
    return locks;
}

// Other bits are masked off because this value is merged into the state of every key down posted
// here: a stray Shift bit would make Shift look held from then on.
void set_lock_state(unsigned lock_bits) {
    locks = lock_bits & (KEYSTATE_CAPS_LOCK | KEYSTATE_NUM_LOCK | KEYSTATE_SCROLL_LOCK);
}

// Returns 0 when the key types nothing. The order of the tests decides: Alt suppresses everything,
// then the named keys come before the general Control rule, so Control+Return gives 10. Control
// with a letter gives its place in the alphabet (Control+C is 3), and Control with another key,
// such as a digit, gives 0.
int key_character(unsigned vkey, unsigned key_state, int printable) {
    const bool control = key_state & KEYSTATE_CONTROL;
    if (key_state & KEYSTATE_ALT) return 0;  // Alt combinations belong to menus and accelerators
    switch (vkey) {
        case VKEY_BACK:
            return 8;
        case VKEY_TAB:
            return 9;
        case VKEY_RETURN:
            return control ? 10 : 13;
        case VKEY_ESCAPE:
            return 27;
        default:
            break;
    }
    if (control) return (vkey >= 'A' && vkey <= 'Z') ? static_cast<int>(vkey - 'A' + 1) : 0;
    return (printable >= 32 && printable <= 126) ? printable : 0;
}

bool translate_accelerator(const accelerator_table& table, const queued_message& message) {
    if (message.id != MSG_KEY_DOWN || table.entries == nullptr) return false;
    // Lock bits are left out so that Caps Lock does not stop an accelerator from matching. The
    // held modifiers must equal the entry's exactly: Control+Shift+S does not fire an entry for
    // Control+S.
    const unsigned held = message.key_state & (KEYSTATE_SHIFT | KEYSTATE_CONTROL | KEYSTATE_ALT);
    for (int i = 0; i < table.count; ++i) {
        const accelerator& a = table.entries[i];
        if (a.vkey != message.wparam || a.modifiers != held) continue;
        send_message(message.window, MSG_COMMAND, make_word_pair(a.command, COMMAND_FROM_ACCELERATOR), 0);
        return true;
    }
    return false;
}

// Each call counts as a new press, so a lock key toggles every time. Lock bits passed in the
// modifiers are ignored in favour of the kept ones.
bool post_key(HWND window, unsigned vkey, unsigned modifiers, int printable) {
    if (unsigned bit = lock_bit(vkey)) locks ^= bit;
    const unsigned state = (modifiers & (KEYSTATE_SHIFT | KEYSTATE_CONTROL | KEYSTATE_ALT)) | locks;
    return post_input(window, MSG_KEY_DOWN, vkey, 0, state, key_character(vkey, state, printable));
}

bool poll_abort_key() {
    // A termination signal is not used up by the poll, unlike a key press, which is reported once
    // and then gone from the queue.
    if (termination_signal() != 0) return true;
    // Input that arrived while the program worked is only queued by our handlers, never run.
    // Taking it in costs microseconds and loops poll once per step (a simplex pass), so it is done
    // at most every 10 ms; what is already in our queue is seen at once.
    using clock = std::chrono::steady_clock;
    static clock::time_point last_intake;
    const clock::time_point now = clock::now();
    if (QCoreApplication::instance() && now - last_intake >= std::chrono::milliseconds(10)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        last_intake = now;
    }
    auto& queue = queue_messages();
    const auto before = queue.size();
    // Removes all waiting abort keys at once and leaves other input in order. With five messages
    // queued, two of them for Escape, three remain and the shrunken size yields true.
    std::erase_if(queue, is_abort_key);
    return queue.size() != before;
}

void beep(unsigned kind) {
    // Logged before the check for a screen, so headless runs can still count beeps that make no
    // sound.
    beeps.push_back(kind);
    if (!headless::is_headless() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

const std::vector<unsigned>& beep_log() {
    return beeps;
}
void clear_beep_log() {
    beeps.clear();
}
