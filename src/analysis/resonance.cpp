#include "analysis/resonance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <vector>

#include "analysis/least_squares_finish.h"
#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/wait_cursor.h"
#include "data/window_text.h"
#include "platform/fft.h"
#include "processing/group_delay.h"

RE_parameter_set RE_parameters;
int RE_point_count = 0;

namespace {

constexpr int NDIM = 5;
constexpr float PI = 3.1415927f;
constexpr double PI_D = 3.141592653589793;
// The model's Gaussian divisor (a rounded 4 ln 2, kept as the model has always had it).
constexpr double GAUSS_DIVISOR = 2.7724;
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
// The first point the costs use: 2, or the first point past a digital filter's rise; set by each fit.
int cost_first = 2;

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
// A Lorentzian width below 0 is the model's 0.
RE_parameter_set from_vector(const float* x) {
    return {x[0], x[1], x[2], std::max(x[3], 0.0f), std::fabs(x[4])};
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

// The model walked point by point from `first` to `end` - 1 in double precision: one complex
// factor carries the turn and the Lorentzian decay from point to point, a second real factor (itself
// stepped) the Gaussian one, so a point costs a few multiplications. x is (A, w, p, L, G squared);
// a negative width counts as 0, so the envelope never grows. `visit`(i, u) gets the model with
// amplitude 1 at point i.
template <typename Visit>
void walk_unit_model(const double* x, int first, int end, Visit visit) {
    const double sw = headerA.sweep_width[0];
    const double dt = sw > 0.0 ? 1.0 / sw : 0.0;
    const double lorentz = PI_D * std::max(x[3], 0.0) * dt;
    const double c = PI_D * PI_D * std::max(x[4], 0.0) * dt * dt / GAUSS_DIVISOR;
    const std::complex<double> step = std::polar(std::exp(-lorentz), x[1] * dt);
    const double f = double(first);
    std::complex<double> u = std::polar(std::exp(-lorentz * f - c * f * f), x[1] * f * dt + x[2]);
    double g = std::exp(-c * (2.0 * f + 1.0));
    const double g_step = std::exp(-2.0 * c);
    for (int i = first; i < end; ++i) {
        visit(i, u);
        u *= step;
        u *= g;
        g *= g_step;
    }
}

// The simplex's vector as the walk takes it.
void walk_vector(const float* x, double* y) {
    y[0] = x[0];
    y[1] = x[1];
    y[2] = x[2];
    y[3] = x[3];
    y[4] = double(x[4]) * x[4];
}

template <typename Term>
double cost_over_points(const float* x, Term term) {
    const int n = std::min(RE_point_count, points());
    double y[NDIM];
    walk_vector(x, y);
    double sum = 0.0;
    walk_unit_model(y, cost_first, n, [&](int i, std::complex<double> u) {
        const std::complex<double> d = y[0] * u - std::complex<double>(show.cvNMRdata[i]);
        sum += term(d.real(), d.imag());
    });
    // A vector that is not finite (a simplex step that ran away) is no fit at all.
    return std::isfinite(sum) ? sum : double(std::numeric_limits<float>::max());
}

struct rounding_floors {
    float abs = 0.0f, squares = 0.0f;
};

// The floors of the two costs over the points they use.
rounding_floors floors_of_data() {
    const int n = std::min(RE_point_count, points());
    double abs = 0.0, squares = 0.0;
    for (int i = cost_first; i < n; ++i) {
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

// ---- The least-squares finish ---------------------------------------------------------------------
// The simplex runs end near the line; a Levenberg-Marquardt walk in double precision over the
// points where the line still stands above the rounding of its amplitude takes the fit to the
// least-squares optimum. Its vector is (A, w, p, L, G squared): both widths are bounded at 0, and
// the Gaussian term keeps a gradient at G = 0.

struct polish_window {
    int first = 2, end = 0;
};

double squares_over(const double* y, const polish_window& w) {
    double sum = 0.0;
    walk_unit_model(y, w.first, w.end, [&](int i, std::complex<double> u) {
        sum += std::norm(y[0] * u - std::complex<double>(show.cvNMRdata[i]));
    });
    return sum;
}

// The normal equations of the residual at y: jtj and the gradient jtr.
void normal_equations(const double* y, const polish_window& w, double* jtj, double* jtr) {
    const double sw = headerA.sweep_width[0];
    const double dt = sw > 0.0 ? 1.0 / sw : 0.0;
    std::fill(jtr, jtr + NDIM, 0.0);
    std::fill(jtj, jtj + NDIM * NDIM, 0.0);
    const std::complex<double> I(0.0, 1.0);
    walk_unit_model(y, w.first, w.end, [&](int i, std::complex<double> u) {
        const double t = i * dt;
        const std::complex<double> m = y[0] * u;
        const std::complex<double> res = m - std::complex<double>(show.cvNMRdata[i]);
        const std::complex<double> j[NDIM] = {u, I * t * m, I * m, -PI_D * t * m,
                                              -(PI_D * PI_D / GAUSS_DIVISOR) * t * t * m};
        for (int r = 0; r < NDIM; ++r) {
            jtr[r] += (j[r] * std::conj(res)).real();
            for (int k = r; k < NDIM; ++k) jtj[r * NDIM + k] += (j[r] * std::conj(j[k])).real();
        }
    });
    for (int r = 0; r < NDIM; ++r)
        for (int k = 0; k < r; ++k) jtj[r * NDIM + k] = jtj[k * NDIM + r];
}

// The least-squares finish from y (in and out); its squared residual.
double polish(double* y, const polish_window& w) {
    least_squares_problem problem;
    problem.parameters = NDIM;
    problem.cost = [&](const double* x) { return squares_over(x, w); };
    problem.normal_equations = [&](const double* x, double* jtj, double* jtr) {
        normal_equations(x, w, jtj, jtr);
    };
    problem.project = [](double* x) {
        x[3] = std::max(x[3], 0.0);
        x[4] = std::max(x[4], 0.0);
    };
    std::vector<double> x(y, y + NDIM);
    const double cost = least_squares_finish(problem, x);
    std::copy(x.begin(), x.end(), y);
    return cost;
}

// A digital filter's lead: the points before the signal's first point, where the filter's response
// to the start of the acquisition rises from near 0 over two or three points; the step's ringing
// settles over the next few, which the fit leaves out.
constexpr int FILTER_SETTLE = 2;
// Without a delay in the header the rise is found on the modulus: its first point past a tenth of
// the top, and the signal from the first point within RISE_POINTS of it that reaches half the top.
constexpr float RISE_FRACTION = 0.1f;
constexpr float RISEN_FRACTION = 0.5f;
constexpr int RISE_POINTS = 4;

// The first point of the signal: after a digital filter's lead, the first point at or after the
// group delay the header gives (decimation and firmware, or the stored delay); without one, the
// point where the modulus has risen (above); 0 when the first point is already past the rise.
int signal_lead() {
    const int n = points();
    if (n <= 0) return 0;
    if (headerA.decimation > 0) {
        const float delay = group_delay_points(headerA.decimation, headerA.dsp_firmware, headerA.group_delay);
        if (delay > 0.0f && std::isfinite(delay) && delay < float(n))
            return std::min(int(std::ceil(delay)), n - 1);
    }
    float top = 0.0f;
    for (int i = 0; i < n; ++i) top = std::max(top, std::abs(show.cvNMRdata[i]));
    if (!(top > 0.0f)) return 0;
    int rise = 0;
    while (rise < n && std::abs(show.cvNMRdata[rise]) < RISE_FRACTION * top) ++rise;
    if (rise == 0 || rise >= n) return 0;
    for (int i = rise; i < std::min(n, rise + RISE_POINTS); ++i)
        if (std::abs(show.cvNMRdata[i]) >= RISEN_FRACTION * top) return i;
    return rise;
}

// The first point the fit uses: past the filter's settling when there is a lead, else point 2.
int fit_first(int lead) {
    return lead > 0 ? std::min(lead + FILTER_SETTLE, std::max(points() - 1, 0)) : 2;
}

// The frequency the first points turn at (rad/s): the mean phase step of the eight steps after
// the lead, weighted by their size.
float data_omega(int lead) {
    const int n = points();
    std::complex<double> turn = 0.0;
    for (int i = lead; i + 1 < n && i < lead + 8; ++i)
        turn +=
            std::complex<double>(show.cvNMRdata[i + 1]) * std::conj(std::complex<double>(show.cvNMRdata[i]));
    const double sw = headerA.sweep_width[0];
    return std::abs(turn) > 0.0 ? float(std::arg(turn) * sw) : 0.0f;
}

// The first point from `from` on after which no |value| rises above `level` (n when the last does).
template <typename Size>
int envelope_falls(int from, float level, Size size) {
    const int n = points();
    int i = n;
    while (i > from && !(size(show.cvNMRdata[i - 1]) > level)) --i;
    return i;
}

// The points the finish uses: from the first point of the signal while the envelope stands above
// 15 % of `amplitude` (the last point above it, so that lines beating to a node do not end it),
// five times as far (the whole FID when it never falls so low).
int finish_end(float amplitude, int lead) {
    const int n = points();
    const int falls = envelope_falls(lead + 5, 0.15f * amplitude, [](fcomplex v) { return std::abs(v); });
    return falls >= n ? n : std::min(lead + 5 * (falls - lead), n);
}

// A start for the finish taken from the data alone: the first point's size and phase, the phase
// steps' frequency, the Lorentzian width at which the modulus halves where it does, no Gaussian.
void data_start(int first, const polish_window& w, double* y) {
    const double sw = headerA.sweep_width[0];
    const double t0 = sw > 0.0 ? first / sw : 0.0;
    const std::complex<double> d0(show.cvNMRdata[first]);
    y[1] = data_omega(first);
    y[0] = std::abs(d0);
    y[2] = std::arg(d0) - y[1] * t0;
    int half = first + 1;
    while (half < w.end && std::abs(show.cvNMRdata[half]) > 0.5 * y[0]) ++half;
    y[3] = sw > 0.0 ? std::log(2.0) / (PI_D * (half - first) / sw) : 0.0;
    y[4] = 0.0;
    y[0] *= std::exp(PI_D * y[3] * t0);
}

// The spectrum of the points from `first` on, zero filled to twice their count: what the fit's start
// is taken from and what a line found must be taken out of. Empty when no transform can be made.
struct data_spectrum {
    int first = 0;
    int32_t size = 0;
    std::vector<std::complex<double>> bins;  // the data's
    std::vector<std::complex<double>> work;  // a residual's

    // The transform of the points from `first` on less the line y (none when null) into `out`.
    bool transform(const double* y, std::vector<std::complex<double>>& out) const {
        const int n = points();
        out.assign(size_t(size), 0.0);
        const int count = std::min(n - first, int(size));
        for (int j = 0; j < count; ++j) out[size_t(j)] = std::complex<double>(show.cvNMRdata[first + j]);
        if (y)
            walk_unit_model(y, first, first + count,
                            [&](int i, std::complex<double> u) { out[size_t(i - first)] -= y[0] * u; });
        return fft_4_2(out.data(), size, -1) != 0;
    }
    bool make(int from) {
        first = from;
        const int count = points() - from;
        constexpr int32_t LARGEST_TRANSFORM = 1 << 22;
        if (count < 8 || !(headerA.sweep_width[0] > 0.0f)) return false;
        size = 1;
        while (size < 2 * count && size < LARGEST_TRANSFORM) size <<= 1;
        if (!transform(nullptr, bins)) bins.clear();
        return !bins.empty();
    }
    bool held() const { return !bins.empty(); }
    double magnitude(const std::vector<std::complex<double>>& v, long k) const {
        return std::abs(v[size_t(((k % size) + size) % size)]);
    }
    // The bin of frequency w (rad/s), to the nearest.
    long bin_of(double w) const {
        return std::lround(w / (2.0 * PI_D) / headerA.sweep_width[0] * double(size));
    }
};

// A line found must take its own peak out of the spectrum: over the bins within two points of its
// frequency the residual's magnitude stays below TAKEN_OUT of the data's largest there. A line
// fitted across a multiplet, or a broad one under a narrow line, leaves the peaks standing.
constexpr double TAKEN_OUT = 0.1;
constexpr long PEAK_REACH = 4;  // bins of the twice zero-filled spectrum: two points
bool takes_its_peak_out(const double* y, data_spectrum& s) {
    if (!s.held()) return true;
    if (!s.transform(y, s.work)) return true;
    const long at = s.bin_of(y[1]);
    double data = 0.0, residual = 0.0;
    for (long k = at - PEAK_REACH; k <= at + PEAK_REACH; ++k) {
        data = std::max(data, s.magnitude(s.bins, k));
        residual = std::max(residual, s.magnitude(s.work, k));
    }
    return residual < TAKEN_OUT * data;
}

// A start for the finish at the tallest line of the spectrum: its frequency (the parabola's vertex
// through the three tallest bins), its Lorentzian width from where the magnitude falls to half (the
// magnitude of a Lorentzian is sqrt 3 times as wide as the line), its size and phase from the
// peak's value. When the lines beat, the phase steps of the first points give no line's frequency;
// the spectrum does. False, with y untouched, without a spectrum.
bool spectral_start(const data_spectrum& s, double* y) {
    if (!s.held()) return false;
    const int n = points();
    const double sw = headerA.sweep_width[0];
    const int count = n - s.first;
    const int32_t m = s.size;
    auto magnitude = [&](long k) { return s.magnitude(s.bins, k); };
    long top = 0;
    for (long k = 1; k < m; ++k)
        if (magnitude(k) > magnitude(top)) top = k;
    const double peak = magnitude(top);
    if (!(peak > 0.0)) return false;
    const double l = magnitude(top - 1), r = magnitude(top + 1), curvature = l - 2.0 * peak + r;
    const double offset = curvature < 0.0 ? std::clamp(0.5 * (l - r) / curvature, -0.5, 0.5) : 0.0;
    // Where the magnitude crosses half the peak on either side, between bins.
    auto half_crossing = [&](int direction) {
        long k = top;
        while (std::labs(k - top) < m / 2 && magnitude(k + direction) > 0.5 * peak) k += direction;
        const double inside = magnitude(k), outside = magnitude(k + direction);
        return double(std::labs(k - top)) +
               (inside > outside ? (inside - 0.5 * peak) / (inside - outside) : 0.0);
    };
    const double bin_hz = sw / double(m);
    const double width = std::max((half_crossing(-1) + half_crossing(1)) * bin_hz / std::sqrt(3.0), bin_hz);
    double bin = double(top) + offset;
    if (bin > 0.5 * double(m)) bin -= double(m);
    const double dt = 1.0 / sw, t0 = s.first * dt;
    const double q = std::exp(-PI_D * width * dt);
    // The peak sums the line's points: a (1 - q^count) / (1 - q) for a line of size a at `first`.
    const double size = peak * (1.0 - q) / (1.0 - std::pow(q, count));
    const std::complex<double> at_top = s.bins[size_t(top)];
    y[1] = 2.0 * PI_D * bin * sw / double(m);
    y[0] = size * std::exp(PI_D * width * t0);
    y[2] = std::arg(at_top) - y[1] * t0;
    y[3] = width;
    y[4] = 0.0;
    return std::isfinite(y[0]) && std::isfinite(y[1]) && std::isfinite(y[3]);
}

// The same samples from one line in its plain form: a positive amplitude (a negative one is the
// line turned by half a turn), the frequency within the sweep width about the carrier (the points
// cannot tell apart frequencies a whole sweep width apart) and the phase within one turn.
void canonical_line(double* y) {
    const double turn = 2.0 * PI_D;
    if (y[0] < 0.0) {
        y[0] = -y[0];
        y[2] += PI_D;
    }
    const double sw = headerA.sweep_width[0];
    if (sw > 0.0 && std::isfinite(y[1])) y[1] = std::remainder(y[1], turn * sw);
    if (std::isfinite(y[2])) y[2] = std::remainder(y[2], turn);
}

bool finite_parameters(const RE_parameter_set& p) {
    return std::isfinite(p.amplitude) && std::isfinite(p.omega) && std::isfinite(p.phase) &&
           std::isfinite(p.width_lorentzian) && std::isfinite(p.width_gaussian);
}

outcome refuse_fit(const char* text) {
    return outcome::failed(text, told_by::status);
}

// The first point a subtraction changes: after a digital filter's lead its first point; else
// point 0, which it sets to 0.
int subtraction_first(int lead) {
    return lead > 0 ? lead : 0;
}

// Whether taking the line y from the points that a subtraction changes lowers their energy.
bool lowers_energy(const double* y, int lead) {
    const int n = points();
    const int first = subtraction_first(lead);
    double before = 0.0, after = 0.0;
    for (int i = first; i < std::max(first, 1); ++i)
        before += std::norm(std::complex<double>(show.cvNMRdata[i]));
    walk_unit_model(y, std::max(first, 1), n, [&](int i, std::complex<double> u) {
        const std::complex<double> d(show.cvNMRdata[i]);
        before += std::norm(d);
        after += std::norm(d - y[0] * u);
    });
    return std::isfinite(after) && after < before;
}

// Whether the window determines the line's decay: it reaches the end of the data, or the line's
// envelope falls within it to at most DECAYED_WITHIN of where the window begins. A line fitted
// over a few points where others beat may not decay at all there, and would be taken from every
// point after them.
constexpr double DECAYED_WITHIN = 0.5;
bool window_holds_decay(const double* y, const polish_window& w) {
    if (w.end >= points()) return true;
    const double sw = headerA.sweep_width[0];
    if (!(sw > 0.0)) return false;
    const double span = (w.end - 1 - w.first) / sw, start = w.first / sw;
    const double lorentz = PI_D * std::max(y[3], 0.0),
                 gauss = PI_D * PI_D * std::max(y[4], 0.0) / GAUSS_DIVISOR;
    // The log of the envelope's fall from the window's first point to its last.
    const double fall = lorentz * span + gauss * ((start + span) * (start + span) - start * start);
    return fall >= std::log(1.0 / DECAYED_WITHIN);
}

// One candidate of the finish: polished from y over the window, in its plain form, with its cost;
// whether it may be taken from the data (finite, a positive amplitude, explaining a real part of
// the window's data, a decay the window determines, lowering the energy of every point it changes,
// taking its peak out of the spectrum).
struct finish_candidate {
    double y[NDIM] = {};
    double cost = std::numeric_limits<double>::infinity();
    bool finite = false, acceptable = false;
};

finish_candidate polished(const double* start, const polish_window& w, int lead, double energy,
                          data_spectrum& s) {
    finish_candidate c;
    std::copy(start, start + NDIM, c.y);
    c.cost = polish(c.y, w);
    canonical_line(c.y);
    c.finite =
        std::isfinite(c.cost) && std::all_of(c.y, c.y + NDIM, [](double v) { return std::isfinite(v); });
    c.acceptable = c.finite && energy > 0.0 && c.y[0] > 0.0 && c.cost < 0.9 * energy &&
                   window_holds_decay(c.y, w) && lowers_energy(c.y, lead) && takes_its_peak_out(c.y, s);
    return c;
}

// The finish from the simplex's result and from a start of the data's own (the spectrum's tallest
// line, or the first points' when no transform can be made); the one at the spectrum's line when
// it may be taken, else the simplex's when that may, becomes the parameters. Done, or failed with
// why not (the parameters then stay as they were).
outcome finish_fit(const float* simplex_result, int lead) {
    polish_window w;
    w.first = fit_first(lead);
    // The envelope the simplex found, at the window's first point (its amplitude holds it at t = 0,
    // before a filter's lead).
    const float size = std::abs(RE_model(simplex_result, w.first));
    w.end = finish_end(size > 0.0f && std::isfinite(size) ? size : std::abs(show.cvNMRdata[w.first]), lead);
    if (w.end - w.first < NDIM) w.end = points();
    double a[NDIM], b[NDIM];
    walk_vector(simplex_result, a);
    data_spectrum spectrum;
    spectrum.make(w.first);
    if (!spectral_start(spectrum, b)) data_start(w.first, w, b);
    double energy = 0.0;
    for (int i = w.first; i < w.end; ++i) energy += std::norm(std::complex<double>(show.cvNMRdata[i]));
    const finish_candidate from_data = polished(b, w, lead, energy, spectrum);
    const finish_candidate from_simplex = polished(a, w, lead, energy, spectrum);
    const finish_candidate* taken = from_data.acceptable      ? &from_data
                                    : from_simplex.acceptable ? &from_simplex
                                                              : nullptr;
    if (!taken) {
        if (!from_data.finite && !from_simplex.finite)
            return refuse_fit("RE: the fit did not end at finite values; the data are kept.");
        return refuse_fit("RE: no resonance found; the data are kept.");
    }
    const double* y = taken->y;
    const RE_parameter_set found = {float(y[0]), float(y[1]), float(y[2]), float(y[3]),
                                    float(std::sqrt(std::max(y[4], 0.0)))};
    if (!finite_parameters(found))
        return refuse_fit("RE: the fit did not end at finite values; the data are kept.");
    RE_parameters = found;
    return outcome::done();
}

}  // namespace

fcomplex RE_model(const float* x, int i) {
    const float sw = headerA.sweep_width[0];
    const float t = sw > 0.0f ? float(i) / sw : 0.0f;
    const float g = PI * x[4] * t;
    // A negative Lorentzian width counts as 0: the envelope never grows.
    const float envelope = x[0] * std::exp(-PI * std::max(x[3], 0.0f) * t) * std::exp(-(g * g) / 2.7724f);
    const float angle = x[1] * t + x[2];
    return {envelope * std::cos(angle), envelope * std::sin(angle)};
}

float RE_cost_abs(float* x) {
    return float(cost_over_points(x, [](double re, double im) { return std::fabs(re) + std::fabs(im); }));
}

float RE_cost_squares(float* x) {
    return float(cost_over_points(x, [](double re, double im) { return re * re + im * im; }));
}

int RE_points_for(float amplitude) {
    const int n = points();
    const int lead = signal_lead();
    const int falls =
        envelope_falls(lead + 5, 0.15f * amplitude, [](fcomplex v) { return std::fabs(v.real()); });
    return falls >= n ? n : std::min(lead + 5 * (falls - lead), n);
}

void reset_RE_guesses() {
    const int lead = signal_lead();
    float re = 0.0f, im = 0.0f;
    // The first five points of the signal, or as many as there are.
    for (int i = lead; i < std::min(lead + 5, points()); ++i) {
        re = std::max(re, std::fabs(show.cvNMRdata[i].real()));
        im = std::max(im, std::fabs(show.cvNMRdata[i].imag()));
    }
    RE_parameters = {re + im, points() > lead + 1 ? data_omega(lead) : 0.25f, 1.0f, 30.0f, 10.0f};
}

outcome fit_RE(HWND window, int* spent_evaluations) {
    if (spent_evaluations) *spent_evaluations = 0;
    if (points() <= 0) return refuse_fit("RE: there is no data set to fit.");
    const wait_cursor_guard wait(!macro_running);
    clear_Q_key();
    fit_memory m;
    if (!m.held()) return refuse_fit("RE: there is not enough memory for the fit.");
    if (!finite_parameters(RE_parameters) || nonfinite_points() != 0)
        return refuse_fit("RE: the data or the start values are not finite numbers; nothing is fitted.");
    const int lead = signal_lead();
    cost_first = fit_first(lead);
    // A fit that finds nothing leaves the parameters as they were, not at the simplex's last vertex.
    const RE_parameter_set kept = RE_parameters;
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
    bool stopped = false;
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
        if (is_Q_key_down()) {
            stopped = true;
            break;
        }
    }
    if (spent_evaluations) *spent_evaluations = spent;
    if (stopped) {
        if (finite_parameters(RE_parameters)) return outcome::done();
        RE_parameters = kept;
        return refuse_fit("RE: the fit was stopped at values that are not finite numbers.");
    }
    const outcome finished = finish_fit(m.p[0], lead);
    if (!finished) RE_parameters = kept;
    return finished;
}

namespace {

// The model taken from the data; refused (data untouched) when there are none or the parameters
// are not finite.
outcome subtract_resonance() {
    const int n = points();
    if (n <= 0) return outcome::refused("RE: there is no data set to subtract from.", told_by::status);
    if (!finite_parameters(RE_parameters))
        return outcome::refused("RE: the resonance's parameters are not finite numbers; the data are kept.",
                                told_by::status);
    float x[NDIM];
    to_vector(RE_parameters, x);
    double y[NDIM];
    walk_vector(x, y);
    // Before a digital filter's lead ends there is no line to take away; without a lead point 0
    // is set to 0.
    const int lead = signal_lead();
    const int first = std::max(1, subtraction_first(lead));
    bool fits = true;
    walk_unit_model(y, first, n, [&](int i, std::complex<double> u) {
        const std::complex<double> v = std::complex<double>(show.cvNMRdata[i]) - y[0] * u;
        fits = fits && std::fabs(v.real()) <= FLT_MAX && std::fabs(v.imag()) <= FLT_MAX;
    });
    if (!fits)
        return outcome::refused("RE: the difference would not fit a data point; the data are kept.",
                                told_by::status);
    if (lead == 0) show.cvNMRdata[0] = {0.0f, 0.0f};
    walk_unit_model(y, first, n, [&](int i, std::complex<double> u) {
        show.cvNMRdata[i] = fcomplex(std::complex<double>(show.cvNMRdata[i]) - y[0] * u);
    });
    // The data set changed: closing asks before dropping it.
    data_modified = 1;
    return outcome::done();
}

}  // namespace

outcome subtract_RE_resonance(HWND) {
    return subtract_resonance();
}

outcome enter_RE(HWND window) {
    if (!show.cvNMRdata) return outcome::refused("RE: there is no data set to fit.", told_by::status);
    RE_active = 1;
    set_mode_menu(window, MODE_MENU_RE);
    if (RE_parameters.amplitude == 0.0f) reset_RE_guesses();
    if (is_macro_or_link_running()) {
        reset_RE_guesses();
        outcome done = fit_RE(window);
        if (done) done = subtract_resonance();
        exit_RE(window);
        return done;
    }
    return outcome::done();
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
    cost_first = 2;
}
