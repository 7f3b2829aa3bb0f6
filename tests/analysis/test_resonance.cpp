// Resonance extraction (the model fitted to an FID and subtracted, the points its costs use, the
// start values) and the single Lorentzian fit in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/lorentzian_fit.h"
#include "analysis/resonance.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "line_fit_fixture.h"

namespace {

using kavo_test::services;
using line_fit_test::LineFitTest;
using line_fit_test::readout_texts;
using line_fit_test::WINDOW;

class Resonance : public LineFitTest {
   protected:
    void SetUp() override {
        LineFitTest::SetUp();
        reset_resonance_state();
    }
    void TearDown() override {
        macro_running = 0;
        data_modified = 0;
        reset_resonance_state();
        LineFitTest::TearDown();
    }
    // An FID of n points over 1000 Hz: the model with these parameters.
    void load_fid(int n, const RE_parameter_set& p) {
        headerA = cdff_header{};
        headerA.points[0] = n;
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 400.0f;
        const float x[] = {p.amplitude, p.omega, p.phase, p.width_lorentzian, p.width_gaussian};
        fid.assign(size_t(n), fcomplex{});
        for (int i = 0; i < n; ++i) fid[size_t(i)] = RE_model(x, i);
        show.cvNMRdata = fid.data();
    }
    double energy(int from) const {
        double e = 0;
        for (size_t i = size_t(from); i < fid.size(); ++i) e += std::norm(std::complex<double>(fid[i]));
        return e;
    }
    std::vector<fcomplex> fid;
};

TEST_F(Resonance, PointsTheCostsUse) {
    struct Case {
        const char* name;
        int n;
        int falls_at;  // first point at 15 % of the amplitude or below; -1 never
        int expected;
    } cases[] = {
        {"falls at point 20", 512, 20, 100},
        {"falls late in a short FID", 64, 40, 64},
        {"never falls", 256, -1, 256},
        {"falls before point 5 counts from point 5", 256, 2, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fcomplex> v(size_t(c.n), fcomplex(100.0f, 0.0f));
        if (c.falls_at >= 0)
            for (int i = c.falls_at; i < c.n; ++i)
                v[size_t(i)] = fcomplex(i == c.falls_at ? 15.0f : 1.0f, 0.0f);
        headerA.points[0] = c.n;
        show.cvNMRdata = v.data();
        EXPECT_EQ(RE_points_for(100.0f), c.expected);
    }
}

TEST_F(Resonance, StartValuesTakeTheFirstPointsThereAre) {
    std::vector<fcomplex> v = {{3, -7}, {-9, 1}, {2, 2}};
    headerA.points[0] = 3;
    show.cvNMRdata = v.data();
    reset_RE_guesses();
    EXPECT_EQ(RE_parameters.amplitude, 16.0f);
    EXPECT_EQ(RE_parameters.omega, 0.25f);
    EXPECT_EQ(RE_parameters.phase, 1.0f);
    EXPECT_EQ(RE_parameters.width_lorentzian, 30.0f);
    EXPECT_EQ(RE_parameters.width_gaussian, 10.0f);
}

// In a macro RE fits the resonance from its start values, subtracts it and leaves the mode.
TEST_F(Resonance, MacroFitsSubtractsAndLeaves) {
    load_fid(1024, {800.0f, 2.0f * 3.1415927f * 4.0f, 0.6f, 12.0f, 4.0f});
    const double before = energy(2);
    macro_running = 1;
    ASSERT_EQ(enter_RE(WINDOW), 1);
    EXPECT_EQ(is_RE_active(), 0);
    EXPECT_EQ(fid[0], fcomplex(0.0f, 0.0f));
    EXPECT_EQ(data_modified, 1);
    const double residual = energy(2) / before;
    std::printf("residual energy after RE: %.3g %% of the FID's\n", 100.0 * residual);
    EXPECT_LT(residual, 0.01);
    EXPECT_NEAR(RE_parameters.omega / (2.0f * 3.1415927f), 4.0f, 0.2f);
    ASSERT_FALSE(readout_texts.empty());
    EXPECT_EQ(readout_texts.front().rfind("Finished Simplex Loop  1     Error = ", 0), 0u)
        << readout_texts.front();
    EXPECT_EQ(services().wait_cursor_begins, 0) << "no wait cursor in a macro";
}

TEST_F(Resonance, EnteringKeepsParametersAndQEndsTheFitAfterItsLoop) {
    load_fid(256, {100.0f, 30.0f, 0.2f, 20.0f, 5.0f});
    RE_parameters = {50.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_EQ(enter_RE(WINDOW), 1);
    EXPECT_EQ(is_RE_active(), 1);
    EXPECT_EQ(RE_parameters.amplitude, 50.0f);
    EXPECT_EQ(services().menus.back(), MODE_MENU_RE);
    services().abort_polls_until_abort = 0;
    fit_RE(WINDOW);
    EXPECT_EQ(readout_texts.size(), 1u);
    exit_RE(WINDOW);
    EXPECT_EQ(is_RE_active(), 0);

    show.cvNMRdata = nullptr;
    clear_outcome_notes();
    EXPECT_EQ(enter_RE(WINDOW), 0) << "no data: refused";
    EXPECT_EQ(is_RE_active(), 0) << "no data, no mode";
    EXPECT_EQ(outcome_of_result(0, "").reason(), "RE: there is no data set to fit.");
}

// A line 40 Hz off the carrier (it turns once every 25 points), with a little noise and without:
// the costs use the points of its envelope, not of its first zero crossing, every simplex run ends
// at its tolerance or at the rounding of the model (runs that never meet it spend their limits,
// 1000 + 1000 + 2000 + 3000 + 4000 evaluations: without noise that was 5,831), and the result is within 1 %
// of the least-squares optimum of the same points. For the noisy line that optimum was found with
// scipy.optimize.least_squares (scipy 1.10, default trust-region method, double precision) on the
// points 2 to RE_point_count - 1 of the same data (the float model plus the noise sequence below, re
// then im per point), from each start; its Gaussian width is given as a magnitude, as the model
// holds its square. Without noise the optimum is the line's own parameters, where the residual is
// 0. A start with a negative Gaussian width ends at a width of at least 0. From a start 10 % off, the
// first loop (the first run and one restart) already lands there in under 500 evaluations; the
// further restarts the fit always makes start and end at that optimum. Q pressed as the first loop
// is shown ends the fit there, which shows where the first loop left it and what it spent.
class q_at_first_loop : public recording_dc {
   public:
    ~q_at_first_loop() override {
        for (const dc_record& r : records())
            if (r.text.rfind("Finished Simplex Loop  1 ", 0) == 0) services().abort_polls_until_abort = 0;
    }
};

TEST_F(Resonance, ALineOffTheCarrierIsFittedWhereTheDataSay) {
    const RE_parameter_set line = {800.0f, 2.0f * 3.1415927f * 40.0f, 0.6f, 12.0f, 4.0f};
    const RE_parameter_set ten_percent_off = {720.0f, line.omega * 1.01f, 0.5f, 13.2f, 4.4f};
    struct fit_case {
        const char* name;
        bool noise;
        RE_parameter_set start;
        int points;  // RE_point_count: the envelope falls to 15 % of the start's amplitude near point 49
        RE_parameter_set optimum;
        bool first_loop_converges;  // within 1 % after the first loop, in under 500 evaluations
    };
    const fit_case cases[] = {
        {"noise, start 10 % off",
         true,
         ten_percent_off,
         250,
         {800.0112f, 251.32869f, 0.59999126f, 12.000467f, 3.9985191f},
         true},
        {"noise, start at a negative Gaussian width",
         true,
         {880.0f, line.omega * 0.99f, 0.7f, 11.0f, -3.0f},
         225,
         {800.01122f, 251.32869f, 0.59999126f, 12.000468f, 3.998516f},
         false},
        {"no noise, start 10 % off", false, ten_percent_off, 250, line, true},
    };
    for (const fit_case& c : cases)
        for (const bool first_loop_only : {true, false}) {
            if (first_loop_only && !c.first_loop_converges) continue;
            SCOPED_TRACE(std::string(c.name) + (first_loop_only ? ", first loop" : ", whole fit"));
            window_text_hooks hooks;
            if (first_loop_only)
                hooks.open = [](HWND) -> std::unique_ptr<DC> { return std::make_unique<q_at_first_loop>(); };
            else
                hooks.open = [](HWND) -> std::unique_ptr<DC> { return std::make_unique<recording_dc>(); };
            hooks.select_font = [](DC&, readout_font) { return readout_metrics{16, 8, 11}; };
            install_window_text_hooks(hooks);
            services().abort_polls_until_abort = -1;
            load_fid(1024, line);
            uint32_t state = 146;
            auto noise = [&] {
                state = state * 214013u + 2531011u;
                return 0.08f * (float((state >> 16) & 0x7fff) / 32767.0f - 0.5f);
            };
            if (c.noise) {
                for (fcomplex& v : fid) {
                    const float re = noise();
                    const float im = noise();
                    v += fcomplex(re, im);
                }
            }
            RE_parameters = c.start;
            const int spent = fit_RE(WINDOW);
            const RE_parameter_set& p = RE_parameters;
            std::printf("%s: %d evaluations over %d points: A %g, w %g, p %g, L %g, G %g\n", c.name, spent,
                        RE_point_count, p.amplitude, p.omega, p.phase, p.width_lorentzian, p.width_gaussian);
            EXPECT_EQ(RE_point_count, c.points);
            if (first_loop_only)
                EXPECT_LT(spent, 500) << "the first run and the first restart";
            else
                EXPECT_LT(spent, 1500) << "the runs ended at their tolerance, not at their limits";
            const RE_parameter_set& o = c.optimum;
            EXPECT_NEAR(p.amplitude, o.amplitude, 0.01 * o.amplitude);
            EXPECT_NEAR(p.omega, o.omega, 0.01 * o.omega);
            EXPECT_NEAR(p.phase, o.phase, 0.01 * o.phase);
            EXPECT_NEAR(p.width_lorentzian, o.width_lorentzian, 0.01 * o.width_lorentzian);
            EXPECT_NEAR(p.width_gaussian, o.width_gaussian, 0.01 * o.width_gaussian);
            EXPECT_GE(p.width_gaussian, 0.0f);
        }
}

// ---- The single Lorentzian fit ----------------------------------------------------------------------

std::vector<double> lorentzian_points(int n, double c, double A, double w) {
    std::vector<double> y(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) y[size_t(t)] = A / (1.0 + 4.0 * ((t - c) / w) * ((t - c) / w));
    return y;
}

TEST(LorentzianFit, ExactLineComesBack) {
    const std::vector<double> y = lorentzian_points(30, 12.3, 5.0, 4.0);
    double c = 0, A = 0, w = 0, scale = 0;
    ASSERT_EQ(lfit(y.data(), 30, &c, &A, &w, &scale), 0);
    EXPECT_NEAR(c, 12.3, 1e-9);
    EXPECT_NEAR(A, 5.0, 1e-9);
    EXPECT_NEAR(w, 4.0, 1e-9);
    EXPECT_EQ(scale, 1.0);

    // Sums beyond 1e300 restart on scaled data; the formulas' products of three sums then leave
    // the range of doubles, and that is no fit rather than an infinite line.
    const std::vector<double> big = lorentzian_points(30, 12.3, 1e160, 4.0);
    EXPECT_EQ(lfit(big.data(), 30, &c, &A, &w, &scale), 1);
    EXPECT_LT(scale, 1.0);

    EXPECT_EQ(lfit(y.data(), 3, &c, &A, &w, &scale), 0) << "three points are enough";
    c = 7;
    EXPECT_EQ(lfit(y.data(), 2, &c, &A, &w, &scale), 1);
    EXPECT_EQ(c, 7) << "nothing touched";
    const std::vector<double> flat(30, 2.0);
    EXPECT_EQ(lfit(flat.data(), 30, &c, &A, &w, &scale), 1) << "no finite line";
}

class LorentzianFitCommand : public LineFitTest {};

TEST_F(LorentzianFitCommand, FitsTheDisplayedRegionInHz) {
    const std::vector<double> y = lorentzian_points(512, 212.3, 5000.0, 4.0);
    load(std::vector<float>(y.begin(), y.end()));
    show.display_layout = 3;
    show.zoom_x0 = 200;
    show.zoom_x1 = 229;
    ASSERT_EQ(do_lfit(nullptr, "").result(), 1);
    const double d = 1000.0 / 512.0;  // Hz a point: SW/N
    EXPECT_NEAR(lfit_result.centre_hz, LF_point_to_hz(212.3f), 1e-3);
    EXPECT_NEAR(lfit_result.width_hz, 4.0 * d, 1e-4);
    EXPECT_NEAR(lfit_result.amplitude, 5000.0, 5e-3);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});

    const lfit_record kept = lfit_result;
    show.zoom_x1 = 201;
    EXPECT_EQ(do_lfit(nullptr, "").result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"LFIT routine returned an error"});
    EXPECT_EQ(lfit_result.centre_hz, kept.centre_hz) << "a failed fit stores nothing";
}

}  // namespace
