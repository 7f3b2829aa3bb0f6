/*
 * Keeps the state of the NS mode, switches the mode on and off, fits the spin system to the
 * measured spectrum and writes its FID. Entry copies sweep, offset and point count from the header
 * into the shared spin system record and allocates the digitised spectrum, which the FID writer
 * later uses and exit frees. The fit turns the record into a parameter vector, and the simplex
 * calls the cost function on trial vectors, each written back into that record before its spectrum
 * is calculated. The cost function receives only the vector, so window and first failure reach it
 * through file-level variables set before the passes start.
 */
#include "simulation/ns_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/simplex.h"
#include "data/command_args.h"
#include "data/empty_data_set.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/wait_cursor.h"
#include "data/window_state.h"
#include "data/window_text.h"
#include "simulation/spin_system.h"

namespace {

int NS_active = 0;
int NS_show_type = 1;
int NS_shift_units_hz = 0;
int (*new_data_dialog)(HWND) = nullptr;
HWND fit_window = nullptr;
float last_variance = 0.0f;
outcome fit_failure;  // the first calculation of the running fit that failed

int make_new_data_set(HWND window, cdff_header& header) {
    const spin_system& s = *get_spin_system();
    // The header is filled before the dialog or the direct path runs, since neither is handed
    // these values as arguments.
    header.sweep_width[0] = s.sweep_width;
    header.offset[0] = s.low_edge;
    header.points[0] = 1024;
    header.hdr_type = 2;
    header.header_length = 1024;
    if (new_data_dialog) return new_data_dialog(window);
    return make_empty_data_set();
}

}  // namespace

int is_NS_active() {
    return NS_active;
}
int get_NS_show_type() {
    return NS_show_type;
}
void set_NS_show_type(int type) {
    // A type outside 0 to 4 is ignored and the previous one stays.
    if (type >= 0 && type <= 4) NS_show_type = type;
}
int get_NS_shift_units_hz() {
    return NS_shift_units_hz;
}
void set_NS_shift_units_hz(int hz) {
    NS_shift_units_hz = hz ? 1 : 0;
}
void set_NS_new_data_dialog(int (*dialog)(HWND)) {
    new_data_dialog = dialog;
}

outcome enter_NS_mode(HWND window, cdff_header& header, show_record& shown) {
    // An existing record is not initialised again, so spins already entered are kept.
    if (!get_spin_system()) init_spin_system(header, shown);
    if (!shown.cvNMRdata) {
        make_new_data_set(window, header);
        redraw_after_command(window);
    }
    exit_all_subroutines(window);
    spin_system& s = *get_spin_system();
    s.sweep_width = header.sweep_width[0];
    // The offset is the middle of the sweep: offset 500 with width 2000 gives a low edge of -500.
    s.low_edge = header.offset[0] - header.sweep_width[0] / 2.0f;
    s.points = header.points[0];
    // On failure the mode is still off, and tool bar, title and menu have not yet been changed for
    // it.
    if (!allocate_NS_digitized(s.points)) return fail_with_box("Could not allocate memory for NS file!");
    digitize_NS_spectrum();
    NS_active = 1;
    hide_toolbar_for_subroutine();
    show_subroutine_title("Simulation");
    set_mode_menu(window, MODE_MENU_NS);
    redraw_after_command(window);
    return outcome::done();
}

int exit_NS_mode(HWND window) {
    // Leaving an inactive mode must not touch the tool bar, title or menu, which may belong to
    // another mode.
    if (!NS_active) return 1;
    NS_active = 0;
    free_NS_digitized();
    restore_toolbar_after_subroutine(window);
    show_base_title();
    restore_main_menu(window);
    return 1;
}

outcome NS_command(HWND window, const char*) {
    if (const char* word = next_command_token(ARG_SEPARATORS)) {
        if (is_word(word, "Jacobi")) {
            set_NS_solver(0);
        } else if (is_word(word, "QL")) {
            set_NS_solver(1);
        } else {
            return refuse_reply("   -- Usage NS [ Jacobi / QL ]");
        }
        if (const outcome read = no_word_left("NS"); !read) return read;
    }
    const outcome entered = enter_NS_mode(window, headerA, show);
    redraw_after_command(window);
    return entered;
}

// ---- The simplex fit -----------------------------------------------------------------------------

namespace {

constexpr int FIRST_SHIFT = 2;

// One shift for each spin, one coupling for each pair, plus scale and line width: 3 spins give 3 +
// 3 + 2 = 8.
int parameter_count(int spins) {
    return spins + spins * (spins - 1) / 2 + 2;
}

// Scale, line width, the shifts, then the couplings of pairs (1,2), (1,3) ... (S-1,S).
void parameters_from_record(const spin_system& s, float* p) {
    p[0] = s.scale;
    p[1] = s.line_width;
    for (int k = 0; k < s.spins; ++k) p[FIRST_SHIFT + k] = s.shift_ppm[k];
    // With 3 spins the shifts fill places 2 to 4 and the couplings (1,2), (1,3), (2,3) places 5, 6
    // and 7.
    int i = FIRST_SHIFT + s.spins;
    for (int k = 0; k < s.spins; ++k)
        for (int l = k + 1; l < s.spins; ++l) p[i++] = s.coupling_hz[k][l];
}

// The inverse of parameters_from_record: both must walk the pairs in the same order. Each coupling
// goes into both halves of the matrix to keep it symmetric.
void parameters_to_record(const float* p, spin_system& s) {
    s.scale = p[0];
    s.line_width = p[1];
    for (int k = 0; k < s.spins; ++k) s.shift_ppm[k] = p[FIRST_SHIFT + k];
    int i = FIRST_SHIFT + s.spins;
    for (int k = 0; k < s.spins; ++k)
        for (int l = k + 1; l < s.spins; ++l) s.coupling_hz[k][l] = s.coupling_hz[l][k] = p[i++];
}

// Rows 1..ndim: row 0 with one parameter moved, shifts by 0.05 x step ppm, the others by the
// factor 1 + 0.1 x step.
void spread_simplex(float** p, int ndim, int spins, float step) {
    for (int r = 1; r <= ndim; ++r) {
        std::memcpy(p[r], p[0], sizeof(float) * static_cast<size_t>(ndim));
        // Row r moves parameter r - 1 alone, so each parameter has a row that varies it.
        const int e = r - 1;
        // Shifts move by an amount, independent of their distance from 0 ppm. Step -1 takes 0.05
        // ppm off a shift and multiplies the others by 0.9; a parameter of exactly 0 is not moved
        // by the factor.
        if (e >= FIRST_SHIFT && e < FIRST_SHIFT + spins)
            p[r][e] += 0.05f * step;
        else
            p[r][e] *= 1.0f + 0.1f * step;
    }
}

void show_pass(window_readout& readout, int pass, float best, int used, int result, int* limit) {
    char text[96];
    const int x = 35;
    readout.clear_band(0, 0, draw_width, draw_height);
    readout.repaint();
    std::snprintf(text, sizeof text, "Simplex Loop % 3d", pass);
    readout.text_in_cell(x, 4, text, toolbar_height);
    std::snprintf(text, sizeof text, "Normalized Variance = % 9.6f", best);
    readout.text_in_cell(x, 5, text, toolbar_height);
    std::snprintf(text, sizeof text, "# Simplex Iterations = %d", used);
    readout.text_in_cell(x, 6, text, toolbar_height);
    // Only result 1 means the limit was reached; the code below then also raises the caller's
    // limit for the next pass, 32 becoming 35 since the fraction is cut off.
    if (result != 1) return;
    std::snprintf(text, sizeof text, "Reached Simplex Interation Limit of %d", *limit);
    readout.text_in_cell(x, 7, text, toolbar_height);
    *limit = static_cast<int>(1.1 * *limit);
    std::snprintf(text, sizeof text, "Increasing Simplex Interations Limit to %d", *limit);
    readout.text_in_cell(x, 8, text, toolbar_height);
}

// The simplex leaves its best vertex in any row: it becomes row 0, where the next pass starts and
// from which the record takes the result. Its value.
float keep_best_vertex(float** p, float* y, int ndim) {
    const int best = static_cast<int>(std::min_element(y, y + ndim + 1) - y);
    if (best != 0) {
        // Row pointers and values are swapped together, so that y[r] still belongs to p[r].
        std::swap(p[0], p[best]);
        std::swap(y[0], y[best]);
    }
    return y[0];
}

// The passes of the fit over the simplex p (row 0 the start) and its values y.
void run_fit_passes(HWND window, spin_system& s, float** p, float* y, int ndim, int loops) {
    window_readout readout(window, readout_font::command_line);
    const int passes = loops < 1 ? 20 : loops;
    // The starting values only have to differ by more than 1e-7 so that the first pass runs. Later
    // passes go on while the last one lowered the variance by more than that.
    float prev = 1e11f, best = 1e10f;
    int limit = 32;
    for (int k = 1; k <= passes && prev - best > 1e-7f; ++k) {
        prev = best;
        float ftol = 1e-14f;
        // With several passes the tolerance tightens tenfold each time, 0.01, 0.001 and so on,
        // down to 1e-14. A single pass takes the tightest tolerance and the larger limit at once.
        if (passes > 1)
            ftol = std::max(0.1f / std::pow(10.0f, static_cast<float>(k)), 1e-14f);
        else
            limit = 512;
        // Passed by address: the limit goes in and the count shown to the user comes out, so it is
        // set afresh for each pass.
        int used = limit;
        // The steps run -1, 1/2, -1/3, 1/4: each pass restarts around the best vertex on the other
        // side and closer in.
        const float step = (k % 2 ? -1.0f : 1.0f) / static_cast<float>(k);
        spread_simplex(p, ndim, s.spins, step);
        // Rows 1 to ndim have just been rebuilt, so their old values no longer hold; the simplex
        // needs one value for each of the ndim + 1 rows.
        for (int r = 0; r <= ndim; ++r) y[r] = NS_fit_cost(p[r]);
        const int result = run_simplex(p, y, ndim, ftol, NS_fit_cost, &used);
        best = keep_best_vertex(p, y, ndim);
        show_pass(readout, k, best, used, result, &limit);
        // Tested after the best vertex has moved to row 0, so a fit stopped with Q still keeps
        // what it reached.
        if (result == -1 || is_Q_key_down() || !fit_failure) break;
    }
}

}  // namespace

float NS_fit_cost(float* parameters) {
    spin_system* s = get_spin_system();
    if (!s) return 0.0f;
    parameters_to_record(parameters, *s);
    // A spectrum that could not be calculated has no variance: the fit stops after its pass and
    // gives the reason.
    if (const outcome calculated = NS_calculate(fit_window); !calculated) {
        // An outcome tests true while it is a success, so only the first failure is stored.
        if (fit_failure) fit_failure = calculated;
        // The largest float ranks this vertex behind those with a real variance.
        return std::numeric_limits<float>::max();
    }
    last_variance = NS_normalized_variance();
    return last_variance;
}

outcome NS_optimize(HWND window, int loops) {
    spin_system* record = get_spin_system();
    if (!record || record->spins < 2) return fail_with_box("Not enough spins selected.");
    // Only -1 asks first; another value below 1 runs up to 20 passes without the question.
    if (loops == -1 && ask_yes_no(window, "Are You Sure",
                                  "The optimization process can take a long time!\n"
                                  "Yes   means continue.\n"
                                  "No    means abort.") != ID_YES)
        return outcome::cancelled("The spin system was not fitted.");
    spin_system& s = *record;
    wait_cursor_guard cursor;
    fit_window = window;
    fit_failure = outcome::done();
    // A Q pressed before the fit would otherwise end it after its first pass.
    clear_Q_key();
    const int ndim = parameter_count(s.spins);
    float** p = alloc_fmatrix(ndim + 1, ndim);
    // The values are allocated only when the matrix was, so the one test of y covers both.
    float* y = p ? static_cast<float*>(alloc_mem(sizeof(float) * static_cast<size_t>(ndim + 1))) : nullptr;
    if (!y) {
        free_fmatrix(p);
        return fail_with_box("Memory Allocation failure in NS optimize.");
    }
    parameters_from_record(s, p[0]);
    // This copy is needed because the cost function overwrites the record during the fit.
    const std::vector<float> start(p[0], p[0] + ndim);
    run_fit_passes(window, s, p, y, ndim, loops);
    // A fit whose spectrum could not be calculated leaves the spin system as it was.
    std::vector<float> fitted(p[0], p[0] + ndim);
    if (!fit_failure) fitted = start;
    // The record still holds the last vector tried, which need not be the best one.
    parameters_to_record(fitted.data(), s);
    free_mem(y);
    free_fmatrix(p);
    if (!fit_failure) return fit_failure;
    return outcome::done();
}

// ---- The simulated FID ---------------------------------------------------------------------------

outcome NS_calculate_and_save_FID(HWND window) {
    fcomplex* fid = get_NS_digitized();
    const spin_system* s = get_spin_system();
    if (!fid || !s)
        return outcome::failed("There is no simulated spectrum to save as a FID.", told_by::status);
    const int16_t mode = headerA.acquisition_mode[0];
    const int16_t domain = headerA.domain[0];
    char kept_name[PATH_SIZE], kept_title[PATH_SIZE];
    std::strcpy(kept_name, fileA_name);
    std::strcpy(kept_title, fileA_title);
    // The dialog writes into the data set's own name buffers, hence the copies above and the empty
    // start.
    fileA_name[0] = 0;
    fileA_title[0] = 0;
    // The vector holds the points of NS entry; a data set grown since is written no longer.
    // Cancel is the user's choice; a dialog nobody could answer ends the key by itself.
    outcome saved;
    if (save_file_dialog(window, fileA_name, fileA_title)) {
        if (headerA.points[0] > s->points) {
            saved = outcome::failed(
                "The data set has grown since the simulation began: the FID is not saved.", told_by::status);
        } else {
            // Done only once a name is chosen and the size fits, so a cancelled dialog leaves the
            // buffer as it was.
            synthesize_NS_FID(fid, s->points);
            headerA.acquisition_mode[0] = 1;
            headerA.domain[0] = 0;
            saved = FileWrite(window, fileA_name, fid)
                        ? outcome::done()
                        : fail_with_file_box(window, "Could not open File: %s to save it.", fileA_title);
        }
    }
    // Reached after success, cancel and failure alike; the error box has used the chosen title by
    // then.
    headerA.acquisition_mode[0] = mode;
    headerA.domain[0] = domain;
    std::strcpy(fileA_name, kept_name);
    std::strcpy(fileA_title, kept_title);
    return saved;
}

// Sets only the variables: unlike exit_NS_mode it frees no spectrum and restores no menu, and the
// new-data dialog must be installed again afterwards.
void reset_NS_mode_state() {
    NS_active = 0;
    NS_show_type = 1;
    NS_shift_units_hz = 0;
    new_data_dialog = nullptr;
    fit_window = nullptr;
    last_variance = 0.0f;
    fit_failure = outcome::done();
}
