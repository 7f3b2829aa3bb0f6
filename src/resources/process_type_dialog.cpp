/*
 * Offers the process types as one set of radio buttons in a box, with the push buttons to its
 * right. Box height and dialog size are derived from the row positions at compile time.
 */
#include "resources/process_type_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int GROUP_X = 7, GROUP_Y = 18, BUTTON_X = 14, BUTTON_W = 90, ROW = 12, RADIO_GROUP = 1;

constexpr int row_y(int row) {
    return GROUP_Y + 12 + row * ROW;
}

// All buttons share RADIO_GROUP, which makes them a single choice.
constexpr dialog_control radio(int id, dialog_text label, int row) {
    return {CONTROL_RADIO_BUTTON, id, label, BUTTON_X, row_y(row), BUTTON_W, 10, 0, RADIO_GROUP};
}

// Row 8 is the first one after the last button: 126 - 18 + 4 = 112. A ninth type needs row_y(9)
// here.
constexpr int GROUP_H = row_y(8) - GROUP_Y + 4;
// The box ends at 7 + 104 = 111, so this leaves 6 before the buttons at 117.
constexpr int PUSH_X = GROUP_X + BUTTON_W + 20;

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Processing Type", GROUP_X, 6, 100, 9, 0, 0},
    {CONTROL_GROUP_BOX, -1, "&Type", GROUP_X, GROUP_Y, BUTTON_W + 14, GROUP_H, 0, 0},
    radio(541, "&1D", 0),
    radio(542, "2D_&EchoAntiecho", 1),
    radio(543, "2D_&HyperComplex", 2),
    radio(544, "&2D_Magnitude", 3),
    radio(545, "2D_&StatesTPPI", 4),
    radio(546, "2D_&TPPI", 5),
    radio(547, "&3D_Generic", 6),
    radio(548, "&4D_Generic", 7),
    ok_button(PUSH_X, GROUP_Y + 4),
    cancel_button(PUSH_X, GROUP_Y + 22),
};

}  // namespace

const dialog_template PROCESS_TYPE_DIALOG =
    dialog_over("PROCESSTYPE", "", PUSH_X + 50 + 8, GROUP_Y + GROUP_H + 8, controls);
