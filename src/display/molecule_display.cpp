/*
 * Draws the listed molecules over the display and handles the mode, mouse position and edit
 * dialogs that act on the current one. Drawing maps each bond's two atoms to pixels and stores
 * these in the atoms; the hit test behind the pattern search and the pattern text reads the same
 * stored pixels, so it depends on an earlier drawing. The dialogs write into the current molecule
 * as the user types and keep a copy of the entry on show for Cancel. Bonds name their atoms by
 * numbers from 1, while the current atom and bond are indices from 0.
 */
#include "display/molecule_display.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/numeric.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "resources/molecule_dialogs.h"
#include "simulation/carbon_pattern.h"
#include "simulation/molecules.h"

namespace {

// Set between entering and leaving the mode. It decides whether the current molecule's frame is
// drawn, not whether the molecules are.
int molecule_active = 0;
int mouse_x = 0, mouse_y = 0;  // below the tool bar

// An atom is hit by a point less than this many pixels from it along both axes.
constexpr int HIT_REACH = 5;

molecule_view view_of(int width, int height) {
    molecule_view v;
    v.width = width;
    v.height = height;
    v.plot_height = get_plot_height(height);
    v.point_at = xpixel_to_point_f;
    return v;
}

// Reads the drawing size at the moment of the call, so a caller that holds no size of its own gets
// the mapping that is valid then.
molecule_view window_view() {
    return view_of(draw_width, draw_height);
}

// With 6 atoms, a bond to atom 0 or 7 fails. The drawing and counting loops skip such a bond, and
// they must test it before using its atom numbers as indices, because the bond dialog stores
// whatever number is typed.
bool bond_in_molecule(const Molecule& m, const Bond& b) {
    return b.atom1 >= 1 && b.atom1 <= m.atom_count && b.atom2 >= 1 && b.atom2 <= m.atom_count;
}

// The number has to be within 1..atom_count; draw_molecule makes sure of that with
// bond_in_molecule.
Atom& atom_of(Molecule& m, int number) {
    return m.atoms[static_cast<size_t>(number - 1)];
}

// The number of the first atom of `m` (in atom order) within reach of (x, y); 0 for none.
int atom_near(const Molecule& m, int x, int y) {
    // Where two atoms are both within reach, the lower number wins even if the other is nearer.
    for (int i = 0; i < m.atom_count; ++i) {
        const Atom& a = m.atoms[static_cast<size_t>(i)];
        if (std::abs(a.screen_x - x) < HIT_REACH && std::abs(a.screen_y - y) < HIT_REACH) return i + 1;
    }
    return 0;
}

// ---- Drawing ----------------------------------------------------------------------------------------

void line(DC& dc, int x1, int y1, int x2, int y2) {
    dc.move_to(x1, y1);
    dc.line_to(x2, y2);
}

// A bond of `type` from a to b: double bonds as two lines beside the axis, triple ones as the axis
// and those two, aromatic ones double and single in turn along the bond block.
void draw_bond(DC& dc, const Atom& a, const Atom& b, int type, int& aromatic) {
    // One end is widened to double first, so the subtraction is not done in int.
    const double dx = static_cast<double>(b.screen_x) - a.screen_x,
                 dy = static_cast<double>(b.screen_y) - a.screen_y;
    const double length = std::sqrt(dx * dx + dy * dy);
    int wx = 0, wy = 0;
    // Two ends on the same pixel have no direction; the offset then stays 0 and the division by
    // the length is avoided.
    if (length > 0) {
        // (wx, -wy) is the offset at right angles to the bond. It is a fifteenth of the length,
        // with a floor of one pixel before truncation: a level bond of 60 pixels has f = 4, dy = 0
        // and dx = 60, so wx = 0 and wy = 4, and the pair runs 4 pixels above and 4 below the
        // axis.
        const double f = std::max(1.0, length / 15);
        wx = trunc_to_int(f * dy / length);
        wy = trunc_to_int(f * dx / length);
    }
    auto pair = [&] {
        line(dc, a.screen_x + wx, a.screen_y - wy, b.screen_x + wx, b.screen_y - wy);
        line(dc, a.screen_x - wx, a.screen_y + wy, b.screen_x - wx, b.screen_y + wy);
    };
    switch (type) {
        case 2:
            pair();
            break;
        case 3:
            line(dc, a.screen_x, a.screen_y, b.screen_x, b.screen_y);
            pair();
            break;
        case 4:
            // The caller's flag carries over from one aromatic bond to the next, and bonds of
            // other types leave it alone. Six aromatic bonds in a row come out double, single,
            // double, single, double, single; what counts is their order in the list, not their
            // place in the ring.
            if (aromatic == 0) {
                pair();
                aromatic = 1;
            } else {
                line(dc, a.screen_x, a.screen_y, b.screen_x, b.screen_y);
                aromatic = 0;
            }
            break;
        default:
            line(dc, a.screen_x, a.screen_y, b.screen_x, b.screen_y);
            break;
    }
}

// Bonds of atom `number` that do not go to `partner`.
int other_bonds(const Molecule& m, int number, int partner) {
    // Counts bonds, not their order: a double bond to a third atom adds 1. A second bond to the
    // partner itself adds nothing.
    int k = 0;
    for (const Bond& b : m.bonds) {
        if (!bond_in_molecule(m, b)) continue;
        if (b.atom1 == number && b.atom2 != partner) ++k;
        if (b.atom2 == number && b.atom1 != partner) ++k;
    }
    return k;
}

// The element label of atom `number` seen from its bond partner: none for carbon, hydrogens
// written out for a terminal hydroxyl and for amines.
std::string element_label(const Molecule& m, int number, int partner, int bond_type) {
    const Atom& a = m.atoms[static_cast<size_t>(number - 1)];
    if (strcasecmp(a.symbol, "C") == 0) return "";
    if (strcasecmp(a.symbol, "O") == 0) {
        // A single bond and no other neighbour makes it a hydroxyl. The H is written on the side
        // away from the partner: an oxygen left of its partner reads HO, one to the right or
        // straight above or below reads OH.
        if (bond_type != 1 || other_bonds(m, number, partner) != 0) return "O";
        return a.screen_x < m.atoms[static_cast<size_t>(partner - 1)].screen_x ? "HO" : "OH";
    }
    if (strcasecmp(a.symbol, "N") == 0) {
        // A nitrogen with three or more other bonds carries no hydrogen either.
        static const char* const BY_OTHER_BONDS[] = {"NH2", "NH", "N"};
        // The index is capped at 2 to stay within the table: no other bond gives NH2, one gives
        // NH, two or more give N.
        const int k = other_bonds(m, number, partner);
        return BY_OTHER_BONDS[k < 2 ? k : 2];
    }
    return a.symbol;
}

void draw_labels(DC& dc, const Molecule& m) {
    // Text is placed by its baseline, so half a line below the atom brings the label about level
    // with it, and the atom number goes one full line lower. With a line height of 16 the
    // baselines lie 8 and 24 pixels below the atom. An atom with several bonds is written once for
    // each of them, at the same place.
    const int L = line_height;
    for (const Bond& b : m.bonds) {
        if (!bond_in_molecule(m, b)) continue;
        const int ends[2][2] = {{b.atom1, b.atom2}, {b.atom2, b.atom1}};
        for (const auto& e : ends) {
            const Atom& a = m.atoms[static_cast<size_t>(e[0] - 1)];
            if (get_atom_numbers_shown())
                dc.text_out(a.screen_x, a.screen_y + L + L / 2, std::to_string(a.id));
        }
        for (const auto& e : ends) {
            const Atom& a = m.atoms[static_cast<size_t>(e[0] - 1)];
            const std::string label = element_label(m, e[0], e[1], b.type);
            if (!label.empty()) dc.text_out(a.screen_x, a.screen_y + L / 2, label);
        }
    }
}

void draw_molecule(const view_context& view, DC& dc, Molecule& m, const molecule_view& v) {
    HPEN pen = create_pen(PS_SOLID, m.pen_width, m.pen_color);
    dc.select_object(pen);
    // The frame is computed before draw_drag_rect, which is passed no rectangle. It is drawn for
    // the current molecule in molecule mode and left out on paper.
    if (&m == get_current_molecule()) {
        compute_molecule_frame(m, v);
        if (!view.on_paper && molecule_active) draw_drag_rect(dc, ZoomBrush);
    }
    // Starts at 0 for each molecule, so its first aromatic bond is drawn double whatever the
    // molecule before it ended with.
    int aromatic = 0;
    for (const Bond& b : m.bonds) {
        if (!bond_in_molecule(m, b)) continue;
        Atom& a1 = atom_of(m, b.atom1);
        Atom& a2 = atom_of(m, b.atom2);
        // Both ends need their pixels before draw_bond reads them. The values stay in the atoms
        // for draw_labels and for later hit tests.
        for (Atom* a : {&a1, &a2}) {
            a->screen_x = molecule_screen_x(m, v, a->x);
            a->screen_y = molecule_screen_y(m, v, a->y);
        }
        draw_bond(dc, a1, a2, b.type, aromatic);
    }
    // Comes after all the bonds, so that the opaque text covers the line ends beneath it.
    draw_labels(dc, m);
    // The molecule's pen must be deselected before it is deleted. The caller's own pen is put back
    // in draw_molecules.
    dc.select_object(BlackPen);
    delete_object(pen);
}

// ---- Dialogs ----------------------------------------------------------------------------------------

// Previous and Next move the index within 0..count-1 and end the dialog with 2, so that it opens
// again on the new entry; at either end a beep.
void step(HWND dialog, int32_t& index, int count, int by) {
    // With 3 entries and index 2, Next would give 3: it beeps and the dialog stays open on the
    // last entry. The index is the molecule's own, so the step outlasts the dialog.
    const int next = index + by;
    if (next < 0 || next >= count) {
        message_beep(0);
        return;
    }
    index = next;
    end_dialog(dialog, 2);
}

// Previous, Next, Cancel (the kept values back) and OK of both dialogs.
template <typename Edit>
void dialog_command(HWND dialog, Edit& edit, int id, int next_id, int previous_id) {
    // The results are 0 for Cancel, 1 for OK and 2 for a step, and run_editor acts on them. OK
    // stores nothing, since the edits are already in the molecule.
    if (id == next_id) {
        step(dialog, edit.index(), edit.count(), 1);
    } else if (id == previous_id) {
        step(dialog, edit.index(), edit.count(), -1);
    } else if (id == DIALOG_ID_CANCEL) {
        edit.restore();
        end_dialog(dialog, 0);
    } else if (id == DIALOG_ID_OK) {
        end_dialog(dialog, 1);
    }
}

// Works on the molecule itself through m, so current_atom must be within 0..atom_count-1 when the
// dialog opens.
struct atom_edit {
    Molecule* m = nullptr;
    Atom kept;
    Atom& atom() const { return m->atoms[static_cast<size_t>(m->current_atom)]; }
    int32_t& index() const { return m->current_atom; }
    int count() const { return m->atom_count; }
    // Number, symbol and coordinates as they were when the dialog opened.
    void restore() const {
        // Puts back just the fields the dialog edits; the pixels from the last drawing stay.
        Atom& a = atom();
        a.id = kept.id;
        a.x = kept.x;
        a.y = kept.y;
        a.z = kept.z;
        std::memcpy(a.symbol, kept.symbol, sizeof a.symbol);
    }
};

void atom_proc(HWND dialog, const dialog_event& event) {
    auto* edit = dialog_context<atom_edit>(dialog, event);
    if (!edit) return;
    Atom& a = edit->atom();
    switch (event.kind) {
        case DIALOG_INIT:
            // Taken at each opening, so after Previous or Next the copy is of the new entry, and
            // Cancel no longer undoes changes made to the one before.
            edit->kept = a;
            set_field_int(dialog, ATOM_ID, a.id);
            set_dialog_text(dialog, ATOM_SYMBOL, a.symbol);
            set_field_real(dialog, ATOM_X, "% 9.3f", a.x);
            set_field_real(dialog, ATOM_Y, "% 9.3f", a.y);
            set_field_real(dialog, ATOM_Z, "% 9.3f", a.z);
            set_dialog_focus(dialog, ATOM_ID, true);
            break;
        // Each change goes into the atom at once, which is why Cancel needs the kept copy.
        case DIALOG_EDIT_CHANGED:
            switch (event.id) {
                case ATOM_ID:
                    a.id = get_field_int(dialog, ATOM_ID);
                    break;
                case ATOM_SYMBOL:
                    get_dialog_text(dialog, ATOM_SYMBOL, a.symbol, ATOM_SYMBOL_SIZE);
                    break;
                case ATOM_X:
                    a.x = static_cast<float>(get_field_real(dialog, ATOM_X));
                    break;
                case ATOM_Y:
                    a.y = static_cast<float>(get_field_real(dialog, ATOM_Y));
                    break;
                case ATOM_Z:
                    a.z = static_cast<float>(get_field_real(dialog, ATOM_Z));
                    break;
                default:
                    break;
            }
            break;
        case DIALOG_COMMAND:
            dialog_command(dialog, *edit, event.id, ATOM_NEXT, ATOM_PREVIOUS);
            break;
        default:
            break;
    }
}

// The counterpart of atom_edit for bonds. Its restore copies the whole bond back, as the dialog
// can change the number, both atoms, type, stereo and topology.
struct bond_edit {
    Molecule* m = nullptr;
    Bond kept;
    Bond& bond() const { return m->bonds[static_cast<size_t>(m->current_bond)]; }
    int32_t& index() const { return m->current_bond; }
    int count() const { return m->bond_count; }
    void restore() const { bond() = kept; }
};

// The bond's fields by their edit ids.
int32_t* bond_field(Bond& b, int id) {
    switch (id) {
        case BOND_ID:
            return &b.id;
        case BOND_ATOM1:
            return &b.atom1;
        case BOND_ATOM2:
            return &b.atom2;
        case BOND_TYPE:
            return &b.type;
        case BOND_STEREO:
            return &b.stereo;
        case BOND_TOPOLOGY:
            return &b.topology;
        default:
            // Lets bond_proc ignore a change reported by any other control.
            return nullptr;
    }
}
// Filling the dialog dereferences bond_field without a test, so an id added here needs a case
// there too.
constexpr int BOND_FIELDS[] = {BOND_ID, BOND_ATOM1, BOND_ATOM2, BOND_TYPE, BOND_STEREO, BOND_TOPOLOGY};

void bond_proc(HWND dialog, const dialog_event& event) {
    auto* edit = dialog_context<bond_edit>(dialog, event);
    if (!edit) return;
    Bond& b = edit->bond();
    switch (event.kind) {
        case DIALOG_INIT:
            edit->kept = b;
            for (int id : BOND_FIELDS) set_field_int(dialog, id, *bond_field(b, id));
            set_dialog_focus(dialog, BOND_ID, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (int32_t* field = bond_field(b, event.id)) *field = get_field_int(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            dialog_command(dialog, *edit, event.id, BOND_NEXT, BOND_PREVIOUS);
            break;
        default:
            break;
    }
}

// Opens the dialog again while it ends with 2 (Previous, Next); redraws after OK.
template <typename Edit>
void run_editor(HWND window, const dialog_template& tmpl, dialog_proc proc, int count) {
    // Without a molecule or an entry the dialog does not open, as there would be nothing for the
    // index to refer to.
    Molecule* m = get_current_molecule();
    if (!m || count < 1) return;
    Edit edit;
    edit.m = m;
    int result = 0;
    // The same edit object serves every opening; after a step its index already points to the new
    // entry, and the dialog fills itself from that.
    do {
        result = run_dialog(window, tmpl, proc, &edit);
    } while (result == 2);
    if (result == 1) redraw_after_command(window);
}

}  // namespace

void install_molecule_window() {
    install_molecule_window_hooks({window_view, set_drag_rect});
}

int is_molecule_active() {
    return molecule_active;
}

outcome enter_molecule_mode(HWND window) {
    // The mode is entered before a file is asked for. If no list exists and none can be read,
    // exit_molecule_mode takes back the flag, title and menu.
    molecule_active = 1;
    set_mode_menu(window, MODE_MENU_MOLE);
    show_subroutine_title("Molecule");
    if (!molecule_list_exists() && !read_mol_file(window).ok()) {
        exit_molecule_mode(window);
        return outcome::failed("ML: no molecule file was read.", told_by::status);
    }
    return outcome::done();
}

void exit_molecule_mode(HWND window) {
    // The list is left alone, so the molecules are still drawn after the mode ends, without the
    // frame.
    molecule_active = 0;
    show_base_title();
    restore_main_menu(window);
    set_window_cursor(window, CURSOR_ARROW);
    set_cursor(CURSOR_ARROW);
}

void draw_molecules(const view_context& view, DC& dc, int width, int height) {
    if (!get_molecule_list()) return;
    HBRUSH brush = create_solid_brush(get_background_color());
    HBRUSH old_brush = dc.select_object(brush);
    // The caller's pen is saved here because draw_molecule leaves BlackPen selected after each
    // molecule.
    HPEN old_pen = dc.select_object(BlackPen);
    select_molecule_font(dc);
    // draw_labels counts on this alignment: text centred on the atom's x, with its y as the
    // baseline.
    const unsigned old_align = dc.set_text_align(TA_CENTER | TA_BASELINE);
    const int old_mode = dc.set_bk_mode(OPAQUE);
    const molecule_view v = view_of(width, height);
    for (Molecule* m = get_molecule_list(); m; m = m->next) draw_molecule(view, dc, *m, v);
    dc.set_bk_mode(old_mode);
    dc.set_text_align(old_align);
    dc.select_object(old_pen);
    // The brush is deselected before it is deleted.
    dc.select_object(old_brush);
    delete_object(brush);
    // The font is not saved like the pen and brush; the device is left with the axis font
    // selected.
    select_axis_font(dc);
}

// Keeps the point for show_pattern_at_cursor, which is given none. It has to be in the coordinates
// of the atoms' stored pixels, hence without the tool bar's height.
void set_molecule_mouse_position(int x, int y) {
    mouse_x = x;
    mouse_y = y;
}

outcome pattern_search_at_point(HWND window, int x, int y) {
    const Molecule* m = get_current_molecule();
    if (!m) return outcome::done();
    // Atom numbers start at 1, so 0 means that no atom was hit; that counts as done, not as a
    // failure.
    if (const int atom = atom_near(*m, x, y)) return JJC_pattern_search(window, *m, atom);
    return outcome::done();
}

void show_pattern_at_cursor(HWND window) {
    const Molecule* m = get_current_molecule();
    if (!molecule_list_exists() || !m) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    // The text goes straight to the window, so the tool bar's height is added here, unlike in the
    // stored mouse position.
    const int x = char_width, y = toolbar_height + line_height;
    // Blanks out the pattern of an earlier call, which may be longer than the new one. Away from
    // any atom the code stays empty and the line remains blank.
    dc->text_out(x, y, std::string(79, ' '));
    char code[CARBON_PATTERN_SIZE] = "";
    if (const int atom = atom_near(*m, mouse_x, mouse_y)) {
        // Any result but 1 discards what may have been put into the buffer.
        if (JJC_pattern(*m, atom, code) != 1) code[0] = 0;
    }
    dc->text_out(x, y, code);
}

void edit_atoms(HWND window) {
    if (const Molecule* m = get_current_molecule())
        run_editor<atom_edit>(window, ATOM_DIALOG, atom_proc, m->atom_count);
}

void edit_bonds(HWND window) {
    if (const Molecule* m = get_current_molecule())
        run_editor<bond_edit>(window, BOND_DIALOG, bond_proc, m->bond_count);
}

void choose_molecule_line_color(HWND window) {
    // Nothing is redrawn here; draw_molecule makes its pen from this colour at the next drawing.
    if (Molecule* m = get_current_molecule()) m->pen_color = choose_color(window, m->pen_color);
}

void reset_molecule_display_state() {
    // Resets the variables alone; the title, menu and cursor are put back by exit_molecule_mode.
    molecule_active = 0;
    mouse_x = mouse_y = 0;
}
