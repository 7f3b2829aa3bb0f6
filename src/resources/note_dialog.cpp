/*
 * Lays out the note editor as one constant table: a multi-line text, a check box and a line of
 * four buttons.
 */
#include "resources/note_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int WIDTH = 220, TEXT_H = 90, ROW_Y = TEXT_H + 10, BUTTON_Y = ROW_Y + 18;

// The last button is 46 wide, not 48, so that it ends at 214, flush with the text field.
constexpr dialog_control controls[] = {
    {CONTROL_EDIT, NOTE_TEXT, "", 6, 6, WIDTH - 12, TEXT_H, DLG_MULTI_LINE, 0},
    {CONTROL_CHECK_BOX, NOTE_VERTICAL, "Vertical Font", 6, ROW_Y, 70, 10, 0, 0},
    ok_button(6, BUTTON_Y, 48),
    cancel_button(60, BUTTON_Y, 48),
    {CONTROL_PUSH_BUTTON, NOTE_DELETE, "Delete", 114, BUTTON_Y, 48, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, NOTE_CHOOSE_FONT, "Choose Font", 168, BUTTON_Y, 46, 14, 0, 0},
};

}  // namespace

const dialog_template NOTE_DIALOG = dialog_over("NOTE", "Note", WIDTH, BUTTON_Y + 20, controls);
