/*
 * Lays out the linear prediction dialog as one constant table: three numeric entries, two
 * direction buttons and the closing buttons. Vertical positions are chained, so another entry row
 * needs the 3 in RADIO_Y raised, and the rest moves down with it.
 */
#include "resources/ln_parm_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_X = 7, LABEL_W = 150, FIELD_X = LABEL_X + LABEL_W + 6, FIELD_W = 40, TOP = 22, ROW = 16;
constexpr int RADIO_Y = TOP + 3 * ROW + 4, RADIO_W = 200, PUSH_Y = RADIO_Y + 2 * 12 + 10;
// The radio rows set the width: 200 + 2 * 7 = 214.
constexpr int WIDTH = RADIO_W + 2 * LABEL_X, DIRECTION_GROUP = 1;

constexpr field_rows ROWS = {LABEL_X, LABEL_W, FIELD_X, FIELD_W, TOP, ROW, 0};

// Both radio buttons carry DIRECTION_GROUP, which makes forward and backward exclusive. The push
// buttons are centred: 60 wide at x 37 and 117, they leave 37 units on either side.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Linear Prediction Parameters", LABEL_X, 6, RADIO_W, 9, DLG_CENTER, 0},
    ROWS.label("Number of points to back predict", 0),
    ROWS.field(LN_PARM_POINTS, 0),
    ROWS.label("Number of points to use for prediction", 1),
    ROWS.field(LN_PARM_MDIM, 1),
    ROWS.label("Maximum number of signals in prediction", 2),
    ROWS.field(LN_PARM_NSIG, 2),
    {CONTROL_RADIO_BUTTON, LN_PARM_FORWARD, "Forward Prediction   (doubles data size )", LABEL_X, RADIO_Y,
     RADIO_W, 10, 0, DIRECTION_GROUP},
    {CONTROL_RADIO_BUTTON, LN_PARM_BACKWARD, "Backward Prediction (Uses number of points from above )",
     LABEL_X, RADIO_Y + 12, RADIO_W, 10, 0, DIRECTION_GROUP},
    cancel_button(WIDTH / 2 - 70, PUSH_Y, 60),
    ok_button(WIDTH / 2 + 10, PUSH_Y, 60),
};

}  // namespace

const dialog_template LN_PARM_DIALOG = dialog_over("LN_Parm", "", WIDTH, PUSH_Y + 14 + 8, controls);
