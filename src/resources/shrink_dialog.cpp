/*
 * Lays out a dialog that asks for one number, with its heading and prompt above and a longer note
 * below. The note goes to dialog_over as a separate argument.
 */
#include "resources/shrink_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Too long for a row: the template holds it.
constexpr const char* DEFAULT_NOTE =
    "Zero or a negative number will cause the SH command to default to shrinking the data be half.";

constexpr int LEFT = 7, WIDTH = 200, PUSH_Y = 78;

// The DLG_LONG_TEXT control is where DEFAULT_NOTE appears. It ends at 52 + 18 = 70, 8 above the
// buttons.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "SH  - Shrink Parameters", LEFT, 6, WIDTH, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Number of points to shrink the data by.", LEFT, 22, WIDTH, 9, 0, 0},
    {CONTROL_EDIT, SH_PARM_POINTS, "", LEFT, 34, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "", LEFT, 52, WIDTH, 18, DLG_LONG_TEXT, 0},
    ok_button(LEFT + WIDTH - 110, PUSH_Y),
    cancel_button(LEFT + WIDTH - 50, PUSH_Y),
};

}  // namespace

const dialog_template SH_PARM_DIALOG =
    dialog_over("SH_Parm", "", LEFT + WIDTH + 8, PUSH_Y + 22, controls, 8, DEFAULT_NOTE);
