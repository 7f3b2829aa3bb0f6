#include "analysis/resonance.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/wait_cursor.h"
#include "data/window_text.h"

RE_parameter_set RE_parameters;
int RE_point_count = 0;

namespace {

constexpr int NDIM = 5;
constexpr float PI = 3.1415927f;
constexpr int LOOPS = 20;
// The spread of the simplex's costs at which a run ends. The costs are floats: a relative spread
// much below their precision (about 1e-7) is never reached, and a run asked for one would spend its
// whole evaluation limit on rounding.
constexpr float RUN_TOLERANCE = 1e-3f;

// A cost sums residuals of float points, so no fit resolves it below the rounding of the model
// at the data's size: its angle w t + p runs to tens of radians over the points the costs use, and
// the last place of such an angle moves a point by that many units in the last place of its value.
// The floor takes ROUNDING_ULPS of them at every point: ROUNDING_ULPS x eps x the sum of |value|
// for the absolute cost, the square of that scale x the sum of |value|^2 for the squares. A run's
// costs carry that floor over the tolerance: its spread test then ends at a relative spread of
// RUN_TOLERANCE or at a spread of one floor, whichever comes first, and a line without noise, whose
// cost falls to rounding, ends too.
constexpr double ROUNDING_ULPS = 16.0;
simplex_cost run_cost = nullptr;
float run_offset = 0.0f;
float floored_cost(float* x) {
    return run_cost(x) + run_offset;
}

int RE_active = 0;

int points() {
    return show.cvNMRdata ? headerA.points[0] : 0;
}

void to_vector(const RE_parameter_set& p, float* x) {
    x[0] = p.amplitude;
    x[1] = p.omega;
    x[2] = p.phase;
    x[3] = p.width_lorentzian;
    x[4] = p.width_gaussian;
}

// The model holds the Gaussian width squared: -G and G are the same line, and the width is |G|.
RE_parameter_set from_vector(const float* x) {
    return {x[0], x[1], x[2], x[3], std::fabs(x[4])};
}

// The three blocks of one fit, freed whatever way it ends.
struct fit_memory {
    float* trial = alloc_fvector_of(NDIM);
    float* values = alloc_fvector_of(NDIM + 1);
    float** p = alloc_fmatrix(NDIM + 1, NDIM);
    ~fit_memory() {
        free_mem(trial);
        free_mem(values);
        free_fmatrix(p);
    }
    static float* alloc_fvector_of(int n) {
        return static_cast<float*>(alloc_mem(sizeof(float) * size_t(n)));
    }
    bool held() const { return trial && values && p; }
};

// Rows 1 to 5: row 0 with one parameter moved by its step (scaled by `factor` and signed by
// `sign`; the amplitude is multiplied by 1 + sign x factor, or by 2 for the first run).
void start_rows(float** p, float factor, float sign, bool first_run) {
    const float steps[NDIM] = {0.0f, 0.25f, 1.0f, 40.0f, 40.0f};
    for (int r = 1; r <= NDIM; ++r) {
        std::copy(p[0], p[0] + NDIM, p[r]);
        if (r == 1)
            p[r][0] = first_run ? p[0][0] * 2.0f : p[0][0] * (1.0f + sign * factor);
        else
            p[r][r - 1] = p[0][r - 1] + sign * steps[r - 1] * factor;
    }
}

void evaluate(float** p, float* values, simplex_cost cost) {
    for (int r = 0; r <= NDIM; ++r) values[r] = cost(p[r]);
}

void show_loop(HWND window, int k, float error) {
    window_readout readout(window, readout_font::command_line);
    if (!readout) return;
    char text[96];
    std::snprintf(text, sizeof text, "Finished Simplex Loop % d     Error = % 9.3f", k, error);
    readout.text_at(readout.metrics().char_width, k * readout.metrics().line_height, text);
}

template <typename Term>
double cost_over_points(const float* x, Term term) {
    const int n = std::min(RE_point_count, points());
    double sum = 0.0;
    for (int i = 2; i < n; ++i) {
        const fcomplex m = RE_model(x, i);
        sum += term(m.real() - show.cvNMRdata[i].real(), m.imag() - show.cvNMRdata[i].imag());
    }
    return sum;
}

struct rounding_floors {
    float abs = 0.0f, squares = 0.0f;
};

// The floors of the two costs over the points they use.
rounding_floors floors_of_data() {
    const int n = std::min(RE_point_count, points());
    double abs = 0.0, squares = 0.0;
    for (int i = 2; i < n; ++i) {
        abs += std::fabs(double(show.cvNMRdata[i].real())) + std::fabs(double(show.cvNMRdata[i].imag()));
        squares += std::norm(std::complex<double>(show.cvNMRdata[i]));
    }
    const double eps = ROUNDING_ULPS * std::numeric_limits<float>::epsilon();
    return {float(eps * abs), float(eps * eps * squares)};
}

// One run from the rows as they stand, their values evaluated first; *limit in and out as
// run_simplex takes it.
void run_from_rows(float** p, float* values, simplex_cost cost, float floor, int* limit) {
    run_cost = cost;
    run_offset = floor / RUN_TOLERANCE;
    evaluate(p, values, floored_cost);
    run_simplex(p, values, NDIM, RUN_TOLERANCE, floored_cost, limit);
}

}  // namespace

fcomplex RE_model(const float* x, int i) {
    const float sw = headerA.sweep_width[0];
    const float t = sw > 0.0f ? float(i) / sw : 0.0f;
    const float g = PI * x[4] * t;
    const float envelope = x[0] * std::exp(-PI * x[3] * t) * std::exp(-(g * g) / 2.7724f);
    const float angle = x[1] * t + x[2];
    return {envelope * std::cos(angle), envelope * std::sin(angle)};
}

float RE_cost_abs(float* x) {
    return float(cost_over_points(
        x, [](float re, float im) { return std::fabs(double(re)) + std::fabs(double(im)); }));
}

float RE_cost_squares(float* x) {
    return float(cost_over_points(x, [](float re, float im) { return double(re) * re + double(im) * im; }));
}

int RE_points_for(float amplitude) {
    const int n = points();
    // The envelope, not the real part: a line off the carrier turns, and its real part crosses 0
    // long before the signal has decayed.
    for (int i = 5; i < n; ++i)
        if (!(std::abs(show.cvNMRdata[i]) > 0.15f * amplitude)) return std::min(5 * i, n);
    return n;
}

void reset_RE_guesses() {
    float re = 0.0f, im = 0.0f;
    // The first five points, or as many as there are.
    for (int i = 0; i < std::min(5, points()); ++i) {
        re = std::max(re, std::fabs(show.cvNMRdata[i].real()));
        im = std::max(im, std::fabs(show.cvNMRdata[i].imag()));
    }
    RE_parameters = {re + im, 0.25f, 1.0f, 30.0f, 10.0f};
}

int fit_RE(HWND window) {
    if (points() <= 0) return 0;
    const wait_cursor_guard wait(!macro_running);
    clear_Q_key();
    fit_memory m;
    if (!m.held()) return 0;
    to_vector(RE_parameters, m.p[0]);
    start_rows(m.p, 1.0f, 1.0f, true);
    RE_point_count = RE_points_for(m.p[0][0]);
    const rounding_floors floors = floors_of_data();
    int limit = 1000;
    run_from_rows(m.p, m.values, RE_cost_abs, floors.abs, &limit);
    int spent = NDIM + 1 + limit;
    best_vertex_first(m.p, m.values, NDIM);
    float start[NDIM];
    to_vector(RE_parameters, start);
    const float base = RE_cost_squares(start);
    float previous = 100.0f, error = 90.0f;
    for (int k = 1; k <= LOOPS; ++k) {
        if (k >= 5 && !(previous - error > 1e-6f)) break;
        previous = error;
        float before[NDIM];
        std::copy(m.p[0], m.p[0] + NDIM, before);
        start_rows(m.p, 1.0f / float(k), k % 2 ? 1.0f : -1.0f, false);
        limit = 1000 * k;
        run_from_rows(m.p, m.values, RE_cost_squares, floors.squares, &limit);
        spent += NDIM + 1 + limit;
        best_vertex_first(m.p, m.values, NDIM);
        RE_parameters = from_vector(m.p[0]);
        error = base > 0.0f ? 100.0f * RE_cost_squares(before) / base : 0.0f;
        show_loop(window, k, error);
        if (is_Q_key_down()) break;
    }
    return spent;
}

void subtract_RE_resonance(HWND) {
    const int n = points();
    if (n <= 0) return;
    float x[NDIM];
    to_vector(RE_parameters, x);
    show.cvNMRdata[0] = {0.0f, 0.0f};
    for (int i = 1; i < n; ++i) show.cvNMRdata[i] -= RE_model(x, i);
    // The data set changed: closing asks before dropping it.
    data_modified = 1;
}

int enter_RE(HWND window) {
    if (!show.cvNMRdata) {
        note_refusal(outcome::refused("RE: there is no data set to fit.", told_by::status));
        return 0;
    }
    RE_active = 1;
    set_mode_menu(window, MODE_MENU_RE);
    if (RE_parameters.amplitude == 0.0f) reset_RE_guesses();
    if (is_macro_or_link_running()) {
        reset_RE_guesses();
        fit_RE(window);
        subtract_RE_resonance(window);
        exit_RE(window);
    }
    return 1;
}

void exit_RE(HWND window) {
    RE_active = 0;
    restore_main_menu(window);
}

int is_RE_active() {
    return RE_active;
}

void reset_resonance_state() {
    RE_active = 0;
    RE_parameters = {};
    RE_point_count = 0;
}
