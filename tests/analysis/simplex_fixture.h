// Helpers of the simplex tests: both precisions behind one template, cost functions that count
// their calls (they take no context, so the record is global), and abort-key services that answer
// from a script and note how many cost calls had been made at each poll.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "analysis/simplex.h"
#include "data/memory.h"
#include "data/user_services.h"
#include "support/recording_services.h"

namespace simplex_test {

template <typename T>
struct family;
template <>
struct family<float> {
    static int run(float** p, float* y, int ndim, float ftol, simplex_cost f, int* evaluations) {
        return run_simplex(p, y, ndim, ftol, f, evaluations);
    }
    static int optimize(int ndim, float* x, const float* x_alt, simplex_cost f) {
        return simplex_optimize(ndim, x, x_alt, f);
    }
    static float** alloc(int rows, int n) { return alloc_fmatrix(rows, n); }
    static void release(float** m) { free_fmatrix(m); }
};
template <>
struct family<double> {
    static int run(double** p, double* y, int ndim, double ftol, simplex_cost_double f, int* evaluations) {
        return run_simplex_double(p, y, ndim, ftol, f, evaluations);
    }
    static int optimize(int ndim, double* x, const double* x_alt, simplex_cost_double f) {
        return simplex_optimize_double(ndim, x, x_alt, f);
    }
    static double** alloc(int rows, int n) { return alloc_dmatrix(rows, n); }
    static void release(double** m) { free_dmatrix(m); }
};

// Cost calls since the test started (every cost below counts).
inline int cost_calls = 0;

// A simplex of ndim + 1 rows owned by the test, with its values.
template <typename T>
struct simplex {
    int ndim;
    T** p;
    std::vector<T> y;
    simplex(const std::vector<std::vector<T>>& rows, T (*cost)(T*))
        : ndim(int(rows.size()) - 1), p(family<T>::alloc(ndim + 1, ndim)), y(rows.size()) {
        for (int i = 0; i <= ndim; ++i) {
            for (int j = 0; j < ndim; ++j) p[i][j] = rows[size_t(i)][size_t(j)];
            y[size_t(i)] = cost ? cost(p[i]) : T(0);
        }
    }
    ~simplex() { family<T>::release(p); }
    simplex(const simplex&) = delete;
    simplex& operator=(const simplex&) = delete;
    std::vector<std::vector<T>> rows() const {
        std::vector<std::vector<T>> r;
        for (int i = 0; i <= ndim; ++i) r.emplace_back(p[i], p[i] + ndim);
        return r;
    }
};

// The abort key as a script: the answers of the next polls in order, then `held`. Each poll
// notes cost_calls.
struct scripted_abort_key final : stderr_user_services {
    std::deque<bool> answers;
    bool held = false;
    std::vector<int> polls;
    bool abort_key_pressed() override {
        polls.push_back(cost_calls);
        if (answers.empty()) return held;
        const bool pressed = answers.front();
        answers.pop_front();
        return pressed;
    }
};

// Installs the scripted key for one test; the recording services come back afterwards.
class scripted_key_test : public ::testing::Test {
   protected:
    scripted_abort_key key;
    void SetUp() override {
        cost_calls = 0;
        install_user_services(&key);
    }
    void TearDown() override { kavo_test::install_recording_services(); }
};

}  // namespace simplex_test
