// Entries of the simulation that the rest of the program calls before the simulation builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (not active); ending or clearing what cannot exist
// yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: molecules ----------------------------------------------
void set_molecule_mouse_position(int x, int y);
// The current molecule fitted into the rubber band's rectangle (client pixels below the tool bar).
void fit_molecule_to_rect(int left, int right, int top, int bottom);
void pattern_search_at_point(HWND window, int x, int y);

// ---- Sub-routine modes of the simulation: their tables' operations, Return and leaving -----------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// Molecules
int is_molecule_active();
void exit_molecule_mode(HWND window);
void toggle_atom_numbers();
void increment_molecule_line_width();
void decrement_molecule_line_width();
void show_pattern_at_cursor(HWND window);
void edit_atoms(HWND window);
void edit_bonds(HWND window);
void delete_current_molecule();
void read_mol_file(HWND window);
void next_molecule();
void choose_molecule_line_color(HWND window);
int get_molecule_shown();
void set_molecule_shown(int on);

// ---- Key road and shut-down: molecules, water, searches --------------------------------------------
int molecule_list_exists();
void free_molecule_list();

// ---- What the paint dispatcher and the 1D painter draw of the simulation: nothing while no
// molecule exists, with every switch off.
int get_molecule_show();
void draw_molecules(DC& dc, int width, int height);
