// See pending.h.
#include "simulation/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell -----------------------------------------------------------
void set_molecule_mouse_position(int, int) {
    not_available_yet("Molecules");
}
void fit_molecule_to_rect(int, int, int, int) {
    not_available_yet("Molecules");
}
void pattern_search_at_point(HWND, int, int) {
    not_available_yet("Molecules");
}

// ---- Sub-routine modes of the simulation ------------------------------------------------------------
// Molecules
int is_molecule_active() {
    return 0;
}
void exit_molecule_mode(HWND) {}
void toggle_atom_numbers() {
    not_available_yet("Molecules");
}
void increment_molecule_line_width() {
    not_available_yet("Molecules");
}
void decrement_molecule_line_width() {
    not_available_yet("Molecules");
}
void show_pattern_at_cursor(HWND) {
    not_available_yet("Molecules");
}
void edit_atoms(HWND) {
    not_available_yet("Molecules");
}
void edit_bonds(HWND) {
    not_available_yet("Molecules");
}
void delete_current_molecule() {
    not_available_yet("Molecules");
}
void read_mol_file(HWND) {
    not_available_yet("Molecules");
}
void next_molecule() {
    not_available_yet("Molecules");
}
void choose_molecule_line_color(HWND) {
    not_available_yet("Molecules");
}
int get_molecule_shown() {
    return 0;
}
void set_molecule_shown(int) {
    not_available_yet("Molecules");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
int molecule_list_exists() {
    return 0;
}
// None of these lists or buffers exists yet, so there is nothing to release.
void free_molecule_list() {}

// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
int get_molecule_show() {
    return 0;
}
void draw_molecules(DC&, int, int) {}
