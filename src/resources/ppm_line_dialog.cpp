/*
 * Describes the dialog that edits a line's pen: width and style at the top, three colour
 * components below, and a button beside them for choosing the colour another way. The array is
 * fixed at compile time and dialog_over turns it into the template. The ranges appear only as text
 * on the dialog; no limit is attached to the edits here, so whoever reads them has to check the
 * numbers.
 */
#include "resources/ppm_line_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_X = 8, LABEL_W = 44, FIELD_X = LABEL_X + LABEL_W + 4, FIELD_W = 30,
              NOTE_X = FIELD_X + FIELD_W + 8;
// COLOR_Y is 22 + 32 + 28 = 82. The 28 makes room for the note on pen styles at 58 and the "Pen
// Color" heading at 70. PUSH_Y is 82 + 48 + 20 = 150, below the three colour rows.
constexpr int TOP = 22, ROW = 16, WIDTH = NOTE_X + 110, COLOR_Y = TOP + 2 * ROW + 28,
              PUSH_Y = COLOR_Y + 3 * ROW + 20;

// The style list is a block of two by two, its columns at 94 and 146. The colour note is 28 high
// from 82, so it ends at 110, just above the colour button, which shares the Blue row at 114.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Edit PPMLine Properties", 8, 6, WIDTH - 16, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Pen Width", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, PPM_PEN_WIDTH, "", FIELD_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Pen Style", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, PPM_PEN_STYLE, "", FIELD_X, TOP + ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "0 = Solid", NOTE_X, TOP, 50, 9, 0, 0},
    {CONTROL_STATIC, -1, "1 = Dash", NOTE_X + 52, TOP, 50, 9, 0, 0},
    {CONTROL_STATIC, -1, "2 = Dot", NOTE_X, TOP + 10, 50, 9, 0, 0},
    {CONTROL_STATIC, -1, "3 = DashDot", NOTE_X + 52, TOP + 10, 50, 9, 0, 0},
    {CONTROL_STATIC, -1, "Pen Style valid only with Pen Width = 1", 8, TOP + 2 * ROW + 4, WIDTH - 16, 9, 0,
     0},
    {CONTROL_STATIC, -1, "Pen Color", 8, COLOR_Y - 12, LABEL_W, 9, 0, 0},
    {CONTROL_STATIC, -1, "Red", LABEL_X, COLOR_Y + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, PPM_RED, "", FIELD_X, COLOR_Y, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Green", LABEL_X, COLOR_Y + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, PPM_GREEN, "", FIELD_X, COLOR_Y + ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Blue", LABEL_X, COLOR_Y + 2 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, PPM_BLUE, "", FIELD_X, COLOR_Y + 2 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Color is defined as a number between 0 and 255 for Red, Green and Blue", NOTE_X,
     COLOR_Y, WIDTH - NOTE_X - 8, 28, 0, 0},
    {CONTROL_PUSH_BUTTON, PPM_GUI_COLOR, "GUI Color Edit", NOTE_X, COLOR_Y + 2 * ROW, 70, 14, 0, 0},
    ok_button(8, PUSH_Y),
    cancel_button(66, PUSH_Y),
};

}  // namespace

const dialog_template PPM_LINE_DIALOG = dialog_over("PPMLine", "Bond List", WIDTH, PUSH_Y + 22, controls);
