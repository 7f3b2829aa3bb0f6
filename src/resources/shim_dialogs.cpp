/*
 * Lays out three dialogs of labelled number fields: two with the same nine shim rows under
 * different ids, and one with the simulation's parameters. Macros produce the rows because each
 * needs two array elements, a label and an edit. They are undefined after use, so their short
 * names do not reach later code.
 */
#include "resources/shim_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int L = 8, LW = 24, F = L + LW + 4, FW = 50;

// The row number sets both position and id, so the nine ids from `first` must stay consecutive and
// free. With first = 136 and n = 8 the edit is number 144 at y = 22 + 128 = 150, ending at 162,
// within the dialog's height of 172.
#define SHIM_ROW(first, n, label)                                         \
    {CONTROL_STATIC, -1, label, L, 24 + 16 * (n), LW, 9, DLG_RIGHT, 0}, { \
        CONTROL_EDIT, (first) + (n), "", F, 22 + 16 * (n), FW, 12, 0, 0   \
    }
// Z0 to Z8: a label and an edit each, the edits numbered from `first`.
#define SHIM_ROWS(first)                                                                                    \
    SHIM_ROW(first, 0, "Z0"), SHIM_ROW(first, 1, "Z1"), SHIM_ROW(first, 2, "Z2"), SHIM_ROW(first, 3, "Z3"), \
        SHIM_ROW(first, 4, "Z4"), SHIM_ROW(first, 5, "Z5"), SHIM_ROW(first, 6, "Z6"),                       \
        SHIM_ROW(first, 7, "Z7"), SHIM_ROW(first, 8, "Z8")

constexpr dialog_control gradient_controls[] = {
    {CONTROL_STATIC, -1, "Shim Gradients", L, 6, 150, 9, DLG_CENTER, 0},
    SHIM_ROWS(SHIM_SETTING_Z0),
    ok_button(100, 24),
    cancel_button(100, 44),
    {CONTROL_PUSH_BUTTON, SHIM_ZERO_ALL, "Zero All", 100, 64, 50, 14, 0, 0},
};

// The same layout as the settings without "Zero All"; the ids start at 208, so the two dialogs'
// edits stay distinct.
constexpr dialog_control increment_controls[] = {
    {CONTROL_STATIC, -1, "Shim Gradient Increments", L, 6, 150, 9, DLG_CENTER, 0},
    SHIM_ROWS(SHIM_INCREMENT_Z0),
    ok_button(100, 24),
    cancel_button(100, 44),
};

#undef SHIM_ROWS
#undef SHIM_ROW

constexpr int PL = 8, PLW = 90, PF = PL + PLW + 4, PFW = 50;

// Takes the id and the row separately, because the ids are not in row order: "Number of Points" is
// in row 1 but has id 183, three above the line width in row 0.
#define PARAMETER_ROW(id, row, label)                                         \
    {CONTROL_STATIC, -1, label, PL, 24 + 16 * (row), PLW, 9, DLG_RIGHT, 0}, { \
        CONTROL_EDIT, id, "", PF, 22 + 16 * (row), PFW, 12, 0, 0              \
    }

// The last edit ends at 22 + 80 + 12 = 114, 10 above the buttons. A seventh row would need the
// buttons and the height of 146 moved down.
constexpr dialog_control parameter_controls[] = {
    {CONTROL_STATIC, -1, "QEL Parameters", PL, 6, 150, 9, DLG_CENTER, 0},
    PARAMETER_ROW(SHIM_LINE_WIDTH, 0, "Line Width"),
    PARAMETER_ROW(SHIM_POINTS, 1, "Number of Points"),
    PARAMETER_ROW(SHIM_SWEEP_WIDTH, 2, "Sweep Width"),
    PARAMETER_ROW(SHIM_SAMPLE_LENGTH, 3, "Sample Length (mm)"),
    PARAMETER_ROW(SHIM_MINISAMPLES, 4, "Number of Minisamples"),
    PARAMETER_ROW(SHIM_RANDOMIZE_LEVEL, 5, "Randomize Level"),
    ok_button(40, 124),
    cancel_button(104, 124),
};

#undef PARAMETER_ROW

}  // namespace

const dialog_template QEL_SET_GRADIENTS_DIALOG =
    dialog_over("QEL_SET_GRADIENTS", "", 160, 172, gradient_controls);
const dialog_template QEL_SET_INCREMENTS_DIALOG =
    dialog_over("QEL_SET_INCREMENTS", "", 160, 172, increment_controls);
const dialog_template QEL_PARAMETERS_DIALOG = dialog_over("QEL_PARAMETERS", "", 200, 146, parameter_controls);
