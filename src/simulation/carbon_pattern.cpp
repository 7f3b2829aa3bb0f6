#include "simulation/carbon_pattern.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "data/command_args.h"
#include "data/services.h"
#include "simulation/molecules.h"
#include "simulation/shift_search.h"

namespace {

constexpr int SLOTS = 4;

struct neighbour_slot {
    int atom = 0;  // 0: empty
    int bond_type = 0;
    const char* symbol = "";
};

struct carbon_environment {
    int id = 0;
    const char* symbol = "";
    neighbour_slot slot[SLOTS];
    int neighbour_count = 0;
    int single_count = 0, double_count = 0, triple_count = 0;
    int hydrogens = 0;
    int in_ring = 0;        // size of the atom's first ring, 0 in none
    int conjugated_in = 0;  // a ring number in which the atom has a double or aromatic bond
};

struct carbon_pattern {
    int main_group = 0;
    int ring = 0;
    char letters[SLOTS] = {};
    int letters_in_ring[SLOTS] = {};
};

bool is(const char* symbol, const char* element) {
    return strcasecmp(symbol, element) == 0;
}

bool valid_atom(const Molecule& m, int atom) {
    return atom >= 1 && atom <= m.atom_count;
}

// The first four bonds of the atom, the highest bond type carried forward by one bubble pass.
void find_neighbours(const Molecule& m, carbon_environment& e) {
    neighbour_slot found[SLOTS];
    int n = 0;
    for (const Bond& b : m.bonds) {
        if (n == SLOTS) break;
        if (!valid_atom(m, b.atom1) || !valid_atom(m, b.atom2)) continue;
        int other = 0;
        if (b.atom1 == e.id)
            other = b.atom2;
        else if (b.atom2 == e.id)
            other = b.atom1;
        else
            continue;
        found[n++] = {other, b.type, m.atoms[static_cast<size_t>(other - 1)].symbol};
    }
    for (int k = SLOTS - 1; k > 0; --k)
        if (found[k - 1].bond_type < found[k].bond_type) std::swap(found[k - 1], found[k]);
    for (int k = 0; k < SLOTS; ++k) {
        e.slot[k] = found[k];
        if (!found[k].atom) continue;
        ++e.neighbour_count;
        switch (found[k].bond_type) {
            case 2:
                ++e.double_count;
                break;
            case 3:
                ++e.triple_count;
                break;
            case 4:
                ++e.single_count;
                ++e.double_count;
                break;
            default:
                ++e.single_count;
                break;
        }
    }
}

bool has_ring_number(const Atom& a, int number) {
    for (int k = 0; k < ATOM_RING_SLOTS; ++k)
        if (a.ring_number[k] == number) return true;
    return false;
}

// Whether `atom` and `partner` lie in one ring every atom of which has a double or aromatic bond
// to another atom of that ring: the ring of a benzene drawn either way. Its double bonds may be
// drawn in either set of places, so the partner of the atom's multiple bond is one of its two
// ring neighbours by the drawing alone.
bool in_conjugated_ring(const Molecule& m, std::vector<carbon_environment>& all, int atom, int partner) {
    const Atom& a = m.atoms[static_cast<size_t>(atom - 1)];
    for (int k = 0; k < ATOM_RING_SLOTS; ++k) {
        const int number = a.ring_number[k];
        if (number == 0 || !has_ring_number(m.atoms[static_cast<size_t>(partner - 1)], number)) continue;
        for (const Bond& b : m.bonds) {
            if (!valid_atom(m, b.atom1) || !valid_atom(m, b.atom2) || (b.type != 2 && b.type != 4)) continue;
            if (has_ring_number(m.atoms[static_cast<size_t>(b.atom1 - 1)], number) &&
                has_ring_number(m.atoms[static_cast<size_t>(b.atom2 - 1)], number))
                all[static_cast<size_t>(b.atom1 - 1)].conjugated_in =
                    all[static_cast<size_t>(b.atom2 - 1)].conjugated_in = number;
        }
        bool every = true;
        for (int i = 0; i < m.atom_count && every; ++i)
            if (has_ring_number(m.atoms[static_cast<size_t>(i)], number))
                every = all[static_cast<size_t>(i)].conjugated_in == number;
        if (every) return true;
    }
    return false;
}

int first_ring_size(const Atom& a) {
    for (int k = 0; k < ATOM_RING_SLOTS; ++k)
        if (a.ring_number[k] != 0) return a.ring_size[k];
    return 0;
}

// Implicit hydrogens fill the valence the bonds leave, counted in half bonds: an aromatic bond
// is one and a half, so a ring CH between two aromatic bonds keeps its hydrogen as it does between
// a single and a double bond. Explicit hydrogen neighbours add theirs.
int count_hydrogens(const carbon_environment& e) {
    int halves = 0;
    for (const neighbour_slot& s : e.slot) halves += s.bond_type == 4 ? 3 : 2 * s.bond_type;
    int hydrogens = halves < 8 ? (8 - halves) / 2 : 0;
    for (const neighbour_slot& s : e.slot)
        if (s.atom && is(s.symbol, "H")) ++hydrogens;
    return hydrogens;
}

int main_group(const carbon_environment& e) {
    const neighbour_slot& first = e.slot[0];
    if (e.triple_count) {
        if (first.bond_type == 3 && is(first.symbol, "N")) return 8;
        if (first.bond_type == 3 && is(first.symbol, "C")) return 7;
        return 1;
    }
    if (!e.double_count) {
        if (e.hydrogens >= 0 && e.hydrogens <= 3) return 4 - e.hydrogens;
        warning_box("Logic error assigning main group.");
        return 0;
    }
    if (first.bond_type == 2 && is(first.symbol, "N")) return 6;
    if (first.bond_type == 2 && is(first.symbol, "O")) return 9;
    if ((first.bond_type == 2 || first.bond_type == 4) && is(first.symbol, "C")) return 5;
    return 1;
}

char element_letter(const char* symbol) {
    static const struct {
        const char* element;
        char letter;
    } LETTERS[] = {{"Cl", 'E'}, {"F", 'F'}, {"Br", 'G'}, {"H", 'H'}, {"I", 'I'},
                   {"O", 'O'},  {"S", 'S'}, {"P", 'X'},  {"Si", 'Y'}};
    for (const auto& l : LETTERS)
        if (is(symbol, l.element)) return l.letter;
    return 0;
}

// The letter of the neighbour in slot `s` (0: none) and whether it is bracketed as in a ring.
char slot_letter(const std::vector<carbon_environment>& all, const neighbour_slot& s, int* in_ring) {
    *in_ring = 0;
    if (!s.atom) return 0;
    if (!is(s.symbol, "C")) return element_letter(s.symbol);
    const carbon_environment& c = all[static_cast<size_t>(s.atom - 1)];
    static const char BY_HYDROGENS[] = {'D', 'C', 'B', 'A'};
    const char letter = c.hydrogens >= 0 && c.hydrogens <= 3 ? BY_HYDROGENS[c.hydrogens] : 0;
    *in_ring = letter != 'A' && c.in_ring != 0;
    return letter;
}

void find_letters(const std::vector<carbon_environment>& all, const carbon_environment& e, bool drawn_partner,
                  carbon_pattern& p) {
    int used = 0;
    for (const neighbour_slot& s : e.slot) {
        int in_ring = 0;
        const char letter = slot_letter(all, s, &in_ring);
        if (!letter) continue;
        p.letters[used] = letter;
        p.letters_in_ring[used] = in_ring;
        ++used;
    }
    // One code for one environment however the molecule was drawn: the partner of a multiple bond
    // keeps the first place, the other letters follow in ascending order (a bracketed ring carbon
    // after the same letter outside a ring), as the tables and their search expect them. In a ring
    // of alternating or aromatic bonds the partner is whichever neighbour the drawing made it, so
    // there every letter takes its place in the order.
    int first_in_ring = 0;
    const bool multiple = e.double_count || e.triple_count;
    const int fixed = multiple && !drawn_partner && slot_letter(all, e.slot[0], &first_in_ring) ? 1 : 0;
    std::pair<char, int> order[SLOTS];
    for (int k = 0; k < used; ++k) order[k] = {p.letters[k], p.letters_in_ring[k]};
    std::sort(order + fixed, order + used);
    for (int k = fixed; k < used; ++k) std::tie(p.letters[k], p.letters_in_ring[k]) = order[k];
}

void write_code(const carbon_pattern& p, char* text) {
    int at = std::snprintf(text, CARBON_PATTERN_SIZE, p.ring ? "(%d)-" : "%d-", p.main_group);
    for (int k = 0; k < SLOTS && p.letters[k]; ++k)
        at += std::snprintf(text + at, static_cast<size_t>(CARBON_PATTERN_SIZE - at),
                            p.letters_in_ring[k] ? "(%c)" : "%c", p.letters[k]);
}

// Runs the carbon shift search for the code as the typed command "JJC Pattern <code>" would.
outcome search_for(HWND window, const char* code) {
    static char line[CARBON_PATTERN_SIZE + 16];
    std::snprintf(line, sizeof line, "JJC Pattern %s", code);
    set_command_tokens(line);
    next_command_token(" \t");  // the command word
    return JJ_command(window, "13C");
}

}  // namespace

int JJC_pattern(const Molecule& molecule, int atom, char* text) {
    if (!valid_atom(molecule, atom) || !is(molecule.atoms[static_cast<size_t>(atom - 1)].symbol, "C"))
        return 2;
    std::vector<carbon_environment> all;
    try {
        all.resize(static_cast<size_t>(molecule.atom_count));
    } catch (const std::bad_alloc&) {
        warning_box("Memory allocation failure for JJC in JJCODE");
        return 0;
    }
    carbon_pattern pattern;
    for (int i = 0; i < molecule.atom_count; ++i) {
        carbon_environment& e = all[static_cast<size_t>(i)];
        e.id = i + 1;
        e.symbol = molecule.atoms[static_cast<size_t>(i)].symbol;
        find_neighbours(molecule, e);
        e.in_ring = first_ring_size(molecule.atoms[static_cast<size_t>(i)]);
        if (is(e.symbol, "C")) e.hydrogens = count_hydrogens(e);
    }
    const carbon_environment& e = all[static_cast<size_t>(atom - 1)];
    pattern.main_group = main_group(e);
    pattern.ring = e.in_ring != 0;
    const bool drawn_partner = e.slot[0].atom && in_conjugated_ring(molecule, all, atom, e.slot[0].atom);
    find_letters(all, e, drawn_partner, pattern);
    write_code(pattern, text);
    return 1;
}

outcome JJC_pattern_search(HWND window, const Molecule& molecule, int atom) {
    char code[CARBON_PATTERN_SIZE];
    const int made = JJC_pattern(molecule, atom, code);
    if (made == 2) return outcome::refused("The atom is no carbon of the molecule.", told_by::status);
    if (made != 1) return outcome::failed("The carbon pattern could not be made.", told_by::status);
    return search_for(window, code);
}
