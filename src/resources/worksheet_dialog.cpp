/*
 * Describes a note pad dialog as a constant table: a caption, a large multi-line field and two
 * buttons, built into WORKSHEET_DIALOG by dialog_over.
 */
#include "resources/worksheet_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Axis Font *", 7, 6, 60, 9, 0, 0},
    {CONTROL_EDIT, WORKSHEET_TEXT, "", 7, 18, 226, 120, DLG_MULTI_LINE, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "Exit WorkSheet", 7, 144, 70, 14, DLG_DEFAULT, 0},
    cancel_button(183, 144),
};

}  // namespace

const dialog_template WORKSHEET_DIALOG = dialog_over("WORKSHEET", "MO Helper", 240, 164, controls);
