/*
 * Lays out the questions that describe a binary file: an offset to skip, then three boxes side by
 * side for number type, real or complex, and byte order. The columns are chained from left to
 * right, and the boxes share one row function, so their buttons line up. The finished array goes
 * to dialog_over at compile time.
 */
#include "resources/see_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LEFT = 7, WIDTH = 200, SKIP_Y = 22, GROUP_Y = 42, GROUP_H = 76, COL_W = 62;
// The boxes start at 7, 75 and 143, with 6 between them; the last ends at 205, inside the dialog's
// width of 208.
constexpr int COMPLEX_X = LEFT + COL_W + 6, ENDIAN_X = COMPLEX_X + COL_W + 6, PUSH_Y = GROUP_Y + GROUP_H + 8;
constexpr int TYPE_GROUP = 1, COMPLEX_GROUP = 2, ENDIAN_GROUP = 3;

// Row 4, the last type, is at 42 + 12 + 48 = 102 and ends at 112, inside the box that ends at 118.
constexpr int row(int n) {
    return GROUP_Y + 12 + 12 * n;
}

// The five type buttons have consecutive ids in row order, and the header relies on that order for
// the word types. The two-row boxes are only 40 high and end at 82, which leaves space beneath
// them for the byte order notes at 88 and 100.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "SEE Function Parameters", LEFT, 6, WIDTH - LEFT, 9, DLG_CENTER, 0},
    {CONTROL_EDIT, SEE_SKIP, "", LEFT, SKIP_Y, 50, 12, 0, 0},
    {CONTROL_STATIC, -1, "Bytes to skip at file beginning.", LEFT + 56, SKIP_Y + 2, WIDTH - LEFT - 56, 9, 0,
     0},
    {CONTROL_GROUP_BOX, SEE_TYPE_GROUP, "&Data Type", LEFT, GROUP_Y, COL_W, GROUP_H, 0, 0},
    {CONTROL_RADIO_BUTTON, SEE_TYPE_CHAR, "&Char", LEFT + 6, row(0), 50, 10, 0, TYPE_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_TYPE_SHORT, "&short", LEFT + 6, row(1), 50, 10, 0, TYPE_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_TYPE_INT, "&int", LEFT + 6, row(2), 50, 10, 0, TYPE_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_TYPE_FLOAT, "&float", LEFT + 6, row(3), 50, 10, 0, TYPE_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_TYPE_DOUBLE, "&Double", LEFT + 6, row(4), 50, 10, 0, TYPE_GROUP},
    {CONTROL_GROUP_BOX, SEE_COMPLEX_GROUP, "&Complex / Real", COMPLEX_X, GROUP_Y, COL_W, 40, 0, 0},
    {CONTROL_RADIO_BUTTON, SEE_REAL, "&Real", COMPLEX_X + 6, row(0), 50, 10, 0, COMPLEX_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_COMPLEX, "&Complex", COMPLEX_X + 6, row(1), 50, 10, 0, COMPLEX_GROUP},
    {CONTROL_GROUP_BOX, SEE_ENDIAN_GROUP, "&Endian", ENDIAN_X, GROUP_Y, COL_W, 40, 0, 0},
    {CONTROL_RADIO_BUTTON, SEE_BIG, "&Big", ENDIAN_X + 6, row(0), 50, 10, 0, ENDIAN_GROUP},
    {CONTROL_RADIO_BUTTON, SEE_LITTLE, "&Little", ENDIAN_X + 6, row(1), 50, 10, 0, ENDIAN_GROUP},
    {CONTROL_STATIC, -1, "Litte Endian = Intel/DOS", COMPLEX_X, GROUP_Y + 46, 2 * COL_W, 9, 0, 0},
    {CONTROL_STATIC, -1, "Big Endian = Mortorola/Unix", COMPLEX_X, GROUP_Y + 58, 2 * COL_W, 9, 0, 0},
    ok_button(LEFT, PUSH_Y),
    cancel_button(LEFT + 58, PUSH_Y),
};

}  // namespace

const dialog_template SEE_DIALOG = dialog_over("SEE", "", WIDTH + 8, PUSH_Y + 22, controls);
