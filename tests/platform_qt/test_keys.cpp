// Keys typed on the offscreen window: characters, key downs with their state, accelerators, abort.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/qt/window_internal.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;

// Presses keys on the window's widget, or feeds them through the headless driver, and checks what
// reaches the window. Presses wait in a queue until headless::pump handles them, so a test can
// queue several before the first is handled. What arrives collects in the fixture's records, which
// the tests read through characters, messages and trace, and loops that check case by case clear
// them between cases. Tests that need the state during handling ask for it from an on_message
// handler. The last test calls key_character directly, with no window.
void click(HWND window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_widget(window), key, modifiers);
}

TEST_F(WindowTest, ControlLettersReachTheCharacterHandlerAsOneToTwentySix) {
    std::vector<int> expected;
    for (int i = 0; i < 26; ++i) {
        // Relies on Qt numbering its letter keys consecutively: i = 2 gives Key_C, which must
        // arrive as 3. All 26 presses are queued before the one pump, so their order is checked
        // too.
        click(window, static_cast<Qt::Key>(Qt::Key_A + i), Qt::ControlModifier);
        expected.push_back(i + 1);
    }
    headless::pump();
    EXPECT_EQ(characters(), expected);
}

TEST_F(WindowTest, EditingKeysGiveTheirControlCharacters) {
    struct {
        Qt::Key key;
        int character;
    } const cases[] = {{Qt::Key_Return, 13},
                       {Qt::Key_Enter, 13},
                       {Qt::Key_Backspace, 8},
                       {Qt::Key_Tab, 9},
                       {Qt::Key_Escape, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        click(window, c.key);
        headless::pump();
        EXPECT_EQ(characters(), std::vector<int>{c.character});
        // The record grows across pumps; without this the Enter case would compare {13, 13} with
        // {13}.
        seen.clear();
    }
}

TEST_F(WindowTest, PrintableKeysTypeThemselvesAndNamedKeysTypeNothing) {
    // These seven characters are all that may arrive: a character from any of the four presses
    // below would lengthen the list and fail the comparison.
    QTest::keyClicks(window_widget(window), "Fx 1<>^");
    click(window, Qt::Key_PageUp);
    click(window, Qt::Key_F5);
    click(window, Qt::Key_Delete);
    click(window, Qt::Key_X, Qt::AltModifier);  // Alt combinations belong to menus
    headless::pump();
    EXPECT_EQ(characters(), (std::vector<int>{'F', 'x', ' ', '1', '<', '>', '^'}));
}

TEST_F(WindowTest, NamedKeysArriveAsKeyDownsWithTheirModifierState) {
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned vkey;
        unsigned state;
    } const cases[] = {
        {Qt::Key_PageUp, Qt::NoModifier, 33, 0},
        {Qt::Key_PageDown, Qt::ShiftModifier, 34, KEYSTATE_SHIFT},
        {Qt::Key_Home, Qt::NoModifier, 36, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},
        {Qt::Key_Left, Qt::ShiftModifier, 37, KEYSTATE_SHIFT},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_F1, Qt::ShiftModifier, 112, KEYSTATE_SHIFT},
        {Qt::Key_F5, Qt::ControlModifier, 116, KEYSTATE_CONTROL},
        {Qt::Key_F12, Qt::NoModifier, 123, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vkey);
        click(window, c.key, c.modifiers);
        headless::pump();
        const auto downs = messages(MSG_KEY_DOWN);
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(downs.empty());
        // The last key down is the one under test. QTest also presses the modifier keys
        // themselves, and those come before it.
        EXPECT_EQ(downs.back().wparam, c.vkey);
        // The mask drops other state bits, such as the lock keys, but still catches a stray
        // modifier: Shift with Page Down must leave exactly KEYSTATE_SHIFT.
        EXPECT_EQ(downs.back().key_state & (KEYSTATE_SHIFT | KEYSTATE_CONTROL | KEYSTATE_ALT), c.state);
        seen.clear();
    }
}

TEST_F(WindowTest, LockKeysToggleTheirStateAndTheKeyDownShowsTheNewState) {
    struct {
        Qt::Key key;
        unsigned vkey;
        unsigned bit;
    } const locks[] = {{Qt::Key_CapsLock, 20, KEYSTATE_CAPS_LOCK},
                       {Qt::Key_NumLock, 144, KEYSTATE_NUM_LOCK},
                       {Qt::Key_ScrollLock, 145, KEYSTATE_SCROLL_LOCK}};
    for (const auto& l : locks) {
        SCOPED_TRACE(l.vkey);
        std::vector<bool> toggled;
        on_message = [&](HWND, unsigned m, msg_wparam wp, msg_lparam) -> msg_result {
            // Asked while the key down is being handled, so the answer is the one a program's own
            // handler would get.
            if (m == MSG_KEY_DOWN && wp == l.vkey) toggled.push_back(is_key_toggled(l.vkey));
            return 0;
        };
        click(window, l.key);
        click(window, l.key);
        // Both presses are already queued here. If the handler saw only the final state it would
        // record {false, false}; {true, false} shows that each key down carries the state its own
        // press produced.
        headless::pump();
        EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
        // Two presses cancel out, leaving the lock off.
        EXPECT_EQ(lock_state() & l.bit, 0u);
    }
}

TEST_F(WindowTest, OutsideAnyMessageTheLockStateIsTheOneNow) {
    set_lock_state(KEYSTATE_CAPS_LOCK | KEYSTATE_SCROLL_LOCK);  // as start-up finds the keyboard
    // No message is being handled, so the answers come from the state just set; Num Lock was left
    // out of it and must read as off.
    EXPECT_TRUE(is_key_toggled(VKEY_CAPS_LOCK));
    EXPECT_FALSE(is_key_toggled(VKEY_NUM_LOCK));
    EXPECT_TRUE(is_key_toggled(VKEY_SCROLL_LOCK));
    std::vector<bool> caps;
    on_message = [&caps](HWND, unsigned m, msg_wparam, msg_lparam) -> msg_result {
        if (m == MSG_CHAR) caps.push_back(is_key_toggled(VKEY_CAPS_LOCK));
        return 0;
    };
    post_message(window, MSG_CHAR, 'a');  // a message the program posts carries the state too
    headless::pump();
    EXPECT_EQ(caps, std::vector<bool>{true});
}

TEST_F(WindowTest, KeyStateIsThatOfThePressNotOfTheMomentItIsHandled) {
    std::vector<bool> shift_seen;
    on_message = [&shift_seen](HWND, unsigned m, msg_wparam wp, msg_lparam) -> msg_result {
        // Shift is already up again when the pump runs, so reading the keyboard as it is at that
        // moment would give false for both presses.
        if (m == MSG_KEY_DOWN && wp == VKEY_PAGE_UP) shift_seen.push_back(is_key_down(VKEY_SHIFT));
        return 0;
    };
    click(window, Qt::Key_PageUp, Qt::ShiftModifier);  // both queued before either is handled
    click(window, Qt::Key_PageUp);
    headless::pump();
    EXPECT_EQ(shift_seen, (std::vector<bool>{true, false}));
}

// The program's accelerator table; keys are otherwise bound only by typed commands.
const accelerator program_accelerators[] = {
    {'C', KEYSTATE_CONTROL, 845},
    {VKEY_INSERT, KEYSTATE_CONTROL, 845},
    {'C', KEYSTATE_CONTROL | KEYSTATE_ALT, 852},
    {'C', KEYSTATE_ALT | KEYSTATE_SHIFT, 851},
    {'E', KEYSTATE_CONTROL | KEYSTATE_ALT, 848},
    {'E', KEYSTATE_ALT | KEYSTATE_SHIFT, 847},
    {'L', KEYSTATE_CONTROL | KEYSTATE_ALT, 853},
    {'P', KEYSTATE_CONTROL | KEYSTATE_ALT, 850},
    {'P', KEYSTATE_ALT | KEYSTATE_SHIFT, 849},
};

TEST_F(WindowTest, AcceleratorsTurnTheirKeysIntoCommandsAndNothingElse) {
    // The menu is here to compete with the accelerators: it offers an Alt+E mnemonic and a "Ctrl
    // P" hint, and neither may produce a command.
    const menu_entry menu_table[] = {
        {MENU_POPUP, 0, "&Edit", 0},
        {MENU_ITEM, 895, "Peak Labels On\tCtrl P", 0},
        {MENU_ITEM, 1149, "&Print\tPL", 0},
        {MENU_END, 0, nullptr, 0},
    };
    HMENU menu = load_menu("DP_Menu", menu_table, 4);
    ASSERT_TRUE(set_menu(window, menu));
    headless::attach(window, {program_accelerators, std::size(program_accelerators)});
    settle();
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expect;
    } const cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "command 845"},
        {Qt::Key_Insert, Qt::ControlModifier, "command 845"},
        {Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier, "command 851"},
        {Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, "command 853"},
        {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, "command 852"},
        {Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "command 847"},  // not the "&Edit" mnemonic
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "char 3"},   // modifiers must match exactly
        {Qt::Key_P, Qt::ControlModifier, "char 16"},                      // a menu key hint binds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        click(window, c.key, c.modifiers);
        headless::pump();
        std::vector<std::string> results;
        for (const std::string& t : trace)
            if (t.rfind("command", 0) == 0 || t.rfind("char", 0) == 0) results.push_back(t);
        EXPECT_EQ(results, std::vector<std::string>{c.expect});
        trace.clear();
    }
    set_menu(window, nullptr);
    destroy_menu(menu);
}

TEST_F(WindowTest, AbortPollSeesQOrEscapeTypedSinceTheLastPollAndSwallowsIt) {
    EXPECT_FALSE(poll_abort_key());
    struct {
        Qt::Key key;
        const char* text;
    } const aborts[] = {{Qt::Key_Q, "q"}, {Qt::Key_Q, "Q"}, {Qt::Key_Escape, ""}};
    for (const auto& a : aborts) {
        QTest::keyClick(window_widget(window), a.key, Qt::NoModifier);
        // No pump comes between the press and the poll, so the poll has to find the key while it
        // is still queued.
        EXPECT_TRUE(poll_abort_key());
        EXPECT_FALSE(poll_abort_key());  // once per press
    }
    click(window, Qt::Key_W);
    EXPECT_FALSE(poll_abort_key());
    headless::pump();
    EXPECT_EQ(characters(), std::vector<int>{'w'});  // other keys stay queued; the aborts are gone
}

TEST_F(WindowTest, TheDriverTypesThroughTheSameRoadAsTheKeyboard) {
    // The space after \x03 matters: a hex escape takes every hex digit that follows, so \x03a
    // would be the single character 0x3A.
    headless::type("FT\r\b\t\x1b\x03 a<");
    // VKEY_F1 is 112, so this is 116, the F5 code checked below. It types nothing, while Control+B
    // adds the final 2 to the characters.
    headless::press(VKEY_F1 + 4, KEYSTATE_CONTROL);
    headless::press('B', KEYSTATE_CONTROL);
    headless::pump();
    EXPECT_EQ(characters(), (std::vector<int>{'F', 'T', 13, 8, 9, 27, 3, ' ', 'a', '<', 2}));
    const auto downs = messages(MSG_KEY_DOWN);
    ASSERT_GE(downs.size(), 2u);
    // Control+B made the last key down, so the function key's is the one before it; the size check
    // above keeps this index in range.
    EXPECT_EQ(downs[downs.size() - 2].wparam, 116u);
    EXPECT_TRUE(downs[downs.size() - 2].key_state & KEYSTATE_CONTROL);
}

TEST(KeyCharacter, TableOfKeysAndModifiers) {
    // The printable column is the character the key itself supplies, 0 for none. Shift changes a
    // letter only through it, Control turns A to Z into 1 to 26, and Alt suppresses the character.
    // Control with 5 gives nothing, Control with Return gives 10 instead of 13, and for VKEY_OTHER
    // 126 passes through but 127 does not.
    struct {
        unsigned vkey;
        unsigned state;
        int printable;
        int character;
    } const cases[] = {
        {'A', 0, 'a', 'a'},
        {'A', KEYSTATE_SHIFT, 'A', 'A'},
        {'A', KEYSTATE_CONTROL, 0, 1},
        {'Z', KEYSTATE_CONTROL, 0, 26},
        {'A', KEYSTATE_ALT, 'a', 0},
        {'5', KEYSTATE_CONTROL, '5', 0},
        {VKEY_RETURN, 0, 0, 13},
        {VKEY_RETURN, KEYSTATE_CONTROL, 0, 10},
        {VKEY_BACK, 0, 0, 8},
        {VKEY_TAB, KEYSTATE_SHIFT, 0, 9},
        {VKEY_ESCAPE, 0, 0, 27},
        {VKEY_F1, 0, 0, 0},
        {VKEY_OTHER, 0, '~', '~'},
        {VKEY_OTHER, 0, 127, 0},
        {VKEY_SPACE, 0, ' ', ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vkey);
        EXPECT_EQ(key_character(c.vkey, c.state, c.printable), c.character);
    }
}

}  // namespace
