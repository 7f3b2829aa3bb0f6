// LN: backward and forward linear prediction at levels 0 to 3 on decays of damped complex
// sinusoids, the parameter checks and refusals, divergence, the eigen-solver on a known matrix and
// the debug trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "processing/linear_prediction.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// Three damped complex sinusoids; `row` shifts the phases and the amplitudes a little so that
// every vector of a set differs.
dcomplex decay(long i, int row = 0) {
    struct line {
        double amplitude, frequency, damping, phase;
    } const lines[] = {{1.0, 0.061, 1500.0, 0.3}, {0.9, -0.173, 1800.0, 1.1}, {0.8, 0.287, 1300.0, -0.7}};
    dcomplex sum = 0;
    for (const auto& l : lines) {
        const double t = double(i);
        sum += std::polar(l.amplitude * (1.0 + 0.05 * row) * std::exp(-t / l.damping),
                          2.0 * M_PI * l.frequency * t + l.phase + 0.2 * row);
    }
    return sum;
}

fcomplex decay_point(long i, const row_position& at) {
    const dcomplex v = decay(i, at.slice + 3 * at.plane);
    return {float(v.real()), float(v.imag())};
}

int row_number(const row_position& at, int level, int half) {
    return level == LEVEL_PAIRWISE ? at.slice + 7 * half : at.slice + 3 * at.plane;
}

class LinearPrediction : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        LNpts = 2;
        LNmdim = 64;
        LNnsig = -1;
        LNdirection = 0;
        set_debug_messages(0);
        set_LN_dialog(nullptr);
    }
    void TearDown() override {
        set_debug_messages(0);
        FtDataSetTest::TearDown();
    }

    // A set of `level` whose rows are decays (level 2: the B vectors another decay than A).
    void make_decays(int level, long n, long slices = 1, long planes = 1) {
        make(level, n, slices, planes, 1, decay_point);
        if (level == LEVEL_PAIRWISE)
            for (long j = 0; j < slices; ++j)
                for (long i = 0; i < n; ++i) {
                    const dcomplex v = decay(i, int(j) + 7);
                    cvmxPairs[j]->B[i] = fcomplex(float(v.real()), float(v.imag()));
                }
    }

    // The largest distance of points first..last of every row from the decay, relative to the
    // largest magnitude of the decay.
    static double worst_error(int level, long first, long last) {
        double worst = 0;
        int half = 0;
        for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position& at) {
            const int r = row_number(at, level, half);
            half = level == LEVEL_PAIRWISE ? 1 - half : 0;
            for (long i = first; i <= last; ++i) {
                const dcomplex want = decay(i, r);
                worst = std::max(worst, std::abs(dcomplex(row[i].real(), row[i].imag()) - want) / 2.7);
            }
        });
        return worst;
    }

    int run_LN() {
        set_command_line(">LN");
        macro_running = 1;
        const int result = do_linear_prediction(nullptr).result();
        macro_running = 0;
        return result;
    }
};

}  // namespace

// Backward with the start values replaces points 0 and 1 by the decay's own values, forward
// doubles every vector and continues the decay; at every level each vector is predicted (the B
// vectors of pairs too). The points that are not predicted stay as they were, data_modified too,
// and the log names the direction and parameters.
TEST_F(LinearPrediction, BothDirectionsAtEveryLevelFollowTheDecay) {
    struct Case {
        int level;
        long slices, planes;
    } const levels[] = {{LEVEL_NONE, 1, 1}, {LEVEL_COMPLEX, 3, 1}, {LEVEL_PAIRWISE, 2, 1}, {LEVEL_3D, 2, 2}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        // Backward: points 0 and 1 spoiled first, so that only the prediction can bring them back.
        make_decays(c.level, 1024, c.slices, c.planes);
        for_each_row(LEVEL_3D,
                     [](fcomplex* row, const row_position&) { row[0] = row[1] = fcomplex(50.0f, -50.0f); });
        const auto before = rows();
        std::string log = logged();
        ASSERT_EQ(run_LN(), 1);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_LT(worst_error(c.level, 0, 1), 1e-3);
        const auto after = rows();
        for (size_t r = 0; r < after.size(); ++r)
            EXPECT_TRUE(std::equal(after[r].begin() + 2, after[r].end(), before[r].begin() + 2))
                << "row " << r;
        EXPECT_EQ(logged(), log + "LN backward 2 64 -1\r\n");
        EXPECT_EQ(data_modified, 0);

        // Forward: 1000 points become 2000, point 999 predicted too.
        make_decays(c.level, 1000, c.slices, c.planes);
        log = logged();
        LNdirection = 1;
        ASSERT_EQ(run_LN(), 1);
        LNdirection = 0;
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        ASSERT_EQ(headerA.points[0], 2000);
        EXPECT_LT(worst_error(c.level, 999, 1999), 1e-3);
        EXPECT_EQ(logged(), log + "LN forward 64 -1\r\n");
        EXPECT_EQ(data_modified, 0);
        // The current vector is the new one of the current position.
        EXPECT_EQ(show.cvNMRdata, c.level == LEVEL_PAIRWISE ? cvmxPairs[0]->A
                                  : c.level == LEVEL_3D     ? cvmx3D[0][0]
                                                            : cvmxSlices[0]);
    }
}

// Every refusal leaves the data set as it was, with the check's own warning and then the
// direction's failure. Orders below one, and a single point forward with M = 1 (whose prediction
// would read before point 0), are refused like the others.
TEST_F(LinearPrediction, RefusalsNameTheirReasonAndChangeNothing) {
    struct Case {
        const char* name;
        int level;
        long n;
        int direction, points, mdim, nsig;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"backward npt - F = 2M",
         LEVEL_NONE,
         129,
         0,
         2,
         64,
         -1,
         {"matDimen = 64\nnpt = 129\nFirstPoint = 1\nmatDimen * 2     is greater than     npt - "
          "FirstPoint\n\n"
          "The matrix math fails in this case.",
          "Failed checkLinPredFrst"}},
        {"backward no points",
         LEVEL_NONE,
         1024,
         0,
         0,
         64,
         -1,
         {"First point less than zero", "Failed checkLinPredFrst"}},
        {"backward points typed as the lowest int",
         LEVEL_NONE,
         1024,
         0,
         INT_MIN,
         64,
         -1,
         {"First point less than zero", "Failed checkLinPredFrst"}},
        {"backward K > M",
         LEVEL_NONE,
         1024,
         0,
         2,
         8,
         9,
         {"maxNumSig greater than matDimen", "Failed checkLinPredFrst"}},
        {"backward M < 1",
         LEVEL_COMPLEX,
         1024,
         0,
         2,
         -1,
         -1,
         {"matDimen = -1\nmatDimen less than one", "Failed checkLinPredFrst"}},
        {"backward level 4",
         LEVEL_4D,
         1024,
         0,
         2,
         64,
         -1,
         {"Backwards Linear Prediction not supported in Arrayed Mode leve 4"}},
        {"forward npt = 2M - 2",
         LEVEL_NONE,
         126,
         1,
         2,
         64,
         -1,
         {"Points to use (ndim): 64\nmust be less than = 63", "Failed checkLinPredLast call"}},
        {"forward K > M",
         LEVEL_NONE,
         1024,
         1,
         2,
         8,
         9,
         {"The maximum number of signals (nsig)\nis larger than the data size selected (mdim)\nto use for "
          "prediction",
          "Failed checkLinPredLast call"}},
        {"forward M < 1",
         LEVEL_PAIRWISE,
         1024,
         1,
         2,
         -1,
         -1,
         {"Points to use (ndim): -1\nmust be at least 1", "Failed checkLinPredLast call"}},
        {"forward one point, M = 1",
         LEVEL_NONE,
         1,
         1,
         2,
         1,
         -1,
         {"Points to use (ndim): 1\nneeds at least 2 points", "Failed checkLinPredLast call"}},
        {"forward level 4",
         LEVEL_4D,
         1024,
         1,
         2,
         64,
         -1,
         {"Forward Linear Prediction not supported in Arrayed Mode level 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_decays(c.level, c.n, 2, 2);
        const auto before = rows();
        LNdirection = c.direction;
        LNpts = c.points;
        LNmdim = c.mdim;
        LNnsig = c.nsig;
        EXPECT_EQ(run_LN(), 0) << "a macro stops at a prediction that was not made";
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(headerA.points[0], c.n);
        EXPECT_EQ(rows(), before);
    }
}

// The thresholds themselves: one point more than the refused case passes in either direction.
TEST_F(LinearPrediction, OnePointAboveTheLimitPasses) {
    make_decays(LEVEL_NONE, 130);
    EXPECT_EQ(backward_LP(2, 64, -1).result(), 1);
    make_decays(LEVEL_NONE, 127);
    EXPECT_EQ(forward_LP(64, -1).result(), 1);
    EXPECT_EQ(headerA.points[0], 254);
    make_decays(LEVEL_NONE, 3);
    EXPECT_EQ(forward_LP(1, -1).result(), 1);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
}

// A predicted point past the divergence limit (1e35) stops the prediction; at level 2 the one
// such B vector (a steady oscillation of 2e35, which the prediction carries on) leaves every
// vector, and the length, as they were.
TEST_F(LinearPrediction, DivergenceLeavesTheWholeSetUnchanged) {
    make_decays(LEVEL_PAIRWISE, 200, 2);
    for (long i = 0; i < 200; ++i)
        cvmxPairs[1]->B[i] =
            fcomplex(float(2e35 * std::cos(0.3 * double(i))), float(2e35 * std::sin(0.3 * double(i))));
    const auto before = rows();
    EXPECT_EQ(forward_LP(8, -1).result(), 0);
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"Serious data divergence, predicting terminated",
                                        "Failed linPredLast call"}));
    EXPECT_EQ(headerA.points[0], 200);
    EXPECT_EQ(rows(), before);
}

// Whichever allocation fails, forward prediction leaves the old data set (its length and points)
// and a current vector that points into it; only a missing new table is reported.
TEST_F(LinearPrediction, ForwardWithoutMemoryKeepsTheOldSet) {
    bool new_table_failed = false;
    int result = 0;
    for (long k = 1; k < 40 && result == 0; ++k) {
        SCOPED_TRACE(k);
        make_decays(LEVEL_COMPLEX, 256, 2);
        const auto before = rows();
        set_alloc_failure_countdown(k);
        result = forward_LP(16, -1).result();
        set_alloc_failure_countdown(0);
        if (result == 1) break;
        const auto boxes = services().box_texts();
        if (boxes == std::vector<std::string>{"Failed to allocate memory for new data set."}) {
            new_table_failed = true;
        } else if (!boxes.empty()) {
            EXPECT_EQ(boxes, (std::vector<std::string>{"Failed memory allocation in linPredLast",
                                                       "Failed linPredLast call"}));
        }
        EXPECT_EQ(headerA.points[0], 256);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(new_table_failed);
    EXPECT_EQ(headerA.points[0], 512);
}

// With debug messages on, backward prediction shows for every vector the largest and the running
// total of the changes it made to the replaced points.
TEST_F(LinearPrediction, BackwardDebugBoxesPerVector) {
    make_decays(LEVEL_COMPLEX, 512, 2);
    cvmxSlices[0][0] = fcomplex(decay_point(0, {}).real() + 0.5f, decay_point(0, {}).imag());
    set_debug_messages(1);
    EXPECT_EQ(backward_LP(2, 32, -1).result(), 1);
    const auto boxes = services().box_texts();
    ASSERT_EQ(boxes.size(), 2u);
    float largest = 0, total = 0, second_largest = 0, second_total = 0;
    ASSERT_EQ(
        std::sscanf(boxes[0].c_str(), "Maximum deviation  %f \nTotal deviation %f \nfrom original values",
                    &largest, &total),
        2);
    ASSERT_EQ(
        std::sscanf(boxes[1].c_str(), "Maximum deviation  %f \nTotal deviation %f \nfrom original values",
                    &second_largest, &second_total),
        2);
    EXPECT_NEAR(largest, 0.5f, 1e-3f);
    EXPECT_EQ(second_largest, largest);  // the maximum carries over to the second slice
    EXPECT_GE(second_total, total);
    EXPECT_LT(second_total - total, 1e-3f);
}

// The SET setters: absolute values for the points and the signals, except -1, the automatic count,
// which a macro must be able to go back to; -1 for an order of 0 or less.
TEST_F(LinearPrediction, SettersStoreWhatSetMeans) {
    set_LN_points(-3);
    set_LN_nsig(4);
    set_LN_nsig(-1);
    set_LN_mdim(0);
    EXPECT_EQ(LNpts, 3);
    EXPECT_EQ(LNnsig, -1);
    EXPECT_EQ(LNmdim, -1);
    set_LN_nsig(-5);
    EXPECT_EQ(LNnsig, 5);
    set_LN_mdim(-7);
    EXPECT_EQ(LNmdim, -1);
    set_LN_mdim(32);
    EXPECT_EQ(LNmdim, 32);
    set_LN_direction(1);
    EXPECT_EQ(LNdirection, 1);
}

// The automatic number of signals: all of them up to order 4, else the largest ratio between
// neighbouring eigenvalues from the top, the smaller count on equal ratios. A strong line beside
// weaker ones does not hide them (its difference to the next would be the largest), and the
// rounding noise of a noiseless decay shows no gaps of its own.
TEST_F(LinearPrediction, NumberOfSignals) {
    struct Case {
        const char* name;
        std::vector<double> ascending;
        int K, want;
    } const cases[] = {
        {"order 4 keeps all", {0, 1, 2, 3}, -1, 4},
        {"a given count stands", {0, 1, 2, 3}, 2, 2},
        {"zero is automatic too", {0.5, 0.6, 0.7, 10.0, 11.0, 12.0}, 0, 3},
        {"noise below three lines", {1.0, 1.1, 1.2, 10.0, 11.0, 12.0}, -1, 3},
        {"a strong line beside two weak ones", {1.0, 1.2, 1.3, 9000.0, 10000.0, 1e6}, -1, 3},
        {"equal ratios: the smaller count", {1.0, 2.0, 4.0, 8.0, 16.0}, -1, 1},
        {"rounding noise below two lines", {-3e-12, 1e-13, 2e-11, 4e-9, 0.5, 1.0}, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(signal_count(c.ascending.data(), int(c.ascending.size()), c.K), c.want);
    }
}

namespace {

// Three lines in noise: amplitudes 1000, 600, 300 at 310, -520, 1210 Hz, R2 5, 8, 3 per second,
// sweep width 4000 Hz; `noise` the standard deviation of the complex noise's parts.
std::vector<dcomplex> three_lines(long n, double noise, unsigned seed = 89) {
    struct line {
        double amplitude, hz, r2;
    } const lines[] = {{1000, 310, 5}, {600, -520, 8}, {300, 1210, 3}};
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    std::vector<dcomplex> x(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double t = double(i) / 4000.0;
        for (const auto& l : lines)
            x[size_t(i)] += l.amplitude * std::exp(dcomplex(-l.r2, 2 * M_PI * l.hz) * t);
        if (noise > 0) x[size_t(i)] += dcomplex(gauss(random), gauss(random));
    }
    return x;
}

// |prediction - truth| over |truth| on points first..last (2-norms).
double relative_error(const fcomplex* v, const std::vector<dcomplex>& truth, long first, long last) {
    double e = 0, t = 0;
    for (long i = first; i <= last; ++i) {
        e += std::norm(dcomplex(v[i].real(), v[i].imag()) - truth[size_t(i)]);
        t += std::norm(truth[size_t(i)]);
    }
    return std::sqrt(e / t);
}

}  // namespace

// Three lines in noise, 256 measured of 512 points: forward prediction with M = 32 continues the
// noiseless decay within 0.2 % with K = 3 and also with the automatic count, which finds the three
// lines (with a single signal the continuation was 58 % off); backward prediction of 4 points
// lands within a few noise deviations of the truth.
TEST_F(LinearPrediction, ThreeLinesInNoiseAreFoundAndContinued) {
    const std::vector<dcomplex> truth = three_lines(512, 0), measured = three_lines(256, 1.0);
    const row_values points = [&] {
        row_values r;
        for (const dcomplex& v : measured) r.emplace_back(float(v.real()), float(v.imag()));
        return r;
    }();
    struct Case {
        int K;
        double within;
    } const cases[] = {{3, 0.002}, {-1, 0.002}};
    std::vector<row_values> results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.K);
        make_1D(points);
        ASSERT_EQ(forward_LP(32, c.K).result(), 1);
        ASSERT_EQ(headerA.points[0], 512);
        const double error = relative_error(show.cvNMRdata, truth, 256, 511);
        std::cout << "[ measured ] forward M 32 K " << c.K << ": relative error " << error << "\n";
        EXPECT_LT(error, c.within);
        results.push_back(current());
    }
    EXPECT_EQ(results[0], results[1]) << "the automatic count is 3";

    make_1D(points);
    ASSERT_EQ(backward_LP(4, 32, -1).result(), 1);
    double worst = 0;
    for (long i = 0; i < 4; ++i)
        worst = std::max(
            worst, std::abs(dcomplex(show.cvNMRdata[i].real(), show.cvNMRdata[i].imag()) - truth[size_t(i)]));
    std::cout << "[ measured ] backward 4 points: worst miss " << worst << "\n";
    EXPECT_LT(worst, 5.0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
}

// The roots of the prediction polynomial: found as the companion matrix's eigenvalues, the quick
// test telling whether any lies outside the unit circle, and those outside reflected to 1/conj(r)
// with the coefficients rebuilt from the roots.
TEST_F(LinearPrediction, RootsOutsideTheUnitCircleAreReflected) {
    struct Case {
        const char* name;
        std::vector<dcomplex> roots, want;
    } const cases[] = {
        {"one growing root", {{1.25, 0}, {0, 0.5}}, {{0.8, 0}, {0, 0.5}}},
        {"a growing pair and a decay", {{0, 2}, {0, -2}, {0.9, 0.1}}, {{0, 0.5}, {0, -0.5}, {0.9, 0.1}}},
        {"all inside: unchanged", {{0.5, 0.5}, {-0.7, 0}}, {{0.5, 0.5}, {-0.7, 0}}},
        {"one just outside among many inside",
         {{0.9, 0}, {0, 0.9}, {-0.9, 0}, {0, -0.9}, {0.71, 0.71}, {0.3, -0.2}},
         {{0.9, 0}, {0, 0.9}, {-0.9, 0}, {0, -0.9}, {0.71 / 1.0082, 0.71 / 1.0082}, {0.3, -0.2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int M = int(c.roots.size());
        // a from the roots: z^M - a[0] z^(M-1) - ... = prod (z - r).
        auto coefficients = [M](const std::vector<dcomplex>& roots) {
            std::vector<dcomplex> q(static_cast<size_t>(M) + 1);
            q[0] = 1;
            for (int i = 0; i < M; ++i)
                for (int j = i + 1; j >= 1; --j) q[size_t(j)] -= roots[size_t(i)] * q[size_t(j) - 1];
            std::vector<dcomplex> a(static_cast<size_t>(M));
            for (int j = 0; j < M; ++j) a[size_t(j)] = -q[size_t(j) + 1];
            return a;
        };
        std::vector<dcomplex> a = coefficients(c.roots), companion(static_cast<size_t>(M * M)),
                              roots(static_cast<size_t>(M)), work(static_cast<size_t>(4 * M));
        std::vector<double> rwork(static_cast<size_t>(2 * M));
        ASSERT_EQ(
            polynomial_roots(M, a.data(), companion.data(), roots.data(), work.data(), 4 * M, rwork.data()),
            0);
        for (const dcomplex& r : c.roots) {
            double nearest = 1e9;
            for (const dcomplex& found : roots) nearest = std::min(nearest, std::abs(found - r));
            EXPECT_LT(nearest, 1e-9) << r;
        }
        const bool changed = c.roots != c.want;
        std::vector<dcomplex> scratch(static_cast<size_t>(M) + 1);
        EXPECT_EQ(roots_inside_unit_circle(M, a.data(), scratch.data()), !changed);
        EXPECT_EQ(keep_roots_inside(M, a.data(), roots.data()), changed);
        const std::vector<dcomplex> want = coefficients(c.want);
        for (int j = 0; j < M; ++j) EXPECT_LT(std::abs(a[size_t(j)] - want[size_t(j)]), 1e-9) << j;
    }
}

// Forward prediction cannot grow: on a short noisy decay, a high order with every component kept
// has growing roots (unreflected, the tail rises to 1e4 times the data); the prediction stays
// within the data's own envelope.
TEST_F(LinearPrediction, ForwardPredictionStaysWithinTheDataEnvelope) {
    const std::vector<dcomplex> measured = three_lines(100, 50.0, 5);
    row_values points;
    double largest = 0;
    for (const dcomplex& v : measured) {
        points.emplace_back(float(v.real()), float(v.imag()));
        largest = std::max(largest, std::abs(v));
    }
    make_1D(points);
    ASSERT_EQ(forward_LP(48, 48).result(), 1);
    double predicted = 0;
    for (long i = 100; i < 200; ++i) predicted = std::max(predicted, double(std::abs(show.cvNMRdata[i])));
    std::cout << "[ measured ] M 48 K 48 on 100 noisy points: largest predicted " << predicted << " against "
              << largest << "\n";
    EXPECT_LE(predicted, largest);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
}

// The eigen-solver on the order-4 reference matrix: its eigenvalues, and eigenvectors that rebuild
// the matrix as U D U^H.
TEST_F(LinearPrediction, EigenSolverOnTheReferenceMatrix) {
    const dcomplex upper[4][4] = {
        {2196.356463, {899.207996, 1509.295954}, {-463.020543, 1259.393309}, {-1048.27566, 426.451403}},
        {0, 1472.304918, {680.104518, 919.907311}, {-194.283428, 887.38503}},
        {0, 0, 932.779649, {453.211362, 590.398676}},
        {0, 0, 0, 646.853235},
    };
    dcomplex a[16], work[16];
    double w[4], rwork[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[c * 4 + r] = upper[r][c];  // column-major, lower triangle zero
    ASSERT_EQ(hermitian_eigen(4, a, w, work, rwork), 0);
    const double eigenvalues[] = {0.000007, 5.446599, 146.773351, 5096.074308};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], eigenvalues[i], 1e-5) << i;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            dcomplex sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * w[k] * std::conj(a[k * 4 + c]);
            const dcomplex want = r <= c ? upper[r][c] : std::conj(upper[c][r]);
            EXPECT_NEAR(sum.real(), want.real(), 0.001) << r << "," << c;
            EXPECT_NEAR(sum.imag(), want.imag(), 0.001) << r << "," << c;
        }
}

// With debug messages on, forward prediction writes LP_FOR.DBG in the current folder: the data
// matrix, the comparisons, the eigenvalues and vectors; the prediction itself is the same.
TEST_F(LinearPrediction, ForwardTraceWithDebugMessages) {
    const std::string old_dir = std::filesystem::current_path().string();
    std::filesystem::current_path(dir());
    make_decays(LEVEL_NONE, 40);
    set_debug_messages(1);
    EXPECT_EQ(forward_LP(4, 3).result(), 1);
    set_debug_messages(0);
    std::ifstream in("LP_FOR.DBG", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::current_path(old_dir);
    const std::string trace = text.str();
    const char* expected_in_order[] = {
        "Before diagonalize call --  first row of data matrix.\r\ncmat[0][0].r = ",
        "\r\n\r\nBefore diagonalize call --  upper half of data matrix.\r\ncmat[1][1].r = ",
        "cmat[3][3].r = ",
        "\n\nDifference between input matrix and standard is: ",
        "Difference between eigenvalues and standard is ",
        "Difference between input matrix and standard is:\t0.000000\n",
        "\r\n\r\nAfter diagonalize call --  eigenvalues.\r\negvl[ 0 ] = ",
        "egvl[ 3 ] = ",
        "\r\n\r\nAfter diagonalize call --  eigen vectors.\r\n",
        "cmat[3][3].r = ",
        "Difference between e and standard is:\t",
        "Difference between LP coefs and standard is:\t",
    };
    size_t at = 0;
    for (const char* part : expected_in_order) {
        const size_t found = trace.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found + 1;
    }
    EXPECT_EQ(trace.find("real ("), std::string::npos);  // U D U^H rebuilds the matrix
    EXPECT_EQ(headerA.points[0], 80);
    EXPECT_LT(worst_error(LEVEL_NONE, 39, 79), 1e-3);
}
