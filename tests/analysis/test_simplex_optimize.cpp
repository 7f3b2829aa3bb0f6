// The simplex driver: its start simplex from two vectors, its restarts and their budgets, when the
// restarts stop, what the Q key does to it, and what it does when memory is short.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/simplex.h"
#include "simplex_fixture.h"

using namespace simplex_test;

namespace {

// Every point a cost below was asked for, in order.
std::vector<std::array<double, 2>> asked;

template <typename T>
T rosenbrock(T* x) {
    ++cost_calls;
    asked.push_back({double(x[0]), double(x[1])});
    const T a = x[1] - x[0] * x[0];
    const T b = 1 - x[0];
    return 100 * a * a + b * b;
}

// Falls on every call, so every trial is kept and followed by an expansion: a pass costs exactly
// two evaluations and no run ends before its limit.
template <typename T>
T falling(T*) {
    return T(-(++cost_calls));
}

// How many times the driver built a restart simplex around row 0: a point, then the point with
// element 0 scaled by 1.1, then with element 1 scaled by 1.01.
template <typename T>
int restart_simplices() {
    auto scaled = [](double v, int i) { return double(T(double(T(v)) * (1.0 + std::pow(10.0, -i)))); };
    int n = 0;
    for (size_t i = 0; i + 2 < asked.size(); ++i) {
        const auto& p = asked[i];
        if (asked[i + 1] == std::array<double, 2>{scaled(p[0], 1), p[1]} &&
            asked[i + 2] == std::array<double, 2>{p[0], scaled(p[1], 2)})
            ++n;
    }
    return n;
}

// The evaluations of each run and the number of restarts, read from the polls of the abort key
// under the falling cost: each pass of a run polls once and spends two evaluations; the driver
// polls once after each restart, one evaluation (the progress value) after the run's last poll.
struct budgets {
    std::vector<int> runs;
    int restarts = 0;
};

budgets read_budgets(const std::vector<int>& polls) {
    budgets b;
    int first = -1, last = -1;
    for (size_t i = 1; i < polls.size(); ++i) {  // polls[0]: the driver's clear
        const int delta = polls[i] - polls[i - 1];
        if (first >= 0 && delta == 2) {
            last = polls[i];
            continue;
        }
        if (first >= 0) b.runs.push_back(last - first);
        first = -1;
        if (delta == 1) {
            ++b.restarts;
            continue;
        }
        first = last = polls[i];
    }
    if (first >= 0) b.runs.push_back(last - first);
    return b;
}

using SimplexOptimize = scripted_key_test;

template <typename T>
void check_budgets(scripted_abort_key& key) {
    SCOPED_TRACE(sizeof(T) == 4 ? "single" : "double");
    key.polls.clear();
    cost_calls = 0;
    T x[2] = {1, 2};
    const T x_alt[2] = {3, 5};
    ASSERT_EQ(family<T>::optimize(2, x, x_alt, falling<T>), 1);
    std::vector<int> expected = {1000, 0, 1000, 4000, 9000, 16000};  // first run, restarts 0 to 4
    expected.resize(expected.size() + 21, 30000);                    // restarts 5 to 25
    const budgets b = read_budgets(key.polls);
    EXPECT_EQ(b.runs, expected);
    EXPECT_EQ(b.restarts, 26);
    // 3 start values, the first run, the progress value, then per restart its 3 rows, its run and
    // its progress value.
    int total = 3 + 1000 + 1;
    for (size_t k = 1; k < expected.size(); ++k) total += 3 + expected[k] + 1;
    EXPECT_EQ(cost_calls, total);
}

TEST_F(SimplexOptimize, RestartBudgetsGrowAsSquaresUpTo30000ForTwentySixRestarts) {
    check_budgets<float>(key);
    check_budgets<double>(key);
}

TEST_F(SimplexOptimize, FindsRosenbrockMinimumAndStopsWhenARestartBringsNoProgress) {
    asked.clear();
    double x[2] = {-1.2, 1.0};
    const double x_alt[2] = {-1.0, 1.2};
    ASSERT_EQ(simplex_optimize_double(2, x, x_alt, rosenbrock<double>), 1);
    EXPECT_NEAR(x[0], 1.0, 1e-6);
    EXPECT_NEAR(x[1], 1.0, 1e-6);
    // Restarts 0, 1 and 2 always run; restart 2 measured the same progress as restart 1.
    EXPECT_EQ(restart_simplices<double>(), 3);
    // The start simplex: x, then x with each element in turn replaced by its second value.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], (std::array<double, 2>{-1.2, 1.0}));
    EXPECT_EQ(asked[1], (std::array<double, 2>{-1.0, 1.0}));
    EXPECT_EQ(asked[2], (std::array<double, 2>{-1.2, 1.2}));
}

TEST_F(SimplexOptimize, SinglePrecisionFitGetsCloseToRosenbrockMinimum) {
    asked.clear();
    float x[2] = {-1.2f, 1.0f};
    const float x_alt[2] = {-1.0f, 1.2f};
    ASSERT_EQ(simplex_optimize(2, x, x_alt, rosenbrock<float>), 1);
    EXPECT_NEAR(x[0], 1.0f, 1e-2f);
    EXPECT_NEAR(x[1], 1.0f, 2e-2f);
    EXPECT_GE(restart_simplices<float>(), 3);
}

// ---- The Q key ---------------------------------------------------------------------------------------

struct undisturbed_fit {
    double x[2];
    int calls;
};

undisturbed_fit fit_rosenbrock(double start0, double start1) {
    asked.clear();
    cost_calls = 0;
    undisturbed_fit f{{start0, start1}, 0};
    const double x_alt[2] = {-1.0, 1.2};
    EXPECT_EQ(simplex_optimize_double(2, f.x, x_alt, rosenbrock<double>), 1);
    f.calls = cost_calls;
    return f;
}

TEST_F(SimplexOptimize, PressBeforeFitIsSwallowedByTheDriver) {
    const undisturbed_fit quiet = fit_rosenbrock(-1.2, 1.0);
    key.answers = {true};  // pressed before the fit: the driver's first read takes it
    key.polls.clear();
    const undisturbed_fit pressed = fit_rosenbrock(-1.2, 1.0);
    EXPECT_EQ(pressed.x[0], quiet.x[0]);
    EXPECT_EQ(pressed.x[1], quiet.x[1]);
    EXPECT_EQ(pressed.calls, quiet.calls);
}

TEST_F(SimplexOptimize, QHeldStopsAfterRestartZeroWithRowZero) {
    key.held = true;
    const undisturbed_fit held = fit_rosenbrock(-1.2, 1.0);
    // No run made a trial, so row 0 is still the start.
    EXPECT_EQ(held.x[0], -1.2);
    EXPECT_EQ(held.x[1], 1.0);
    // Start rows and progress, restart 0's rows and progress; nothing else.
    EXPECT_EQ(held.calls, 3 + 1 + 3 + 1);
    // The driver's clear, the first run's only pass, restart 0's only pass, the driver's test.
    EXPECT_EQ(key.polls.size(), 4u);
}

TEST_F(SimplexOptimize, PressDuringARunEndsThatRunOnlyAndRestartsGoOn) {
    key.answers = {false, false, false, false, true};  // seen by the fourth pass of the first run
    const undisturbed_fit pressed = fit_rosenbrock(-1.2, 1.0);
    EXPECT_GE(restart_simplices<double>(), 3);
    EXPECT_NEAR(pressed.x[0], 1.0, 1e-6);
    EXPECT_NEAR(pressed.x[1], 1.0, 1e-6);
}

// ---- Short memory ------------------------------------------------------------------------------------

TEST_F(SimplexOptimize, ShortMemoryLeavesStartUnchangedAndCallsNoCost) {
    // The trial vector, the values, the simplex table and its three rows.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
        asked.clear();
        cost_calls = 0;
        float xf[2] = {-1.2f, 1.0f};
        const float xf_alt[2] = {-1.0f, 1.2f};
        set_alloc_failure_countdown(failing);
        EXPECT_EQ(simplex_optimize(2, xf, xf_alt, rosenbrock<float>), 0);
        double xd[2] = {-1.2, 1.0};
        const double xd_alt[2] = {-1.0, 1.2};
        set_alloc_failure_countdown(failing);
        EXPECT_EQ(simplex_optimize_double(2, xd, xd_alt, rosenbrock<double>), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(cost_calls, 0);
        EXPECT_EQ(xf[0], -1.2f);
        EXPECT_EQ(xf[1], 1.0f);
        EXPECT_EQ(xd[0], -1.2);
        EXPECT_EQ(xd[1], 1.0);
    }
}

}  // namespace
