/*
 * Lays out a narrow helper window as one constant table: seven push buttons with their meanings
 * beside them, a field for the font factor and a wide exit button. Positions come from row(), so
 * inserting a line means renumbering the rows after it and the row that sets the window's height.
 */
#include "resources/mo_helper_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int KEY_X = 6, KEY_W = 40, LABEL_X = KEY_X + KEY_W + 6, LABEL_W = 70, WIDTH = LABEL_X + LABEL_W + 6;
constexpr int TOP = 6, ROW = 17;

// Rows count from 0 and lie 17 units apart, so row(0) is 6 and row(7) is 125.
constexpr int row(int n) {
    return TOP + n * ROW;
}

// Captions sit 3 units below the top of their row, which brings text 9 high near the middle of a
// button 14 high. Exit MO spans the window between equal margins, 128 - 12 = 116 units, and is the
// default button.
constexpr dialog_control controls[] = {
    {CONTROL_PUSH_BUTTON, MO_HELPER_ADD_VIEW, "A", KEY_X, row(0), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Add View", LABEL_X, row(0) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_CLIPBOARD, "C", KEY_X, row(1), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Import Clipboard", LABEL_X, row(1) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_DELETE, "D", KEY_X, row(2), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Delete", LABEL_X, row(2) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_METAFILE, "I", KEY_X, row(3), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Import MetaFile", LABEL_X, row(3) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_NEXT, "N", KEY_X, row(4), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Next", LABEL_X, row(4) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_PREVIOUS, "R", KEY_X, row(5), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Previous", LABEL_X, row(5) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_HELP, "Shift F1", KEY_X, row(6), KEY_W, 14, 0, 0},
    {CONTROL_STATIC, -1, "Help", LABEL_X, row(6) + 3, LABEL_W, 9, 0, 0},
    {CONTROL_STATIC, -1, "Axis Font *", KEY_X, row(7) + 3, KEY_W, 9, 0, 0},
    {CONTROL_EDIT, MO_HELPER_FONT_SCALE, "", LABEL_X, row(7), 40, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, MO_HELPER_EXIT, "Exit MO", KEY_X, row(8) + 4, WIDTH - 2 * KEY_X, 14, DLG_DEFAULT,
     0},
};

}  // namespace

const dialog_template MO_HELPER_DIALOG = dialog_over("MO_HELPER", "MO Helper", WIDTH, row(9) + 8, controls);
