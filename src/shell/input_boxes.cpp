/*
 * Runs two dialogs whose text goes in and out through message_buffer. Each procedure shows the
 * buffer on DIALOG_INIT, copies the field back on every edit and ends with 1 or 0, which the
 * opener returns. As the buffer follows the typing, OK has nothing left to store.
 */
#include "shell/input_boxes.h"

#include <cstdio>
#include <string>

#include "data/services.h"
#include "resources/input_boxes.h"

namespace {

// The entry field's text, cut to what the boxes keep, into message_buffer.
void keep_answer(HWND dialog, int id) {
    // The size counts the terminating null: 79 characters and one byte more make 80.
    get_dialog_text(dialog, id, message_buffer, INPUT_BOX_ANSWER_MAX + 1);
}

// message_buffer as EDIT_BOX found it (made when first used: a start-up writes nothing here)
std::string& edit_box_kept() {
    static std::string kept;
    return kept;
}

}  // namespace

void Input_Box_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            set_dialog_text(dialog, INPUT_BOX_PROMPT, message_buffer);
            set_dialog_focus(dialog, INPUT_BOX_ANSWER, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == INPUT_BOX_ANSWER) keep_answer(dialog, INPUT_BOX_ANSWER);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
            // The buffer is not put back here: after Cancel it holds the prompt, or the text as
            // last edited.
            if (event.id == DIALOG_ID_CANCEL) end_dialog(dialog, 0);
            break;
        default:
            break;
    }
}

int input_box(HWND window, const char* prompt) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s", prompt ? prompt : "");
    return run_dialog(window, INPUT_BOX_DIALOG, &Input_Box_proc) == 1 ? 1 : 0;
}

void Edit_Box_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            // Copied before the field is filled or edited, so Cancel can restore even a text
            // longer than the 79 characters an edit keeps.
            edit_box_kept() = message_buffer;
            set_dialog_text(dialog, EDIT_BOX_TEXT, message_buffer);
            set_dialog_focus(dialog, EDIT_BOX_TEXT, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == EDIT_BOX_TEXT) keep_answer(dialog, EDIT_BOX_TEXT);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
            if (event.id == DIALOG_ID_CANCEL) {
                std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s", edit_box_kept().c_str());
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

int edit_box(HWND window) {
    return run_dialog(window, EDIT_BOX_DIALOG, &Edit_Box_proc) == 1 ? 1 : 0;
}
