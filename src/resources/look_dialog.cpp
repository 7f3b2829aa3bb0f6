/*
 * Lays out the file viewer's settings as one constant table: two entry fields, a framed choice of
 * file type and the closing buttons.
 */
#include "resources/look_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// The frame runs from GROUP_Y to 52 + 72 = 124, so PUSH_Y must stay below that if the frame grows.
constexpr int LEFT = 7, FIELD_X = 110, RADIO_X = 14, GROUP_Y = 52, PUSH_Y = 130;

// The six file types stand in two columns, at x 14 and 90, but share group 1, so one choice spans
// both. Each has a different letter after its &, which keeps the shortcut keys distinct.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "LOOK PARAMETERS", LEFT, 6, 160, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Starting File Position", LEFT, 22, 100, 9, 0, 0},
    {CONTROL_EDIT, LOOK_PARMS_POSITION, "", FIELD_X, 20, 56, 12, 0, 0},
    {CONTROL_STATIC, -1, "Number of Lines to Display", LEFT, 38, 100, 9, 0, 0},
    {CONTROL_EDIT, LOOK_PARMS_LINES, "", FIELD_X, 36, 56, 12, 0, 0},
    {CONTROL_GROUP_BOX, -1, "File Type", LEFT, GROUP_Y, 160, 72, 0, 0},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_BINARY, "&Binary", RADIO_X, GROUP_Y + 12, 60, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_CDFF, "&CDFF", RADIO_X, GROUP_Y + 24, 60, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_UNIX, "&Unix", RADIO_X, GROUP_Y + 36, 60, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_MACINTOSH, "&Macintosh", RADIO_X + 76, GROUP_Y + 12, 60, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_ASPECT, "&Aspect", RADIO_X + 76, GROUP_Y + 24, 60, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, LOOK_PARMS_1280, "&1280", RADIO_X + 76, GROUP_Y + 36, 60, 10, 0, 1},
    ok_button(LEFT + 50, PUSH_Y),
    cancel_button(LEFT + 110, PUSH_Y),
};

}  // namespace

const dialog_template LOOK_PARMS_DIALOG = dialog_over("LOOKPARMS", "", LEFT + 160 + 8, PUSH_Y + 22, controls);
