// Message boxes. Shown modally on screen; headless (offscreen platform) a box never waits: it takes
// the scripted answer (headless.h) or, without one, its default button. Every box is recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/window_handle.h"

// Buttons and icons of a box (or-ed into the style).
enum : unsigned {
    BOX_OK = 0x0,
    BOX_OK_CANCEL = 0x1,
    BOX_YES_NO_CANCEL = 0x3,
    BOX_YES_NO = 0x4,
    BOX_BUTTONS_MASK = 0xF,
    BOX_ICON_STOP = 0x10,
    BOX_ICON_QUESTION = 0x20,
    BOX_ICON_WARNING = 0x30,
    BOX_ICON_INFORMATION = 0x40,
    BOX_ICON_MASK = 0xF0,
};

// Answers.
enum : int { BOX_ANSWER_OK = 1, BOX_ANSWER_CANCEL = 2, BOX_ANSWER_YES = 6, BOX_ANSWER_NO = 7 };

// Shows the box and returns the answer (1, 2, 6 or 7).
int message_box_show(HWND owner, const char* text, const char* caption, unsigned style);

// The default answer of a style: OK for OK boxes, Yes for questions.
int default_box_answer(unsigned style);
// True when `answer` is one of the box's buttons.
bool box_offers_answer(unsigned style, int answer);

struct box_record {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    unsigned style = 0;
    int answer = 0;
    bool scripted = false;  // answered from the script
};
const std::vector<box_record>& box_log();
void clear_box_log();
