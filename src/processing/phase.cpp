/*
 * Turns the phase of complex data points and keeps account of the angles applied. The commands
 * read and check their words, then go through phase_correct or do_phase_increment, which rotate
 * the rows of the data set in place; corrections that count are added to the totals in headerA and
 * copied to last_total_phase. The interactive part works on a preview copy instead: enter_PH makes
 * it, mouse motion sets PH_mouse_delta, update_PH_preview turns the copy and adds to PH_increment,
 * and exit_PH hands that sum to phase_correct. The state is file-wide, so one PH session exists at
 * a time, and most PH calls do nothing unless PH_active is set.
 */
#include "processing/phase.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/sine_table.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/window_state.h"
#include "platform/keys.h"
#include "processing/data_walk.h"
#include "processing/state.h"

namespace {

// The phase commands read their words up to a blank, CR or LF.
constexpr const char* PHASE_SEPARATORS = " \r\n";
constexpr const char* PC_USAGE = "  - USAGE:  PC   [A Value]   [B Value]   [C Value]";
constexpr const char* PI_USAGE = "  - USAGE:  PI   [-cosy]   [A Value]   [B Value]   [C Value]";
// Points of the PH preview outside the zoom-region layout.
constexpr long PREVIEW_POINTS = 4096;
// The value of show.display_layout for which preview and pivot are taken from zoom_x0 to zoom_x1
// rather than from the whole vector.
constexpr int ZOOM_REGION_LAYOUT = 3;

// Degrees in the order A, B, C, as in last_total_phase and PH_increment.
float default_phase[3] = {0, 0, 0};
float last_total_phase[3] = {0, 0, 0};

// PH state (PH_active is with the other mode flags).
fcomplex* phase_work = nullptr;
// Zero whenever phase_work is null; release_phase_work resets both together.
int phase_work_points = 0;
// Degrees turned on the preview since PH was entered, with B taken about the pivot. The pivot may
// therefore move only while this is zero, which is why move_pivot leaves and enters PH first.
float PH_increment[3] = {0, 0, 0};
// Millidegrees from the latest mouse motion, one per term; select_term zeroes all three.
int32_t PH_mouse_delta[3] = {0, 0, 0};
int PH_adjust[3] = {0, 0, 0};  // A, B, C: which term follows the mouse
// The mouse position up to which motion has been counted; the next motion is measured from here.
int last_x = 0, last_y = 0;
int current_x = 0, current_y = 0;
// A point index in the full vector, kept from one PH session to the next. pivot_fraction is the
// same place as a fraction of the drawing width, which lets the shorter preview use it too.
long pivot_point = 0;
float pivot_fraction = 0.0f;
float pivot_ppm = 0.0f;
int mouse_scaling_PH = 500;
int mouse_direction = 0;
PH_window_hooks window_hooks;
// The sub-routine title shown before PH, put back when it ends.
char kept_title[SUBROUTINE_TITLE_SIZE] = "";

// Phase of point i in radians: a + b (i - pivot) / n + c (i / n)^2.
struct phase_terms {
    // In radians, already converted from the degrees of phase_triple.
    double a, b, c;
    long pivot, n;
    phase_terms(const phase_triple& p, long pivot_point_, long points)
        : a(p.A * 6.283185307179586 / 360.0),
          b(p.B * 6.283185307179586 / 360.0),
          c(p.C * 6.283185307179586 / 360.0),
          pivot(pivot_point_),
          n(points) {}
    // Needs n > 0. The pivot moves only the first-order term; the second-order term is measured
    // from point 0. With n = 4 and pivot 0, point 2 gets half of B but a quarter of C: 45 degrees
    // for B = 90, 22.5 for C = 90.
    double operator()(long i) const {
        const double first = double(i - pivot) / double(n);
        const double second = double(i) / double(n);
        return a + b * first + c * second * second;
    }
};

// Multiplies a point by exp(-j phi), given cos phi and sin phi.
template <class T>
void rotate(std::complex<T>& p, double c, double s) {
    // Both parts are copied first because each result needs both old values. At 90 degrees (c = 0,
    // s = 1) the point 1 + 0j becomes 0 - 1j.
    const double re = p.real(), im = p.imag();
    p = std::complex<T>(T(re * c + im * s), T(im * c - re * s));
}

template <class T>
void apply_phase_to(const phase_triple& phase, long pivot, std::complex<T>* v, long n) {
    // The check comes before phase_terms is used, as its formula divides by n.
    if (!v || n <= 0) return;
    const phase_terms phi(phase, pivot, n);
    for (long i = 0; i < n; ++i) {
        const double angle = phi(i);
        rotate(v[i], std::cos(angle), std::sin(angle));
    }
}

// One cos/sin table for a whole command: every vector of the data set has the same points, so
// each angle is computed once. Without memory for the table the angles are computed per point,
// which gives the same result.
class phase_rotation {
   public:
    // n must be positive: it sizes the table and divides in phase_terms, so correct_phase checks
    // it first. The table holds two doubles per point, the cosine at 2i and the sine at 2i + 1.
    phase_rotation(const phase_triple& phase, long pivot, long n) : phase_(phase), pivot_(pivot), n_(n) {
        table_.reset(new (std::nothrow) double[2 * size_t(n)]);
        if (!table_) return;
        const phase_terms phi(phase, pivot, n);
        for (long i = 0; i < n; ++i) {
            const double angle = phi(i);
            table_[2 * i] = std::cos(angle);
            table_[2 * i + 1] = std::sin(angle);
        }
    }
    // v must hold the n points the table was built for; no length is checked here.
    void apply(fcomplex* v) const {
        if (!table_) return apply_phase(phase_, pivot_, v, n_);
        // The standard lets an array of complex<float> be read as floats in the order real,
        // imaginary.
        float* f = reinterpret_cast<float*>(v);
        const double* t = table_.get();
        for (long i = 0; i < n_; ++i) {
            const double re = f[2 * i], im = f[2 * i + 1], c = t[2 * i], s = t[2 * i + 1];
            f[2 * i] = float(re * c + im * s);
            f[2 * i + 1] = float(im * c - re * s);
        }
    }

   private:
    phase_triple phase_;
    long pivot_, n_;
    std::unique_ptr<double[]> table_;
};

// Index 0 of the header arrays is dimension 1. The copy is taken after the sum, so
// last_total_phase holds the whole total and not just this phase.
void add_to_header_totals(const phase_triple& phase) {
    headerA.phase_A[0] += float(phase.A);
    headerA.phase_B[0] += float(phase.B);
    headerA.phase_C[0] += float(phase.C);
    last_total_phase[0] = headerA.phase_A[0];
    last_total_phase[1] = headerA.phase_B[0];
    last_total_phase[2] = headerA.phase_C[0];
}

outcome no_data_to_phase() {
    return outcome::failed("There is no data set to phase.", told_by::status);
}

// Rotates the data, then counts the phase, so a refusal or missing data leaves the totals as they
// were. `add` is 0 when the caller keeps the totals itself, as exit_PH does.
outcome correct_phase(const phase_triple& phase, long pivot, int add) {
    const long n = dimension_points(1);
    // With Shift held only the current vector is turned, and the arrayed level is not looked at.
    if (key_down(VKEY_SHIFT)) {
        if (!show.cvNMRdata || n <= 0) return no_data_to_phase();
        apply_phase(phase, pivot, show.cvNMRdata, n);
        if (add) add_to_total_phase(phase);
        data_modified = 1;
        return outcome::done();
    }
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_3D)
        return refuse_level("Phase Correct is not supported with Arrayed mode level %d", level);
    // Must stand before the rotation table, whose size is computed from n.
    if (n <= 0) return no_data_to_phase();
    const phase_rotation rotation(phase, pivot, n);
    const long rows =
        for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) { rotation.apply(row); });
    if (rows <= 0) return no_data_to_phase();
    if (add) {
        // A macro that phases slice by slice at level 0 counts only the first slice; the tables
        // of the arrayed levels are phased whole, so their totals always grow.
        if (level == LEVEL_NONE)
            add_to_total_phase(phase);
        else
            add_to_header_totals(phase);
    }
    data_modified = 1;
    return outcome::done();
}

outcome increment_phase(int cosy, const phase_triple& phase) {
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_3D)
        return refuse_level("Phase Increment is not supported with Arrayed mode level %d", level);
    const long n1 = dimension_points(1), n2 = dimension_points(2);
    if (n1 <= 0) return no_data_to_phase();
    // Ratio of the two dimension sizes, used by the cosy factor alone. When dimension 2 has no
    // points it is 0, so the cosy factor is 0 and the rows keep their phase.
    const double s = n2 > 0 ? double(n1) / double(n2) : 0.0;
    const long rows = for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position& at) {
        const double k = at.slice;
        // The cosy factor equals s * (k - n2 / 2), zero at the middle slice. With n1 = 1024 and n2
        // = 256, s is 4: slice 0 gets -512, slice 128 gets 0 and slice 255 gets 508 times the
        // phase. Otherwise the factor is the slice index, so slice 0 is unchanged and A = 10 gives
        // slice 3 a turn of 30 degrees.
        const double factor = cosy ? s * (k + 1) - s * double(n2 / 2 + 1) : k;
        // Each slice has its own angles, so the shared table of phase_rotation cannot serve here.
        // The header totals are not changed, as no single phase describes all slices.
        apply_phase({phase.A * factor, phase.B * factor, phase.C * factor}, 0, row, n1);
    });
    if (rows <= 0) return no_data_to_phase();
    data_modified = 1;
    return outcome::done();
}

// A phase word's angle, read as every command's number is (the caller refuses a word that is none).
double phase_word(const char* word) {
    // An unreadable word gives 0 here and stays in the caller's words array, where pc_command and
    // pi_command test it again before any data are touched.
    double angle = 0.0;
    return finite_argument(word, &angle) ? angle : 0.0;
}

// Reads up to three numbers A, B, C; missing ones are 0. words[0] is the word already read; the
// words read for B and C are put in words[1] and words[2].
phase_triple read_phase(const char* words[3]) {
    phase_triple p;
    p.A = phase_word(words[0]);
    // Tokens are consumed in order, so C is looked for only after a B was found. "PC 10 20" gives
    // A = 10, B = 20, C = 0 and leaves words[2] null.
    if ((words[1] = next_command_token(PHASE_SEPARATORS))) {
        p.B = phase_word(words[1]);
        if ((words[2] = next_command_token(PHASE_SEPARATORS))) p.C = phase_word(words[2]);
    }
    return p;
}

// The angle of every point (at most |A| + |B| + |C| in radians) and the header's totals stay
// finite: an angle that is not turns every point into NaN.
bool phase_stays_finite(const phase_triple& p) {
    // The bound holds for pivot 0, the pivot of PC, where both position fractions lie between 0
    // and 1.
    const double radians = (std::fabs(p.A) + std::fabs(p.B) + std::fabs(p.C)) * 6.283185307179586 / 360.0;
    const double totals[3] = {headerA.phase_A[0] + p.A, headerA.phase_B[0] + p.B, headerA.phase_C[0] + p.C};
    bool finite = std::isfinite(radians);
    // The totals are stored as float, so a sum that is finite as a double but above FLT_MAX is
    // turned down too. A NaN fails the comparison as well.
    for (double t : totals) finite = finite && std::fabs(t) <= FLT_MAX;
    return finite;
}

void log_phase(const phase_triple& p) {
    // Callers pass values that were floats. The widest prints as 47 characters, so three with two
    // blanks take 143 and fit.
    char text[160];
    std::snprintf(text, sizeof text, "%f %f %f", p.A, p.B, p.C);
    log_command(text);
}

phase_triple header_totals() {
    return {headerA.phase_A[0], headerA.phase_B[0], headerA.phase_C[0]};
}

float pivot_to_ppm(long point) {
    return point_to_ppm(headerA.frequency[0], float(point), headerA.sweep_width[0], int(dimension_points(1)),
                        headerA.offset[0]);
}

void release_phase_work() {
    free_cvector(&phase_work);
    phase_work_points = 0;
}

// Makes one term follow the mouse, 0 for A, 1 for B, 2 for C, and drops motion left from the term
// before. An index outside that range, such as the -1 of clear_terms, lets go of all three.
void select_term(int term) {
    for (int t = 0; t < 3; ++t) {
        PH_adjust[t] = t == term;
        PH_mouse_delta[t] = 0;
    }
}

void clear_terms() {
    select_term(-1);
}

// The "P" key: applies what was found, enters PH again about the pivot under the mouse and keeps
// the term that was following the mouse.
void move_pivot(HWND window) {
    // Remembered now because exit_PH and enter_PH both clear the terms.
    int term = -1;
    for (int t = 0; t < 3; ++t)
        if (PH_adjust[t]) term = t;
    exit_PH(window);
    redraw_after_command(window);
    enter_PH(window);
    // Set after enter_PH has zeroed PH_increment, so B found about the old pivot is not taken as
    // being about the new one.
    set_pivot_from_mouse(get_mouse_x());
    if (term >= 0) PH_adjust[term] = 1;
    redraw_after_command(window);
}

// A pixel value from a float product, kept inside the int range.
int to_pixel(double v) {
    // Written as a negated comparison so that NaN ends here too and does not reach the conversion
    // to int, which is undefined for it. The limit leaves room to subtract the result from a
    // plot's base line.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return int(v);
}

}  // namespace

phase_triple get_default_phase() {
    return {default_phase[0], default_phase[1], default_phase[2]};
}
void set_default_PA(float degrees) {
    default_phase[0] = degrees;
}
void set_default_PB(float degrees) {
    default_phase[1] = degrees;
}
void set_default_PC(float degrees) {
    default_phase[2] = degrees;
}
phase_triple get_last_total_phase() {
    return {last_total_phase[0], last_total_phase[1], last_total_phase[2]};
}
// The header totals stay as they are; only the copy that PS applies is replaced. The next counted
// correction overwrites it from the header.
void set_last_total_phase(const phase_triple& totals) {
    last_total_phase[0] = static_cast<float>(totals.A);
    last_total_phase[1] = static_cast<float>(totals.B);
    last_total_phase[2] = static_cast<float>(totals.C);
}

void apply_phase(const phase_triple& phase, long pivot, fcomplex* v, long n) {
    apply_phase_to(phase, pivot, v, n);
}
void apply_phase_double(const phase_triple& phase, long pivot, dcomplex* v, long n) {
    apply_phase_to(phase, pivot, v, n);
}

void apply_phase_mdeg(int32_t a, int32_t b, int32_t c, fcomplex* v, long n) {
    if (!v || n <= 0) return;
    // pivot_fraction is scaled to the n points given, so a thinned preview turns about the place
    // seen on screen. At fraction 0.25, a vector of 8192 points has its pivot at 2048 and its
    // 4096-point preview at 1024.
    turn_phase_mdeg(a, b, c, PH_active ? long(float(n) * pivot_fraction) : 0, v, n);
    // Millidegrees to degrees. The sum grows only when v was really turned, since null or empty
    // data returned above.
    PH_increment[0] += float(a) / 1000.0f;
    PH_increment[1] += float(b) / 1000.0f;
    PH_increment[2] += float(c) / 1000.0f;
}

// Works in single precision with angles in whole millidegrees, unlike apply_phase, which computes
// in double. No state is changed except v.
void turn_phase_mdeg(int32_t a, int32_t b, int32_t c, long pivot, fcomplex* v, long n) {
    if (!v || n <= 0) return;
    for (long i = 0; i < n; ++i) {
        const float first = float(i - pivot) / float(n);
        const float second = float(i) / float(n);
        float angle = float(a) + float(b) * first + float(c) * second * second;
        // Whole turns change nothing; taking them off keeps the conversion to int defined.
        if (!(std::fabs(angle) < 1e9f)) angle = std::isfinite(angle) ? std::fmod(angle, 360000.0f) : 0.0f;
        // Truncates toward zero, dropping the part below one millidegree. An angle that was not
        // finite has become 0 and leaves its point unturned.
        const int32_t mdeg = int32_t(angle);
        // The table's sine and cosine are integers scaled by 1000000, so the division brings them
        // back to the range -1 to 1.
        rotate(v[i], icos_mdeg(mdeg) / 1000000.0, isin_mdeg(mdeg) / 1000000.0);
    }
}

// The work sits in correct_phase, which returns from several places; calling it from here ends the
// wait cursor on each of those paths.
outcome phase_correct(const phase_triple& phase, long pivot, int add_to_header) {
    begin_wait_cursor();
    const outcome result = correct_phase(phase, pivot, add_to_header);
    end_wait_cursor();
    return result;
}

void add_to_total_phase(const phase_triple& phase) {
    if (is_macro_or_link_running() && slice_index != 0) return;
    add_to_header_totals(phase);
}

void keep_zero_order_total_in_half_circle() {
    double a = headerA.phase_A[0];
    if (!std::isfinite(a)) return;
    // fmod keeps the sign and leaves a value between -360 and 360, so one step of 360 is enough.
    // 540 becomes 180 and stays, -190 becomes 170, and -180 becomes 180, as the lower end is
    // excluded.
    a = std::fmod(a, 360.0);
    if (a <= -180.0) a += 360.0;
    if (a > 180.0) a -= 360.0;
    headerA.phase_A[0] = float(a);
    last_total_phase[0] = headerA.phase_A[0];
}

// The totals are kept about point 0 so that corrections with different pivots can be summed and ZP
// can undo them with pivot 0.
phase_triple phase_about_first_point(const phase_triple& phase) {
    if (pivot_point == 0) return phase;
    // The pivot as a fraction of the displayed width; an empty width leaves the phase as it is.
    double d = 0.0;
    if (show.display_layout == ZOOM_REGION_LAYOUT) {
        const long span = long(show.zoom_x1) - show.zoom_x0;
        if (span != 0) d = double(pivot_point - show.zoom_x0) / double(span);
    } else if (dimension_points(1) != 0) {
        d = double(pivot_point) / double(dimension_points(1));
    }
    phase_triple about_zero;
    // A becomes the angle at point 0 and B the difference from there to the far end. For A = 10, B
    // = 90 and a pivot a quarter along (d = 0.25), A is 10 - 22.5 = -12.5 and B is 77.5 + 12.5 =
    // 90. C needs no change because its term does not use the pivot.
    about_zero.A = phase.A - d * phase.B;
    about_zero.B = (phase.A + phase.B * (1.0 - d)) - about_zero.A;
    about_zero.C = phase.C;
    return about_zero;
}

outcome do_phase_increment(int cosy, const phase_triple& phase) {
    begin_wait_cursor();
    const outcome result = increment_phase(cosy, phase);
    end_wait_cursor();
    return result;
}

void negate_imaginary() {
    const int level = get_arrayed_level();
    // At these two levels the command leaves the data alone and reports nothing.
    if (level == LEVEL_PAIRWISE || level == LEVEL_4D) return;
    const long n = dimension_points(1);
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        // The conjugate negates the imaginary part, so doing it twice restores the data.
        for (long i = 0; i < n; ++i) row[i] = std::conj(row[i]);
    });
}

outcome pc_command(HWND window, const char*) {
    // The order matters: the data, the words, surplus words and the resulting angles are all
    // checked before phase_correct, so a refused command has changed nothing.
    if (const outcome finite = refuse_nonfinite_in_set("PC"); !finite) return finite;
    if (const char* first = next_command_token(PHASE_SEPARATORS)) {
        const char* words[3] = {first, nullptr, nullptr};
        const phase_triple phase = read_phase(words);
        for (const char* word : words) {
            double value;
            if (word && !finite_argument(word, &value))
                return refuse_argument("PC", word, "The value is not a finite number.", PC_USAGE);
        }
        if (const outcome more = no_word_left("PC", PHASE_SEPARATORS); !more) return more;
        if (!phase_stays_finite(phase))
            return refuse_argument("PC", first, "The phase would not stay a finite angle.", PC_USAGE);
        if (const outcome corrected = phase_correct(phase, 0, 1); !corrected) return corrected;
    } else {
        // Without words the stored defaults are applied, and the numbers used are logged once the
        // correction has succeeded.
        const phase_triple defaults = get_default_phase();
        if (const outcome corrected = phase_correct(defaults, 0, 1); !corrected) return corrected;
        log_phase(defaults);
    }
    redraw_after_command(window);
    return outcome::done();
}

outcome ps_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_in_set("PS"); !finite) return finite;
    // Taken by value before phase_correct, which overwrites last_total_phase. With a stored A of
    // 30 and a fresh header at 0, the data turn by 30 and both header and copy end at 30.
    const phase_triple stored = get_last_total_phase();
    log_phase(stored);
    if (const outcome corrected = phase_correct(stored, 0, 1); !corrected) return corrected;
    redraw_after_command(window);
    return outcome::done();
}

outcome zp_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_in_set("ZP"); !finite) return finite;
    const phase_triple totals = header_totals();
    // Adding the negated totals brings the header back to 0. Pivot 0 is required because the
    // totals are kept about point 0.
    if (const outcome corrected = phase_correct({-totals.A, -totals.B, -totals.C}, 0, 1); !corrected)
        return corrected;
    redraw_after_command(window);
    return outcome::done();
}

namespace {

enum PI_sub_word_code { PI_COSY };

constexpr sub_word PI_SUB_WORDS[] = {
    {{"-cosy"}, PI_COSY, sub_word_takes::numbers, "10 0 0"},
};

}  // namespace

// The span refers to a constant table with static storage, so it stays valid for the whole run.
std::span<const sub_word> pi_sub_words() {
    return PI_SUB_WORDS;
}

outcome pi_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_in_set("PI"); !finite) return finite;
    const char* first = next_command_token(PHASE_SEPARATORS);
    const sub_word* s = find_sub_word(PI_SUB_WORDS, first);
    // A refusal names the command and its sub-word, if any.
    const std::string label = s ? sub_word_label("PI", *s) : "PI";
    // The table has a single entry, so finding any sub-word means -cosy.
    const int cosy = s ? 1 : 0;
    if (s) {
        first = next_command_token(PHASE_SEPARATORS);
        // After -cosy the numbers must be given; the stored defaults are used only by a plain PI.
        if (!first) return refuse_argument("PI", "-cosy", "The phase is missing.", PI_USAGE);
    }
    const char* words[3] = {first, nullptr, nullptr};
    // Without a word the array stays all null, so the check below passes over it.
    const phase_triple phase = first ? read_phase(words) : get_default_phase();
    for (const char* word : words) {
        double value;
        if (word && !finite_argument(word, &value))
            return refuse_argument(label.c_str(), word, "The value is not a finite number.", PI_USAGE);
    }
    if (const outcome more = no_word_left(label.c_str(), PHASE_SEPARATORS); !more) return more;
    if (const outcome incremented = do_phase_increment(cosy, phase); !incremented) return incremented;
    redraw_after_command(window);
    return outcome::done();
}

namespace {

enum TP_sub_word_code { TP_TOTAL };

constexpr sub_word TP_SUB_WORDS[] = {
    {{"?"}, TP_TOTAL, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> tp_sub_words() {
    return TP_SUB_WORDS;
}

outcome tp_command(HWND window, const char*) {
    const char* word = next_command_token(PHASE_SEPARATORS);
    // A bare TP opens the dialog; with "?" it only reports the header totals and leaves the
    // display as it is.
    if (!word) {
        if (!open_phase_dialog(window))
            return outcome::failed("TP: the phase dialog could not be opened.", told_by::status);
        redraw_after_command(window);
        return outcome::done();
    }
    const sub_word* s = find_sub_word(TP_SUB_WORDS, word);
    if (!s) return refuse_reply("   Usage - TP [?]: the phase dialog, or ? for the total phase");
    if (const outcome more = no_word_after("TP", *s, PHASE_SEPARATORS); !more) return more;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  " - Total Phase -- Zero Order = % 7.2f    First Order = % 7.2f    Second Order = % 7.2f",
                  headerA.phase_A[0], headerA.phase_B[0], headerA.phase_C[0]);
    to_command_line(message_buffer);
    return outcome::replied();
}

outcome ii_command(HWND window, const char*) {
    negate_imaginary();
    redraw_after_command(window);
    return outcome::done();
}

outcome ph_command(HWND window, const char*) {
    exit_all_subroutines(window);
    enter_PH(window);
    redraw_after_command(window);
    return outcome::done();
}

void set_mouse_scaling_PH(int millidegrees) {
    // The sign is dropped and 0 becomes 1, so mouse motion always turns the phase by something.
    mouse_scaling_PH = std::abs(millidegrees);
    if (mouse_scaling_PH == 0) mouse_scaling_PH = 1;
}
int get_mouse_scaling_PH() {
    return mouse_scaling_PH;
}
void set_mouse_direction(int direction) {
    mouse_direction = direction;
}
int get_mouse_direction() {
    return mouse_direction;
}

void install_PH_window_hooks(const PH_window_hooks& hooks) {
    window_hooks = hooks;
}

int enter_PH(HWND window) {
    if (!show.cvNMRdata) return 0;
    // Entering again while active first applies what was found, as every way out of PH does.
    if (PH_active) exit_PH(window);
    release_phase_work();
    // The pivot point survives from the last session, but its ppm value depends on the header,
    // which may have changed since.
    pivot_ppm = pivot_to_ppm(pivot_point);
    // Done before any mode is changed: without a preview the function returns 0 and the other
    // sub-routines are not ended.
    const int points = make_PH_work_copy();
    if (points == 0) return 0;
    clear_terms();
    for (float& p : PH_increment) p = 0.0f;
    // Runs while PH_active is still 0, so an exit_PH reached from there returns at once and the
    // new preview is kept. The title is saved afterwards, so it is the one standing once the
    // others have ended.
    exit_all_subroutines(window);
    PH_active = 1;
    std::snprintf(kept_title, sizeof kept_title, "%s", subroutine_title);
    show_subroutine_title("PH Phasing");
    if (window_hooks.entered) window_hooks.entered(window);
    return points;
}

void exit_PH(HWND window) {
    // Makes a second call harmless, so callers may leave PH without asking whether it is active.
    if (!PH_active) return;
    release_phase_work();
    const phase_triple found = get_PH_increment();
    // The data are turned about the pivot with add 0, because the header needs the same phase
    // about point 0; the next line converts and adds it. Passing 1 here would count the phase
    // twice and about the wrong point.
    phase_correct(found, pivot_point, 0);
    add_to_total_phase(phase_about_first_point(found));
    data_modified = 1;
    PH_active = 0;
    clear_terms();
    char text[160];
    std::snprintf(text, sizeof text, "%f %f %f", headerA.phase_A[0], headerA.phase_B[0], headerA.phase_C[0]);
    rewind_command_log();
    log_command(text);
    show_subroutine_title(kept_title);
    if (window_hooks.left) window_hooks.left(window);
}

int is_PH_active() {
    return PH_active;
}

int make_PH_work_copy() {
    // Freeing first means each failure below leaves a null pointer and a count of 0.
    release_phase_work();
    const fcomplex* v = show.cvNMRdata;
    const long n = dimension_points(1);
    if (!v || n <= 0) return 0;
    long first = 0, count;
    if (show.display_layout == ZOOM_REGION_LAYOUT) {
        // The zoom region, kept inside the vector.
        first = std::min(std::max(long(show.zoom_x0), 0L), n);
        // The end is held between first and n, so a reversed or outside region gives 0 points
        // rather than a negative count. With n = 1000 and a zoom from 900 to 1200, first is 900
        // and count is 100.
        count = std::min(std::max(long(show.zoom_x1), first), n) - first;
    } else {
        count = std::min(n, PREVIEW_POINTS);
    }
    if (count <= 0) return 0;
    phase_work = alloc_cvector(count);
    if (!phase_work) return 0;
    if (show.display_layout == ZOOM_REGION_LAYOUT || n <= PREVIEW_POINTS) {
        for (long j = 0; j < count; ++j) phase_work[j] = v[first + j];
    } else {
        // For 16384 points the step is 4, so points 0, 4, 8 and so on are taken. The index is
        // capped at n - 1 because the float sum may round upward.
        const float step = float(n) / float(PREVIEW_POINTS);
        float x = 0.0f;
        for (long j = 0; j < count; ++j, x += step) phase_work[j] = v[std::min(long(x), n - 1)];
    }
    phase_work_points = int(count);
    return phase_work_points;
}

void set_pivot_from_mouse(int x) {
    // A drawing area without width gives fraction 0. At x = 300 of 1200 the fraction is 0.25,
    // which in a vector of 8192 points is point 2048.
    pivot_fraction = draw_width > 0 ? float(x) / float(draw_width) : 0.0f;
    if (show.display_layout == ZOOM_REGION_LAYOUT)
        pivot_point = long(pivot_fraction * float(show.zoom_x1 - show.zoom_x0)) + show.zoom_x0;
    else
        pivot_point = long(float(dimension_points(1)) * pivot_fraction);
    pivot_ppm = pivot_to_ppm(pivot_point);
}

long get_pivot_point() {
    return pivot_point;
}
float get_pivot_ppm() {
    return pivot_ppm;
}
phase_triple get_PH_increment() {
    return {PH_increment[0], PH_increment[1], PH_increment[2]};
}
const fcomplex* get_phase_work() {
    return phase_work;
}
int get_phase_work_points() {
    return phase_work_points;
}

void PH_button_down(int button, int x, int y) {
    if (!PH_active) return;
    // Button 0 turns A and any other button B; C can be chosen only with the key 2.
    select_term(button == 0 ? 0 : 1);
    // Motion is counted from the place of the press, so the phase does not jump by the distance
    // moved before it.
    last_x = current_x = x;
    last_y = current_y = y;
}

void PH_button_up() {
    if (!PH_active) return;
    clear_terms();
}

// Turns pixels moved since the last call into millidegrees for the chosen term. The position is
// brought up to date even when no term is chosen.
void PH_mouse_move(HWND window, int x, int y, int fine) {
    if (!PH_active) return;
    current_x = x;
    current_y = y;
    int motion;
    switch (mouse_direction) {
        case 1:
            motion = y - last_y;
            last_y = y;
            break;
        case 2:
            motion = (x - last_x) + (y - last_y);
            last_x = x;
            last_y = y;
            break;
        default:
            motion = x - last_x;
            last_x = x;
            break;
    }
    int step = mouse_scaling_PH;
    // With the starting value of 500, four pixels give 2000 millidegrees, or 2 degrees; fine
    // motion uses 100 per pixel and gives 0.4. The integer division can reach 0 for settings below
    // 5, so the next line raises it to 1.
    if (fine) step /= 5;
    if (step < 1) step = 1;
    for (int t = 0; t < 3; ++t) {
        if (PH_adjust[t]) {
            // Replaces the earlier delta instead of adding to it, as last_x and last_y have
            // already moved on.
            PH_mouse_delta[t] = step * motion;
            redraw_after_command(window);
            return;
        }
    }
}

key_outcome PH_key(HWND window, int key) {
    if (!PH_active) return KEY_PASSES;
    switch (key) {
        case '0':
        case '1':
        case '2':
            // The preview is needed because the term keys act on it; without one the key is
            // refused and no term is chosen.
            if (!phase_work) return outcome::refused("There are no data to phase.", told_by::status);
            select_term(key - '0');
            // Starts counting at the present mouse position, as a button press does.
            last_x = current_x = get_mouse_x();
            last_y = current_y = get_mouse_y();
            return KEY_TAKEN;
        case 'Q':
        case 'q':
            clear_terms();
            return KEY_TAKEN;
        case 'P':
        case 'p':
            if (!phase_work) return outcome::refused("There are no data to phase.", told_by::status);
            move_pivot(window);
            if (!PH_active)
                return outcome::failed("PH could not be entered again at the new pivot.", told_by::status);
            return KEY_TAKEN;
        case '\r':
            exit_PH(window);
            redraw_after_command(window);
            return KEY_TAKEN;
        default:
            return key_outcome::not_its_key();
    }
}

// Belongs before the trace and text of a paint: it turns the preview and adds the same angles to
// PH_increment, so the curve and the numbers agree.
void update_PH_preview() {
    if (!PH_active || !phase_work) return;
    if (PH_mouse_delta[0] || PH_mouse_delta[1] || PH_mouse_delta[2])
        apply_phase_mdeg(PH_mouse_delta[0], PH_mouse_delta[1], PH_mouse_delta[2], phase_work,
                         phase_work_points);
}

int PH_trace_polyline(const PH_frame& frame, int* x, int* y, int capacity) {
    if (!show.cvNMRdata || !phase_work || capacity <= 0) return 0;
    // x and y need room for capacity entries; a longer preview is cut off at the end, not thinned.
    const int count = std::min(phase_work_points, capacity);
    // Flat data have no vertical range: the trace is drawn flat on the zero line.
    const float range = frame.data_max - frame.data_min;
    // Pixels per data unit. A height of 400 with data from -1 to 1 and vscale 1 gives k = 200, so
    // a real part of 0.5 is drawn 100 pixels above the base.
    const float k = range != 0.0f ? float(frame.draw_height) / range * frame.vscale : 0.0f;
    real_part_polyline(phase_work, count, frame.draw_width, frame.base, k, x, y);
    return count;
}

void real_part_polyline(const fcomplex* v, int count, int draw_width, int base, float k, int* x, int* y) {
    if (!v || count <= 0) return;
    // Below 1 when there are more points than pixels, so neighbouring points then share a column.
    const float step = float(draw_width) / float(count);
    float column = 0.0f;
    for (int i = 0; i < count; ++i, column += step) {
        x[i] = int(column);
        // Screen y grows downward, so positive values are subtracted from the base.
        y[i] = base - to_pixel(double(k) * v[i].real());
    }
}

// Writes *x only when it returns 1; on 0 the caller must not use it.
int PH_pivot_line_x(int width, int* x) {
    if (show.display_layout == ZOOM_REGION_LAYOUT) {
        const long span = long(show.zoom_x1) - show.zoom_x0;
        if (span <= 0 || pivot_point < show.zoom_x0 || pivot_point > show.zoom_x1) return 0;
        *x = int(double(width) * double(pivot_point - show.zoom_x0) / double(span));
        return 1;
    }
    // A vector of fewer than two points has no width to place the line in.
    const long n = dimension_points(1);
    // The division is by n - 1, so the last point falls at the full width. For n = 4096, width
    // 1000 and pivot 2048 the column is 500.
    if (n < 2) return 0;
    *x = to_pixel(double(width) * double(pivot_point) / double(n - 1));
    return 1;
}

void PH_text_lines(char lines[4][64]) {
    // The found phase is converted to point 0 before it is added to the header totals, the same
    // sum exit_PH makes, so the lines show totals and not just the turn of this session.
    const phase_triple found = phase_about_first_point(get_PH_increment());
    std::snprintf(lines[0], 64, "A = % 5.1f", headerA.phase_A[0] + found.A);
    std::snprintf(lines[1], 64, "B = % 5.1f", headerA.phase_B[0] + found.B);
    std::snprintf(lines[2], 64, "C = % 5.1f", headerA.phase_C[0] + found.C);
    std::snprintf(lines[3], 64, "Pivot pt = % 4.1f ppm", pivot_ppm);
}

// Returns to the start-up values. PH is ended without exit_PH, so a phase still being looked for
// is dropped and the data are not turned. The installed window hooks are kept and not called.
void reset_phase_state() {
    release_phase_work();
    for (int t = 0; t < 3; ++t) {
        default_phase[t] = last_total_phase[t] = PH_increment[t] = 0.0f;
        PH_mouse_delta[t] = 0;
        PH_adjust[t] = 0;
    }
    PH_active = 0;
    last_x = last_y = current_x = current_y = 0;
    pivot_point = 0;
    pivot_fraction = pivot_ppm = 0.0f;
    mouse_scaling_PH = 500;
    mouse_direction = 0;
    kept_title[0] = '\0';
}
