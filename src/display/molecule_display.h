// The molecule editor: the sub-routine in which mol files are read into the molecule list
// (simulation/molecules.h), the molecules drawn as line structures over the 1D spectrum, the
// current one placed by dragging its frame, its atoms and bonds edited in two dialogs, and a carbon
// shift search started by a right click on an atom. The molecules stay drawn after the editor is
// left while the show flag is on.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Installs the view and rubber band of the molecules (simulation/molecules.h); the program does
// at start-up.
void install_molecule_window();

int is_molecule_active();
// molecule, mole, ML: the editor's menu and title; with an empty list a mol file is asked for
// first, and without one the editor is left again at once and the command fails.
outcome enter_molecule_mode(HWND window);
void exit_molecule_mode(HWND window);

// Every molecule, in list order: bonds, element labels (carbons unlabelled), the atom numbers
// when shown, and the current molecule's frame while the editor runs (not when printing).
void draw_molecules(const view_context& view, DC& dc, int width, int height);

// The mouse while the editor runs, in client pixels below the tool bar.
void set_molecule_mouse_position(int x, int y);
// The carbon shift search for the first atom of the current molecule within 4 pixels of (x, y):
// its outcome (done when no atom lies there).
outcome pattern_search_at_point(HWND window, int x, int y);
// Key ?: the pattern code of the atom under the mouse, written on the window below the tool bar.
void show_pattern_at_cursor(HWND window);

// Keys A and B: the ATOM and BOND dialogs over the current molecule.
void edit_atoms(HWND window);
void edit_bonds(HWND window);
// Key L: the colour chooser for the current molecule's bonds.
void choose_molecule_line_color(HWND window);

void reset_molecule_display_state();
