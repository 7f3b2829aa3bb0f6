#include "resources/scaling_dialogs.h"

#include <iterator>

namespace {

constexpr int LEFT = 7;

constexpr dialog_control ac_controls[] = {
    {CONTROL_STATIC, -1, "AMPLITUDE SCALING", LEFT, 6, 120, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Multiply Vertical Scale by:", LEFT, 22, 90, 9, 0, 0},
    {CONTROL_EDIT, AC_FACTOR_FIELD, "", LEFT + 94, 20, 40, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", LEFT + 10, 40, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", LEFT + 70, 40, 50, 14, 0, 0},
};

constexpr int CX_GROUP = 1;
constexpr dialog_control cx_controls[] = {
    {CONTROL_STATIC, -1, "Convert Setup", LEFT, 6, 120, 9, 0, 0},
    {CONTROL_RADIO_BUTTON, CX_SWAP_FLOATS, "&Swap Bytes Floats", LEFT + 6, 20, 130, 10, 0, CX_GROUP},
    {CONTROL_RADIO_BUTTON, CX_INTEGER_TO_FLOAT, "Integer to Float", LEFT + 6, 33, 130, 10, 0, CX_GROUP},
    {CONTROL_RADIO_BUTTON, CX_SWAPPED_INTEGER, "Integer to Float with Byte Swap", LEFT + 6, 46, 130, 10, 0,
     CX_GROUP},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", LEFT + 150, 18, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", LEFT + 150, 36, 50, 14, 0, 0},
};

}  // namespace

const dialog_template AC_BOX = {
    "AC_Box", "", LEFT + 140, 62, ac_controls, static_cast<int>(std::size(ac_controls)), 8,
};

const dialog_template CX_SETUP = {
    "CX_Setup", "Dialog", LEFT + 210, 64, cx_controls, static_cast<int>(std::size(cx_controls)), 8,
};
