// The message queue and the loop. Qt's event handlers of our widgets only post here; nothing else
// reaches a window procedure, so the order of this queue is the order the program sees.
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

#include "platform/fft.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/termination.h"
#include "platform/window.h"

namespace {

std::deque<queued_message> queue;
queued_message dispatching;
int dispatch_depth = 0;
bool quit_posted = false;
int quit_code = 0;
idle_hook idle = nullptr;
HWND idle_window = nullptr;
busy_probe busy = nullptr;
using take_clock = std::chrono::steady_clock;
take_clock::time_point next_take{};  // the main loop's next take between turns

bool coalesces(unsigned id) {
    return id == MSG_MOUSE_MOVE || id == MSG_SIZE;
}

// The first main window that waits for a paint, or null.
platform_window* window_to_paint() {
    for (HWND w : children_of(nullptr)) {
        platform_window* pw = find_window(w);
        if (pw && pw->type == platform_window::kind::main && pw->invalid) return pw;
    }
    return nullptr;
}

bool take_message(queued_message* out) {
    if (!queue.empty()) {
        *out = queue.front();
        queue.pop_front();
        return true;
    }
    if (platform_window* pw = window_to_paint()) {
        *out = queued_message{pw, MSG_PAINT, 0, 0, lock_state(), 0};
        return true;
    }
    return false;
}

// Key down to character: the character is handled next, before anything queued after the key.
void translate_message(const queued_message& message) {
    if (message.id != MSG_KEY_DOWN || message.character == 0) return;
    queued_message ch = message;
    ch.id = MSG_CHAR;
    ch.wparam = static_cast<msg_wparam>(message.character);
    ch.character = 0;
    queue.push_front(ch);
}

void dispatch(const queued_message& message) {
    platform_window* pw = find_window(message.window);
    if (!pw || !pw->proc) return;
    queued_message outer = dispatching;
    dispatching = message;
    ++dispatch_depth;
    if (message.id == MSG_PAINT) begin_paint_message(*pw);
    if (message.id == MSG_MOUSE_MOVE) set_cursor(pw->class_cursor);
    pw->proc(message.window, message.id, message.wparam, message.lparam);
    if (message.id == MSG_PAINT && find_window(message.window)) end_paint_message(*pw);
    --dispatch_depth;
    dispatching = outer;
}

void run_idle() {
    if (idle && find_window(idle_window)) idle(idle_window);
}

// Lets Qt deliver what arrived (input, resizes); our handlers only post into the queue.
void take_in_toolkit_events_now() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The main loop's take: waiting for input, or between its turns. While the loop stays busy the
// take between turns comes once a millisecond, not at every turn: each take is a system call, and
// a macro runs many short turns.
void take_in_toolkit_events(bool wait) {
    if (!QCoreApplication::instance()) return;
    const take_clock::time_point now = take_clock::now();
    if (!wait && now < next_take) return;
    next_take = now + std::chrono::milliseconds(1);
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

}  // namespace

void queue_post(const queued_message& message) {
    if (coalesces(message.id) && !queue.empty()) {
        queued_message& last = queue.back();
        if (last.id == message.id && last.window == message.window) {
            last = message;
            return;
        }
    }
    queue.push_back(message);
}

void queue_forget_window(HWND window) {
    std::erase_if(queue, [window](const queued_message& m) { return m.window == window; });
}

std::deque<queued_message>& queue_messages() {
    return queue;
}

void queue_reset() {
    queue.clear();
    dispatching = {};
    dispatch_depth = 0;
    quit_posted = false;
    quit_code = 0;
    idle = nullptr;
    idle_window = nullptr;
    busy = nullptr;
    next_take = {};
}

// A message the program posts carries the keyboard state of the message it is handling.
bool post_message(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    return post_input(window, message, wparam, lparam,
                      dispatch_depth > 0 ? dispatching.key_state : lock_state());
}

bool post_input(HWND window, unsigned id, msg_wparam wparam, msg_lparam lparam, unsigned key_state,
                int character) {
    if (!find_window(window)) return false;
    queue_post(queued_message{window, id, wparam, lparam, key_state, character});
    return true;
}

msg_result send_message(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    platform_window* pw = find_window(window);
    if (!pw) return 0;
    if (pw->type != platform_window::kind::main) return control_message(*pw, message, wparam, lparam);
    if (!pw->proc) return 0;
    return pw->proc(window, message, wparam, lparam);
}

msg_result def_window_proc(HWND window, unsigned message, msg_wparam, msg_lparam) {
    if (message == MSG_CLOSE) destroy_window(window);
    return 0;
}

bool has_pending(HWND window) {
    if (window == nullptr) return !queue.empty() || window_to_paint() != nullptr;
    for (const queued_message& m : queue)
        if (m.window == window) return true;
    platform_window* pw = find_window(window);
    return pw && pw->invalid;
}

void post_quit(int code) {
    quit_posted = true;
    quit_code = code;
}

void set_idle_hook(idle_hook hook, HWND main_window, busy_probe probe) {
    idle = hook;
    idle_window = main_window;
    busy = probe;
}

const queued_message& current_message() {
    return dispatching;
}

bool dispatching_now() {
    return dispatch_depth > 0;
}

bool run_loop_turn(const accelerator_table& accelerators) {
    queued_message message;
    if (take_message(&message)) {
        if (!translate_accelerator(accelerators, message)) {
            translate_message(message);
            dispatch(message);
        }
        run_idle();
        return true;
    }
    if (busy && busy() && idle) {
        run_idle();
        return true;
    }
    return false;
}

bool dispatch_waiting_for(HWND window) {
    take_in_toolkit_events_now();
    bool any = false;
    for (;;) {
        const auto it = std::find_if(queue.begin(), queue.end(),
                                     [window](const queued_message& m) { return m.window == window; });
        if (it == queue.end()) return any;
        const queued_message message = *it;
        queue.erase(it);
        translate_message(message);
        dispatch(message);
        any = true;
    }
}

int run_message_loop(const accelerator_table& accelerators) {
    // A termination signal wakes the wait for input through its pipe; the loop ends before its
    // next message.
    std::unique_ptr<QSocketNotifier> wake;
    if (termination_wake_fd() >= 0 && QCoreApplication::instance()) {
        wake = std::make_unique<QSocketNotifier>(termination_wake_fd(), QSocketNotifier::Read);
        QObject::connect(wake.get(), &QSocketNotifier::activated, [] { drain_termination_wake(); });
    }
    // The planner improves the transforms' plans only while the program waits for input.
    fft_hold_planner(true);
    for (;;) {
        take_in_toolkit_events(false);
        if (termination_signal() != 0) {
            fft_hold_planner(false);
            return 128 + termination_signal();
        }
        if (quit_posted && queue.empty()) break;
        if (run_loop_turn(accelerators)) continue;
        fft_hold_planner(false);
        take_in_toolkit_events(true);
        fft_hold_planner(true);
    }
    fft_hold_planner(false);
    quit_posted = false;
    return quit_code;
}

int run_modal_loop(modal_loop& loop) {
    while (!loop.ended) {
        take_in_toolkit_events_now();
        if (termination_signal() != 0) return -1;  // the run ends: nobody answers
        queued_message message;
        if (take_message(&message)) {
            translate_message(message);
            dispatch(message);
            continue;
        }
        if (quit_posted || headless::is_headless()) return -1;
        take_in_toolkit_events(true);
    }
    return loop.result;
}

void end_modal_loop(modal_loop& loop, int result) {
    loop.ended = true;
    loop.result = result;
}
