/*
 * Lays out three number fields, a two-way choice of direction and three push buttons. The field
 * rows come from a shared field_rows object, and the buttons take their heights from the same
 * object, which keeps each one level with a field.
 */
#include "resources/rotation_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_X = 7, FIELD_X = 110, FIELD_W = 50, TOP = 22, ROW = 16, PUSH_X = FIELD_X + FIELD_W + 16;
constexpr int GROUP_Y = TOP + 3 * ROW + 4, DIRECTION_GROUP = 1;

// The label width is 110 - 7 - 6 = 97, so labels end at 104, 6 before the fields.
constexpr field_rows ROWS = {LABEL_X, FIELD_X - LABEL_X - 6, FIELD_X, FIELD_W, TOP, ROW};

// These ids count only within this dialog: 624 and 625 are also the numbers of two ProcessBox
// fields.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Data Rotation Control", LABEL_X, 6, PUSH_X - LABEL_X, 9, DLG_CENTER, 0},
    ROWS.label("Number of Rotations", 0),
    ROWS.field(ROTATION_POINTS, 0),
    ROWS.label("Decimation Number", 1),
    ROWS.field(ROTATION_DECIMATION, 1),
    ROWS.label("Firmware Version Number", 2),
    ROWS.field(ROTATION_FIRMWARE, 2),
    {CONTROL_GROUP_BOX, -1, "&Direction", LABEL_X, GROUP_Y, FIELD_X + FIELD_W - LABEL_X, 38, 0, 0},
    {CONTROL_RADIO_BUTTON, ROTATION_RIGHT, "&Right Rotation", LABEL_X + 8, GROUP_Y + 12, 90, 10, 0,
     DIRECTION_GROUP},
    {CONTROL_RADIO_BUTTON, ROTATION_LEFT, "&Left Rotation", LABEL_X + 8, GROUP_Y + 24, 90, 10, 0,
     DIRECTION_GROUP},
    ok_button(PUSH_X, ROWS.y(0), 60),
    cancel_button(PUSH_X, ROWS.y(1), 60),
    {CONTROL_PUSH_BUTTON, ROTATION_SAVE, "Save Changes", PUSH_X, ROWS.y(2), 60, 14, 0, 0},
};

}  // namespace

// The 38 repeats the height of the direction box: 74 + 38 + 8 = 120.
const dialog_template ROTATION_DIALOG =
    dialog_over("ROTATION", "", PUSH_X + 60 + 8, GROUP_Y + 38 + 8, controls);
