// The line fit's autofits and its peak picking (line_fit_work.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/least_squares_finish.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "analysis/settings.h"
#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "data/view_range.h"
#include "data/wait_cursor.h"
#include "data/window_state.h"
#include "data/window_text.h"

namespace {

constexpr int PARAMETERS = 4;  // hz, height, width, fraction
// The passes of key A and O go on until a whole pass has moved no parameter by more than a few
// units in the last place of its value; this many passes at most, so that a fit the float costs
// cannot settle still ends.
constexpr int MOST_PASSES = 2000;
constexpr float SETTLED_ULPS = 8.0f;
// The narrowest width a line can take: the simplex may step a width through 0, but a line is as
// wide as the magnitude of its width, and a width of 0 would divide by 0.
constexpr float LEAST_WIDTH = 1e-6f;

float line_width(float w) {
    return std::max(std::fabs(w), LEAST_WIDTH);
}

// 1 while the single-precision cost writes into every line, 0 into the current line.
int LF_fit_all = 1;

void put_vector(LF_line& line, const float* x) {
    line.hz = x[0];
    line.height = x[1];
    line.width_hz = line_width(x[2]);
    line.fraction = x[3];
}

void get_vector(const LF_line& line, float* x) {
    x[0] = line.hz;
    x[1] = line.height;
    x[2] = line.width_hz;
    x[3] = line.fraction;
}

// The lines a fit works on: every line in order, or the current one.
std::vector<LF_line*> fitted_lines(int all) {
    std::vector<LF_line*> lines;
    if (!all) {
        lines.push_back(LF_line_list.current);
        return lines;
    }
    for (LF_line* line = LF_line_list.head; line; line = line->next) lines.push_back(line);
    return lines;
}

bool iterated(const LF_line& line, int k) {
    const int32_t flags[PARAMETERS] = {line.iterate_shift, line.iterate_height, line.iterate_width,
                                       line.iterate_fraction};
    return flags[k] != 0;
}

// Whether a fit moves the line: one of its Iterate flags is on.
bool moves(const LF_line& line) {
    for (int k = 0; k < PARAMETERS; ++k)
        if (iterated(line, k)) return true;
    return false;
}

// ---- The region a fit keeps its lines in ----------------------------------------------------------
// A fit sees the data of the displayed region only, so a line it moves must stay where those points
// can shape it: its centre within the frequencies the points cover (half a point beyond the first
// and the last), its width no wider than that span, every value a finite float. A line outside is
// shaped by nothing but its tail, a baseline offset or rounding, and runs off without bound.

struct fit_region {
    float low = 0.0f, high = 0.0f, widest = 0.0f;  // Hz
};

// The region of the displayed points; false without points.
bool region_of_fit(fit_region* r) {
    int first = 0, last = -1;
    if (!LF_region(&first, &last) || last < first) return false;
    const float a = LF_point_to_hz(float(first) - 0.5f), b = LF_point_to_hz(float(last) + 0.5f);
    r->low = std::min(a, b);
    r->high = std::max(a, b);
    r->widest = r->high - r->low;
    return std::isfinite(r->widest) && r->widest > 0.0f;
}

enum class line_state { inside, not_finite, off_region, too_wide };

// The one test of a line against the region of its fit, for the lines a fit starts from, every
// vector it tries and every line it writes.
line_state state_in(const LF_line& line, const fit_region& r) {
    if (!std::isfinite(line.hz) || !std::isfinite(line.height) || !std::isfinite(line.width_hz) ||
        !std::isfinite(line.fraction) || !std::isfinite(line.area))
        return line_state::not_finite;
    if (line.hz < r.low || line.hz > r.high) return line_state::off_region;
    if (std::fabs(line.width_hz) > r.widest) return line_state::too_wide;
    return line_state::inside;
}

// What is wrong with the line, for the reason a fit gives.
std::string fault_of(const LF_line& line, line_state state, const fit_region& r) {
    switch (state) {
        case line_state::not_finite:
            return formatted_text("line %d holds a value that is not a finite number", line.number);
        case line_state::off_region:
            return formatted_text("line %d at %.2f Hz lies outside the fitted region (%.2f to %.2f Hz)",
                                  line.number, double(line.hz), double(r.low), double(r.high));
        case line_state::too_wide:
            return formatted_text("line %d is %.2f Hz wide, wider than the fitted region (%.2f Hz)",
                                  line.number, double(std::fabs(line.width_hz)), double(r.widest));
        case line_state::inside:
            break;
    }
    return {};
}

// The fit that is running: its region and the lines it moves, which its costs keep within the
// region; null between fits.
struct running_fit {
    fit_region region;
    std::vector<LF_line*> lines;
};
const running_fit* running = nullptr;

// A vector that puts a line the running fit moves out of its region, or a cost that is no finite
// number, costs the most the cost's type holds, so that the simplex turns back from it; `cost`
// gives the cost of a vector inside.
template <typename T, typename Cost>
T bounded_cost(Cost cost) {
    if (running)
        for (const LF_line* line : running->lines)
            if (state_in(*line, running->region) != line_state::inside) return std::numeric_limits<T>::max();
    const T c = cost();
    return std::isfinite(c) ? c : std::numeric_limits<T>::max();
}

// The lines a fit moves, checked against the region before it starts and after it ends. The
// lines' values from before the fit are kept, and put back when the fit cannot end inside the
// region: no line outside it, and no value that is not a finite number, is left in the list.
class region_fit {
   public:
    region_fit(const std::vector<LF_line*>& lines) {
        for (LF_line* line : lines)
            if (moves(*line)) fit_.lines.push_back(line);
        for (const LF_line* line = LF_line_list.head; line; line = line->next) kept_.push_back(*line);
    }
    ~region_fit() { running = nullptr; }
    region_fit(const region_fit&) = delete;
    region_fit& operator=(const region_fit&) = delete;

    const fit_region& region() const { return fit_.region; }

    // Refused (after its box) when there is no region or a line the fit would move stands outside
    // it; else the costs keep the lines within it from now on.
    outcome start() {
        if (!region_of_fit(&fit_.region))
            return refuse_with_box("There is no region of points to fit lines in.");
        for (const LF_line* line : fit_.lines)
            if (const line_state s = state_in(*line, fit_.region); s != line_state::inside) {
                const std::string why = "The lines were not fitted: " + fault_of(*line, s, fit_.region) + ".";
                return refuse_with_box(why.c_str());
            }
        // A line of no width has no shape: the derivatives by its values are not numbers, and no
        // step of a fit can start it.
        for (const LF_line* line : fit_.lines)
            if (!(std::fabs(line->width_hz) > 0.0f)) {
                const std::string why = formatted_text(
                    "The lines were not fitted: line %d has a width of 0 Hz; give it a width to start from.",
                    line->number);
                return refuse_with_box(why.c_str());
            }
        running = &fit_;
        return outcome::done();
    }

    // Done when every line the fit moved ended inside the region; else the lines are put back as they
    // were and the fit fails (after its box).
    outcome end() {
        running = nullptr;
        for (LF_line* line : fit_.lines) {
            line->area = LF_area_of(*line);
            if (const line_state s = state_in(*line, fit_.region); s != line_state::inside) {
                const std::string why =
                    "The fit did not keep its lines inside the region: " + fault_of(*line, s, fit_.region) +
                    ". The lines are kept as they were before it.";
                put_back();
                fill_LF_calc_region();
                return fail_with_box(why.c_str());
            }
        }
        return outcome::done();
    }

   private:
    void put_back() {
        size_t j = 0;
        for (LF_line* line = LF_line_list.head; line && j < kept_.size(); line = line->next, ++j) {
            LF_line* next = line->next;
            *line = kept_[j];
            line->next = next;
        }
    }

    running_fit fit_;
    std::vector<LF_line> kept_;
};

// Row 1 + k x n + j of the start simplex moves parameter k of line j by the pass's step B.
float stepped(const LF_line& line, int k, float B, bool all) {
    switch (k) {
        case 0:
            return line.hz + line.width_hz / B;
        case 1:
            return (1.0f - (all ? 4.0f : 0.5f) / B) * line.height;
        case 2:
            return line.width_hz / B + 1.0f;
        default: {
            const float f =
                (all && line.fraction >= 0.5f) ? line.fraction - 1.0f / B : line.fraction + 1.0f / B;
            return std::clamp(f, 0.0f, 1.0f);
        }
    }
}

// The work memory of one autofit, freed whatever way it ends.
struct fit_memory {
    float** p = nullptr;
    float* store = nullptr;
    float* values = nullptr;
    ~fit_memory() {
        free_fmatrix(p);
        free_mem(store);
        free_mem(values);
    }
};

void show_pass(HWND window, int pass, float error) {
    window_readout readout(window, readout_font::command_line);
    if (!readout) return;
    char text[96];
    std::snprintf(text, sizeof text, "Finished Simplex Loop % 3d     Error = % 9.0f", pass, error);
    readout.text_at(readout.metrics().char_width, pass * readout.metrics().line_height + toolbar_height,
                    text);
}

// One pass of the single-precision autofit: the start simplex around the lines, a simplex run and
// the lines taken from its result. The error shown for the pass.
// `settled` tells whether no parameter moved by more than SETTLED_ULPS of its rounding.
float autofit_pass(int h, const std::vector<LF_line*>& lines, fit_memory& m, float norm, bool* settled) {
    const int n = static_cast<int>(lines.size());
    const int ndim = PARAMETERS * n;
    const bool all = LF_fit_all != 0;
    const float B = (h < 10 ? float(h) : 10.0f) * (h % 2 ? -1.0f : 1.0f);
    for (int j = 0; j < n; ++j) get_vector(*lines[size_t(j)], m.p[0] + PARAMETERS * j);
    // The vector's order is four values per line; row 1 + k n + j steps value k of line j.
    for (int r = 1; r <= ndim; ++r) {
        std::copy(m.p[0], m.p[0] + ndim, m.p[r]);
        const int k = (r - 1) / n, j = (r - 1) % n;
        const LF_line& line = *lines[size_t(j)];
        if (iterated(line, k)) m.p[r][PARAMETERS * j + k] = stepped(line, k, B, all);
    }
    if (h == 1) std::copy(m.p[0], m.p[0] + ndim, m.store);
    for (int r = 0; r <= ndim; ++r) m.values[r] = LF_simplex_cost(m.p[r]);
    int evaluations = std::min(20 * h, 200);
    const float ftol = std::max(0.01f / std::pow(10.0f, float(h + 1)), 1e-10f);
    run_simplex(m.p, m.values, ndim, ftol, LF_simplex_cost, &evaluations);
    best_vertex_first(m.p, m.values, ndim);
    *settled = true;
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < PARAMETERS; ++k)
            if (!iterated(*lines[size_t(j)], k)) m.p[0][PARAMETERS * j + k] = m.store[PARAMETERS * j + k];
        float* x = m.p[0] + PARAMETERS * j;
        x[2] = line_width(x[2]);
        x[3] = std::clamp(x[3], 0.0f, 1.0f);
        float was[PARAMETERS];
        get_vector(*lines[size_t(j)], was);
        for (int k = 0; k < PARAMETERS; ++k)
            *settled =
                *settled && std::fabs(x[k] - was[k]) <=
                                SETTLED_ULPS * std::numeric_limits<float>::epsilon() * std::fabs(was[k]);
        put_vector(*lines[size_t(j)], x);
        lines[size_t(j)]->area = LF_area_of(*lines[size_t(j)]);
    }
    return norm > 0.0f ? LF_simplex_cost(m.p[0]) / norm * 1000000.0f : LF_simplex_cost(m.p[0]);
}

// The fit's work memory; null, or what is short.
const char* allocate(fit_memory& m, int ndim) {
    m.p = alloc_fmatrix(ndim + 1, ndim);
    if (!m.p) return "Memory Out - LF autofit pointers to pointers";
    m.store = static_cast<float*>(alloc_mem(sizeof(float) * size_t(ndim)));
    if (!m.store) return "Memory Out - LF autofit store";
    m.values = static_cast<float*>(alloc_mem(sizeof(float) * size_t(ndim + 1)));
    if (!m.values) return "Memory Out - LF autofit z";
    return nullptr;
}

}  // namespace

// ---- The least-squares fit ------------------------------------------------------------------------
// Levenberg-Marquardt in double precision over the displayed region takes the parameters whose
// Iterate flags are on to the least-squares optimum of the real parts, within the fit's region: the
// centres within it, the widths above 0 and no wider than it, the fractions within 0..1. The model
// and its derivatives are analytic. Key E fits with it from the lines as they stand; keys A and O
// finish with it where their passes ended. A result whose lines do not all pass the region's test
// is not taken: the lines keep the values they had.

namespace {

constexpr double GAUSS_FACTOR = 2.772589;

struct line_values {
    double x0, h, inverse_width, f;
};

// Adds a line over m points to the residuals r; with d, its derivatives by centre, height, width
// and fraction go into d[0..3].
template <bool Gaussian>
void add_line(const line_values& l, const double* __restrict hz, size_t m, double* __restrict r,
              double* const* d) {
    const double x0 = l.x0, h = l.h, iw = l.inverse_width, f = l.f;
    if (!d) {
        for (size_t i = 0; i < m; ++i) {
            const double e = (x0 - hz[i]) * iw, e2 = e * e;
            const double q = 1.0 / (1.0 + 4.0 * e2);
            const double g = Gaussian ? std::exp(-GAUSS_FACTOR * e2) : 0.0;
            r[i] += h * (f * q + (1.0 - f) * g);
        }
        return;
    }
    double* __restrict d0 = d[0];
    double* __restrict d1 = d[1];
    double* __restrict d2 = d[2];
    double* __restrict d3 = d[3];
    for (size_t i = 0; i < m; ++i) {
        const double e = (x0 - hz[i]) * iw, e2 = e * e;
        const double q = 1.0 / (1.0 + 4.0 * e2);
        const double g = Gaussian ? std::exp(-GAUSS_FACTOR * e2) : 0.0;
        const double shape = f * q + (1.0 - f) * g;
        r[i] += h * shape;
        // d model / d e, then by the chain through e = (x0 - hz) / w.
        const double dm_de = -2.0 * h * e * (4.0 * f * q * q + GAUSS_FACTOR * (1.0 - f) * g);
        d0[i] = dm_de * iw;
        d1[i] = shape;
        d2[i] = -dm_de * e * iw;
        d3[i] = h * (q - g);
    }
}

// The residuals (model minus data) over the region and their derivatives by the iterated
// parameters, the Jacobian, column by column.
class line_problem {
   public:
    struct slot {
        size_t line;
        int k;  // 0 hz, 1 height, 2 width, 3 fraction
    };

    // The model is every line of the list: the ones in `moving` with their Iterate flags free, every
    // other value held where it stands. False without points or without a parameter to fit.
    bool set_up(const std::vector<LF_line*>& moving) {
        std::vector<LF_line*> lines;
        for (LF_line* line = LF_line_list.head; line; line = line->next) lines.push_back(line);
        lines_ = lines;
        moving_.assign(lines.size(), false);
        for (size_t j = 0; j < lines.size(); ++j)
            moving_[j] = std::find(moving.begin(), moving.end(), lines[j]) != moving.end();
        int first = 0, last = -1;
        if (!LF_region(&first, &last) || last < first) return false;
        points_ = size_t(last - first + 1);
        hz_.resize(points_);
        data_.resize(points_);
        residual_.resize(points_);
        for (size_t i = 0; i < points_; ++i) {
            hz_[i] = LF_point_to_hz(float(first + int(i)));
            data_[i] = show.cvNMRdata[first + int(i)].real();
        }
        values_.resize(PARAMETERS * lines.size());
        column_of_.assign(PARAMETERS * lines.size(), -1);
        for (size_t j = 0; j < lines.size(); ++j) {
            const LF_line& l = *lines[j];
            const double v[PARAMETERS] = {l.hz, l.height, l.width_hz, std::clamp(l.fraction, 0.0f, 1.0f)};
            for (int k = 0; k < PARAMETERS; ++k) {
                values_[PARAMETERS * j + size_t(k)] = v[k];
                if (!moving_[j] || !iterated(l, k)) continue;
                column_of_[PARAMETERS * j + size_t(k)] = int(slots_.size());
                slots_.push_back({j, k});
            }
        }
        jacobian_.resize(points_ * slots_.size());
        scratch_.resize(PARAMETERS * points_);  // the derivatives of held values, one column each
        return !slots_.empty();
    }

    int parameters() const { return int(slots_.size()); }

    // The iterated values of the lines as they stand.
    std::vector<double> start() const {
        std::vector<double> x(slots_.size());
        for (size_t s = 0; s < slots_.size(); ++s)
            x[s] = values_[PARAMETERS * slots_[s].line + size_t(slots_[s].k)];
        return x;
    }

    // The sum of squared residuals at x; with `derivatives` the Jacobian too.
    double evaluate(const double* x, bool derivatives) {
        for (size_t s = 0; s < slots_.size(); ++s)
            values_[PARAMETERS * slots_[s].line + size_t(slots_[s].k)] = x[s];
        const size_t m = points_;
        for (size_t i = 0; i < m; ++i) residual_[i] = -data_[i];
        const double* hz = hz_.data();
        double* r = residual_.data();
        for (size_t j = 0; j < lines_.size(); ++j) {
            const double* v = &values_[PARAMETERS * j];
            const double x0 = v[0], h = v[1], w = std::fabs(v[2]), f = v[3];
            double* d[PARAMETERS];
            for (int k = 0; k < PARAMETERS; ++k) {
                const int c = column_of_[PARAMETERS * j + size_t(k)];
                d[k] = c >= 0 ? &jacobian_[size_t(c) * m] : &scratch_[size_t(k) * m];
            }
            // The Gaussian part is left out where it weighs nothing and moves nothing.
            const line_values l{x0, h, 1.0 / w, f};
            if (f < 1.0 || column_of_[PARAMETERS * j + 3] >= 0)
                add_line<true>(l, hz, m, r, derivatives ? d : nullptr);
            else
                add_line<false>(l, hz, m, r, derivatives ? d : nullptr);
        }
        double sum = 0.0;
        for (size_t i = 0; i < m; ++i) sum += r[i] * r[i];
        return sum;
    }

    // J^T J and J^T r at x.
    void normal_equations(const double* x, double* jtj, double* jtr) {
        evaluate(x, true);
        const size_t n = slots_.size(), m = points_;
        for (size_t a = 0; a < n; ++a) {
            const double* ca = &jacobian_[a * m];
            for (size_t b = a; b < n; ++b) {
                const double* cb = &jacobian_[b * m];
                double s = 0.0;
                for (size_t i = 0; i < m; ++i) s += ca[i] * cb[i];
                jtj[a * n + b] = jtj[b * n + a] = s;
            }
            double s = 0.0;
            for (size_t i = 0; i < m; ++i) s += ca[i] * residual_[i];
            jtr[a] = s;
        }
    }

    // Whether parameter s may end held on the bound where x stands: a fraction at 0 or 1 is a pure
    // shape; a centre on the region's edge or a width on its limit is a fit stopped short.
    bool may_rest(const double* x, int s) const {
        return slots_[size_t(s)].k == 3 && (x[s] <= 0.0 || x[s] >= 1.0);
    }

    void project(double* x, const fit_region& region) const {
        for (size_t s = 0; s < slots_.size(); ++s) {
            if (slots_[s].k == 0) x[s] = std::clamp(x[s], double(region.low), double(region.high));
            if (slots_[s].k == 2)
                x[s] = std::clamp(std::fabs(x[s]), double(LEAST_WIDTH), double(region.widest));
            if (slots_[s].k == 3) x[s] = std::clamp(x[s], 0.0, 1.0);
        }
    }

    // The lines the fit moves with x's values, as floats with their areas; false when one would
    // stand outside the region.
    bool lines_at(const double* x, const fit_region& region, std::vector<std::pair<LF_line*, LF_line>>& out) {
        for (size_t s = 0; s < slots_.size(); ++s)
            values_[PARAMETERS * slots_[s].line + size_t(slots_[s].k)] = x[s];
        out.clear();
        for (size_t j = 0; j < lines_.size(); ++j) {
            if (!moving_[j]) continue;
            const double* v = &values_[PARAMETERS * j];
            const float w[PARAMETERS] = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
            LF_line line = *lines_[j];
            put_vector(line, w);
            line.area = LF_area_of(line);
            if (moves(line) && state_in(line, region) != line_state::inside) return false;
            out.emplace_back(lines_[j], line);
        }
        return true;
    }

   private:
    std::vector<LF_line*> lines_;
    std::vector<bool> moving_;  // a line of lines_ the fit moves
    std::vector<slot> slots_;
    std::vector<int> column_of_;  // four a line: the Jacobian's column, -1 for a held value
    std::vector<double> values_;  // four a line
    std::vector<double> hz_, data_, residual_, jacobian_, scratch_;
    size_t points_ = 0;
};

// How a least-squares fit of the lines ended.
enum class fit_end {
    settled,    // at the optimum within the region (or nothing to move), the lines hold it
    unsettled,  // its steps ran out, or its result left the region: the lines are as they were
};

fit_end fit_lines(const std::vector<LF_line*>& lines, const fit_region& region, int iterations) {
    line_problem f;
    if (!f.set_up(lines)) return fit_end::settled;
    std::vector<double> x = f.start();
    least_squares_problem problem;
    problem.parameters = f.parameters();
    problem.cost = [&](const double* p) { return f.evaluate(p, false); };
    problem.normal_equations = [&](const double* p, double* jtj, double* jtr) {
        f.normal_equations(p, jtj, jtr);
    };
    problem.project = [&](double* p) { f.project(p, region); };
    problem.may_rest = [&](const double* p, int s) { return f.may_rest(p, s); };
    const double before = problem.cost(x.data());
    bool settled = false;
    const double after = least_squares_finish(problem, x, iterations, &settled);
    if (!std::isfinite(after)) return fit_end::unsettled;
    if (!(after < before)) return settled ? fit_end::settled : fit_end::unsettled;
    std::vector<std::pair<LF_line*, LF_line>> fitted;
    if (!f.lines_at(x.data(), region, fitted)) return fit_end::unsettled;
    for (auto& [line, value] : fitted) {
        LF_line* next = line->next;
        *line = value;
        line->next = next;
    }
    return settled ? fit_end::settled : fit_end::unsettled;
}

// Where the passes of keys A and O ended, the least-squares finish.
void finish_lines(const std::vector<LF_line*>& lines, const fit_region& region) {
    static_cast<void>(fit_lines(lines, region, 100));
}

}  // namespace

// ---- Costs ------------------------------------------------------------------------------------------

namespace {

// The calculated spectrum over the displayed region, for a cost; false after the message.
bool fill_for_cost(int* first, int* last) {
    if (show.cvNMRdata && fill_LF_calc_region() && LF_region(first, last)) return true;
    warning_box("Error filling LF data set");
    return false;
}

}  // namespace

float LF_residual() {
    int first = 0, last = 0;
    if (!fill_for_cost(&first, &last)) return 0.0f;
    const fcomplex* calc = get_LF_calc_spectrum();
    float sum = 0.0f;
    for (int i = first; i <= last; ++i) {
        const float d = show.cvNMRdata[i].real() - calc[i].real();
        sum += d * d;
    }
    return sum;
}

float LF_simplex_cost(float* x) {
    if (LF_fit_all) {
        int j = 0;
        for (LF_line* line = LF_line_list.head; line; line = line->next, ++j)
            put_vector(*line, x + PARAMETERS * j);
    } else if (LF_line_list.current) {
        put_vector(*LF_line_list.current, x);
    }
    return bounded_cost<float>(LF_residual);
}

double LF_simplex_cost_double(double* x) {
    int j = 0;
    for (LF_line* line = LF_line_list.head; line; line = line->next, ++j) {
        const double* v = x + PARAMETERS * j;
        line->hz = float(v[0]);
        line->height = float(v[1]);
        line->width_hz = line_width(float(v[2]));
        line->fraction = float(v[3]);
    }
    return bounded_cost<double>([] {
        int first = 0, last = 0;
        if (!fill_for_cost(&first, &last)) return 0.0;
        const fcomplex* calc = get_LF_calc_spectrum();
        double sum = 0.0;
        for (int i = first; i <= last; ++i)
            sum += std::fabs(double(show.cvNMRdata[i].real()) - double(calc[i].real()));
        return sum;
    });
}

// ---- Autofits -----------------------------------------------------------------------------------------

namespace {

// Refused (after its box) when there is nothing the lines could be fitted to.
outcome data_to_fit() {
    if (!show.cvNMRdata || headerA.points[0] <= 0)
        return refuse_with_box("There is no spectrum to fit the lines to.");
    if (!get_LF_calc_spectrum())
        return refuse_with_box("The line fit has no calculated spectrum to fit with.");
    return refuse_nonfinite_points("The line fit");
}

}  // namespace

outcome optimize_LF_lines(HWND window, int all) {
    if (!LF_line_list.current) return fail_with_box("No current LF line selected.");
    if (const outcome ready = data_to_fit(); !ready) return ready;
    int first = 0, last = 0;
    LF_region(&first, &last);
    const std::vector<LF_line*> lines = fitted_lines(all);
    region_fit fit(lines);
    if (const outcome started = fit.start(); !started) return started;
    const wait_cursor_guard wait;
    clear_Q_key();
    float norm = 0.0f;
    for (int i = first; i < last; ++i) norm += show.cvNMRdata[i].real() * show.cvNMRdata[i].real();
    LF_fit_all = all ? 1 : 0;
    fit_memory m;
    if (const char* short_of = allocate(m, PARAMETERS * static_cast<int>(lines.size())))
        return fail_with_box(short_of);
    bool stopped = false;
    for (int h = 1; h <= MOST_PASSES && !stopped; ++h) {
        bool settled = false;
        const float error = autofit_pass(h, lines, m, norm, &settled);
        show_pass(window, h, error);
        stopped = is_Q_key_down() != 0;
        if (settled) break;
    }
    if (!stopped) finish_lines(lines, fit.region());
    const outcome ended = fit.end();
    fill_LF_calc_region();
    return ended;
}

namespace {

// The double-precision driver moves only the parameters whose Iterate flags are on: its vector holds
// those, and every cost puts them into the lines' whole vector, whose other places keep the values
// the fit began with.
std::vector<double> whole_vector;
std::vector<size_t> iterated_places;

double iterated_cost(double* x) {
    for (size_t s = 0; s < iterated_places.size(); ++s) whole_vector[iterated_places[s]] = x[s];
    return LF_simplex_cost_double(whole_vector.data());
}

// The double-precision simplex driver with its restarts, from the lines as they stand; false when
// its memory is short.
bool simplex_fit(const std::vector<LF_line*>& lines) {
    whole_vector.clear();
    iterated_places.clear();
    std::vector<double> x, x_alt;
    for (const LF_line* line : lines) {
        const double f = line->fraction;
        const double alternative[PARAMETERS] = {line->hz + line->width_hz / 2.0, 1.1 * line->height,
                                                1.5 * line->width_hz, 1.1 * f > 1.0 ? 0.9 * f : 1.1 * f};
        const double value[PARAMETERS] = {line->hz, line->height, line->width_hz, f};
        for (int k = 0; k < PARAMETERS; ++k) {
            if (iterated(*line, k)) {
                iterated_places.push_back(whole_vector.size());
                x.push_back(value[k]);
                x_alt.push_back(alternative[k]);
            }
            whole_vector.push_back(value[k]);
        }
    }
    if (x.empty()) return true;
    if (!simplex_optimize_double(int(x.size()), x.data(), x_alt.data(), iterated_cost)) return false;
    iterated_cost(x.data());
    return true;
}

// The steps the least-squares fit of key E may take before the simplex driver takes over.
constexpr int KEY_E_STEPS = 100;

}  // namespace

outcome optimize_LF_lines_double() {
    if (count_LF_lines() == 0) return refuse_with_box("There are no lines to fit.");
    if (const outcome ready = data_to_fit(); !ready) return ready;
    const std::vector<LF_line*> lines = fitted_lines(1);
    region_fit fit(lines);
    if (const outcome started = fit.start(); !started) return started;
    const wait_cursor_guard wait;
    // Levenberg-Marquardt with the model's own derivatives settles in a few steps from the starts
    // that a person or peak picking gives. A fit that cannot settle within its steps, or whose
    // result would leave the region, goes on from where it stands with the simplex driver and its
    // restarts, which the least-squares fit then finishes, so that the fit ends at the optimum.
    // With every flag off there is nothing to fit: the lines stay as they are.
    if (fit_lines(lines, fit.region(), KEY_E_STEPS) == fit_end::unsettled) {
        if (!simplex_fit(lines)) return fail_with_box("There is not enough memory for the line fit.");
        finish_lines(lines, fit.region());
    }
    // The areas belong to the parameters the fit ended at.
    for (LF_line* line : lines) line->area = LF_area_of(*line);
    const outcome ended = fit.end();
    fill_LF_calc_region();
    return ended;
}

// ---- Peak picking -----------------------------------------------------------------------------------

outcome LF_peak_pick(HWND window) {
    int first = 0, last = 0;
    const fcomplex* d = show.cvNMRdata;
    if (!d || !LF_region(&first, &last)) return refuse_with_box("There is no spectrum to pick lines in.");
    if (const outcome finite = refuse_nonfinite_points("The line fit"); !finite) return finite;
    find_data_min_max();
    const float noise = noise_rms(d, headerA.points[0]);
    MH = clamp_threshold_percent(MH);
    const float T = (show.data_max - show.data_min) * MH / 100.0f;
    const float D = RM * noise;
    auto mag = [d](int i) { return std::fabs(d[i].real()); };
    int i = first;
    while (i < last) {
        if (mag(i) > T) {
            float K = mag(i);
            int L = i;
            while (i < last && mag(i) > K - D) {
                if (mag(i) > K) {
                    K = mag(i);
                    L = i;
                }
                ++i;
            }
            const float hz = LF_point_to_hz(float(L));
            LF_default_line_width = LF_default_width();
            const float area = LF_line_area(LF_hz_to_point_f(hz), d[L].real(), LF_default_line_width, 1.0f);
            add_LF_line(L, hz, d[L].real(), area);
            fill_LF_calc_region();
            float K2 = mag(i);
            while (i < last && mag(i) > T && mag(i) < K2 + D) {
                if (mag(i) < K2) K2 = mag(i);
                ++i;
            }
        }
        ++i;
    }
    fill_LF_calc_region();
    redraw_after_command(window);
    return outcome::done();
}
