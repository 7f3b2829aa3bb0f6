/*
 * Gives each test a live main window and logs the traffic that reaches it. The window procedure
 * and idle hook are static, so they find the running fixture through one shared pointer, which
 * allows one live fixture at a time. SetUp ends by settling, so a test body starts with empty
 * logs.
 */
#include "window_fixture.h"

#include "support/application_environment.h"

namespace kavo_test {

namespace {
WindowTest* current = nullptr;
}

void WindowTest::SetUp() {
    headless::reset();
    headless::echo_unscripted_boxes(false);
    // Set before the window exists, so messages arriving during creation already reach this
    // fixture.
    current = this;
    main_window_params params;
    params.title = "Kavo";
    params.x = 3;
    params.y = 3;
    params.proc = &WindowTest::proc;
    window = create_frame_window(params);
    ASSERT_NE(window, nullptr);
    set_idle_hook(&WindowTest::idle, window);
    headless::attach(window);
    settle();
}

void WindowTest::TearDown() {
    destroy_window(window);
    headless::reset();
    // Cleared last: messages sent during destruction are still recorded, later ones get default
    // handling.
    current = nullptr;
}

void WindowTest::settle() {
    // A failed assertion returns from this function only, leaving both logs uncleared; the caller
    // continues.
    ASSERT_TRUE(headless::pump().settled);
    trace.clear();
    seen.clear();
}

std::vector<seen_message> WindowTest::messages(unsigned id) const {
    std::vector<seen_message> out;
    for (const seen_message& m : seen)
        if (m.id == id) out.push_back(m);
    return out;
}

std::vector<int> WindowTest::characters() const {
    std::vector<int> out;
    for (const seen_message& m : messages(MSG_CHAR)) out.push_back(static_cast<int>(m.wparam));
    return out;
}

msg_result WindowTest::proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    if (!current) return def_window_proc(window, message, wparam, lparam);
    // Recorded before on_message runs, so a handler finds its own message last in seen.
    current->seen.push_back({message, wparam, lparam, current_message().key_state});
    if (message == MSG_CHAR) current->trace.push_back("char " + std::to_string(wparam));
    if (message == MSG_KEY_DOWN) current->trace.push_back("keydown " + std::to_string(wparam));
    // Logs the low 16 bits only: 0x10065 gives "command 101".
    if (message == MSG_COMMAND) current->trace.push_back("command " + std::to_string(wparam & 0xFFFF));
    if (message == MSG_PAINT) current->trace.push_back("paint");
    if (message == MSG_SIZE) current->trace.push_back("size");
    if (current->on_message) return current->on_message(window, message, wparam, lparam);
    return def_window_proc(window, message, wparam, lparam);
}

void WindowTest::idle(HWND) {
    if (current) current->trace.push_back("idle");
}

}  // namespace kavo_test
