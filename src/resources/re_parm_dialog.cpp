/*
 * Lays out five labelled number fields in rows 16 apart, with the unit to the right where there is
 * one, and turns them into a template. The heights are written out and not computed, so inserting
 * a row means moving the rows below it, the buttons and the dialog's height.
 */
#include "resources/re_parm_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Label, field and unit columns, at 8, 92 and 156.
constexpr int L = 8, LW = 80, F = L + LW + 4, FW = 60, U = F + FW + 4;

// The Lorentzian width stands above the Gaussian although its id is the higher one, 584 against
// 583, so ids cannot be derived from rows.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Resonance Extraction Parameters", L, 6, 180, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Amplitude", L, 24, LW, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, RE_AMPLITUDE, "", F, 22, FW, 12, 0, 0},
    {CONTROL_STATIC, -1, "Frequency", L, 40, LW, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, RE_FREQUENCY, "", F, 38, FW, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hz", U, 40, 30, 9, 0, 0},
    {CONTROL_STATIC, -1, "Phase", L, 56, LW, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, RE_PHASE, "", F, 54, FW, 12, 0, 0},
    {CONTROL_STATIC, -1, "degrees", U, 56, 30, 9, 0, 0},
    {CONTROL_STATIC, -1, "Linewidth Lorenzian", L, 72, LW, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, RE_WIDTH_LORENTZIAN, "", F, 70, FW, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hz", U, 72, 30, 9, 0, 0},
    {CONTROL_STATIC, -1, "Linewidth Gaussian", L, 88, LW, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, RE_WIDTH_GAUSSIAN, "", F, 86, FW, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hz", U, 88, 30, 9, 0, 0},
    ok_button(40, 108),
    cancel_button(104, 108),
};

}  // namespace

const dialog_template RE_PARM_DIALOG = dialog_over("RE_Parm", "", 200, 130, controls);
