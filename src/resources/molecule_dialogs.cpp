#include "resources/molecule_dialogs.h"

#include <iterator>

namespace {

constexpr int LABEL_W = 150, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 60, WIDTH = FIELD_X + FIELD_W + 8;

constexpr int row(int n) {
    return 8 + 16 * n;
}

constexpr dialog_control atom_controls[] = {
    {CONTROL_STATIC, -1, "ID Number", 8, row(0) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ATOM_ID, "", FIELD_X, row(0), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Symbol", 8, row(1) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ATOM_SYMBOL, "", FIELD_X, row(1), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "X", 8, row(2) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ATOM_X, "", FIELD_X, row(2), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Y", 8, row(3) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ATOM_Y, "", FIELD_X, row(3), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Z", 8, row(4) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ATOM_Z, "", FIELD_X, row(4), FIELD_W, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, ATOM_PREVIOUS, "Previous", 8, row(5) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, ATOM_NEXT, "Next", 62, row(5) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 116, row(5) + 4, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 170, row(5) + 4, 50, 14, 0, 0},
};

constexpr dialog_control bond_controls[] = {
    {CONTROL_STATIC, -1, "Bond ID Number", 8, row(0) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BOND_ID, "", FIELD_X, row(0), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Atom 1 ID Number", 8, row(1) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BOND_ATOM1, "", FIELD_X, row(1), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Atom 2 ID Number", 8, row(2) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BOND_ATOM2, "", FIELD_X, row(2), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Type - 1 = Single, 2 = Double, 3 = Triple, 4 = Aromatic", 8, row(3) + 2, LABEL_W, 9,
     DLG_RIGHT, 0},
    {CONTROL_EDIT, BOND_TYPE, "", FIELD_X, row(3), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Stereo - 0 = None, 1 =  Up, 6 = Down", 8, row(4) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BOND_STEREO, "", FIELD_X, row(4), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Topology - 0 = Either, 1 = Ring, 2 = Chain", 8, row(5) + 2, LABEL_W, 9, DLG_RIGHT,
     0},
    {CONTROL_EDIT, BOND_TOPOLOGY, "", FIELD_X, row(5), FIELD_W, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, BOND_PREVIOUS, "Previous", 8, row(6) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, BOND_NEXT, "Next", 62, row(6) + 4, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 116, row(6) + 4, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 170, row(6) + 4, 50, 14, 0, 0},
};

}  // namespace

const dialog_template ATOM_DIALOG = {
    "ATOM", "Atom List", WIDTH, row(6) + 6, atom_controls, static_cast<int>(std::size(atom_controls)), 8,
};
const dialog_template BOND_DIALOG = {
    "BOND", "Bond List", WIDTH, row(7) + 6, bond_controls, static_cast<int>(std::size(bond_controls)), 8,
};
