/*
 * Lays out the relaxation and kinetics dialog: two framed sets of radio buttons on the left, and a
 * column of labelled parameter fields on the right. The left side is placed by row arithmetic from
 * TOP and ROW, the right side by a field_rows object that steps two of those rows at a time. The
 * finished table is wrapped into one template.
 */
#include "resources/dr_box_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// The right column starts at 8 + 100 + 12 = 120 and its fields at 198, leaving 74 units for a
// label after the gap of 4.
constexpr int L = 8, COLUMN_W = 100, R = L + COLUMN_W + 12, FIELD_X = R + 78, FIELD_W = 50;
// The two group numbers keep the fit function and the pick method apart, so that one choice can be
// made in each set.
constexpr int ROW = 13, TOP = 24, FIT_GROUP = 1, PICK_GROUP = 2;
constexpr int WIDTH = FIELD_X + FIELD_W + 10, PUSH_Y = TOP + 10 * ROW + 8;

// Serves the first frame only, as its rows count from TOP + 12. Row 6 would land at y 114, still
// inside that frame, while the first pick method belongs at 134; those three buttons are therefore
// written out with an offset of 32.
constexpr dialog_control radio(int id, dialog_text text, int x, int row, int group) {
    return {CONTROL_RADIO_BUTTON, id, text, x + 6, TOP + 12 + row * ROW, COLUMN_W - 12, 10, 0, group};
}

// The fields of the right column, a row apart from each other.
constexpr field_rows FIELDS = {R, FIELD_X - R - 4, FIELD_X, FIELD_W, TOP + 12, 2 * ROW};

// The radio buttons carry the codes of the fit functions (201-204, 1365, 1366) and selection
// types (130-132) of the relaxation data as their ids.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Relaxation and Kinetics Processing Information", L, 6, WIDTH - 2 * L, 9, DLG_CENTER,
     0},
    {CONTROL_GROUP_BOX, 339, "Fit Function", L, TOP, COLUMN_W, 6 * ROW + 16, 0, 0},
    radio(201, "T1&IR", L, 0, FIT_GROUP),
    radio(202, "T1&3IR", L, 1, FIT_GROUP),
    radio(203, "T&2 Single Decay", L, 2, FIT_GROUP),
    radio(204, "T2 &Multiple Decay", L, 3, FIT_GROUP),
    radio(1365, "Product", L, 4, FIT_GROUP),
    radio(1366, "Reactant", L, 5, FIT_GROUP),
    {CONTROL_GROUP_BOX, 340, "Pick Method", L, TOP + 6 * ROW + 20, COLUMN_W, 3 * ROW + 16, 0, 0},
    {CONTROL_RADIO_BUTTON, 130, "&Area", L + 6, TOP + 6 * ROW + 32, COLUMN_W - 12, 10, 0, PICK_GROUP},
    {CONTROL_RADIO_BUTTON, 131, "&Point Height", L + 6, TOP + 7 * ROW + 32, COLUMN_W - 12, 10, 0, PICK_GROUP},
    {CONTROL_RADIO_BUTTON, 132, "&Interploated Height", L + 6, TOP + 8 * ROW + 32, COLUMN_W - 12, 10, 0,
     PICK_GROUP},
    FIELDS.label("Percent X Axis Scale", 0),
    FIELDS.field(DR_BOX_X_SCALE, 0),
    FIELDS.label("Relaxation Time", 1),
    FIELDS.field(DR_BOX_RELAXATION_TIME, 1),
    FIELDS.label("Maximum Amp", 2),
    FIELDS.field(DR_BOX_MAXIMUM_AMP, 2),
    FIELDS.label("Inversion", 3),
    FIELDS.field(DR_BOX_INVERSION, 3),
    FIELDS.label("Rate Constant", 4),
    FIELDS.field(DR_BOX_RATE_CONSTANT, 4),
    ok_button(WIDTH / 2 - 60, PUSH_Y),
    cancel_button(WIDTH / 2 + 10, PUSH_Y),
};

}  // namespace

// The width of 258 is the right end of the fields, 248, plus a margin of 10.
const dialog_template DR_BOX_DIALOG =
    dialog_over("DR_Box", "Relaxation and Kinetics Processing Information", WIDTH, PUSH_Y + 14 + 8, controls);
