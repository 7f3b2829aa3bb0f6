/*
 * Lays out the small dialog for the add/subtract buffer's three settings as a constant control
 * table wrapped in a template.
 */
#include "resources/as_parm_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// FIELD_X is 112 and WIDTH 180, leaving a margin of 8 on the right.
constexpr int LABEL_W = 100, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 60, WIDTH = FIELD_X + FIELD_W + 8;

// Rows are 18 apart, each label 2 below its field's top.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Multiplier", 8, 10, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, AS_PARM_MULTIPLIER, "", FIELD_X, 8, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Horizontal Offset (points)", 8, 28, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, AS_PARM_OFFSET, "", FIELD_X, 26, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Vertical Offset (%)", 8, 46, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, AS_PARM_VERTICAL, "", FIELD_X, 44, FIELD_W, 12, 0, 0},
    ok_button(8, 66),
    cancel_button(66, 66),
};

}  // namespace

const dialog_template AS_PARM_DIALOG = dialog_over("AS_Parm_Box", "Add/Subtract Buffer", WIDTH, 88, controls);
