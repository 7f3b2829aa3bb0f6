/*
 * Lays out two line-fitting dialogs: one for the default fraction of Lorentzian lineshape, and one
 * for the parameters of a single line. The second is a grid with a label column, two field columns
 * and a column of check boxes, whose left edges are chained constants. Its lower part holds the
 * buttons for stepping through, applying and deleting lines, above OK and Cancel.
 */
#include "resources/line_fit_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

// A text line wide enough for its text: a dialog unit across is a quarter of the font's average
// character width.
constexpr int TEXT = 248;

constexpr dialog_control fraction_controls[] = {
    {CONTROL_STATIC, -1, "LORENTIZAN / GAUSSIAN RATIO", 8, 6, TEXT, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Fraction Lorentzian Lineshape", 8, 22, 120, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, FRACTIONL_FIELD, "", 134, 20, 50, 12, 0, 0},
    {CONTROL_STATIC, -1, "Sets the default fration of lineshapes which are Lorentzian. ", 8, 40, TEXT, 9, 0,
     0},
    {CONTROL_STATIC, -1, "The fraction of Gaussian lineshape is 1 minus this value.", 8, 50, TEXT, 9, 0, 0},
    ok_button(62, 66),
    cancel_button(140, 66),
};

// Labels as wide as "Fraction Lorentzian"; the unit of the ppm field stands in the gap before it,
// below the Shift caption that spans both fields.
constexpr int L = 8, LABEL = 78, F1 = L + LABEL + 4, W = 56, F2 = F1 + W + 16, C = F2 + W + 8;

// With the columns at 90, 162 and 226, the two frames cover 86 to 150 and 158 to 222, leaving the
// Iterate boxes outside. The "PPM" text must fit the 16 units between the fields, so it gets 14,
// from 147 to 161. Hz and PPM share one Iterate box, set at 78 between the caption and the fields,
// and Area has none.
constexpr dialog_control parameter_controls[] = {
    {CONTROL_STATIC, -1, "Line #", L, 8, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_LINE_NUMBER, "", F1, 6, W, 12, 0, 0},
    {CONTROL_GROUP_BOX, 470, "Absolute", F1 - 4, 22, W + 8, 44, 0, 0},
    {CONTROL_GROUP_BOX, 471, "Relative", F2 - 4, 22, W + 8, 44, 0, 0},
    {CONTROL_STATIC, -1, "Area", L, 34, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_AREA, "", F1, 32, W, 12, 0, 0},
    {CONTROL_EDIT, LF_REL_AREA, "", F2, 32, W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Intensity", L, 50, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_HEIGHT, "", F1, 48, W, 12, 0, 0},
    {CONTROL_EDIT, LF_REL_HEIGHT, "", F2, 48, W, 12, 0, 0},
    {CONTROL_CHECK_BOX, LF_ITERATE_HEIGHT, "Iterate", C, 48, 40, 12, 0, 0},
    {CONTROL_STATIC, -1, "<---  Shift  --->", F1, 70, F2 + W - F1, 9, DLG_CENTER, 0},
    {CONTROL_CHECK_BOX, LF_ITERATE_SHIFT, "Iterate", C, 78, 40, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hz", L, 84, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_HZ, "", F1, 82, W, 12, 0, 0},
    {CONTROL_STATIC, -1, "PPM", F1 + W + 1, 84, F2 - F1 - W - 2, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_PPM, "", F2, 82, W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Width (Hz)", L, 102, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_WIDTH, "", F1, 100, W, 12, 0, 0},
    {CONTROL_CHECK_BOX, LF_ITERATE_WIDTH, "Iterate", C, 100, 40, 12, 0, 0},
    {CONTROL_STATIC, -1, "Fraction Lorentzian", L, 120, LABEL, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, LF_FRACTION, "", F1, 118, W, 12, 0, 0},
    {CONTROL_CHECK_BOX, LF_ITERATE_FRACTION, "Iterate", C, 118, 40, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, LF_PREVIOUS, "Previous", L, 140, 44, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, LF_NEXT, "Next", L + 48, 140, 44, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, LF_APPLY, "Apply", L + 96, 140, 44, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, LF_DELETE, "Delete", L + 144, 140, 44, 14, 0, 0},
    ok_button(L + 48, 160, 44),
    cancel_button(L + 96, 160, 44),
};

}  // namespace

// The text lines set the width: 248 plus 8 on either side gives 264.
const dialog_template FRACTIONL_DIALOG = dialog_over("FRACTIONL_BOX", "", TEXT + 16, 88, fraction_controls);

// The check boxes end at 226 + 40 = 266, and the width of 274 leaves 8 after them.
const dialog_template LF_PARAMETERS_DIALOG =
    dialog_over("LFBOX", "LF Parameters", C + 48, 182, parameter_controls);
