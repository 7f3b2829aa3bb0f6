/*
 * Lays out the atom and bond editors as two constant tables that share one set of columns. Each
 * has its entry fields on numbered rows and then a line of Previous, Next, OK and Cancel.
 */
#include "resources/molecule_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_W = 150, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 60, WIDTH = FIELD_X + FIELD_W + 8;
constexpr field_rows ROWS = {8, LABEL_W, FIELD_X, FIELD_W, 8, 16};

// Five fields take rows 0 to 4, so the buttons go on row 5. They start 54 units apart, at 8, 62,
// 116 and 170.
constexpr dialog_control atom_controls[] = {
    ROWS.label("ID Number", 0),
    ROWS.field(ATOM_ID, 0),
    ROWS.label("Symbol", 1),
    ROWS.field(ATOM_SYMBOL, 1),
    ROWS.label("X", 2),
    ROWS.field(ATOM_X, 2),
    ROWS.label("Y", 3),
    ROWS.field(ATOM_Y, 3),
    ROWS.label("Z", 4),
    ROWS.field(ATOM_Z, 4),
    {CONTROL_PUSH_BUTTON, ATOM_PREVIOUS, "Previous", 8, ROWS.y(5) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, ATOM_NEXT, "Next", 62, ROWS.y(5) + 4, 50, 14, 0, 0},
    ok_button(116, ROWS.y(5) + 4),
    cancel_button(170, ROWS.y(5) + 4),
};

// The captions spell out the numeric codes because type, stereo and topology are typed into plain
// entry fields.
constexpr dialog_control bond_controls[] = {
    ROWS.label("Bond ID Number", 0),
    ROWS.field(BOND_ID, 0),
    ROWS.label("Atom 1 ID Number", 1),
    ROWS.field(BOND_ATOM1, 1),
    ROWS.label("Atom 2 ID Number", 2),
    ROWS.field(BOND_ATOM2, 2),
    ROWS.label("Type - 1 = Single, 2 = Double, 3 = Triple, 4 = Aromatic", 3),
    ROWS.field(BOND_TYPE, 3),
    ROWS.label("Stereo - 0 = None, 1 =  Up, 6 = Down", 4),
    ROWS.field(BOND_STEREO, 4),
    ROWS.label("Topology - 0 = Either, 1 = Ring, 2 = Chain", 5),
    ROWS.field(BOND_TOPOLOGY, 5),
    {CONTROL_PUSH_BUTTON, BOND_PREVIOUS, "Previous", 8, ROWS.y(6) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, BOND_NEXT, "Next", 62, ROWS.y(6) + 4, 50, 14, 0, 0},
    ok_button(116, ROWS.y(6) + 4),
    cancel_button(170, ROWS.y(6) + 4),
};

}  // namespace

// The height is taken one row beyond the buttons; a further field moves both row numbers by one.
const dialog_template ATOM_DIALOG = dialog_over("ATOM", "Atom List", WIDTH, ROWS.y(6) + 6, atom_controls);
const dialog_template BOND_DIALOG = dialog_over("BOND", "Bond List", WIDTH, ROWS.y(7) + 6, bond_controls);
