/*
 * Lets the user edit the spin system, the solver and the virtual-sample values in modal dialogs,
 * and draws the simulated spectrum over the display. The dialog procedures write each accepted
 * edit straight into the shared live data, so every dialog first takes a copy and Cancel writes
 * that copy back. The number a dialog ends with tells the function that opened it what follows: 1
 * goes on, 2 leads to the partner dialog, 0 reports a cancelled outcome. Both curves take their
 * point range, base line and vertical factor from one helper, so that they line up with each
 * other.
 */
#include "display/ns_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/units.h"
#include "data/wait_cursor.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "platform/dialog.h"
#include "resources/ns_dialogs.h"
#include "simulation/ns_mode.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"

namespace {

constexpr int NUMBER_FIELD = 14;  // characters of a numeric field that are read

// One character more than asked for is requested, for the terminator, and never more than the
// buffer holds: 14 characters pass a size of 15, 79 pass 80. Text that does not start with a
// number, an empty field included, gives 0, so callers that need a positive value have to test for
// it.
float field_number(HWND dialog, int id, int characters = NUMBER_FIELD) {
    char text[81];
    get_dialog_text(dialog, id, text, std::min<int>(characters + 1, sizeof text));
    return std::strtof(text, nullptr);
}

// ---- SIMDATA_1 --------------------------------------------------------------------------------------

// What the dialog puts back on CANCEL: the values of this opening's start.
struct shift_dialog_state {
    spin_system kept;
    int solver = 1;
    bool refilling = false;
};

// Shifts are stored in ppm whichever unit is shown, and Hz is made here by multiplying with the
// spectrometer frequency: 1.5 ppm at 400 MHz shows as 600.000. Fields beyond the spin count get
// the blank text.
void show_shifts(HWND dialog, const spin_system& s) {
    const bool hz = get_NS_shift_units_hz();
    for (int i = 0; i < MAX_SPINS; ++i) {
        if (i < s.spins)
            set_field_real(dialog, SIM_SHIFT_1 + i, "%9.3f",
                           hz ? s.shift_ppm[i] * s.spectrometer_mhz : s.shift_ppm[i]);
        else
            set_dialog_text(dialog, SIM_SHIFT_1 + i, s.blank_text);
    }
}

// One letter per spin: cut to the count, or extended by repeating the last letter ("H" when none).
void fit_nuclei(spin_system& s) {
    // The length is bounded because a full set of letters need not be followed by a terminator
    // within the first MAX_SPINS characters.
    int length = static_cast<int>(strnlen(s.nuclei, MAX_SPINS));
    const char last = length > 0 ? s.nuclei[length - 1] : 'H';
    // With four spins "HF" becomes "HFFF". With two spins "HFP" skips this loop and loses its "P"
    // in the clearing below, which also leaves a terminator after the last letter.
    for (; length < s.spins; ++length) s.nuclei[length] = last;
    std::memset(s.nuclei + s.spins, 0, sizeof s.nuclei - static_cast<size_t>(s.spins));
}

void fill_shift_dialog(HWND dialog, const spin_system& s) {
    set_field_int(dialog, SIM_SPINS, s.spins);
    set_dialog_text(dialog, SIM_NUCLEI, s.nuclei);
    set_field_real(dialog, SIM_SCALE, "%7.2f", s.scale);
    set_field_real(dialog, SIM_MHZ, "%7.2f", s.spectrometer_mhz);
    set_field_real(dialog, SIM_SWEEP_WIDTH, "%7.2f", s.sweep_width);
    set_field_real(dialog, SIM_OFFSET, "%7.2f", s.low_edge);
    set_field_real(dialog, SIM_LINE_WIDTH, "%7.2f", s.line_width);
    set_field_real(dialog, SIM_THRESHOLD, "%7.4f", s.threshold);
    check_dialog_button(dialog, get_NS_shift_units_hz() ? SIM_UNITS_HZ : SIM_UNITS_PPM);
    check_dialog_button(dialog, get_NS_solver() ? SIM_QL : SIM_JACOBI);
    show_shifts(dialog, s);
}

void open_shift_dialog(HWND dialog, shift_dialog_state& state, spin_system& s) {
    // The copy comes before the header values are written into the spin system, so Cancel undoes
    // those too.
    state.kept = s;
    // The solver choice is read and set through its own functions, so it is kept beside the spin
    // system copy.
    state.solver = get_NS_solver();
    s.sweep_width = headerA.sweep_width[0];
    // The offset is the centre of the spectrum, so half the width is taken off: offset 2000 Hz and
    // width 5000 Hz give a low edge of -500 Hz.
    s.low_edge = headerA.offset[0] - headerA.sweep_width[0] / 2.0f;
    // More than one percent of difference brings the warning: for data at 400 MHz, a spin system
    // more than 4 MHz away.
    if (std::fabs(headerA.frequency[0] - s.spectrometer_mhz) > 0.01f * headerA.frequency[0]) NS_SF_warning();
    // Without a frequency there is no ppm scale to convert with. This must come before the fields
    // are filled, because the unit button and the shift values follow the setting.
    if (s.spectrometer_mhz <= 0.0f) set_NS_shift_units_hz(1);
    fill_shift_dialog(dialog, s);
    set_dialog_focus(dialog, SIM_SPINS, true);
}

// The new count is stored first, since both the shift fields and the nuclei letters are fitted to
// it. Text that is no number reads as 0 and is refused like other counts outside the range, with
// the old count put back in the field.
void spin_count_changed(HWND dialog, spin_system& s) {
    const long count = std::strtol(get_field_text(dialog, SIM_SPINS).c_str(), nullptr, 10);
    if (count >= MIN_SPINS && count <= MAX_SPINS) {
        s.spins = static_cast<int32_t>(count);
        show_shifts(dialog, s);
        fit_nuclei(s);
        set_dialog_text(dialog, SIM_NUCLEI, s.nuclei);
        return;
    }
    set_field_int(dialog, SIM_SPINS, s.spins);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "2-%d Spins allowed", MAX_SPINS);
    message_box(dialog, message_buffer, "Warning", MB_OK_ONLY | MB_ICON_WARNING);
    set_dialog_focus(dialog, SIM_SPINS, true);
}

// The letters typed replace the nuclei (one per spin, up to twelve), fitted to the spin count.
void nuclei_changed(HWND dialog, spin_system& s) {
    const std::string typed = get_dialog_text(dialog, SIM_NUCLEI);
    // Clearing the whole array first matters because strncpy adds no terminator when the text
    // fills all MAX_SPINS characters.
    std::memset(s.nuclei, 0, sizeof s.nuclei);
    std::strncpy(s.nuclei, typed.c_str(), MAX_SPINS);
    fit_nuclei(s);
    // The field is rewritten just when fitting changed the text: for three spins "HF" is replaced
    // by "HFF", while "HFP" is left as typed.
    if (typed != s.nuclei) set_dialog_text(dialog, SIM_NUCLEI, s.nuclei);
}

void shift_changed(HWND dialog, spin_system& s, int spin) {
    // Fields past the spin count show the blank text, which must not be read back as a shift of 0.
    if (spin >= s.spins) return;
    const float value = field_number(dialog, SIM_SHIFT_1 + spin);
    // The inverse of the conversion in show_shifts: 600 typed as Hz at 400 MHz is stored as 1.5
    // ppm.
    s.shift_ppm[spin] = get_NS_shift_units_hz() ? value / s.spectrometer_mhz : value;
}

// Scale, frequency and line width take positive numbers only; a field that is empty, zero or
// negative leaves the last good value in the spin system while the user goes on typing.
void shift_field_changed(HWND dialog, spin_system& s, int id) {
    float value = 0;
    switch (id) {
        case SIM_SPINS:
            return spin_count_changed(dialog, s);
        case SIM_NUCLEI:
            return nuclei_changed(dialog, s);
        case SIM_SCALE:
            if ((value = field_number(dialog, id)) > 0.0f) s.scale = value;
            return;
        case SIM_MHZ:
            if ((value = field_number(dialog, id)) > 0.0f) s.spectrometer_mhz = value;
            return;
        case SIM_LINE_WIDTH:
            if ((value = field_number(dialog, id)) > 0.0f) s.line_width = value;
            return;
        case SIM_THRESHOLD:
            value = field_number(dialog, id);
            // Unlike the fields above, a threshold that is not positive does not keep the old
            // value but falls back to a small positive one.
            s.threshold = value > 0.0f ? value : 0.0001f;
            return;
        default:
            if (id >= SIM_SHIFT_1 && id < SIM_SHIFT_1 + MAX_SPINS) shift_changed(dialog, s, id - SIM_SHIFT_1);
    }
}

// Recalculate ends with 1, the couplings button with 2, and both Accept and Cancel with 0. Accept
// therefore keeps the edits but starts no calculation, whereas Cancel first puts back the spin
// system and the solver.
void shift_dialog_command(HWND dialog, shift_dialog_state& state, spin_system& s, int id) {
    switch (id) {
        case SIM_UNITS_HZ:
            set_NS_shift_units_hz(1);
            show_shifts(dialog, s);
            return;
        case SIM_UNITS_PPM:
            // Shifts in ppm need a spectrometer frequency to turn them into Hz.
            if (s.spectrometer_mhz > 0.0f) {
                set_NS_shift_units_hz(0);
            } else {
                // The request is turned down by moving the button back to Hz; the setting itself
                // was not touched.
                check_dialog_button(dialog, SIM_UNITS_HZ);
            }
            show_shifts(dialog, s);
            return;
        case SIM_QL:
        case SIM_JACOBI:
            set_NS_solver(id == SIM_QL ? 1 : 0);
            return;
        case SIM_RECALCULATE:
            return end_dialog(dialog, 1);
        case SIM_ACCEPT:
            return end_dialog(dialog, 0);
        case SIM_COUPLINGS:
            return end_dialog(dialog, 2);
        case DIALOG_ID_CANCEL:
            s = state.kept;
            set_NS_solver(state.solver);
            return end_dialog(dialog, 0);
        default:
            return;
    }
}

// The state arrives as the dialog's parameter from edit_NS_shifts and lives on that function's
// stack, so it is valid just while the dialog runs.
void SIMDATA_1_proc(HWND dialog, const dialog_event& event) {
    auto* state = static_cast<shift_dialog_state*>(dialog_param(dialog));
    spin_system* s = get_spin_system();
    if (!state || !s) return;
    if (event.kind == DIALOG_INIT) open_shift_dialog(dialog, *state, *s);
    if (event.kind == DIALOG_EDIT_CHANGED) shift_field_changed(dialog, *s, event.id);
    if (event.kind == DIALOG_COMMAND) shift_dialog_command(dialog, *state, *s, event.id);
}

// ---- SIMDATA_J --------------------------------------------------------------------------------------

struct coupling_dialog_state {
    float kept[MAX_SPINS][MAX_SPINS] = {};
};

// Visits each unordered pair once, with spins counted from 1 and the id of the pair's field; three
// spins would give (1,2), (1,3) and (2,3). Callers subtract 1 to index the coupling matrix.
template <typename Visit>
void for_each_pair(Visit visit) {
    for (int i = 1; i < MAX_SPINS; ++i)
        for (int j = i + 1; j <= MAX_SPINS; ++j) visit(i, j, pair_field(i, j));
}

void SIMDATA_J_proc(HWND dialog, const dialog_event& event) {
    auto* state = static_cast<coupling_dialog_state*>(dialog_param(dialog));
    spin_system* s = get_spin_system();
    if (!state || !s) return;
    if (event.kind == DIALOG_INIT) {
        // The whole matrix is copied, not just the pairs in use, so the copy back on Cancel needs
        // no spin count. Both arrays must keep the same size.
        std::memcpy(state->kept, s->coupling_hz, sizeof state->kept);
        for_each_pair([&](int i, int j, int id) {
            if (j <= s->spins)
                set_field_real(dialog, id, "%7.3f", s->coupling_hz[i - 1][j - 1]);
            else
                set_dialog_text(dialog, id, s->blank_text);
        });
        set_dialog_focus(dialog, pair_field(1, 2), true);
    } else if (event.kind == DIALOG_EDIT_CHANGED) {
        for_each_pair([&](int i, int j, int id) {
            // The field's pair is found by comparing ids over the pairs; fields of spins that are
            // not in use are ignored.
            if (id != event.id || j > s->spins) return;
            // The matrix is kept symmetric: an edit of pair (1,3) goes to both [0][2] and [2][0].
            s->coupling_hz[i - 1][j - 1] = s->coupling_hz[j - 1][i - 1] = field_number(dialog, id);
        });
    } else if (event.kind == DIALOG_COMMAND) {
        if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
        // Changing to the shifts dialog keeps the coupling edits made so far. That dialog takes
        // its own copy afterwards, so its Cancel does not undo them.
        if (event.id == SIMJ_SHIFTS) end_dialog(dialog, 2);
        if (event.id == DIALOG_ID_CANCEL) {
            std::memcpy(s->coupling_hz, state->kept, sizeof state->kept);
            end_dialog(dialog, 0);
        }
    }
}

// ---- NSAMPLB and VS_BOX ----------------------------------------------------------------------------

struct amplitude_state {
    float line_width = 0, scale = 0;
};

// Edits go into the spin system at once, and the two values held in the state are all that Cancel
// has to put back. Redigitising waits until the dialog has ended with OK.
void NSAMPLB_proc(HWND dialog, const dialog_event& event) {
    auto* kept = static_cast<amplitude_state*>(dialog_param(dialog));
    spin_system* s = get_spin_system();
    if (!kept || !s) return;
    if (event.kind == DIALOG_INIT) {
        *kept = {s->line_width, s->scale};
        set_field_real(dialog, NSAMP_LINE_WIDTH, "%6.2f", s->line_width);
        set_field_real(dialog, NSAMP_SCALE, "%9.1f", s->scale);
        set_dialog_focus(dialog, NSAMP_LINE_WIDTH, true);
    } else if (event.kind == DIALOG_EDIT_CHANGED) {
        if (event.id == NSAMP_LINE_WIDTH) s->line_width = field_number(dialog, event.id, 79);
        if (event.id == NSAMP_SCALE) s->scale = field_number(dialog, event.id, 79);
    } else if (event.kind == DIALOG_COMMAND) {
        if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
        if (event.id == DIALOG_ID_CANCEL) {
            s->line_width = kept->line_width;
            s->scale = kept->scale;
            end_dialog(dialog, 0);
        }
    }
}

struct sample_state {
    virtual_sample_values kept;
    HWND main_window = nullptr;
};

void VS_BOX_proc(HWND dialog, const dialog_event& event) {
    auto* state = static_cast<sample_state*>(dialog_param(dialog));
    if (!state) return;
    // This is a reference to the shared values, so edits take effect before OK and the copy in the
    // state is what makes Cancel possible.
    virtual_sample_values& v = get_virtual_sample_values();
    if (event.kind == DIALOG_INIT) {
        state->kept = v;
        set_field_real(dialog, VS_CONCENTRATION, "%9.1f", v.concentration);
        set_field_real(dialog, VS_SENSITIVITY, "%6.2f", v.sensitivity);
        set_field_real(dialog, VS_PW90, "%6.2f", v.pw90);
        set_dialog_text(dialog, VS_NAME, v.name);
        set_dialog_focus(dialog, VS_CONCENTRATION, true);
    } else if (event.kind == DIALOG_EDIT_CHANGED) {
        if (event.id == VS_CONCENTRATION) v.concentration = field_number(dialog, event.id, 79);
        if (event.id == VS_SENSITIVITY) v.sensitivity = field_number(dialog, event.id, 79);
        if (event.id == VS_PW90) v.pw90 = field_number(dialog, event.id, 79);
        if (event.id == VS_NAME) get_dialog_text(dialog, VS_NAME, v.name, sizeof v.name);
    } else if (event.kind == DIALOG_COMMAND) {
        // Saving uses the values as edited so far and leaves the dialog open. A later Cancel
        // restores the values in memory and does nothing about what was written.
        if (event.id == VS_SAVE) write_virtual_sample(state->main_window);
        if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
        if (event.id == DIALOG_ID_CANCEL) {
            v = state->kept;
            end_dialog(dialog, 0);
        }
    }
}

}  // namespace

// A change to the couplings dialog counts as done but calculates nothing, and the edits stay in
// the spin system. Only result 1 goes on to the calculation, and a failure there is returned
// before the redraw.
outcome edit_NS_shifts(HWND window, bool* other) {
    if (other) *other = false;
    if (!get_spin_system()) return outcome::refused("There is no spin system to edit.", told_by::status);
    shift_dialog_state state;
    const int result = run_dialog(window, SIMDATA_1_DIALOG, SIMDATA_1_proc, &state);
    if (result == 2 && other) *other = true;
    if (result == 2) return outcome::done();
    if (result != 1) return outcome::cancelled("The shifts were kept.");
    clear_Q_key();
    if (const outcome calculated = NS_calculate(window); !calculated) return calculated;
    redraw_after_command(window);
    return outcome::done();
}

outcome edit_NS_couplings(HWND window, bool* other) {
    if (other) *other = false;
    if (!get_spin_system()) return outcome::refused("There is no spin system to edit.", told_by::status);
    coupling_dialog_state state;
    const int result = run_dialog(window, SIMDATA_J_DIALOG, SIMDATA_J_proc, &state);
    if (result == 2 && other) *other = true;
    if (result == 1 || result == 2) return outcome::done();
    return outcome::cancelled("The couplings were kept.");
}

// Each round opens one dialog and swaps to the other when its button was used. Starting with
// couplings, the shifts button gives result 2 and sets the flag, so the shifts dialog opens next;
// Recalculate there leaves the flag false and ends the loop with that outcome.
outcome edit_NS_dialogs(HWND window, bool couplings_first) {
    bool couplings = couplings_first;
    for (;;) {
        bool other = false;
        const outcome edited = couplings ? edit_NS_couplings(window, &other) : edit_NS_shifts(window, &other);
        // Cancel is the user's choice; a dialog nobody could answer ends the key by itself.
        if (edited.end() == ending::cancelled) return outcome::done();
        if (!edited || !other) return edited;
        couplings = !couplings;
    }
}

outcome change_NS_LB_amplitude(HWND window) {
    if (!get_spin_system()) return outcome::refused("There is no spin system to change.", told_by::status);
    amplitude_state kept;
    if (run_dialog(window, NSAMPLB_DIALOG, NSAMPLB_proc, &kept) != 1)
        return outcome::cancelled("The line width and amplitude were kept.");
    // The spectrum is digitised again from the spin system with the new width and scale;
    // NS_calculate is not called for this.
    digitize_NS_spectrum();
    redraw_after_command(window);
    return outcome::done();
}

outcome create_virtual_sample(HWND window) {
    sample_state state;
    state.main_window = window;
    if (run_dialog(window, VS_BOX_DIALOG, VS_BOX_proc, &state) <= 0)
        return outcome::cancelled("The virtual-sample values were kept.");
    redraw_after_command(window);
    return outcome::done();
}

// ---- The curves -------------------------------------------------------------------------------------

namespace {

// The points drawn, the base line and the vertical factor of both curves.
struct ns_frame {
    int x0 = 0, x1 = 0;
    int base = 0;
    float k = 0;
};

ns_frame frame_of(int height, const spin_system& s) {
    ns_frame f;
    const int n = headerA.points[0];
    f.x1 = n - 1;
    // In this layout the curves are limited to the zoom region, clipped to the points that exist.
    if (show.display_layout == 3) {
        f.x0 = std::max(0, show.zoom_x0);
        f.x1 = std::min(f.x1, show.zoom_x1);
    }
    f.base = get_plot_height(height);
    const float range = show.data_max - show.data_min;
    // The factor is pixels per data unit: a base of 400 over a data range of 200 with vscale 1.5
    // gives 3. Data without any range would divide by zero, so the spin system's scale stands in
    // for it.
    f.k = (range != 0.0f ? static_cast<float>(f.base) / range : static_cast<float>(f.base) / s.scale) *
          show.vscale;
    return f;
}

void show_variance(const view_context& view, DC& dc) {
    if (view.on_paper) return;
    char text[64];
    std::snprintf(text, sizeof text, "Normalized Variance = %9.6f", NS_normalized_variance());
    dc.set_bk_mode(TRANSPARENT);
    dc.set_bk_color(get_background_color());
    // Right and bottom alignment make the text end at the corner given below. The old alignment is
    // put back because later text on the same device context would be shifted otherwise.
    const unsigned align = dc.set_text_align(TA_RIGHT | TA_BOTTOM);
    dc.text_out(draw_width, draw_height + toolbar_height, text);
    dc.set_text_align(align);
}

// The sum of the transitions' Lorentzians at f.
float lorentzian_sum(const spin_system& s, float f) {
    float sum = 0.0f;
    // Distances are measured in half line widths, so a transition adds half its intensity at that
    // distance: with a width of 2 Hz, 1 Hz off gives x = 1 and a divisor of 2.
    const float half = s.line_width / 2.0f;
    for (int t = 0; t < s.transition_count; ++t) {
        const float x = (f - s.transition_hz[t]) / half;
        sum += s.transition_intensity[t] / (1.0f + x * x);
    }
    return sum;
}

}  // namespace

int draw_NS_digitized(const view_context& view, DC& dc, int width, int height, int difference) {
    const spin_system* s = get_spin_system();
    const fcomplex* d = get_NS_digitized();
    if (!s || !d) return 1;
    ns_frame f = frame_of(height, *s);
    // Only the points the digitised spectrum holds.
    f.x1 = std::min(f.x1, s->points - 1);
    if (difference && !show.cvNMRdata) return 1;
    // At least two points are needed, as the step below divides by their distance.
    if (f.x1 <= f.x0) return 1;
    const HPEN previous = dc.select_object(difference ? DiffPen : NSDigPen);
    auto value = [&](int i) { return d[i].real() - (difference ? show.cvNMRdata[i].real() : 0.0f); };
    std::vector<dc_point> line;
    line.reserve(static_cast<size_t>(f.x1 - f.x0 + 1));
    const float step = static_cast<float>(width) / static_cast<float>(f.x1 - f.x0);
    float x = 0.0f;
    line.push_back({0, f.base - trunc_to_int(f.k * value(f.x0))});
    for (int i = f.x0 + 1; i <= f.x1; ++i) {
        // The position is summed as a float and cut to a pixel only when stored, so fractions are
        // not lost: a step of 2.5 gives 0, 2, 5, 7.
        x += step;
        line.push_back({trunc_to_int(x), f.base - trunc_to_int(f.k * value(i))});
    }
    dc.polyline(line.data(), static_cast<int>(line.size()));
    show_variance(view, dc);
    dc.select_object(previous);
    return 1;
}

int draw_NS_calculated(const view_context& view, DC& dc, int width, int height) {
    const spin_system* s = get_spin_system();
    if (!s || width < 1) return 1;
    wait_cursor_guard cursor;
    // An abort key press left over from before would otherwise stop this curve at its first
    // column.
    clear_Q_key();
    const ns_frame f = frame_of(height, *s);
    const float sw = headerA.sweep_width[0];
    const float f0 = point_to_hz(static_cast<float>(f.x0), sw, headerA.points[0], headerA.offset[0]);
    const float f1 = point_to_hz(static_cast<float>(f.x1), sw, headerA.points[0], headerA.offset[0]);
    // Outside the zoom layout a column usually spans more Hz, so it is sampled more densely to
    // catch narrow lines.
    const int steps = show.display_layout == 3 ? 10 : 50;
    // For 1000 Hz over 500 columns with 50 samples each, the step is 0.04 Hz.
    const float step = (f1 - f0) / static_cast<float>(width) / static_cast<float>(steps);
    // The intensities are summed unscaled, so the scale is applied here. When the data have no
    // range, it cancels against the division in frame_of.
    const float factor = f.k * s->scale;
    dc.select_object(NSCalcPen);
    dc.move_to(0, f.base - trunc_to_int(factor * lorentzian_sum(*s, f0)));
    for (int x = 1; x < width; ++x) {
        if (is_Q_key_down()) return 0;
        float top = 0.0f;
        // The highest sample stands for the column, so a line narrower than a pixel keeps its
        // height. With 50 samples column 1 takes steps 1 to 50 and column 2 takes 51 to 100,
        // leaving no gap between them.
        for (int j = 1; j <= steps; ++j)
            top = std::max(top, lorentzian_sum(*s, f0 + static_cast<float>((x - 1) * steps + j) * step));
        dc.line_to(x, f.base - trunc_to_int(factor * top));
    }
    if (s->overflow_count > 0) {
        char text[80];
        std::snprintf(text, sizeof text, "More than %d transistions.  Try increasing threshold.", BI_MAX);
        dc.set_bk_mode(TRANSPARENT);
        const unsigned align = dc.set_text_align(TA_LEFT | TA_TOP);
        dc.text_out(width / 3, height / 2 + toolbar_height, text);
        dc.set_text_align(align);
    }
    show_variance(view, dc);
    return 1;
}

void install_NS_dialogs() {
    // The lambda is needed because a default argument is not part of a function's type:
    // edit_NS_shifts itself takes two parameters, the callback one.
    set_simulation_review([](HWND w) { return edit_NS_shifts(w); });
}
