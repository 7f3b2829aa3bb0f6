// Molecules drawn over the 1D spectrum: the records of a molecule, its atoms and bonds, the list
// the molecule editor works on (display/molecule_display.h), the reader of MDL mol files (which
// also finds each atom's rings, simulation/topology.h), and the mapping from molecule
// coordinates to pixels. Molecules live in memory only; no data file holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/buffers.h"  // DisplayObject
#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

constexpr int ATOM_SYMBOL_SIZE = 10;  // at most 9 characters
constexpr int ATOM_RING_SLOTS = 4;
// The most atoms or bonds a counts line may give (the range of the file's count fields).
constexpr int MOL_COUNT_LIMIT = 32767;

struct Atom {
    int32_t id = 0;                      // 1-based, in file order
    float x = 0, y = 0, z = 0;           // y is the file's y negated: screen y grows downward
    int32_t screen_x = 0, screen_y = 0;  // pixels at the last drawing, for mouse hits
    int32_t mass_difference = 0, charge = 0, stereo_parity = 0, hydrogen_count = 0;
    char symbol[ATOM_SYMBOL_SIZE] = {};
    // Up to four rings that hold the atom, in the order they were found; slot k of both arrays
    // belongs together, ring number 0 is an empty slot.
    int32_t ring_size[ATOM_RING_SLOTS] = {};
    int32_t ring_number[ATOM_RING_SLOTS] = {};
};

struct Bond {
    int32_t id = 0;
    int32_t atom1 = 0, atom2 = 0;  // atom numbers, 1 to atom_count when read from a file
    int32_t type = 0;              // 1 single, 2 double, 3 triple, 4 aromatic
    int32_t stereo = 0;            // 0 none, 1 up, 6 down
    int32_t topology = 0;          // 0 either, 1 ring, 2 chain
};

// A molecule's place on the screen: with W the drawing width and Hp the plot height, an atom at
// (x, y) is drawn at trunc(W origin_x) + trunc(W scale_x x), trunc(Hp origin_y) + trunc(Hp scale_y y).
struct Molecule : DisplayObject {
    Molecule(int bonds, int atoms);
    ~Molecule() override = default;

    COLORREF pen_color = 0;
    int32_t pen_width = 1;        // pixels, on the screen and printed
    int32_t print_pen_width = 1;  // follows pen_width; not used in drawing
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    int32_t atom_count = 0;
    int32_t bond_count = 0;
    int32_t current_atom = 0;  // shown in the atom dialog
    int32_t current_bond = 0;  // shown in the bond dialog
    int32_t frame[4] = {};     // bounding box on the screen: left, top, right, bottom
    float origin_point = 0;    // data point under the horizontal origin
    float mean_bond_length = 0;
    Molecule* next = nullptr;
    float origin_x = 0.5f;  // fraction of W
    float origin_y = 0.5f;  // fraction of Hp
    float scale_x = 0;      // fraction of W per molecule unit
    float scale_y = 0;      // fraction of Hp per molecule unit
    // Midpoint of the atoms' x (y) range over the width (height) of that range, kept for refits.
    float centre_ratio_x = 0, centre_ratio_y = 0;
};

// ---- Where molecules are drawn ------------------------------------------------------------------
struct molecule_view {
    int width = 0;        // W, the drawing width
    int height = 0;       // H, the whole drawing height
    int plot_height = 0;  // Hp, the plot height within it
    // The data point under a pixel column; none: 0.
    float (*point_at)(int x) = nullptr;
};
// What the display gives the molecules of its window: the view of the drawing now, and the
// rubber band that a computed frame becomes (corner handles of `handle` pixels). Until installed
// the view is the drawing area (data/window_state.h) with Hp = H, and no rubber band is set.
struct molecule_window_hooks {
    molecule_view (*view)() = nullptr;
    void (*frame_to_rubber_band)(int left, int right, int top, int bottom, int handle) = nullptr;
};
void install_molecule_window_hooks(const molecule_window_hooks& hooks);
molecule_view current_molecule_view();

int molecule_screen_x(const Molecule& m, const molecule_view& v, float x);
int molecule_screen_y(const Molecule& m, const molecule_view& v, float y);

// ---- The list ---------------------------------------------------------------------------------------
Molecule* get_molecule_list();
Molecule* get_current_molecule();
// A molecule of `atoms` zeroed atoms and `bonds` zeroed bonds at the tail of the list, made
// current; null when memory is short.
Molecule* new_molecule(int bonds, int atoms);
// Unlinks `m` and destroys it; the molecule before it (else its successor) becomes current.
void remove_molecule(Molecule* m);
void free_molecule_list();
int molecule_list_exists();
// The editor's list keys; each does nothing without a current molecule.
void delete_current_molecule();
// The next molecule becomes current (after the last the first) and its frame is computed.
void next_molecule();
// The current molecule's pen (and print pen) one pixel wider, or narrower down to 1.
void increment_molecule_line_width();
void decrement_molecule_line_width();
// Atom numbers drawn under the atoms.
void toggle_atom_numbers();
int get_atom_numbers_shown();

// The show flag: the molecules are drawn over the 1D spectrum. Two names for one flag: the
// painter asks the first pair, the editor's key S toggles through the second.
int get_molecule_show();
void set_molecule_show(int on);
int get_molecule_shown();
void set_molecule_shown(int on);

// ---- Rings ----------------------------------------------------------------------------------------
// The first slot with ring number 0 takes size `size` and number `number`; a full atom keeps its
// four rings.
void add_ring(Atom& atom, int size, int number);
int ring_size_at(const Atom& atom, int slot);
int ring_number_at(const Atom& atom, int slot);

// ---- Placing ----------------------------------------------------------------------------------------
// Checks the bonds' atom numbers ("Bond ID = %d has Atom 1 ID = %d which is outside legal
// range."), sets the mean bond length (0 without bonds), the scales (mean / 25), moves the
// centroid to 0 and puts the origin in the middle of the drawing. 1, or 0 after a message.
int scale_molecule(Molecule& m, const molecule_view& v);
// The frame and the centre ratios from the atoms (a zero range gives ratio 0), handed to the
// rubber band with handles of 10 pixels.
void compute_molecule_frame(Molecule& m, const molecule_view& v);
// Rescales and moves `m` so that its frame becomes the rectangle (an axis whose old extent is 0
// keeps its scale).
void fit_molecule_into(Molecule& m, const molecule_view& v, int left, int right, int top, int bottom);
// The same for the current molecule in the current view (a frame drag); nothing without one.
void fit_molecule_to_rect(int left, int right, int top, int bottom);

// ---- Reading ----------------------------------------------------------------------------------------
// Reads the mol file at `path` into a new molecule at the tail of the list, finds its rings and
// turns the show flag on. 1 when a molecule was added; 0 otherwise, the list as it was (a bond
// whose atom lies outside the atoms gets its message; a file that cannot be opened, without a
// counts line or with a short atom or bond block, none).
int read_mol_file_at(const char* path);
// Asks for the file ("*.mol") with the shared open dialog and reads it; redraws after a molecule
// was added. Done when one was; cancelled when no file was chosen; failed when none was read.
outcome read_mol_file(HWND window);

void reset_molecule_state();
