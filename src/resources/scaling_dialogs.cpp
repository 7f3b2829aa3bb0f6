/*
 * Holds two small, unrelated dialogs: one asks for a factor, the other for one of three
 * conversions. Each has its own control array and is turned into a template by dialog_over.
 */
#include "resources/scaling_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LEFT = 7;

constexpr dialog_control ac_controls[] = {
    {CONTROL_STATIC, -1, "AMPLITUDE SCALING", LEFT, 6, 120, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Multiply Vertical Scale by:", LEFT, 22, 90, 9, 0, 0},
    {CONTROL_EDIT, AC_FACTOR_FIELD, "", LEFT + 94, 20, 40, 12, 0, 0},
    ok_button(LEFT + 10, 40),
    cancel_button(LEFT + 70, 40),
};

constexpr int CX_GROUP = 1;
// The rows follow the modes 0, 1 and 2, but the ids are 200, 149 and 150. A mode therefore has to
// be mapped to its button one by one, not by adding it to the first id.
constexpr dialog_control cx_controls[] = {
    {CONTROL_STATIC, -1, "Convert Setup", LEFT, 6, 120, 9, 0, 0},
    {CONTROL_RADIO_BUTTON, CX_SWAP_FLOATS, "&Swap Bytes Floats", LEFT + 6, 20, 130, 10, 0, CX_GROUP},
    {CONTROL_RADIO_BUTTON, CX_INTEGER_TO_FLOAT, "Integer to Float", LEFT + 6, 33, 130, 10, 0, CX_GROUP},
    {CONTROL_RADIO_BUTTON, CX_SWAPPED_INTEGER, "Integer to Float with Byte Swap", LEFT + 6, 46, 130, 10, 0,
     CX_GROUP},
    ok_button(LEFT + 150, 18),
    cancel_button(LEFT + 150, 36),
};

}  // namespace

const dialog_template AC_BOX = dialog_over("AC_Box", "", LEFT + 140, 62, ac_controls);

const dialog_template CX_SETUP = dialog_over("CX_Setup", "Dialog", LEFT + 210, 64, cx_controls);
