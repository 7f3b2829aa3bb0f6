#include "resources/shrink_dialog.h"

#include <iterator>

namespace {

constexpr int LEFT = 7, WIDTH = 200, PUSH_Y = 78;

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "SH  - Shrink Parameters", LEFT, 6, WIDTH, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Number of points to shrink the data by.", LEFT, 22, WIDTH, 9, 0, 0},
    {CONTROL_EDIT, SH_PARM_POINTS, "", LEFT, 34, 60, 12, 0, 0},
    {CONTROL_STATIC, -1,
     "Zero or a negative number will cause the SH command to default to shrinking the data be half.", LEFT,
     52, WIDTH, 18, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", LEFT + WIDTH - 110, PUSH_Y, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", LEFT + WIDTH - 50, PUSH_Y, 50, 14, 0, 0},
};

}  // namespace

const dialog_template SH_PARM_DIALOG = {
    "SH_Parm", "", LEFT + WIDTH + 8, PUSH_Y + 22, controls, static_cast<int>(std::size(controls)), 8,
};
