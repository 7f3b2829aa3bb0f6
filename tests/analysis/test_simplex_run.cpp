// One run of the downhill simplex: when it ends without a trial, the exact sequence of points it
// evaluates and of vertices it replaces, and what the abort key and short memory leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/simplex.h"
#include "simplex_fixture.h"

using namespace simplex_test;
using kavo_test::services;

namespace {

template <typename T>
T counted_bowl(T* x) {
    ++cost_calls;
    return (x[0] - 1) * (x[0] - 1) + 2 * x[1] * x[1];
}

// ---- Runs that end before their first trial --------------------------------------------------------

struct at_once_case {
    const char* name;
    int limit;
    std::vector<double> values;  // of the three vertices
    bool q_held;
    int alloc_failure;  // the allocation that fails (0: none)
    int result;
};

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();

const at_once_case at_once_cases[] = {
    {"limit 0", 0, {3, 1, 2}, false, 0, 1},
    {"limit 0 with every value 0", 0, {0, 0, 0}, false, 0, 1},
    {"limit 0 with Q held", 0, {3, 1, 2}, true, 0, -1},
    {"every value 0", 100, {0, 0, 0}, false, 0, 0},
    {"equal values: no spread", 100, {2, 2, 2}, false, 0, 0},
    {"Q held", 100, {3, 1, 2}, true, 0, -1},
    {"undefined value at the highest vertex", 100, {1, nan_value, 2}, false, 0, 0},
    {"infinite value at the highest vertex", 100, {1, inf_value, 2}, false, 0, 0},
    {"infinite value at the lowest vertex", 100, {1, -inf_value, 2}, false, 0, 0},
    // Short memory: no trial, the simplex as it was.
    {"first work vector not available", 100, {3, 1, 2}, false, 1, 0},
    {"second work vector not available", 100, {3, 1, 2}, false, 2, 0},
};

template <typename T>
void check_ends_at_once(const at_once_case& c) {
    SCOPED_TRACE(std::string(c.name) + (sizeof(T) == 4 ? " (single)" : " (double)"));
    const std::vector<std::vector<T>> start = {{0, 0}, {1, 0}, {0, 1}};
    simplex<T> s(start, nullptr);
    for (int i = 0; i < 3; ++i) s.y[size_t(i)] = T(c.values[size_t(i)]);
    const std::vector<T> values = s.y;
    kavo_test::install_recording_services();
    services().abort_polls_until_abort = c.q_held ? 0 : -1;
    cost_calls = 0;
    set_alloc_failure_countdown(c.alloc_failure);
    int evaluations = c.limit;
    const int result = family<T>::run(s.p, s.y.data(), 2, T(1e-6), counted_bowl<T>, &evaluations);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(evaluations, 0);
    EXPECT_EQ(cost_calls, 0);
    EXPECT_EQ(s.rows(), start);
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(values[size_t(i)]))
            EXPECT_TRUE(std::isnan(s.y[size_t(i)]));
        else
            EXPECT_EQ(s.y[size_t(i)], values[size_t(i)]);
    }
    // Short memory is heard, as every allocator of the data model beeps when the heap is short.
    EXPECT_EQ(services().beeps, c.alloc_failure ? 1 : 0);
}

TEST(RunSimplex, EndsBeforeAnyTrialWhenLimitSpreadKeyOrMemorySaySo) {
    for (const auto& c : at_once_cases) {
        check_ends_at_once<float>(c);
        check_ends_at_once<double>(c);
    }
}

// ---- Golden traces -----------------------------------------------------------------------------------
// Every cost call notes the vertices replaced since the call before it ("row i <- ..."), then the
// point and its value ("eval ... = v"); the end of the run notes the last replacements. The traces
// were worked out by hand and with exact fractions from the method: reflection -1, expansion 2,
// contraction 0.5, shrink 0.5 towards the lowest vertex, and the first of equal lowest values is
// the lowest.

template <typename T>
struct tracer {
    static inline T** rows = nullptr;
    static inline int ndim = 0;
    static inline std::vector<std::vector<T>> seen;
    static inline std::vector<std::string> events;

    static std::string point(const T* x) {
        std::string s;
        char number[32];
        for (int j = 0; j < ndim; ++j) {
            std::snprintf(number, sizeof number, "%s%.6g", j ? " " : "", double(x[j]));
            s += number;
        }
        return s;
    }
    static void note_replacements() {
        for (int i = 0; i <= ndim; ++i) {
            std::vector<T> row(rows[i], rows[i] + ndim);
            if (row == seen[size_t(i)]) continue;
            events.push_back("row " + std::to_string(i) + " <- " + point(rows[i]));
            seen[size_t(i)] = row;
        }
    }
    static T note(const T* x, T value) {
        if (!rows) return value;  // the start values
        note_replacements();
        char v[32];
        std::snprintf(v, sizeof v, "%.6g", double(value));
        events.push_back("eval " + point(x) + " = " + v);
        return value;
    }
};

template <typename T>
T saddle(T* x) {
    return tracer<T>::note(x, x[0] * x[0] - x[1] * x[1] + x[1]);
}

template <typename T>
T product(T* x) {
    return tracer<T>::note(x, x[0] * x[1]);
}

template <typename T>
T bowl2(T* x) {
    return tracer<T>::note(x, x[0] * x[0] + 2 * x[1] * x[1]);
}

template <typename T>
T bowl3(T* x) {
    return tracer<T>::note(x, x[0] * x[0] + 2 * x[1] * x[1] + 3 * x[2] * x[2] - x[0] * x[1] + x[2]);
}

// The quadratic a trace minimises: a bowl of two or three parameters, or one of two saddles (a
// saddle is not convex, so a contraction can fail and the simplex shrinks).
enum class quadratic { bowl, saddle, product };

struct golden_case {
    const char* name;
    quadratic cost;
    std::vector<std::vector<double>> start;
    int limit;
    int spent;
    std::vector<std::string> trace;
};

const golden_case golden_cases[] = {
    {"2 parameters: rows 0 and 2 tie highest, reflections equal to or below the lowest expand",
     quadratic::bowl,
     {{-2, -2}, {-2, -1}, {2, -2}},
     6,
     6,
     {
         "eval 2 -1 = 6",  // reflection of row 0 (the first highest), equal to the lowest
         "row 0 <- 2 -1",
         "eval 4 -0.5 = 16.5",  // so an expansion follows: not kept
         "eval -2 0 = 4",
         "row 2 <- -2 0",
         "eval -4 1 = 18",
         "eval 2 0 = 4",
         "row 1 <- 2 0",
         "eval 4 0.5 = 16.5",
     }},
    {"2 parameters: values of rows 0 and 1 tie, contraction, shrink towards row 0, expansions",
     quadratic::saddle,
     {{-2, -2}, {0, 2}, {2, -1}},
     14,
     15,
     {
         "eval -4 1 = 16",        // reflection of row 2: worse than all, not kept
         "eval 0.5 -0.5 = -0.5",  // contraction, kept
         "row 2 <- 0.5 -0.5",
         "eval -2.5 0.5 = 6.5",
         "eval -0.25 -0.25 = -0.25",  // contraction no better: shrink towards row 0 (first lowest)
         "row 1 <- -1 0",
         "eval -1 0 = 1",
         "row 2 <- -0.75 -1.25",
         "eval -0.75 -1.25 = -2.25",
         "eval -1.75 -3.25 = -10.75",  // reflection below the lowest: expansion follows
         "row 1 <- -1.75 -3.25",
         "eval -2.125 -4.875 = -24.125",
         "row 1 <- -2.125 -4.875",
         "eval -0.875 -4.125 = -20.375",  // reflection between: kept alone
         "row 0 <- -0.875 -4.125",
         "eval -2.25 -7.75 = -62.75",
         "row 2 <- -2.25 -7.75",
         "eval -3 -11 = -123",
         "row 2 <- -3 -11",
         "eval -4.25 -11.75 = -131.75",
         "row 0 <- -4.25 -11.75",
         "eval -5.9375 -15.5625 = -222.5",
         "row 0 <- -5.9375 -15.5625",
         "eval -6.8125 -21.6875 = -445.625",
         "row 1 <- -6.8125 -21.6875",
         "eval -9.15625 -30.0938 = -851.891",
         "row 1 <- -9.15625 -30.0938",
     }},
    {"2 parameters: equal values at the boundaries: a trial equal to the highest is not kept, a "
     "reflection equal to the second highest contracts, a contraction equal to the highest shrinks",
     quadratic::product,
     {{-3, 0}, {-3, 1}, {0, -1}},
     8,
     8,
     {
         "eval 0 0 = 0",      // reflection of row 0 (the first highest): equal to it and to row 2
         "eval -2.25 0 = 0",  // contraction, equal to the highest: not kept, shrink towards row 1
         "row 0 <- -3 0.5",
         "eval -3 0.5 = -1.5",
         "row 2 <- -1.5 0",
         "eval -1.5 0 = 0",
         "eval -4.5 1.5 = -6.75",
         "row 2 <- -4.5 1.5",
         "eval -6 2.25 = -13.5",
         "row 2 <- -6 2.25",
         "eval -6 2.75 = -16.5",
         "row 0 <- -6 2.75",
         "eval -7.5 3.875 = -29.0625",
         "row 0 <- -7.5 3.875",
     }},
    {"3 parameters: rows 0, 1 and 3 tie, contractions kept, reflections and an expansion",
     quadratic::bowl,
     {{1, 1, 1}, {2, 1, -1}, {0, -2, -2}, {-1, 1, -1}},
     16,
     16,
     {
         "eval 1.33333 4 1.33333 = 35.1111",
         "eval 0.333333 -0.5 -1.16667 = 3.69444",
         "row 2 <- 0.333333 -0.5 -1.16667",
         "eval -1.77778 0 0.222222 = 3.53086",
         "row 1 <- -1.77778 0 0.222222",
         "eval -3.66667 -0.5 0.833333 = 15.0278",
         "eval -2.62963 -0.666667 -2.2963 = 19.5734",
         "eval 0.0925926 0.583333 0.175926 = 0.903892",
         "row 0 <- 0.0925926 0.583333 0.175926",
         "eval 0.0987654 -0.944444 0.487654 = 3.08806",
         "row 3 <- 0.0987654 -0.944444 0.487654",
         "eval -1.39095 0.259259 1.7572 = 13.4503",
         "eval -0.0977366 -0.310185 -0.4357 = 0.305468",
         "row 2 <- -0.0977366 -0.310185 -0.4357",
         "eval 1.84019 -0.447531 -0.0703018 = 4.55494",
         "eval -0.873285 -0.111883 0.149091 = 0.905733",
         "row 1 <- -0.873285 -0.111883 0.149091",
         "eval -0.684385 1.05195 -0.561443 = 3.78575",
         "eval -0.0970222 -0.445345 0.22538 = 0.740637",
         "row 3 <- -0.0970222 -0.445345 0.22538",
         "eval 0.805175 -0.00291495 -0.17202 = 0.567423",
         "row 1 <- 0.805175 -0.00291495 -0.17202",
         "eval 0.314351 -1.08896 -0.430819 = 2.93881",
         "eval 0.148032 0.165259 0.0242397 = 0.0780734",
         "row 0 <- 0.148032 0.165259 0.0242397",
     }},
};

// Events compare word by word; numbers within 1e-5 (at least absolute), since the single family
// rounds each step where the trace was worked out exactly.
bool same_event(const std::string& got, const std::string& want) {
    std::istringstream g(got), w(want);
    std::string a, b;
    while (true) {
        const bool more_g = bool(g >> a), more_w = bool(w >> b);
        if (more_g != more_w) return false;
        if (!more_g) return true;
        char* end_a = nullptr;
        char* end_b = nullptr;
        const double x = std::strtod(a.c_str(), &end_a);
        const double y = std::strtod(b.c_str(), &end_b);
        const bool numbers = *end_a == '\0' && *end_b == '\0' && end_a != a.c_str() && end_b != b.c_str();
        if (numbers ? std::fabs(x - y) > 1e-5 * std::max(1.0, std::fabs(y)) : a != b) return false;
    }
}

void expect_trace(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    EXPECT_EQ(got.size(), want.size());
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_TRUE(same_event(got[i], want[i]))
            << "event " << i << ": " << got[i] << ", expected " << want[i];
}

template <typename T>
void check_golden(const golden_case& c) {
    SCOPED_TRACE(std::string(c.name) + (sizeof(T) == 4 ? " (single)" : " (double)"));
    const int ndim = int(c.start.size()) - 1;
    auto cost = c.cost == quadratic::saddle    ? saddle<T>
                : c.cost == quadratic::product ? product<T>
                : ndim == 2                    ? bowl2<T>
                                               : bowl3<T>;
    std::vector<std::vector<T>> start;
    for (const auto& row : c.start) start.emplace_back(row.begin(), row.end());
    tracer<T>::rows = nullptr;
    simplex<T> s(start, cost);
    tracer<T>::rows = s.p;
    tracer<T>::ndim = ndim;
    tracer<T>::seen = s.rows();
    tracer<T>::events.clear();
    int evaluations = c.limit;
    const int result = family<T>::run(s.p, s.y.data(), ndim, T(1e-6), cost, &evaluations);
    tracer<T>::note_replacements();
    tracer<T>::rows = nullptr;
    EXPECT_EQ(result, 1);  // the limit ended it
    EXPECT_EQ(evaluations, c.spent);
    expect_trace(tracer<T>::events, c.trace);
    for (int i = 0; i <= ndim; ++i) EXPECT_EQ(s.y[size_t(i)], cost(s.p[i])) << "value of row " << i;
}

TEST(RunSimplex, ReproducesGoldenTraceOfPointsAndReplacements) {
    for (const auto& c : golden_cases) {
        check_golden<float>(c);
        check_golden<double>(c);
    }
}

// ---- A press of Q in the middle of a run -------------------------------------------------------------

template <typename T>
void check_press_mid_run() {
    SCOPED_TRACE(sizeof(T) == 4 ? "single" : "double");
    kavo_test::install_recording_services();
    services().abort_polls_until_abort = 6;  // the seventh pass sees the key
    const std::vector<std::vector<T>> start = {{4, 3}, {5, 3}, {4, 4}};
    simplex<T> s(start, counted_bowl<T>);
    const T best_at_start = *std::min_element(s.y.begin(), s.y.end());
    cost_calls = 0;
    int evaluations = 10000;
    EXPECT_EQ(family<T>::run(s.p, s.y.data(), 2, T(1e-6), counted_bowl<T>, &evaluations), -1);
    EXPECT_EQ(evaluations, cost_calls);
    EXPECT_GE(evaluations, 6);  // six passes of one to four trials
    EXPECT_LE(evaluations, 6 * 4);
    // Every replacement was an improvement, and each value still belongs to its row.
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(s.y[size_t(i)], counted_bowl<T>(s.p[i]));
    EXPECT_LT(*std::min_element(s.y.begin(), s.y.end()), best_at_start);
}

TEST(RunSimplex, QPressedDuringRunEndsItWithTheImprovedSimplex) {
    check_press_mid_run<float>();
    check_press_mid_run<double>();
}

}  // namespace
