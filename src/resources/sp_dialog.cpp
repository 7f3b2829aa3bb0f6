/*
 * Lays out a small dialog with two labelled edit fields above OK and Cancel, and publishes it as
 * one constant template.
 */
#include "resources/sp_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_X = 8, LABEL_W = 84, FIELD_X = LABEL_X + LABEL_W + 6, FIELD_W = 40;
// Each position follows from the ones before it: FIELD_X is 98, so WIDTH is 148, and PUSH_Y is 54.
constexpr int TOP = 10, ROW = 18, WIDTH = FIELD_X + FIELD_W + 10, PUSH_Y = TOP + 2 * ROW + 8;

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "%X Offset ( 0 to 99 )", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, SP_BOX_X, "", FIELD_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Y Offset ( 0 to 10)", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, SP_BOX_Y, "", FIELD_X, TOP + ROW, FIELD_W, 12, 0, 0},
    ok_button(WIDTH - 116, PUSH_Y),
    cancel_button(WIDTH - 58, PUSH_Y),
};

}  // namespace

const dialog_template SP_BOX_DIALOG =
    dialog_over("SP_Box", "Stacked Plot Offsets", WIDTH, PUSH_Y + 22, controls);
