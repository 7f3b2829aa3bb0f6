/*
 * Lays out a small dialog that asks for one count, with a heading above and a longer explanation
 * below it. The explanation is kept out of the control array and handed to dialog_over separately.
 */
#include "resources/pts2ave_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Too long for a row: the template holds it.
constexpr const char* AUTOMATIC_NOTE =
    "Enter zero to have KAVO automatically select the number of points to average.";

constexpr int LEFT = 7, WIDTH = 200, PUSH_Y = 70;

// The DLG_LONG_TEXT control marks the place of AUTOMATIC_NOTE; its height of 18 gives room for two
// lines of 9.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Points to Average for BF and FR", LEFT, 6, WIDTH, 9, DLG_CENTER, 0},
    {CONTROL_EDIT, PTS2AVE_POINTS, "", LEFT, 22, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "", LEFT, 42, WIDTH, 18, DLG_LONG_TEXT, 0},
    ok_button(LEFT + WIDTH - 110, PUSH_Y),
    cancel_button(LEFT + WIDTH - 50, PUSH_Y),
};

}  // namespace

const dialog_template PTS2AVE_DIALOG =
    dialog_over("PTS2AVE", "", LEFT + WIDTH + 8, PUSH_Y + 22, controls, 8, AUTOMATIC_NOTE);
