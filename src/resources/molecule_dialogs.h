// The molecule editor's dialogs: ATOM (one atom's number, symbol and coordinates) and BOND (one
// bond's number, atoms, type, stereo mark and topology), each with Previous and Next.
#pragma once

#include "platform/dialog.h"

enum : int {
    ATOM_ID = 32,
    ATOM_NEXT = 33,
    ATOM_PREVIOUS = 34,
    ATOM_SYMBOL = 35,
    ATOM_X = 36,
    ATOM_Y = 37,
    ATOM_Z = 38,
    BOND_ATOM1 = 59,
    BOND_ATOM2 = 60,
    BOND_ID = 61,
    BOND_NEXT = 62,
    BOND_PREVIOUS = 63,
    BOND_STEREO = 64,
    BOND_TOPOLOGY = 65,
    BOND_TYPE = 66,
};

extern const dialog_template ATOM_DIALOG;
extern const dialog_template BOND_DIALOG;
