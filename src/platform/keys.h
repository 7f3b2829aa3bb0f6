// Keys: virtual-key codes, the keyboard state, accelerators, the abort-key poll and beeps.
//
// A key press becomes MSG_KEY_DOWN with a virtual key; translation then gives MSG_CHAR for the keys
// that type a character: printable ASCII as itself, Ctrl+A..Ctrl+Z as 1..26, Backspace 8, Tab 9,
// Enter 13, Escape 27. The keyboard state (Shift, Ctrl, Alt and the three locks) travels with each
// message, so a handler sees the state of the moment the key was pressed, not of the moment it runs.
#pragma once

#include <vector>

#include "platform/messages.h"

// Virtual keys. Letters are 'A'..'Z' and digits '0'..'9'.
enum : unsigned {
    VKEY_BACK = 8,
    VKEY_TAB = 9,
    VKEY_RETURN = 13,
    VKEY_SHIFT = 16,
    VKEY_CONTROL = 17,
    VKEY_ALT = 18,
    VKEY_PAUSE = 19,
    VKEY_CAPS_LOCK = 20,
    VKEY_ESCAPE = 27,
    VKEY_SPACE = 32,
    VKEY_PAGE_UP = 33,
    VKEY_PAGE_DOWN = 34,
    VKEY_END = 35,
    VKEY_HOME = 36,
    VKEY_LEFT = 37,
    VKEY_UP = 38,
    VKEY_RIGHT = 39,
    VKEY_DOWN = 40,
    VKEY_INSERT = 45,
    VKEY_DELETE = 46,
    VKEY_F1 = 112,  // F1..F12 are 112..123
    VKEY_F12 = 123,
    VKEY_NUM_LOCK = 144,
    VKEY_SCROLL_LOCK = 145,
    VKEY_OTHER = 255,  // a key without a code of its own (punctuation); its character still comes
};

// Keyboard state carried by every message (queued_message::key_state).
enum : unsigned {
    KEYSTATE_SHIFT = 0x01,
    KEYSTATE_CONTROL = 0x02,
    KEYSTATE_ALT = 0x04,
    KEYSTATE_CAPS_LOCK = 0x10,
    KEYSTATE_NUM_LOCK = 0x20,
    KEYSTATE_SCROLL_LOCK = 0x40,
};

// Shift, Ctrl or Alt held when the current message arose (VKEY_SHIFT, VKEY_CONTROL, VKEY_ALT);
// outside any message, held now.
bool is_key_down(unsigned vkey);
// Caps, Num or Scroll Lock on when the current message arose; outside any message, on now.
bool is_key_toggled(unsigned vkey);
// The lock states as the platform knows them now (they start off; the lock keys toggle them).
unsigned lock_state();
void set_lock_state(unsigned lock_bits);

// The character a key gives with the modifiers (KEYSTATE_* bits), or 0 when it types none.
int key_character(unsigned vkey, unsigned key_state, int printable);

// A key binding: the key, exactly these modifiers (KEYSTATE_SHIFT/CONTROL/ALT) and its command.
struct accelerator {
    unsigned vkey;
    unsigned modifiers;
    int command;
};
// When `message` is a key down bound in `table`, sends MSG_COMMAND (command id, source
// COMMAND_FROM_ACCELERATOR) to its window and returns true; the key then gives no character.
bool translate_accelerator(const accelerator_table& table, const queued_message& message);

// Key injection: posts the key down (with its character, as a real press would give) to `window`.
bool post_key(HWND window, unsigned vkey, unsigned modifiers, int printable = 0);

// True when Q, q or Escape was pressed since the last poll; long work calls it between steps. It
// takes in what the user typed meanwhile (at most every 10 ms, so a loop may poll every step) and
// removes those abort keys from the queue. True as well once a termination signal asked the run to
// end (platform/termination.h): the work stops as if the user had pressed Q.
bool poll_abort_key();

// Beeps by kind (0 the default sound, or a message-box icon style); each is recorded.
void beep(unsigned kind);
const std::vector<unsigned>& beep_log();
void clear_beep_log();
