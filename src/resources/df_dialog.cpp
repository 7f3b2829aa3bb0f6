/*
 * Lays out the small dialog that asks for a filter's cutoff and order, with OK and Cancel in a
 * column to the right of the two fields.
 */
#include "resources/df_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// The gap of 26 after the fields holds the "Hz" text (144 to 160) before the buttons at 166.
constexpr int LABEL_X = 7, FIELD_X = 90, FIELD_W = 50, TOP = 22, ROW = 16, PUSH_X = FIELD_X + FIELD_W + 26;

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Digital Filtering Information", LABEL_X, 6, PUSH_X - LABEL_X, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Cutoff Frequency", LABEL_X, TOP + 2, FIELD_X - LABEL_X - 6, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, DF_CUTOFF, "", FIELD_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hz", FIELD_X + FIELD_W + 4, TOP + 2, 16, 9, 0, 0},
    {CONTROL_STATIC, -1, "Digital Filter Order", LABEL_X, TOP + ROW + 2, FIELD_X - LABEL_X - 6, 9, DLG_RIGHT,
     0},
    {CONTROL_EDIT, DF_ORDER, "", FIELD_X, TOP + ROW, FIELD_W, 12, 0, 0},
    ok_button(PUSH_X, TOP),
    cancel_button(PUSH_X, TOP + ROW),
};

}  // namespace

// Width is 166 + 50 + 8 = 224, the 50 being the default button width of ok_button.
const dialog_template DF_DIALOG = dialog_over("DF_Box", "", PUSH_X + 50 + 8, TOP + 2 * ROW + 8, controls);
