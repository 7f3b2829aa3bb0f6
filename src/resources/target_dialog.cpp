/*
 * Describes the dialog as a constant table of controls in two group boxes and hands it to
 * dialog_over as TARGET_DIALOG. Three rows of fields share a horizontal and a vertical column, and
 * the rest is stacked below by offsets from TOP.
 */
#include "resources/target_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Too long for a row: the template holds it.
constexpr const char* EXIT_NOTE =
    "Use Exit to change Peak Selection Method and not change offset information. To change both use OK";

constexpr int LABEL_X = 12, LABEL_W = 40, COL_W = 60, H_X = LABEL_X + LABEL_W + 4, V_X = H_X + COL_W + 8;
// GROUP_RIGHT comes to 192 and serves as the width of both group boxes; these start at x = 4, so
// the dialog's GROUP_RIGHT + 8 leaves 4 on either side.
constexpr int TOP = 36, ROW = 16, GROUP_RIGHT = V_X + COL_W + 8;
// With TOP 36 and ROW 16 the check boxes land at 106, the note at 140 and the buttons at 164, so a
// change to TOP or ROW moves everything below the rows along.
constexpr int CHECK_Y = TOP + 3 * ROW + 22, NOTE_Y = CHECK_Y + 34, PUSH_Y = NOTE_Y + 24;

constexpr dialog_control controls[] = {
    {CONTROL_GROUP_BOX, TARGET_OFFSET_GROUP, "OFFSET INFORMATION", 4, 4, GROUP_RIGHT, TOP + 3 * ROW + 2, 0,
     0},
    {CONTROL_STATIC, -1, "Horizontal Dimension", H_X, 20, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Vertical Dimension", V_X, 20, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Point", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, TARGET_POINT, "", H_X, TOP, COL_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_EDIT, TARGET_SLICE, "", V_X, TOP, COL_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_STATIC, -1, "Hertz", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, TARGET_HZ_1, "", H_X, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, TARGET_HZ_2, "", V_X, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "PPM", LABEL_X, TOP + 2 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, TARGET_PPM_1, "", H_X, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, TARGET_PPM_2, "", V_X, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_GROUP_BOX, TARGET_PEAK_GROUP, "Peak Selection Method", 4, CHECK_Y - 12, GROUP_RIGHT, 30, 0, 0},
    {CONTROL_CHECK_BOX, TARGET_INTERPOLATE, "Interpolate Points", LABEL_X, CHECK_Y, 80, 10, 0, 0},
    {CONTROL_CHECK_BOX, TARGET_SNAP, "Snap to maximun", V_X, CHECK_Y, 70, 10, 0, 0},
    {CONTROL_STATIC, -1, "", 4, NOTE_Y, GROUP_RIGHT, 18, DLG_LONG_TEXT, 0},
    ok_button(4, PUSH_Y),
    {CONTROL_PUSH_BUTTON, TARGET_EXIT, "Exit", 4 + 58, PUSH_Y, 50, 14, 0, 0},
    cancel_button(4 + 116, PUSH_Y),
};

}  // namespace

const dialog_template TARGET_DIALOG =
    dialog_over("TargetBox", "", GROUP_RIGHT + 8, PUSH_Y + 22, controls, 8, EXIT_NOTE);
