// The one-line question box of ASK and the one-line text editor, both over message_buffer.
#pragma once

#include "platform/dialog.h"
#include "platform/window_handle.h"

// The answers these boxes keep in message_buffer hold at most this many characters.
constexpr int INPUT_BOX_ANSWER_MAX = 79;

// "Input_Box": shows the prompt the caller put into message_buffer; every change of the entry
// field puts its text there. 1 for OK (with nothing typed the prompt stays), 0 for Cancel.
void Input_Box_proc(HWND dialog, const dialog_event& event);
// Writes `prompt` into message_buffer and asks; 1 with the answer in message_buffer, 0 when the
// box was cancelled.
int input_box(HWND window, const char* prompt);

// "EDIT_BOX": edits the text of message_buffer; OK (1) keeps the edit, Cancel (0) puts the text
// back as it was.
void Edit_Box_proc(HWND dialog, const dialog_event& event);
int edit_box(HWND window);
