// Messages, the program's own FIFO queue and the message loop.
//
// Every input (keys, mouse, menu choices, tool-bar clicks, resizes, closing) becomes a message in
// one queue that this layer owns, so the order in which the program sees things is decided here
// and runs are deterministic. A loop turn takes the next message, offers it to the accelerator
// table, translates a key down into its character, dispatches it to the window procedure and
// then runs the idle hook once. A paint is never queued: it is handed out when nothing else waits.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

using msg_wparam = std::uintptr_t;
using msg_lparam = std::intptr_t;
using msg_result = std::intptr_t;

// The window procedure: every message of a window goes through it.
using window_proc = msg_result (*)(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);

// Message ids. Packing of the parameters is given beside each one.
enum : unsigned {
    MSG_NONE = 0,
    MSG_CREATE,        // lparam: the creation text (const char*), sent before create_main_window returns
    MSG_DESTROY,       // sent by destroy_window
    MSG_CLOSE,         // the user asked to close; def_window_proc destroys the window
    MSG_QUIT,          // never dispatched: ends the loop (see post_quit)
    MSG_SIZE,          // lparam: make_point_param(client width, client height)
    MSG_PAINT,         // the client area needs drawing on its backing image
    MSG_CHAR,          // wparam: the character code (1..26 for Ctrl+A..Z, 8, 9, 13, 27, 32..126)
    MSG_KEY_DOWN,      // wparam: virtual key (keys.h); the key state of the moment travels with it
    MSG_COMMAND,       // wparam: low word command id, high word 0 menu / 1 accelerator / 2 tool bar
    MSG_MOUSE_MOVE,    // wparam: MOUSE_* flags; lparam: make_point_param(x, y) in client pixels
    MSG_LBUTTON_DOWN,  // as MSG_MOUSE_MOVE
    MSG_LBUTTON_UP,
    MSG_LBUTTON_DBLCLK,
    MSG_RBUTTON_DOWN,
    MSG_RBUTTON_UP,
    MSG_RBUTTON_DBLCLK,
    MSG_MBUTTON_DOWN,
    MSG_MOUSE_WHEEL,  // wparam: low word MOUSE_* flags, high word signed delta (120 a notch); lparam point
    MSG_VSCROLL,      // wparam: low word SCROLL_* code, high word position; lparam: child bar id, 0 main
    MSG_HSCROLL,      // as MSG_VSCROLL
    MSG_MENU_SELECT,  // wparam: low word item id, high word MENU_SELECT_* flags; lparam: the menu
    MSG_NOTIFY,       // sent by a control: wparam its id; lparam: notify_header* (the record's start)
    MSG_SYS_COLOR_CHANGE,
    MSG_USER = 0x400,  // first id free for the program's own messages
};

// Mouse flags in wparam of the mouse messages.
enum : unsigned {
    MOUSE_LBUTTON = 0x01,
    MOUSE_RBUTTON = 0x02,
    MOUSE_SHIFT = 0x04,
    MOUSE_CONTROL = 0x08,
    MOUSE_MBUTTON = 0x10,
};

// Scroll codes (low word of wparam of MSG_VSCROLL / MSG_HSCROLL). Up and left share a code.
enum : unsigned {
    SCROLL_LINE_UP = 0,
    SCROLL_LINE_DOWN = 1,
    SCROLL_PAGE_UP = 2,
    SCROLL_PAGE_DOWN = 3,
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
    SCROLL_TOP = 6,
    SCROLL_BOTTOM = 7,
    SCROLL_END = 8,
    SCROLL_LINE_LEFT = SCROLL_LINE_UP,
    SCROLL_LINE_RIGHT = SCROLL_LINE_DOWN,
    SCROLL_PAGE_LEFT = SCROLL_PAGE_UP,
    SCROLL_PAGE_RIGHT = SCROLL_PAGE_DOWN,
};

// Command sources (high word of wparam of MSG_COMMAND).
enum : unsigned { COMMAND_FROM_MENU = 0, COMMAND_FROM_ACCELERATOR = 1, COMMAND_FROM_TOOLBAR = 2 };

// Flags of MSG_MENU_SELECT; MENU_SELECT_CLOSED with a null menu means the menu was closed.
enum : unsigned { MENU_SELECT_POPUP = 0x10, MENU_SELECT_CLOSED = 0xFFFF };

// What a control tells its parent with MSG_NOTIFY: which control, and what happened. Codes of the
// tooltip and tool-bar ranges keep the values the program's handlers test.
struct notify_header {
    HWND from = nullptr;
    int id = 0;
    int code = 0;
};
enum : int {
    NOTIFY_TOOLTIP_NEEDS_TEXT = -520,  // the record is a tooltip_request to fill
    NOTIFY_TOOLTIP_SHOW = -521,
    NOTIFY_TOOLTIP_POP = -522,
    NOTIFY_TOOLBAR_FIRST = -700,  // the tool bar's codes run down from here ...
    NOTIFY_TOOLBAR_LAST = -720,   // ... to here
    NOTIFY_TOOLBAR_QUERY_INSERT = -706,
    NOTIFY_TOOLBAR_QUERY_DELETE = -707,
};

// The text a tool-bar button asks for when its tooltip is about to show.
struct tooltip_request {
    notify_header header;  // code NOTIFY_TOOLTIP_NEEDS_TEXT, id the button's command
    int command = 0;
    char text[80] = {};
};

// One queued message with the keyboard state (KEYSTATE_* of keys.h) of the moment it arose.
struct queued_message {
    HWND window = nullptr;
    unsigned id = MSG_NONE;
    msg_wparam wparam = 0;
    msg_lparam lparam = 0;
    unsigned key_state = 0;
    int character = 0;  // MSG_KEY_DOWN: the character translation gives (0 none)
};

// Two signed 16-bit values in one parameter: x in the low word, y in the high word.
inline msg_lparam make_point_param(int x, int y) {
    return static_cast<msg_lparam>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}
inline int param_low(std::intptr_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}
inline int param_high(std::intptr_t v) {
    return static_cast<std::int16_t>((v >> 16) & 0xFFFF);
}
inline unsigned param_low_unsigned(std::uintptr_t v) {
    return static_cast<unsigned>(v & 0xFFFF);
}
inline unsigned param_high_unsigned(std::uintptr_t v) {
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
inline msg_wparam make_word_pair(unsigned low, unsigned high) {
    return static_cast<msg_wparam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// Appends a message to the queue; false when the window does not exist (the message is dropped).
// Mouse moves and sizes for a window replace one that still waits at the end of the queue.
bool post_message(HWND window, unsigned message, msg_wparam wparam = 0, msg_lparam lparam = 0);
// Calls the window procedure at once and returns its result (0 for a window that does not exist).
msg_result send_message(HWND window, unsigned message, msg_wparam wparam = 0, msg_lparam lparam = 0);
// The default handling of a message: MSG_CLOSE destroys the window; everything else returns 0.
msg_result def_window_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);
// True when a message (or a paint) waits for `window`, or for any window when it is null.
bool has_pending(HWND window = nullptr);
// Makes the loop end with `code` once the messages already queued have been handled.
void post_quit(int code);

// The idle step run after every message the main loop dispatches (links and macros). While `busy`
// says the program has work of its own (a link or macro runs), an empty queue does not make the
// loop wait: it runs the idle step again, so a step that posts nothing cannot stall the program.
using idle_hook = void (*)(HWND main_window);
using busy_probe = bool (*)();
void set_idle_hook(idle_hook hook, HWND main_window, busy_probe busy = nullptr);

struct accelerator;  // keys.h
struct accelerator_table {
    const accelerator* entries = nullptr;
    int count = 0;
};

// Runs until post_quit; returns the code given there. Blocks waiting for input when idle. A
// termination signal (platform/termination.h) ends it before its next message, with 128 + the signal.
int run_message_loop(const accelerator_table& accelerators);

// One turn of the loop without waiting: takes one message, offers it to the accelerators, translates
// and dispatches it and runs the idle hook (or, with nothing queued while busy, the idle hook
// alone). False when there was nothing to do.
bool run_loop_turn(const accelerator_table& accelerators);

// Dispatches, without waiting, every message now waiting for `window` (and those its handling
// queues for it); messages of other windows stay queued in their order. False when none waited.
// Work that must let one dialog answer (the cancel box of a print) while the rest waits uses it.
bool dispatch_waiting_for(HWND window);

// A nested loop for modal work: dispatches what is queued (no accelerators, no idle step) until
// end_modal_loop is called with its state; returns the result given there. Headless, where nothing
// outside can end it, it returns -1 as soon as the queue is empty instead of waiting; after a
// termination signal it returns -1 at once.
struct modal_loop {
    bool ended = false;
    int result = 0;
};
int run_modal_loop(modal_loop& loop);
void end_modal_loop(modal_loop& loop, int result);

// The message being dispatched now (its key state is what the keyboard queries answer).
const queued_message& current_message();
