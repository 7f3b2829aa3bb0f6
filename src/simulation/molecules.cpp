/*
 * Keeps a linked list of molecules with one of them current, fills it from mol files, and maps
 * atom coordinates to pixels. Reading a file finds the counts, allocates the whole molecule at the
 * list's tail, fills atoms and then bonds, and takes the molecule out again if a line fails.
 * Position and scale are stored as fractions of the drawing size, so pixels depend on the view
 * passed in, which comes from an installed hook or else from the drawing area. The bounding frame
 * and its centre ratios, once computed, let a dragged rectangle be turned back into scale and
 * origin. The list, the current pointer, the display flags and the hooks are file-level state.
 */
#include "simulation/molecules.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/c_locale.h"
#include "data/cdff_header.h"
#include "data/chained_list.h"
#include "data/numeric.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/window_state.h"
#include "simulation/topology.h"

namespace {

// The list holds the molecules; current_molecule is either null or points at one of them, so
// whatever takes a molecule out of the list must also move this pointer.
Molecule* molecule_list = nullptr;
Molecule* current_molecule = nullptr;
int molecule_show = 0;
int atom_numbers_shown = 0;
molecule_window_hooks window_hooks;

}  // namespace

// The counts repeat the vector sizes and must stay equal to them: the reader indexes the vectors
// up to the counts, and scale_molecule divides sums over the vectors by them. Bonds come first in
// the argument list.
Molecule::Molecule(int bond_total, int atom_total)
    : atoms(static_cast<size_t>(atom_total)),
      bonds(static_cast<size_t>(bond_total)),
      atom_count(atom_total),
      bond_count(bond_total) {}

// ---- View ----------------------------------------------------------------------------------------

void install_molecule_window_hooks(const molecule_window_hooks& hooks) {
    // The two pointers are copied. Either may be null, since each is tested before its call.
    window_hooks = hooks;
}

// In the fallback view point_at stays null, which makes scale_molecule store 0 as origin_point.
molecule_view current_molecule_view() {
    if (window_hooks.view) return window_hooks.view();
    molecule_view v;
    v.width = draw_width;
    v.height = draw_height;
    v.plot_height = draw_height;
    return v;
}

namespace {

// trunc(size x origin) + trunc(size x scale x value), each product truncated on its own; a
// molecule scaled or placed far off the drawing stays within the range pixels are drawn in.
int to_pixel(int size, float origin, float scale, float value) {
    // Truncating each product separately can differ by a pixel from truncating the sum: size 101,
    // origin 0.5, scale 0.25, value 3 gives 50 + 75 = 125, not 126. The sum is formed in double
    // because two large ints could overflow.
    const double at = trunc_to_int(static_cast<double>(size * origin));
    return trunc_to_int(at + trunc_to_int(static_cast<double>(size * scale * value)));
}

}  // namespace

int molecule_screen_x(const Molecule& m, const molecule_view& v, float x) {
    return to_pixel(v.width, m.origin_x, m.scale_x, x);
}

// Vertical fractions refer to the plot height, not to the whole drawing height.
int molecule_screen_y(const Molecule& m, const molecule_view& v, float y) {
    return to_pixel(v.plot_height, m.origin_y, m.scale_y, y);
}

// ---- The list ---------------------------------------------------------------------------------------

Molecule* get_molecule_list() {
    return molecule_list;
}

Molecule* get_current_molecule() {
    return current_molecule;
}

Molecule* new_molecule(int bonds, int atoms) {
    // A negative count would turn into a huge size_t in the constructor.
    if (bonds < 0 || atoms < 0) return nullptr;
    Molecule* m = nullptr;
    // The constructor sizes both vectors, so their allocation failures are caught here as well;
    // the list and the current molecule are then still unchanged.
    try {
        m = new Molecule(bonds, atoms);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    append_to_list(molecule_list, m);
    current_molecule = m;
    return m;
}

void remove_molecule(Molecule* m) {
    if (!m) return;
    // `before` trails the search by one node. It stays null when m is the head or the list is
    // empty, and ends at the tail when m is not found; the two checks below tell these cases
    // apart, so a foreign pointer is neither unlinked nor deleted.
    Molecule* before = nullptr;
    for (Molecule* p = molecule_list; p && p != m; p = p->next) before = p;
    if (before) {
        if (before->next != m) return;  // not in the list
        before->next = m->next;
        current_molecule = before;
    } else {
        if (molecule_list != m) return;
        molecule_list = m->next;
        current_molecule = molecule_list;
    }
    // The base class destructor is virtual, so deleting through the base pointer still releases
    // the atoms and bonds.
    DisplayObject* object = m;
    delete object;
}

void free_molecule_list() {
    free_display_list(molecule_list);
    current_molecule = nullptr;
}

int molecule_list_exists() {
    return molecule_list ? 1 : 0;
}

void delete_current_molecule() {
    remove_molecule(current_molecule);
}

void next_molecule() {
    if (!current_molecule) return;
    // In a list of one the molecule follows itself, and its frame is simply computed again.
    current_molecule = current_molecule->next ? current_molecule->next : molecule_list;
    compute_molecule_frame(*current_molecule, current_molecule_view());
}

void increment_molecule_line_width() {
    if (!current_molecule) return;
    ++current_molecule->pen_width;
    ++current_molecule->print_pen_width;
}

void decrement_molecule_line_width() {
    if (!current_molecule) return;
    // Each width has its own floor of 1, so the two can drift apart: 3 and 1 become 2 and 1.
    if (current_molecule->pen_width > 1) --current_molecule->pen_width;
    if (current_molecule->print_pen_width > 1) --current_molecule->print_pen_width;
}

void toggle_atom_numbers() {
    atom_numbers_shown = !atom_numbers_shown;
}

int get_atom_numbers_shown() {
    return atom_numbers_shown;
}

int get_molecule_show() {
    return molecule_show;
}

void set_molecule_show(int on) {
    molecule_show = on;
}

int get_molecule_shown() {
    return get_molecule_show();
}

void set_molecule_shown(int on) {
    set_molecule_show(on);
}

// ---- Rings ----------------------------------------------------------------------------------------

void add_ring(Atom& atom, int size, int number) {
    // Number 0 marks a free slot, so a ring stored under number 0 would be overwritten by the next
    // one.
    for (int k = 0; k < ATOM_RING_SLOTS; ++k) {
        if (atom.ring_number[k] != 0) continue;
        atom.ring_size[k] = size;
        atom.ring_number[k] = number;
        return;
    }
}

int ring_size_at(const Atom& atom, int slot) {
    return slot >= 0 && slot < ATOM_RING_SLOTS ? atom.ring_size[slot] : 0;
}

int ring_number_at(const Atom& atom, int slot) {
    return slot >= 0 && slot < ATOM_RING_SLOTS ? atom.ring_number[slot] : 0;
}

// ---- Placing ----------------------------------------------------------------------------------------

int scale_molecule(Molecule& m, const molecule_view& v) {
    // Lengths are measured in the drawing plane; z does not count.
    double sum = 0;
    for (const Bond& b : m.bonds) {
        const int ends[2] = {b.atom1, b.atom2};
        for (int e = 0; e < 2; ++e) {
            // The check must precede the indexing below. Nothing in the molecule has been written
            // yet, so a refusal leaves it as it was.
            if (ends[e] >= 1 && ends[e] <= m.atom_count) continue;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "Bond ID = %d has Atom %d ID = %d which is outside legal range.", b.id, e + 1,
                          ends[e]);
            warning_box(message_buffer);
            return 0;
        }
        const Atom& a1 = m.atoms[static_cast<size_t>(b.atom1 - 1)];
        const Atom& a2 = m.atoms[static_cast<size_t>(b.atom2 - 1)];
        const double dx = static_cast<double>(a2.x) - a1.x, dy = static_cast<double>(a2.y) - a1.y;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    m.mean_bond_length = m.bond_count > 0 ? static_cast<float>(sum / m.bond_count) : 0.0f;
    // With a mean length of 1.5 the scale is 0.06, so a horizontal bond of 1.5 spans 0.09 of the
    // width, 90 pixels out of 1000. Without bonds the scale is 0 and all atoms fall on the origin.
    m.scale_x = m.mean_bond_length / 25.0f;
    m.scale_y = m.mean_bond_length / 25.0f;

    // Moving the centroid to 0 puts it on the origin pixel: x values 1, 2 and 6 have centroid 3
    // and become -2, -1 and 3.
    if (m.atom_count > 0) {
        double cx = 0, cy = 0, cz = 0;
        for (const Atom& a : m.atoms) {
            cx += a.x;
            cy += a.y;
            cz += a.z;
        }
        cx /= m.atom_count;
        cy /= m.atom_count;
        cz /= m.atom_count;
        for (Atom& a : m.atoms) {
            a.x = static_cast<float>(a.x - cx);
            a.y = static_cast<float>(a.y - cy);
            a.z = static_cast<float>(a.z - cz);
        }
    }
    // For a drawing 600 high with a plot height of 400, origin_y becomes 300 / 400 = 0.75, which
    // to_pixel turns back into row 300.
    m.origin_x = 0.5f;
    // The origin lands in the middle of the whole drawing, not of the plot.
    m.origin_y = v.plot_height > 0 ? (v.height / 2.0f) / static_cast<float>(v.plot_height) : 0.5f;
    // The same truncated product as the first term of to_pixel, so the data point belongs to the
    // column where x = 0 is drawn.
    m.origin_point = v.point_at ? v.point_at(trunc_to_int(static_cast<double>(v.width * m.origin_x))) : 0.0f;
    return 1;
}

void compute_molecule_frame(Molecule& m, const molecule_view& v) {
    if (m.atom_count < 1) return;
    float xmin = m.atoms[0].x, xmax = xmin, ymin = m.atoms[0].y, ymax = ymin;
    for (const Atom& a : m.atoms) {
        if (a.x < xmin) xmin = a.x;
        if (a.x > xmax) xmax = a.x;
        if (a.y < ymin) ymin = a.y;
        if (a.y > ymax) ymax = a.y;
    }
    // A molecule flat along an axis (one atom, a straight diatomic) has no extent to divide by.
    m.centre_ratio_x = xmax > xmin ? ((xmin + xmax) * 0.5f) / (xmax - xmin) : 0.0f;
    // Midpoint and range grow alike under scaling, so the ratio survives a resize. A range from -1
    // to 3 has midpoint 1 and width 4, ratio 0.25.
    m.centre_ratio_y = ymax > ymin ? ((ymin + ymax) * 0.5f) / (ymax - ymin) : 0.0f;
    m.frame[0] = molecule_screen_x(m, v, xmin);
    m.frame[1] = molecule_screen_y(m, v, ymin);
    m.frame[2] = molecule_screen_x(m, v, xmax);
    m.frame[3] = molecule_screen_y(m, v, ymax);
    // The frame is stored as left, top, right, bottom, but the hook takes left, right, top,
    // bottom, hence the index order 0, 2, 1, 3.
    if (window_hooks.frame_to_rubber_band)
        window_hooks.frame_to_rubber_band(m.frame[0], m.frame[2], m.frame[1], m.frame[3], 10);
}

// Relies on frame and centre ratios being those of the present atoms, as compute_molecule_frame
// leaves them; the atoms themselves are not looked at.
void fit_molecule_into(Molecule& m, const molecule_view& v, int left, int right, int top, int bottom) {
    // The differences are taken in 64 bits because two distant int edges could overflow an int.
    const int64_t old_width = int64_t{m.frame[2]} - m.frame[0], old_height = int64_t{m.frame[3]} - m.frame[1];
    const int64_t new_width = int64_t{right} - left, new_height = int64_t{bottom} - top;
    // A pure move skips the scaling, so the scales stay exactly as they were.
    if (new_width != old_width || new_height != old_height) {
        // An old extent of 0 gives no ratio to scale by: that axis keeps its scale.
        if (old_width != 0) m.scale_x *= static_cast<float>(new_width) / static_cast<float>(old_width);
        if (old_height != 0) m.scale_y *= static_cast<float>(new_height) / static_cast<float>(old_height);
    }
    // The origin lies the centre ratio times the new extent away from the rectangle's centre. For
    // edges 100 and 300 and ratio 0.25 that is 200 - 50 = 150, or 0.15 of a width of 1000. A view
    // without extent keeps the old origin on that axis.
    const float cx = left + new_width * 0.5f, cy = top + new_height * 0.5f;
    if (v.width > 0)
        m.origin_x =
            static_cast<float>(trunc_to_int(cx - m.centre_ratio_x * new_width)) / static_cast<float>(v.width);
    if (v.plot_height > 0)
        m.origin_y = static_cast<float>(trunc_to_int(cy - m.centre_ratio_y * new_height)) /
                     static_cast<float>(v.plot_height);
    // The rectangle is stored as given, not recomputed from the atoms, so pixel truncation does
    // not enter the old extents of the next fit.
    m.frame[0] = left;
    m.frame[1] = top;
    m.frame[2] = right;
    m.frame[3] = bottom;
}

void fit_molecule_to_rect(int left, int right, int top, int bottom) {
    if (current_molecule)
        fit_molecule_into(*current_molecule, current_molecule_view(), left, right, top, bottom);
}

// ---- Reading ----------------------------------------------------------------------------------------

namespace {

constexpr int MOL_LINE_SIZE = 127;
constexpr char BLANKS[] = " \t";

// The blank-separated words of one line (the line's buffer is cut up).
struct words {
    // These point into the caller's buffer, which must outlive this object. Entries from count on
    // are null, so callers compare count before converting a word.
    char* word[16] = {};
    int count = 0;
    explicit words(char* line) {
        char* save = nullptr;
        // Runs of blanks count as one separator, so fields are known by their order, not their
        // column. Words after the sixteenth are dropped.
        for (char* w = strtok_r(line, BLANKS, &save); w && count < 16; w = strtok_r(nullptr, BLANKS, &save))
            word[count++] = w;
    }
    int integer(int i) const {
        // Text that does not start with a number gives 0, and trailing characters are ignored;
        // values beyond 32 bits are clamped.
        const long value = std::strtol(word[i], nullptr, 10);
        if (value > INT32_MAX) return INT32_MAX;
        if (value < INT32_MIN) return INT32_MIN;
        return static_cast<int>(value);
    }
    bool real(int i, float* out) const {
        const double value = std::strtod(word[i], nullptr);
        // Refuses infinities, NaN and magnitudes above 1e15, leaving *out untouched. A word that
        // is no number at all passes as 0.
        if (!std::isfinite(value) || std::fabs(value) > 1e15) return false;
        *out = static_cast<float>(value);
        return true;
    }
};

bool is_counts_line(char* line) {
    // Splitting cuts up its buffer, so it works on a copy; read_counts still needs the whole line.
    char copy[MOL_LINE_SIZE + 1];
    std::snprintf(copy, sizeof copy, "%s", line);
    const words w(copy);
    for (int i = 0; i < w.count; ++i)
        if (strcasecmp(w.word[i], "V2000") == 0 || strcasecmp(w.word[i], "V3000") == 0) return true;
    return false;
}

// Atom line: x y z symbol mass-difference charge stereo-parity hydrogen-count.
bool read_atom(std::FILE* in, Atom& atom, int id) {
    char line[MOL_LINE_SIZE + 1];
    if (!read_file_line(line, MOL_LINE_SIZE, in)) return false;
    const words w(line);
    if (w.count < 8) return false;
    // A failure here can leave the atom half filled, which is harmless only because the caller
    // then discards the whole molecule.
    if (!w.real(0, &atom.x) || !w.real(1, &atom.y) || !w.real(2, &atom.z)) return false;
    atom.id = id;
    atom.y = -atom.y;
    // Longer symbols are cut to 9 characters and the terminator.
    std::snprintf(atom.symbol, ATOM_SYMBOL_SIZE, "%s", w.word[3]);
    atom.mass_difference = w.integer(4);
    atom.charge = w.integer(5);
    atom.stereo_parity = w.integer(6);
    atom.hydrogen_count = w.integer(7);
    return true;
}

// Bond line: atom1 atom2 type [stereo [(skipped) [topology]]]. 0 on a short line, -1 after the
// message of an atom outside the molecule.
int read_bond(std::FILE* in, Bond& bond, int id, int atom_count) {
    char line[MOL_LINE_SIZE + 1];
    if (!read_file_line(line, MOL_LINE_SIZE, in)) return 0;
    const words w(line);
    if (w.count < 3) return 0;
    bond.id = id;
    bond.atom1 = w.integer(0);
    bond.atom2 = w.integer(1);
    bond.type = w.integer(2);
    // Word 4 is never read, so topology needs at least six words: "1 2 1 0 0 1" gives topology 1,
    // while "1 2 1 0" leaves it 0.
    bond.stereo = w.count > 3 ? w.integer(3) : 0;
    bond.topology = w.count > 5 ? w.integer(5) : 0;
    const int ends[2] = {bond.atom1, bond.atom2};
    for (int e = 0; e < 2; ++e) {
        if (ends[e] >= 1 && ends[e] <= atom_count) continue;
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Bond ID = %d has Atom%d ID = %d which is outside of legal range.", id, e + 1, ends[e]);
        warning_box(message_buffer);
        return -1;
    }
    return 1;
}

// The counts line's atom and bond counts; false without one, or with counts no file can hold.
bool read_counts(std::FILE* in, int* atoms, int* bonds) {
    char line[MOL_LINE_SIZE + 1];
    // Skips the header lines, however many there are, until a line carries a version word; the end
    // of the file ends the search.
    for (;;) {
        if (!read_file_line(line, MOL_LINE_SIZE, in)) return false;
        if (is_counts_line(line)) break;
    }
    const words w(line);
    if (w.count < 2) return false;
    *atoms = w.integer(0);
    *bonds = w.integer(1);
    // One atom without bonds is enough. The limits are applied before anything is allocated from
    // these counts.
    return *atoms >= 1 && *atoms <= MOL_COUNT_LIMIT && *bonds >= 0 && *bonds <= MOL_COUNT_LIMIT;
}

bool read_blocks(std::FILE* in, Molecule& m) {
    // Atom i gets number i + 1, which is what lets a bond's atom number minus 1 serve as index.
    // Both failure codes of read_bond end the reading alike.
    for (int i = 0; i < m.atom_count; ++i)
        if (!read_atom(in, m.atoms[static_cast<size_t>(i)], i + 1)) return false;
    for (int j = 0; j < m.bond_count; ++j)
        if (read_bond(in, m.bonds[static_cast<size_t>(j)], j + 1, m.atom_count) != 1) return false;
    return true;
}

}  // namespace

int read_mol_file_at(const char* path) {
    std::FILE* in = open_for_reading(path);
    if (!in) return 0;
    // strtod takes its decimal separator from the C locale, so this object has to live until the
    // blocks are parsed.
    const c_numeric_scope c_numbers;
    int atoms = 0, bonds = 0;
    if (!read_counts(in, &atoms, &bonds)) {
        std::fclose(in);
        return 0;
    }
    // remove_molecule makes the predecessor current, which need not be the earlier choice: with A
    // and B listed and A current, a failed third file would leave B current without this pointer.
    Molecule* previous = current_molecule;
    Molecule* m = new_molecule(bonds, atoms);
    if (!m) {
        std::fclose(in);
        warning_box("Could not allocate mol file memory in Molecule");
        return 0;
    }
    const bool complete = read_blocks(in, *m);
    std::fclose(in);
    if (!complete) {
        remove_molecule(m);
        current_molecule = previous;
        return 0;
    }
    const molecule_view v = current_molecule_view();
    compute_molecule_frame(*m, v);
    // The result can be ignored: read_bond has already refused every bond that would fail the
    // check.
    scale_molecule(*m, v);
    set_molecule_show(1);
    find_molecule_rings(*m);
    return 1;
}

outcome read_mol_file(HWND window) {
    char path[PATH_SIZE] = "*.mol", name[PATH_SIZE] = "";
    // path goes in as the file pattern and is then read as the chosen file's path.
    if (!open_file_dialog(window, path, name)) return outcome::cancelled("No mol file was chosen.");
    if (!read_mol_file_at(path))
        return outcome::failed(formatted_text("%s holds no molecule kavo can read.", path), told_by::status);
    redraw_after_command(window);
    return outcome::done();
}

// The installed window hooks are kept.
void reset_molecule_state() {
    free_molecule_list();
    molecule_show = 0;
    atom_numbers_shown = 0;
}
