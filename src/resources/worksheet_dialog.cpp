#include "resources/worksheet_dialog.h"

#include <iterator>

namespace {

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Axis Font *", 7, 6, 60, 9, 0, 0},
    {CONTROL_EDIT, WORKSHEET_TEXT, "", 7, 18, 226, 120, DLG_MULTI_LINE, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "Exit WorkSheet", 7, 144, 70, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 183, 144, 50, 14, 0, 0},
};

}  // namespace

const dialog_template WORKSHEET_DIALOG = {
    "WORKSHEET", "MO Helper", 240, 164, controls, static_cast<int>(std::size(controls)), 8,
};
