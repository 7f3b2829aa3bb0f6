/*
 * Lays out the dialog that shows an integral's raw value beside the relative value the user may
 * change.
 */
#include "resources/integral_value_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_W = 80, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 60, WIDTH = FIELD_X + FIELD_W + 8;

// The absolute value is a static, so it can't be typed in, but it has an id of its own, unlike the
// labels with -1, through which its text can be addressed.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Absolute Value", 8, 10, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_STATIC, REL_VALUE_ABSOLUTE, "", FIELD_X, 10, FIELD_W, 9, 0, 0},
    {CONTROL_STATIC, -1, "Current Relative Value", 8, 28, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, REL_VALUE_CURRENT, "", FIELD_X, 26, FIELD_W, 12, 0, 0},
    ok_button(8, 48),
    cancel_button(66, 48),
};

}  // namespace

const dialog_template INTEGRAL_VALUE_DIALOG =
    dialog_over("ID_RelValueBox", "Integral Value", WIDTH, 70, controls);
