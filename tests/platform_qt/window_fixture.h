// A main window whose procedure records every message, with the idle hook recording its turns.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace kavo_test {

struct seen_message {
    unsigned id;
    msg_wparam wparam;
    msg_lparam lparam;
    unsigned key_state;
};

class WindowTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop until it rests and forgets what the start-up (size, paint) produced.
    void settle();
    // Messages of one kind, in the order the procedure got them.
    std::vector<seen_message> messages(unsigned id) const;
    std::vector<int> characters() const;
    // The procedure's log as "char 70", "idle", "keydown 33", ... for order checks.
    std::vector<std::string> trace;
    std::vector<seen_message> seen;
    // Extra behaviour of the procedure for one test.
    std::function<msg_result(HWND, unsigned, msg_wparam, msg_lparam)> on_message;
    HWND window = nullptr;

   private:
    static msg_result proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);
    static void idle(HWND window);
};

}  // namespace kavo_test
