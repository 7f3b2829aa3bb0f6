// Downhill simplex: reflection (-1), expansion (2), one-dimensional contraction (0.5) and a shrink
// half-way towards the best vertex. The centroid sums are kept current by each accepted trial, so
// a pass costs O(ndim) beside its cost evaluations. Both precisions share one template: the single
// family keeps every coordinate, value, sum and spread in float between operations.
#include "analysis/simplex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/memory.h"
#include "data/services.h"

namespace {

template <typename T>
T* alloc_values(int n) {
    return n > 0 ? static_cast<T*>(alloc_mem(sizeof(T) * static_cast<size_t>(n))) : nullptr;
}

template <typename T>
T** alloc_rows(int rows, int n);
template <>
float** alloc_rows<float>(int rows, int n) {
    return alloc_fmatrix(rows, n);
}
template <>
double** alloc_rows<double>(int rows, int n) {
    return alloc_dmatrix(rows, n);
}
void free_rows(float** p) {
    free_fmatrix(p);
}
void free_rows(double** p) {
    free_dmatrix(p);
}

// The state of one run.
template <typename T>
struct simplex_run {
    T** p;
    T* y;
    int ndim;
    T (*cost)(T*);
    int spent = 0;
    T* psum = nullptr;  // per coordinate, the sum over all vertices
    T* trial = nullptr;
    int ilo = 0, ihi = 0, inhi = 0;

    // Row by row; each sum still adds vertices 0 to ndim in order.
    void sum_vertices() {
        for (int j = 0; j < ndim; ++j) psum[j] = 0;
        for (int i = 0; i <= ndim; ++i)
            for (int j = 0; j < ndim; ++j) psum[j] += p[i][j];
    }

    // Lowest, highest and second highest vertex; the first of equal lowest values is the lowest.
    void rank_vertices() {
        ilo = 0;
        if (y[0] > y[1]) {
            ihi = 0;
            inhi = 1;
        } else {
            ihi = 1;
            inhi = 0;
        }
        for (int i = 0; i <= ndim; ++i) {
            if (y[i] < y[ilo]) ilo = i;
            if (y[i] > y[ihi]) {
                inhi = ihi;
                ihi = i;
            } else if (y[i] > y[inhi] && i != ihi) {
                inhi = i;
            }
        }
    }

    // The point (1 - f) x centroid of the other vertices + f x the highest; it replaces the highest
    // when it is lower. Returns its value.
    T try_factor(T f) {
        const T f1 = (T(1) - f) / T(ndim);
        const T f2 = f1 - f;
        T* hi = p[ihi];
        for (int j = 0; j < ndim; ++j) trial[j] = f1 * psum[j] - f2 * hi[j];
        const T value = cost(trial);
        ++spent;
        if (value < y[ihi]) {
            y[ihi] = value;
            for (int j = 0; j < ndim; ++j) {
                psum[j] += trial[j] - hi[j];
                hi[j] = trial[j];
            }
        }
        return value;
    }

    void shrink_to_lowest() {
        const T* lo = p[ilo];
        for (int i = 0; i <= ndim; ++i) {
            if (i == ilo) continue;
            for (int j = 0; j < ndim; ++j) p[i][j] = T(0.5) * (p[i][j] + lo[j]);
            y[i] = cost(p[i]);
        }
        spent += ndim;
        sum_vertices();
    }

    // Whether the spread of the values still calls for a pass (an undefined spread does not).
    bool spread_at_least(T ftol) const {
        const T a = std::fabs(y[ihi]);
        const T b = std::fabs(y[ilo]);
        const T sum = a + b;
        if (sum == T(0) || std::isnan(sum)) return false;
        const T rtol = T(2) * std::fabs(y[ihi] - y[ilo]) / sum;
        return rtol >= ftol;
    }

    // Returns true when the abort key ended the loop.
    bool loop(T ftol, int limit) {
        for (;;) {
            if (is_Q_key_down()) return true;
            rank_vertices();
            if (!spread_at_least(ftol)) return false;
            if (spent >= limit) return false;
            const T reflected = try_factor(T(-1));
            if (reflected <= y[ilo]) {
                try_factor(T(2));
            } else if (reflected >= y[inhi]) {
                const T saved = y[ihi];
                if (try_factor(T(0.5)) >= saved) shrink_to_lowest();
            }
        }
    }
};

template <typename T>
int run(T** p, T* y, int ndim, T ftol, T (*cost)(T*), int* evaluations) {
    const int limit = *evaluations;
    *evaluations = 0;
    simplex_run<T> r{p, y, ndim, cost};
    r.psum = alloc_values<T>(ndim);
    r.trial = alloc_values<T>(ndim);
    if (!r.psum || !r.trial) {
        // Nothing is tried without work memory: the caller's simplex stays as it was.
        message_beep(0);
        free_mem(r.psum);
        free_mem(r.trial);
        return 0;
    }
    r.sum_vertices();
    const bool aborted = r.loop(ftol, limit);
    *evaluations = r.spent;
    free_mem(r.psum);
    free_mem(r.trial);
    if (aborted) return -1;
    return r.spent >= limit ? 1 : 0;
}

template <typename T>
T evaluate_rows(T** p, T* y, T* trial, int ndim, T (*cost)(T*)) {
    for (int i = 0; i <= ndim; ++i) {
        std::memcpy(trial, p[i], sizeof(T) * static_cast<size_t>(ndim));
        y[i] = cost(trial);
    }
    return y[ndim];
}

// Rows 1..ndim around row 0: row i has element i - 1 scaled by 1 + 10^-i (computed in double).
template <typename T>
void rebuild_around_row0(T** p, int ndim) {
    for (int i = 1; i <= ndim; ++i) {
        std::memcpy(p[i], p[0], sizeof(T) * static_cast<size_t>(ndim));
        p[i][i - 1] = T(double(p[i][i - 1]) * (1.0 + std::pow(10.0, -i)));
    }
}

template <typename T>
int optimize(int ndim, T* x, const T* x_alt, T (*cost)(T*), T restart_ftol) {
    clear_Q_key();
    T* trial = alloc_values<T>(ndim);
    T* y = alloc_values<T>(ndim + 1);
    T** p = (trial && y) ? alloc_rows<T>(ndim + 1, ndim) : nullptr;
    if (!p) {
        free_mem(trial);
        free_mem(y);
        return 0;
    }
    for (int i = 0; i <= ndim; ++i) {
        std::memcpy(p[i], x, sizeof(T) * static_cast<size_t>(ndim));
        if (i > 0) p[i][i - 1] = x_alt[i - 1];
    }
    evaluate_rows(p, y, trial, ndim, cost);
    int evaluations = 1000;
    run(p, y, ndim, T(1e-6), cost, &evaluations);
    // Progress is measured at the last vertex of each start simplex, which the trial vector holds.
    T progress = cost(trial);
    T previous;
    int k = 0;
    do {
        previous = progress;
        evaluations = k < 5 ? 1000 * k * k : 30000;
        rebuild_around_row0(p, ndim);
        evaluate_rows(p, y, trial, ndim, cost);
        run(p, y, ndim, restart_ftol, cost, &evaluations);
        std::memcpy(x, p[0], sizeof(T) * static_cast<size_t>(ndim));
        progress = cost(trial);
        ++k;
        if (is_Q_key_down()) k = 26;
    } while (k <= 25 && (k < 3 || progress < previous));
    free_rows(p);
    free_mem(y);
    free_mem(trial);
    return 1;
}

}  // namespace

int run_simplex(float** p, float* y, int ndim, float ftol, simplex_cost cost, int* evaluations) {
    return run<float>(p, y, ndim, ftol, cost, evaluations);
}

int run_simplex_double(double** p, double* y, int ndim, double ftol, simplex_cost_double cost,
                       int* evaluations) {
    return run<double>(p, y, ndim, ftol, cost, evaluations);
}

int simplex_optimize(int ndim, float* x, const float* x_alt, simplex_cost cost) {
    return optimize<float>(ndim, x, x_alt, cost, 1e-24f);
}

int simplex_optimize_double(int ndim, double* x, const double* x_alt, simplex_cost_double cost) {
    return optimize<double>(ndim, x, x_alt, cost, 1e-24);
}

int16_t is_Q_key_down() {
    return abort_key_pressed() ? 1 : 0;
}

void clear_Q_key() {
    abort_key_pressed();
}

void best_vertex_first(float** p, float* y, int ndim) {
    int best = 0;
    for (int i = 1; i <= ndim; ++i)
        if (y[i] < y[best]) best = i;
    if (best == 0) return;
    std::swap_ranges(p[best], p[best] + ndim, p[0]);
    std::swap(y[best], y[0]);
}
