// The carbon environment pattern code: for a carbon atom of a molecule, a short text naming its
// kind (the main group: 1-4 by hydrogens without multiple bonds, 5 C=C or aromatic, 6 C=N, 7 C#C,
// 8 C#N, 9 C=O), whether it lies in a ring, and one letter for each neighbour. It is the query
// language of the carbon shift tables: "4-AAAA", "(2)-(B)(B)", "9-OA".
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

struct Molecule;

// Large enough for every code: "(n)-" and four bracketed letters.
constexpr int CARBON_PATTERN_SIZE = 32;

// The code of atom `atom` (1-based) of `molecule`, written to `text` (CARBON_PATTERN_SIZE). 2 when
// the atom is no carbon (nor an atom of the molecule); 0 after a memory message; 1 otherwise.
// Bonds whose atom numbers lie outside the molecule are passed over.
int JJC_pattern(const Molecule& molecule, int atom, char* text);
// The carbon shift search for that code, as the typed command "JJC Pattern <code>" runs it: its
// outcome, or refused for an atom that is no carbon.
outcome JJC_pattern_search(HWND window, const Molecule& molecule, int atom);
