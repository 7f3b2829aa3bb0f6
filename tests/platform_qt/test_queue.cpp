// The queue and the loop: order, translation, paints, quitting, the modal loop and the idle step.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/qt/window_internal.h"
#include "platform/window.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;
using Strings = std::vector<std::string>;

// One post is followed by one idle step, so the trace alternates instead of showing a single idle
// once the queue is empty. The numbers are character codes: 'F' is 70 and 'T' is 84.
TEST_F(WindowTest, PostedCharactersArriveInOrderEachFollowedByTheIdleStep) {
    post_message(window, MSG_CHAR, 'F');
    post_message(window, MSG_CHAR, 'T');
    EXPECT_TRUE(has_pending());
    EXPECT_TRUE(has_pending(window));
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(trace, (Strings{"char 70", "idle", "char 84", "idle"}));
    EXPECT_FALSE(has_pending());
}

TEST_F(WindowTest, MessagesPostedWhileHandlingOneQueueBehindThoseAlreadyWaiting) {
    // The handler runs while 'B' is still queued. Since 'C' is posted from inside the handling of
    // 'A', it must land behind 'B' and must not be handled inside the post itself; either slip
    // would give A, C, B.
    on_message = [](HWND w, unsigned m, msg_wparam wp, msg_lparam) -> msg_result {
        if (m == MSG_CHAR && wp == 'A') post_message(w, MSG_CHAR, 'C');
        return 0;
    };
    post_message(window, MSG_CHAR, 'A');
    post_message(window, MSG_CHAR, 'B');
    headless::pump();
    EXPECT_EQ(characters(), (std::vector<int>{'A', 'B', 'C'}));
}

TEST_F(WindowTest, KeyDownIsFollowedAtOnceByItsCharacter) {
    // A single call queues both the key (88) and its character (120). The '1' posted afterwards
    // can't slip between the two.
    post_key(window, 'X', 0, 'x');
    post_message(window, MSG_CHAR, '1');
    headless::pump();
    EXPECT_EQ(trace, (Strings{"keydown 88", "idle", "char 120", "idle", "char 49", "idle"}));
}

// The moves to 1 and 2 are neighbours, so only the later survives. The button press then stops the
// move to 3 from replacing it, which leaves two moves. The two sizes are also neighbours and leave
// only 20 x 30.
TEST_F(WindowTest, TrailingMouseMovesAndSizesMergeButNotAcrossOtherMessages) {
    post_message(window, MSG_MOUSE_MOVE, 0, make_point_param(1, 1));
    post_message(window, MSG_MOUSE_MOVE, 0, make_point_param(2, 2));
    post_message(window, MSG_LBUTTON_DOWN, 0, make_point_param(2, 2));
    post_message(window, MSG_MOUSE_MOVE, 0, make_point_param(3, 3));
    post_message(window, MSG_SIZE, 0, make_point_param(10, 10));
    post_message(window, MSG_SIZE, 0, make_point_param(20, 30));
    headless::pump();
    const auto moves = messages(MSG_MOUSE_MOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(param_low(moves[0].lparam), 2);
    EXPECT_EQ(param_low(moves[1].lparam), 3);
    const auto sizes = messages(MSG_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(param_low(sizes[0].lparam), 20);
    EXPECT_EQ(param_high(sizes[0].lparam), 30);
}

// Two invalidations, one asking for an erase and one not, are mixed with two characters. They
// collapse into one paint, which comes after both characters although the first invalidation
// preceded them.
TEST_F(WindowTest, PaintComesOnceAndOnlyWhenNothingElseWaits) {
    invalidate_window(window);
    post_message(window, MSG_CHAR, 'a');
    invalidate_window(window, false);
    post_message(window, MSG_CHAR, 'b');
    EXPECT_TRUE(has_pending(window));
    headless::pump();
    EXPECT_EQ(trace, (Strings{"char 97", "idle", "char 98", "idle", "paint", "idle"}));
}

TEST_F(WindowTest, PointParametersKeepNegativeCoordinates) {
    // Each coordinate is held in 16 bits: -1 is 0xFFFF and -300 is 0xFED4. The sign of the low
    // half must not spill into the high half, and both must be widened as signed numbers when
    // read.
    const msg_lparam p = make_point_param(-1, -300);
    EXPECT_EQ(param_low(p), -1);
    EXPECT_EQ(param_high(p), -300);
    const msg_wparam w = make_word_pair(SCROLL_THUMB_POSITION, static_cast<unsigned>(-5000));
    EXPECT_EQ(param_low_unsigned(w), SCROLL_THUMB_POSITION);
    // The unsigned reader returns 60536 for -5000, so a program that wants a signed scroll
    // position has to cast it back to 16 bits.
    EXPECT_EQ(static_cast<int16_t>(param_high_unsigned(w)), -5000);
}

namespace other_window {
// Kept at namespace scope because the window procedure is a plain function and has no other way to
// hand its messages to the test.
std::vector<unsigned> received;
msg_result proc(HWND, unsigned m, msg_wparam, msg_lparam) {
    received.push_back(m);
    return 0;
}
}  // namespace other_window

TEST_F(WindowTest, MessagesOfADestroyedWindowAreDroppedNotDelivered) {
    main_window_params params;
    params.proc = &other_window::proc;
    HWND other = create_frame_window(params);
    ASSERT_NE(other, nullptr);
    // Delivers whatever creation left queued, so that after the clear below the list holds only
    // what destroying the window causes.
    headless::pump();
    post_message(other, MSG_CHAR, 'x');
    invalidate_window(other);
    other_window::received.clear();
    // MSG_DESTROY reaches the procedure during this call, before any pump. The character and the
    // paint still waiting for the window are discarded with it.
    destroy_window(other);
    EXPECT_EQ(other_window::received, std::vector<unsigned>{MSG_DESTROY});
    EXPECT_FALSE(is_window(other));
    // A stale handle is tolerated: posting reports failure and sending returns 0, and neither
    // reaches the old procedure.
    EXPECT_FALSE(post_message(other, MSG_CHAR, 'y'));
    EXPECT_EQ(send_message(other, MSG_CHAR, 'z'), 0);
    EXPECT_TRUE(headless::pump().settled);
    EXPECT_EQ(other_window::received, std::vector<unsigned>{MSG_DESTROY});
}

TEST_F(WindowTest, QuitEndsTheLoopWithItsCodeAfterTheQueuedMessages) {
    post_message(window, MSG_CHAR, '1');
    post_message(window, MSG_CHAR, '2');
    // The quit doesn't overtake the two characters posted before it, and its 3 becomes the return
    // value of the loop.
    post_quit(3);
    EXPECT_EQ(run_message_loop({}), 3);
    EXPECT_EQ(characters(), (std::vector<int>{'1', '2'}));
}

TEST_F(WindowTest, CloseDestroysTheWindowThroughTheDefaultHandling) {
    bool destroyed = false;
    on_message = [&destroyed](HWND w, unsigned m, msg_wparam wp, msg_lparam lp) -> msg_result {
        if (m == MSG_DESTROY) destroyed = true;
        // The forwarding matters: the default handling of MSG_CLOSE is what destroys the window,
        // so a handler that swallowed the message would keep it open.
        return def_window_proc(w, m, wp, lp);
    };
    window_widget(window)->close();  // as the user closing the frame
    EXPECT_TRUE(is_window(window));  // nothing happens before the program handles MSG_CLOSE
    headless::pump();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(is_window(window));
}

TEST_F(WindowTest, ModalLoopDispatchesQueuedMessagesWithoutIdleSteps) {
    modal_loop loop;
    on_message = [&loop](HWND, unsigned m, msg_wparam wp, msg_lparam) -> msg_result {
        // Ending the loop from inside a handler lets the current message finish and dispatches no
        // further one. The 42 given here is what run_modal_loop returns.
        if (m == MSG_CHAR && wp == 'E') end_modal_loop(loop, 42);
        return 0;
    };
    post_message(window, MSG_CHAR, 'a');
    post_message(window, MSG_CHAR, 'E');
    post_message(window, MSG_CHAR, 'z');
    EXPECT_EQ(run_modal_loop(loop), 42);
    EXPECT_EQ(trace, (Strings{"char 97", "char 69"}));  // no idle step, 'z' still queued
    EXPECT_TRUE(has_pending(window));
}

TEST_F(WindowTest, HeadlessModalLoopWithNothingToEndItReturnsInsteadOfWaiting) {
    modal_loop loop;
    post_message(window, MSG_CHAR, 'a');
    // Once 'a' is handled the queue is empty and no handler has called end_modal_loop, so the loop
    // gives up with -1.
    EXPECT_EQ(run_modal_loop(loop), -1);
    EXPECT_EQ(characters(), (std::vector<int>{'a'}));
}

namespace busy_work {
// Shared by the idle step and the busy test, which are plain functions and can't carry state of
// their own.
int remaining = 0;
bool busy() {
    return remaining > 0;
}
void step(HWND) {
    if (remaining > 0) --remaining;
}
}  // namespace busy_work

// No message is posted, so the busy test alone keeps the pump going. Each step takes one off the
// count: 5 down to 0 gives five steps, and then the pump settles.
TEST_F(WindowTest, WhileBusyTheIdleStepRunsWithAnEmptyQueue) {
    busy_work::remaining = 5;
    set_idle_hook(&busy_work::step, window, &busy_work::busy);
    const auto result = headless::pump();
    EXPECT_TRUE(result.settled);
    EXPECT_EQ(result.steps, 5);
    EXPECT_EQ(busy_work::remaining, 0);
}

TEST_F(WindowTest, PumpReportsAHangAtItsStepLimit) {
    busy_work::remaining = 1000000;
    set_idle_hook([](HWND) {}, window, &busy_work::busy);  // never gets less busy
    // The limit of 50 is what ends this call, and settled stays false to tell it apart from a pump
    // that ran out of work.
    const auto result = headless::pump(50);
    EXPECT_FALSE(result.settled);
    EXPECT_EQ(result.steps, 50);
    // The count outlives the test, so it is cleared to keep the busy test from answering true
    // afterwards.
    busy_work::remaining = 0;
}

}  // namespace
