/*
 * Builds two dialog templates at compile time from plain arrays of controls. Small constexpr
 * helpers turn a row number into a position, and dialog_over joins each array to a name, a caption
 * and an outer size. Positions are chained, so each group starts where the one above it ends, and
 * the buttons and the dialog's height follow from the last group. The control ids come from the
 * header; the code that fills and reads the fields has to use the same ones.
 */
#include "resources/parameter_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

// ---- ProcessBox -------------------------------------------------------------------------------------

constexpr int LEFT = 7, LABEL_W = 110, FIELD_X = LEFT + 6 + LABEL_W, FIELD_W = 40,
              TOTAL_X = FIELD_X + FIELD_W + 50;
// Reaches 10 past the totals column: that column ends at 213 + 40 = 253 and the box at 7 + 256 =
// 263.
constexpr int GROUP_W = TOTAL_X + FIELD_W + 10 - LEFT, ROW = 13, FIELD_H = 11;

// The text is set 2 lower than the y passed in, so a label and a field given the same y line up.
// At x = LEFT + 6 = 13 the default width ends at 123, exactly where the fields begin; a wider
// label there would run under its field.
constexpr dialog_control label(dialog_text text, int x, int y, int width = LABEL_W, unsigned style = 0) {
    return {CONTROL_STATIC, -1, text, x, y + 2, width, 9, style, 0};
}
constexpr dialog_control field(int id, int x, int y, unsigned style = 0) {
    return {CONTROL_EDIT, id, "", x, y, FIELD_W, FIELD_H, style, 0};
}
// Group boxes are not statics: each needs an id of its own.
constexpr dialog_control group(int id, dialog_text caption, int y, int rows) {
    // Rows start 12 below the top of the box. With two rows the height is 2 * 13 + 14 = 40, and
    // the last field ends at 12 + 13 + 11 = 36, which leaves 4 above the lower edge.
    return {CONTROL_GROUP_BOX, id, caption, LEFT, y, GROUP_W, rows * ROW + 14, 0, 0};
}

// Window function group: rows from y = 6.
constexpr int W = 6 + 12;
// Peak picking group.
constexpr int P_GROUP = W + 8 * ROW + 10, P = P_GROUP + 12;
// Phasing group.
constexpr int H_GROUP = P + 2 * ROW + 8, H = H_GROUP + 12;
// End of the chain: W = 18, P_GROUP = 132, H_GROUP = 178, BUTTONS_Y = 263. The row counts 8, 2 and
// 5 in these constants are repeated in the group() calls below, so a row added to a group must be
// counted in both places or the boxes overlap.
constexpr int BUTTONS_Y = H + 5 * ROW + 8;

// A row is made by giving its label and its field the same y expression; nothing else ties them
// together. Labels that stand alone on a row take GROUP_W - 12, which keeps them 6 inside the box
// on both sides.
constexpr dialog_control process_controls[] = {
    group(-101, "WINDOW FUNCTION PARAMETERS", 6, 8),
    label("Used with EM, GM, LG and TF commands", LEFT + 6, W, GROUP_W - 12),
    label("LB -- Line Broadening", LEFT + 6, W + ROW),
    field(PROC_LB, FIELD_X, W + ROW),
    label("Total Done", FIELD_X + FIELD_W + 6, W + ROW, 42),
    field(PROC_TOTAL_LB, TOTAL_X, W + ROW),
    label("S# --  Multiply Sine Shift", LEFT + 6, W + 2 * ROW),
    field(PROC_SINE_SHIFT, FIELD_X, W + 2 * ROW),
    label("Lorentz/Gauss Resolution Enhancement:", LEFT + 6, W + 3 * ROW, GROUP_W - 12),
    label("GF - Gaussian Function", LEFT + 6, W + 4 * ROW),
    field(PROC_GF, FIELD_X, W + 4 * ROW),
    label("0 to 1", FIELD_X + FIELD_W + 6, W + 4 * ROW, 30),
    label("Applied with LG Command", TOTAL_X - 10, W + 4 * ROW, 90),
    label("Trapezoidal Multiplication:", LEFT + 6, W + 5 * ROW, LABEL_W),
    label("Applied with TM Command", TOTAL_X - 10, W + 5 * ROW, 90),
    label("T1 - Points from Start", LEFT + 6, W + 6 * ROW),
    field(PROC_T1, FIELD_X, W + 6 * ROW),
    label("T2 - Points from End", LEFT + 6, W + 7 * ROW),
    field(PROC_T2, FIELD_X, W + 7 * ROW),

    group(-102, "PEAK PICKING PARAMETERS", P_GROUP, 2),
    label("MH: Minimum Height", LEFT + 6, P),
    field(PROC_MH, FIELD_X, P),
    label(" % of max", FIELD_X + FIELD_W + 4, P, 40),
    label("RM: Multiples of RMS", LEFT + 6, P + ROW),
    field(PROC_RM, FIELD_X, P + ROW),

    group(-103, "PHASING PARAMETERS", H_GROUP, 5),
    label("Applied with PC Command", LEFT + 6, H, LABEL_W),
    label("Total Done", TOTAL_X, H, 42),
    label("PA -- Phase A", LEFT + 6, H + ROW),
    field(PROC_PA, FIELD_X, H + ROW),
    field(PROC_TOTAL_PA, TOTAL_X, H + ROW, DLG_READ_ONLY),
    label("PB -- Phase B", LEFT + 6, H + 2 * ROW),
    field(PROC_PB, FIELD_X, H + 2 * ROW),
    field(PROC_TOTAL_PB, TOTAL_X, H + 2 * ROW, DLG_READ_ONLY),
    label("Phase C", LEFT + 6, H + 3 * ROW),
    field(PROC_PC, FIELD_X, H + 3 * ROW),
    field(PROC_TOTAL_PC, TOTAL_X, H + 3 * ROW, DLG_READ_ONLY),

    ok_button(LEFT + GROUP_W / 2 - 64, BUTTONS_Y, 56),
    cancel_button(LEFT + GROUP_W / 2 + 8, BUTTONS_Y, 56),
};

// ---- DisplayBox -------------------------------------------------------------------------------------

constexpr int D_LEFT = 7, D_GROUP_W = 70, D_TOP = 6, D_ROW = 12, D_GROUP_H = 4 * D_ROW + 16,
              HINT_X = D_LEFT + D_GROUP_W + 4;
// One number per set of radio buttons, so that the three choices stay apart. They start at 1
// because the controls that are not radio buttons carry 0 here.
enum : int { GROUP_LAYOUT = 1, GROUP_AXIS_1D = 2, GROUP_AXIS_2D = 3 };

// The groups start at 6, 74 and 142. Passing 3, one past the last group, gives 210, which serves
// as the lower edge for placing the buttons and for the dialog's height.
constexpr int d_group_y(int g) {
    return D_TOP + g * (D_GROUP_H + 4);
}
// g picks the box the button is drawn in and radio_group the set it belongs to; the two are passed
// separately and must agree.
constexpr dialog_control radio(int id, dialog_text text, int g, int row, int radio_group) {
    return {CONTROL_RADIO_BUTTON, id, text, D_LEFT + 6, d_group_y(g) + 12 + row * D_ROW,
            D_GROUP_W - 12,       10, 0,    radio_group};
}
// Stands to the right of the box, one lower than the radio button of the same row, since the text
// is 9 high and the button 10.
constexpr dialog_control hint(dialog_text text, int g, int row) {
    return {CONTROL_STATIC, -1, text, HINT_X, d_group_y(g) + 13 + row * D_ROW, 50, 9, 0, 0};
}

// Row n of a group takes entry n of its id table, so the row is also the value the button stands
// for; reordering rows means reordering the table. The four hints beside the 1D group are one
// sentence split over its rows.
constexpr dialog_control display_controls[] = {
    {CONTROL_GROUP_BOX, -101, "&Display", D_LEFT, d_group_y(0), D_GROUP_W, D_GROUP_H, 0, 0},
    radio(DISPLAY_LAYOUT_BUTTONS[0], "&All", 0, 0, GROUP_LAYOUT),
    radio(DISPLAY_LAYOUT_BUTTONS[1], "&Reals", 0, 1, GROUP_LAYOUT),
    radio(DISPLAY_LAYOUT_BUTTONS[2], "&Imaginaries", 0, 2, GROUP_LAYOUT),
    radio(DISPLAY_LAYOUT_BUTTONS[3], "&Zoomed", 0, 3, GROUP_LAYOUT),
    hint("^E", 0, 0),
    hint("^F", 0, 1),
    {CONTROL_GROUP_BOX, -102, "A&xis 1D", D_LEFT, d_group_y(1), D_GROUP_W, D_GROUP_H, 0, 0},
    radio(AXIS_1D_BUTTONS[0], "&None", 1, 0, GROUP_AXIS_1D),
    radio(AXIS_1D_BUTTONS[1], "Poin&ts", 1, 1, GROUP_AXIS_1D),
    radio(AXIS_1D_BUTTONS[2], "&Hertz", 1, 2, GROUP_AXIS_1D),
    radio(AXIS_1D_BUTTONS[3], "&PPM", 1, 3, GROUP_AXIS_1D),
    {CONTROL_GROUP_BOX, -103, "Axis &2D", D_LEFT, d_group_y(2), D_GROUP_W, D_GROUP_H, 0, 0},
    radio(AXIS_2D_BUTTONS[0], "None", 2, 0, GROUP_AXIS_2D),
    radio(AXIS_2D_BUTTONS[1], "Points", 2, 1, GROUP_AXIS_2D),
    radio(AXIS_2D_BUTTONS[2], "Hertz", 2, 2, GROUP_AXIS_2D),
    radio(AXIS_2D_BUTTONS[3], "PPM", 2, 3, GROUP_AXIS_2D),
    hint("^A", 1, 0),
    hint("To Toggle ", 1, 1),
    hint("Between Axis", 1, 2),
    hint("Types", 1, 3),
    ok_button(HINT_X, d_group_y(3) - 40),
    cancel_button(HINT_X, d_group_y(3) - 22),
};

}  // namespace

// The width is 7 + 256 + 7 = 270, the same margin on both sides of the groups, and the height 263
// + 22 = 285.
const dialog_template PROCESS_BOX = dialog_over("ProcessBox", "PROCESSING PARAMETERS", LEFT + GROUP_W + 7,
                                                BUTTONS_Y + 22, process_controls, 10);

// 81 + 58 = 139 wide, 8 past the end of the hints, and 210 + 2 = 212 high.
const dialog_template DISPLAY_BOX =
    dialog_over("DisplayBox", "Viewing Parameters", HINT_X + 58, d_group_y(3) + 2, display_controls);
