/*
 * Lays out the calculator and the calculation-type dialog as constant tables of controls. Two
 * macros place the repeated parts of the calculator by row and column, and dialog_over then wraps
 * each table, with its size, into the template that the rest of the program links to. Values are
 * not part of the layout, so other code reaches the controls by the ids from the header.
 */
#include "resources/calc_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// Three columns of ten values (registers, memories, integral values), the buttons beside them.
constexpr int LABEL_W = 34, FIELD_W = 64, COLUMN_W = LABEL_W + FIELD_W + 8, TOP = 18, ROW = 14;
// Left margin plus three columns of 34 + 64 + 8 = 106 units, so the buttons begin at 326.
constexpr int BUTTONS_X = 8 + 3 * COLUMN_W, BUTTON_W = 66;

constexpr int column_x(int c) {
    return 8 + c * COLUMN_W;
}
constexpr int row_y(int r) {
    return TOP + r * ROW;
}

// One row of three label and field pairs. `r` must be a bare digit, since #r pastes it into the
// label: CALC_ROW(3) gives "Reg 3" with id 268 + 3 = 271 at y 60. It must stay within 0..9,
// because register, memory and integral ids are consecutive runs of ten.
#define CALC_ROW(r)                                                                                            \
    {CONTROL_STATIC, -1, "Reg " #r, column_x(0), row_y(r) + 2, LABEL_W, 9, DLG_RIGHT, 0},                      \
        {CONTROL_EDIT, CALC_FIRST_REGISTER + (r), "", column_x(0) + LABEL_W + 4, row_y(r), FIELD_W, 12, 0, 0}, \
        {CONTROL_STATIC, -1, "Mem " #r, column_x(1), row_y(r) + 2, LABEL_W, 9, DLG_RIGHT, 0},                  \
        {CONTROL_EDIT, CALC_FIRST_MEMORY + (r), "", column_x(1) + LABEL_W + 4, row_y(r), FIELD_W, 12, 0, 0},   \
        {CONTROL_STATIC, -1, "Int " #r, column_x(2), row_y(r) + 2, LABEL_W, 9, DLG_RIGHT, 0}, {                \
        CONTROL_EDIT, CALC_FIRST_INTEGRAL + (r), "", column_x(2) + LABEL_W + 4, row_y(r), FIELD_W, 12, 0, 0    \
    }

// `c` is 0 or 1: the second button column starts at 326 + 70 = 396.
#define CALC_BUTTON(id, text, r, c) \
    { CONTROL_PUSH_BUTTON, id, text, BUTTONS_X + (c) * (BUTTON_W + 4), row_y(r), BUTTON_W, 12, 0, 0 }

// Row 10 is the first one below the ten value rows: 18 + 10 * 14 + 4 = 162.
constexpr int BOTTOM = row_y(10) + 4;

constexpr dialog_control calc_controls[] = {
    {CONTROL_STATIC, -1, "Registers", column_x(0), 6, COLUMN_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Memories", column_x(1), 6, COLUMN_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Integrals", column_x(2), 6, COLUMN_W, 9, DLG_CENTER, 0},
    CALC_ROW(0),
    CALC_ROW(1),
    CALC_ROW(2),
    CALC_ROW(3),
    CALC_ROW(4),
    CALC_ROW(5),
    CALC_ROW(6),
    CALC_ROW(7),
    CALC_ROW(8),
    CALC_ROW(9),
    CALC_BUTTON(CALC_ENTER, "Enter", 0, 0),
    CALC_BUTTON(CALC_SWAP, "0<>1", 0, 1),
    CALC_BUTTON(CALC_ADD, "+", 1, 0),
    CALC_BUTTON(CALC_SUBTRACT, "-", 1, 1),
    CALC_BUTTON(CALC_MULTIPLY, "*", 2, 0),
    CALC_BUTTON(CALC_DIVIDE, "/", 2, 1),
    CALC_BUTTON(CALC_POWER, "Reg0 ^ Reg1", 3, 0),
    CALC_BUTTON(CALC_RECIPROCAL, "1 / Reg0", 3, 1),
    CALC_BUTTON(CALC_LN, "Ln Reg0", 4, 0),
    CALC_BUTTON(CALC_LOG10, "Log10 Reg0", 4, 1),
    CALC_BUTTON(CALC_EXP, "e ^ Reg0", 5, 0),
    CALC_BUTTON(CALC_CLEAR_ALL, "Clear All", 5, 1),
    CALC_BUTTON(CALC_ZOOM_INTEGRALS, "Get Zoom Integrals", 6, 0),
    CALC_BUTTON(CALC_ANSWER_TO_NOTE, "Answer to Note", 6, 1),
    {CONTROL_STATIC, -1, "Decimal Places", BUTTONS_X, row_y(7) + 2, BUTTON_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, CALC_DECIMALS, "", BUTTONS_X + BUTTON_W + 4, row_y(7), 24, 12, 0, 0},
    {CONTROL_STATIC, -1, "Calculation Comment", column_x(0), BOTTOM + 2, 80, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, CALC_COMMENT, "", column_x(0) + 84, BOTTOM, 2 * COLUMN_W, 12, 0, 0},
    ok_button(BUTTONS_X, BOTTOM, BUTTON_W),
    cancel_button(BUTTONS_X + BUTTON_W + 4, BOTTOM, BUTTON_W),
};

#undef CALC_ROW
#undef CALC_BUTTON

// Both radio buttons carry group number 1, which marks them as alternatives to each other.
constexpr dialog_control calculation_controls[] = {
    {CONTROL_GROUP_BOX, -1, "&Display", 8, 6, 100, 44, 0, 0},
    {CONTROL_RADIO_BUTTON, CALCULATION_NATIVE, "&Native", 16, 18, 80, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, CALCULATION_WIN32, "&WIN32", 16, 32, 80, 10, 0, 1},
    ok_button(116, 8),
    cancel_button(116, 28),
};

}  // namespace

// The right button column ends at 462 and the bottom buttons at 176, so a size of 470 by 184
// leaves 8 units on both sides.
const dialog_template CALC_DIALOG =
    dialog_over("CALC", "KAVO Calculator", BUTTONS_X + 2 * BUTTON_W + 12, BOTTOM + 22, calc_controls);

const dialog_template CALCULATION_DIALOG =
    dialog_over("CALCULATION", "Calculation Control", 174, 58, calculation_controls);
