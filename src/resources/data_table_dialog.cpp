/*
 * Lays out the dialog that edits one cell of the data table and offers the row, column, load and
 * save buttons, as one constant table of controls wrapped into a template.
 */
#include "resources/data_table_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Only the cell text field follows this width (52 + 200 = 252, 8 short of the edge); the buttons
// have fixed places that also end at 252.
constexpr int WIDTH = 260;

// Ids need to be unique within this dialog only: 1365 to 1367 occur in DR_Box too, with other
// meanings.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Cell Text", 8, 10, 40, 9, 0, 0},
    {CONTROL_EDIT, DATA_TABLE_TEXT, "", 52, 8, WIDTH - 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "Column Width", 8, 28, 60, 9, 0, 0},
    {CONTROL_EDIT, DATA_TABLE_WIDTH, "", 72, 26, 40, 12, 0, 0},
    {CONTROL_STATIC, -1, "PPM Decimals", 128, 28, 60, 9, 0, 0},
    {CONTROL_EDIT, DATA_TABLE_DECIMALS, "", 192, 26, 40, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, DATA_TABLE_ADD_ROW, "Add Row", 8, 46, 76, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DATA_TABLE_ADD_COLUMN, "Add Column", 92, 46, 76, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DATA_TABLE_LOAD_TAB, "Load Tab Separated File", 176, 46, 76, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DATA_TABLE_SAVE_TAB, "Save Tab Separated File", 8, 64, 120, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DATA_TABLE_SAVE_COMMA, "Save Comma Separated File", 132, 64, 120, 14, 0, 0},
    ok_button(8, 84),
    cancel_button(66, 84),
};

}  // namespace

const dialog_template DATA_TABLE_DIALOG = dialog_over("DataTable", "Edit Data Table", WIDTH, 106, controls);
