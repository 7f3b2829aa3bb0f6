// The carbon environment pattern code: for a carbon atom of a molecule, a short text naming its
// kind (the main group: 1-4 by hydrogens without multiple bonds, 5 C=C or aromatic, 6 C=N, 7 C#C,
// 8 C#N, 9 C=O), whether it lies in a ring, and one letter for each neighbour. It is the query
// language of the carbon shift tables: "4-AAAA", "(2)-(B)(B)", "9-OA".
#pragma once

#include "platform/window_handle.h"

struct Molecule;

// Large enough for every code: "(n)-" and four bracketed letters.
constexpr int CARBON_PATTERN_SIZE = 32;

// The code of atom `atom` (1-based) of `molecule`. 2 when the atom is no carbon (nor an atom of
// the molecule); 0 after a memory message, or after the message of a search that failed; 1
// otherwise: with `text` (CARBON_PATTERN_SIZE) the code is copied there, without it the carbon
// shift search runs for it ("JJC Pattern <code>").
// Bonds whose atom numbers lie outside the molecule are passed over.
int JJC_pattern(HWND window, const Molecule& molecule, int atom, char* text);
