/*
 * Lays out the dialog for a single peak as a table of ten rows, with one label column and up to
 * two value columns, followed by the check boxes and the buttons. Everything is computed at
 * compile time from a few constants, and dialog_over makes the template from the finished array.
 * Most values are only displayed; the relative area and the label text can be typed over.
 */
#include "resources/peak_info_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// The columns start at 8, 92 and 154. The second value column is used by the rows that hold a
// pair, such as the two Hertz values.
constexpr int LABEL_X = 8, LABEL_W = 80, FIELD_X = LABEL_X + LABEL_W + 4, FIELD_W = 56,
              SECOND_X = FIELD_X + FIELD_W + 6;
// Leaves 8 to the right of the second column: 154 + 56 + 8 = 218.
constexpr int ROW = 15, TOP = 8, WIDTH = SECOND_X + FIELD_W + 8;
// The 10 is the number of table rows, so a new row has to raise it. CHECK_Y is 162 and PUSH_Y 206;
// the check boxes stand at 162, 174, 186 and 198, and the last ends at 208. That is why the
// buttons are placed at PUSH_Y + 8 = 214 and not at PUSH_Y itself.
constexpr int CHECK_Y = TOP + 10 * ROW + 4, PUSH_Y = CHECK_Y + 3 * 12 + 8;
// Style of the edits that only display a number. An edit the user may change passes 0 instead.
constexpr unsigned SHOWN = DLG_READ_ONLY;

constexpr int row(int n) {
    return TOP + n * ROW;
}

// Labels sit 2 below the top of their edit so that the texts line up. The label edit is 218 - 92 -
// 8 = 118 wide, so it spans both value columns and ends at 210 like the second one. The ids do not
// follow the row order, so a control has to be found by its name and not by counting from the
// first.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Peak Number", LABEL_X, row(0) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_PEAK_NUMBER, "", FIELD_X, row(0), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Label Shift / X Offset", LABEL_X, row(1) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_LABEL_SHIFT, "", FIELD_X, row(1), FIELD_W, 12, SHOWN, 0},
    {CONTROL_EDIT, DPI_X_OFFSET, "", SECOND_X, row(1), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Point", LABEL_X, row(2) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_POINT, "", FIELD_X, row(2), FIELD_W, 12, SHOWN, 0},
    {CONTROL_EDIT, DPI_SLICE, "", SECOND_X, row(2), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Hertz", LABEL_X, row(3) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_HZ_1, "", FIELD_X, row(3), FIELD_W, 12, SHOWN, 0},
    {CONTROL_EDIT, DPI_HZ_2, "", SECOND_X, row(3), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "PPM", LABEL_X, row(4) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_PPM_1, "", FIELD_X, row(4), FIELD_W, 12, SHOWN, 0},
    {CONTROL_EDIT, DPI_PPM_2, "", SECOND_X, row(4), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Absolute Intensity:", LABEL_X, row(5) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_ABS_INTENSITY, "", FIELD_X, row(5), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Relative Intensity:", LABEL_X, row(6) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_REL_INTENSITY, "", FIELD_X, row(6), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Absolute Area/Volume:", LABEL_X, row(7) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_ABS_AREA, "", FIELD_X, row(7), FIELD_W, 12, SHOWN, 0},
    {CONTROL_STATIC, -1, "Relative Area/Volume:", LABEL_X, row(8) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_REL_AREA, "", FIELD_X, row(8), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Label (Info Field)", LABEL_X, row(9) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DPI_LABEL, "", FIELD_X, row(9), WIDTH - FIELD_X - 8, 12, 0, 0},
    {CONTROL_CHECK_BOX, DPI_PREVENT_OVERLAP, "Automatically attempt to prevent label overlaps", LABEL_X,
     CHECK_Y, WIDTH - 16, 10, 0, 0},
    {CONTROL_CHECK_BOX, DPI_VERTICAL, "Vertical Font", LABEL_X, CHECK_Y + 12, 90, 10, 0, 0},
    {CONTROL_CHECK_BOX, DPI_FIRST_ARG_ONLY, "Show first argument only", LABEL_X + 96, CHECK_Y + 12, 110, 10,
     0, 0},
    {CONTROL_CHECK_BOX, DPI_INFO_ONLY, "Show info field only", LABEL_X, CHECK_Y + 24, 90, 10, 0, 0},
    {CONTROL_CHECK_BOX, DPI_LINE_TO_PEAK, "Show line to peak", LABEL_X + 96, CHECK_Y + 24, 90, 10, 0, 0},
    {CONTROL_CHECK_BOX, DPI_AT_TOP, "Label at Page Top", LABEL_X, CHECK_Y + 36, 90, 10, 0, 0},
    ok_button(8, PUSH_Y + 8),
    cancel_button(66, PUSH_Y + 8),
};

}  // namespace

// The height 206 + 30 = 236 is counted from PUSH_Y, so it already includes the 8 by which the
// buttons are lowered.
const dialog_template PEAK_INFO_DIALOG =
    dialog_over("DPINFOBOX", "PEAK INFORMATION", WIDTH, PUSH_Y + 30, controls);
