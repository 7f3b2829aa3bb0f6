#include "resources/rotation_dialog.h"

#include <iterator>

namespace {

constexpr int LABEL_X = 7, FIELD_X = 110, FIELD_W = 50, TOP = 22, ROW = 16, PUSH_X = FIELD_X + FIELD_W + 16;
constexpr int GROUP_Y = TOP + 3 * ROW + 4, DIRECTION_GROUP = 1;

constexpr int row_y(int row) {
    return TOP + row * ROW;
}

constexpr dialog_control label(const char* text, int row) {
    return {CONTROL_STATIC, -1, text, LABEL_X, row_y(row) + 2, FIELD_X - LABEL_X - 6, 9, DLG_RIGHT, 0};
}

constexpr dialog_control field(int id, int row) {
    return {CONTROL_EDIT, id, "", FIELD_X, row_y(row), FIELD_W, 12, 0, 0};
}

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Data Rotation Control", LABEL_X, 6, PUSH_X - LABEL_X, 9, DLG_CENTER, 0},
    label("Number of Rotations", 0),
    field(ROTATION_POINTS, 0),
    label("Decimation Number", 1),
    field(ROTATION_DECIMATION, 1),
    label("Firmware Version Number", 2),
    field(ROTATION_FIRMWARE, 2),
    {CONTROL_GROUP_BOX, -1, "&Direction", LABEL_X, GROUP_Y, FIELD_X + FIELD_W - LABEL_X, 38, 0, 0},
    {CONTROL_RADIO_BUTTON, ROTATION_RIGHT, "&Right Rotation", LABEL_X + 8, GROUP_Y + 12, 90, 10, 0,
     DIRECTION_GROUP},
    {CONTROL_RADIO_BUTTON, ROTATION_LEFT, "&Left Rotation", LABEL_X + 8, GROUP_Y + 24, 90, 10, 0,
     DIRECTION_GROUP},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", PUSH_X, row_y(0), 60, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", PUSH_X, row_y(1), 60, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, ROTATION_SAVE, "Save Changes", PUSH_X, row_y(2), 60, 14, 0, 0},
};

}  // namespace

const dialog_template ROTATION_DIALOG = {
    "ROTATION", "", PUSH_X + 60 + 8, GROUP_Y + 38 + 8, controls, static_cast<int>(std::size(controls)), 8,
};
