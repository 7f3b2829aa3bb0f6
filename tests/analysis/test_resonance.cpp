// Resonance extraction (the model fitted to an FID and subtracted, the points its costs use, the
// start values) and the single Lorentzian fit in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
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

// The amplitude comes from the first five points of the signal (after a digital filter's lead of
// points near 0, when there is one, or as many as there are) and the frequency from the phase steps
// of its first points; phase and widths are the fixed start values.
TEST_F(Resonance, StartValuesTakeTheFirstPointsOfTheSignal) {
    struct start_case {
        const char* name;
        std::vector<fcomplex> points;
        float sweep;
        float amplitude, omega;
    };
    std::vector<fcomplex> led(64, fcomplex{});
    for (int i = 4; i < 64; ++i)
        led[size_t(i)] = std::polar(10.0f, 2.0f * 3.1415927f * 50.0f * float(i - 4) / 1000.0f + 0.3f);
    float re = 0, im = 0;
    for (int i = 4; i < 9; ++i) {
        re = std::max(re, std::fabs(led[size_t(i)].real()));
        im = std::max(im, std::fabs(led[size_t(i)].imag()));
    }
    const start_case cases[] = {
        {"three points", {{3, -7}, {-9, 1}, {2, 2}}, 0.0f, 16.0f, 0.0f},
        {"a lead of four zeros", led, 1000.0f, re + im, 2.0f * 3.1415927f * 50.0f},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fcomplex> v = c.points;
        headerA.points[0] = int32_t(v.size());
        headerA.sweep_width[0] = c.sweep;
        show.cvNMRdata = v.data();
        reset_RE_guesses();
        EXPECT_FLOAT_EQ(RE_parameters.amplitude, c.amplitude);
        EXPECT_NEAR(RE_parameters.omega, c.omega, 1e-3f * std::max(1.0f, c.omega));
        EXPECT_EQ(RE_parameters.phase, 1.0f);
        EXPECT_EQ(RE_parameters.width_lorentzian, 30.0f);
        EXPECT_EQ(RE_parameters.width_gaussian, 10.0f);
    }
    show.cvNMRdata = nullptr;
}

// In a macro RE fits the resonance from its start values, subtracts it and leaves the mode.
TEST_F(Resonance, MacroFitsSubtractsAndLeaves) {
    load_fid(1024, {800.0f, 2.0f * 3.1415927f * 4.0f, 0.6f, 12.0f, 4.0f});
    const double before = energy(2);
    macro_running = 1;
    ASSERT_TRUE(enter_RE(WINDOW).ok());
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
    ASSERT_TRUE(enter_RE(WINDOW).ok());
    EXPECT_EQ(is_RE_active(), 1);
    EXPECT_EQ(RE_parameters.amplitude, 50.0f);
    EXPECT_EQ(services().menus.back(), MODE_MENU_RE);
    services().abort_polls_until_abort = 0;
    fit_RE(WINDOW);
    EXPECT_EQ(readout_texts.size(), 1u);
    exit_RE(WINDOW);
    EXPECT_EQ(is_RE_active(), 0);

    show.cvNMRdata = nullptr;
    EXPECT_EQ(enter_RE(WINDOW).reason(), "RE: there is no data set to fit.");
    EXPECT_EQ(is_RE_active(), 0) << "no data, no mode";
}

// A line 40 Hz off the carrier (it turns once every 25 points), with a little noise and without.
// The simplex runs use the points up to five times the first point from point 5 on after which no
// real part rises above 15 % of the start's amplitude (point 49 here, so 245 points; 38 from the
// start of 880): the real part's turns through 0 before it do not end the window. The least-squares
// finish then works over the points up to five times where the envelope falls so low. The result
// is within 1 % of the least-squares optimum of those points: for the noisy line that optimum was
// found with scipy.optimize.least_squares (scipy 1.10, default trust-region method, double
// precision) on the points 2 to 249 (2 to 224 for the second start) of the same data (the float
// model plus the noise sequence below, re then im per point); its Gaussian width is given as a
// magnitude, as the model holds its square. Without noise the optimum is the line's own
// parameters. A start with a negative Gaussian width ends at a width of at least 0. From a start
// 10 % off, the first loop (the first run and one restart) already lands within 1 % in a few
// hundred evaluations. Q pressed as the first loop is shown ends the fit there, which shows where
// the first loop left it and what it spent.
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
        int points;  // RE_point_count
        RE_parameter_set optimum;
        bool first_loop_converges;  // within 1 % after the first loop, in under 600 evaluations
    };
    const fit_case cases[] = {
        {"noise, start 10 % off",
         true,
         ten_percent_off,
         245,
         {800.0112f, 251.32869f, 0.59999126f, 12.000467f, 3.9985191f},
         true},
        {"noise, start at a negative Gaussian width",
         true,
         {880.0f, line.omega * 0.99f, 0.7f, 11.0f, -3.0f},
         190,
         {800.01122f, 251.32869f, 0.59999126f, 12.000468f, 3.998516f},
         false},
        {"no noise, start 10 % off", false, ten_percent_off, 245, line, true},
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
            int spent = 0;
            fit_RE(WINDOW, &spent);
            const RE_parameter_set& p = RE_parameters;
            std::printf("%s: %d evaluations over %d points: A %g, w %g, p %g, L %g, G %g\n", c.name, spent,
                        RE_point_count, p.amplitude, p.omega, p.phase, p.width_lorentzian, p.width_gaussian);
            EXPECT_EQ(RE_point_count, c.points);
            if (first_loop_only)
                EXPECT_LT(spent, 600) << "the first run and the first restart";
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

// The FID of one line as a spectrometer's decimating digital filter records it: the line, 0 before
// the acquisition starts, sampled `decimation` times per point and passed through a linear-phase
// low-pass filter (a Blackman-windowed sinc cut at the points' Nyquist frequency) whose group delay
// is `delay` points. Its lead is the filter's response to the start: near 0 at first, rising over
// two or three points about the delay, the line from there on. `line`(t) gives the line at time t.
template <typename Line>
std::vector<fcomplex> filtered_fid(int n, double sw, int delay, int decimation, Line line) {
    const int taps = 2 * delay * decimation + 1, centre = delay * decimation;
    std::vector<double> h(static_cast<size_t>(taps));
    constexpr double PI_D = 3.141592653589793;
    double sum = 0.0;
    for (int m = 0; m < taps; ++m) {
        const double x = double(m - centre) / decimation;
        const double sinc = m == centre ? 1.0 : std::sin(PI_D * x) / (PI_D * x);
        const double phase = 2.0 * PI_D * m / (taps - 1);
        h[size_t(m)] = sinc * (0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase));
        sum += h[size_t(m)];
    }
    std::vector<fcomplex> fid(static_cast<size_t>(n));
    const double fine = 1.0 / (sw * decimation);
    for (int k = 0; k < n; ++k) {
        std::complex<double> y = 0.0;
        // Output point k sees the fine samples k x decimation - m; the line starts at fine sample 0.
        for (int m = 0; m < taps; ++m) {
            const long j = long(k) * decimation - m;
            if (j >= 0) y += h[size_t(m)] / sum * line(double(j) * fine);
        }
        fid[size_t(k)] = fcomplex(y);
    }
    return fid;
}

// One line of A 1000, phase 0.4 rad and a Gaussian width of 1 Hz (the physical 4 ln 2 form), 0, 5,
// 40 or 300 Hz off the carrier with Lorentzian widths of 0.3, 3 and 30 Hz, in a 4096-point FID over
// 5000 Hz, recorded without a filter or through the filter above with a delay of 70 points, which the
// header gives (decimation 8 with the stored delay of firmware 20) or does not (the lead is then
// found by its rise). In a macro RE fits and subtracts it. The references were made with
// scipy.optimize.least_squares (scipy 1.10, trust-region method, double precision, tolerances
// 1e-15) fitting the model A exp(-pi L t) exp(-(pi G t)^2 / 2.7724) exp(i (w t + p)), t = i / SW, to
// the same float data (the filter computed in double precision as below) from point 72 on, two
// points past the delay (from point 2 without the filter); the model's t = 0 lies 70 points before
// the signal, so the same line has a larger A, a phase turned back and a Lorentzian width less by
// the Gaussian's share of the shift (and the step's ringing, which a broad line's few points feel,
// moves the Gaussian width of the 30 Hz lines). The filter's lead is left as it is, and the line is
// gone from the points after it but for the filter's ringing.
TEST_F(Resonance, LinesAnywhereAndOfAnyWidthMatchLeastSquares) {
    struct line_case {
        int lead;
        double hz, width;
        double ref[5];  // A, w, p, L, G
    };
    const line_case cases[] = {
        {0, 0.0, 0.3, {1000.0, 8.5005276e-10, 0.4, 0.3, 0.99996597}},
        {0, 0.0, 3.0, {1000.0, -2.8783924e-09, 0.4, 3.0, 0.99996596}},
        {0, 0.0, 30.0, {1000.0, 3.5262068e-07, 0.39999999, 30.000001, 0.99995918}},
        {0, 5.0, 0.3, {1000.0, 31.415927, 0.4, 0.3, 0.99996597}},
        {0, 5.0, 3.0, {1000.0, 31.415927, 0.4, 3.0, 0.99996597}},
        {0, 5.0, 30.0, {1000.0, 31.415926, 0.4, 30.0, 0.99996481}},
        {0, 40.0, 0.3, {1000.0, 251.32741, 0.4, 0.3, 0.99996596}},
        {0, 40.0, 3.0, {1000.0, 251.32741, 0.4, 3.0, 0.99996597}},
        {0, 40.0, 30.0, {1000.0, 251.32741, 0.4, 30.0, 0.99996587}},
        {0, 300.0, 0.3, {1000.0, 1884.9556, 0.4, 0.3, 0.99996597}},
        {0, 300.0, 3.0, {1000.0, 1884.9556, 0.4, 3.0, 0.99996596}},
        {0, 300.0, 30.0, {1000.0, 1884.9556, 0.4, 30.0, 0.99996106}},
        {70, 0.0, 0.3, {1012.4461, -1.6587857e-09, 0.4, 0.26796823, 1.0001633}},
        {70, 0.0, 3.0, {1139.7058, -1.3919111e-08, 0.4, 2.9655485, 1.0039456}},
        {70, 0.0, 30.0, {3677.4166, -1.0142288e-07, 0.4, 29.583457, 2.5749778}},
        {70, 5.0, 0.3, {1012.4461, 31.415924, -0.039822244, 0.26796825, 1.0001633}},
        {70, 5.0, 3.0, {1139.7058, 31.4159, -0.039820046, 2.9655486, 1.0039454}},
        {70, 5.0, 30.0, {3677.4199, 31.413622, -0.039765617, 29.583478, 2.5749189}},
        {70, 40.0, 0.3, {1012.4463, 251.32739, -3.118578, 0.26796929, 1.0001626}},
        {70, 40.0, 3.0, {1139.7074, 251.3272, -3.1185604, 2.9655579, 1.003932}},
        {70, 40.0, 30.0, {3677.6204, 251.30902, -3.1181259, 29.584747, 2.5713153}},
        {70, 300.0, 0.3, {1012.4695, 1884.9555, -0.85659543, 0.26802369, 1.0001275}},
        {70, 300.0, 3.0, {1139.805, 1884.9541, -0.85646938, 2.9660445, 1.003222}},
        {70, 300.0, 30.0, {3688.7559, 1884.8236, -0.8533491, 29.655205, 2.3617277}},
    };
    constexpr int N = 4096;
    constexpr double SW = 5000.0, PI_D = 3.141592653589793;
    macro_running = 1;
    for (const line_case& c : cases)
        for (const bool header_delay : {true, false}) {
            if (c.lead == 0 && !header_delay) continue;
            SCOPED_TRACE(testing::Message() << "lead " << c.lead << (header_delay ? " (header)" : " (rise)")
                                            << ", " << c.hz << " Hz, L " << c.width);
            reset_resonance_state();
            headerA = cdff_header{};
            headerA.points[0] = N;
            headerA.points[1] = 1;
            headerA.sweep_width[0] = float(SW);
            auto line = [&](double t) {
                const double e = 1000.0 * std::exp(-PI_D * c.width * t) *
                                 std::exp(-(PI_D * t) * (PI_D * t) / (4.0 * std::log(2.0)));
                return std::polar(e, 2 * PI_D * c.hz * t + 0.4);
            };
            if (c.lead == 0) {
                fid.assign(size_t(N), fcomplex{});
                for (int i = 0; i < N; ++i) fid[size_t(i)] = fcomplex(line(i / SW));
            } else {
                fid = filtered_fid(N, SW, c.lead, 8, line);
                if (header_delay) {
                    headerA.decimation = 8;
                    headerA.dsp_firmware = 20;
                    headerA.group_delay = c.lead;
                }
            }
            show.cvNMRdata = fid.data();
            const std::vector<fcomplex> recorded = fid;
            const double before = energy(c.lead + 2);
            const outcome entered = enter_RE(WINDOW);
            ASSERT_TRUE(entered.ok()) << entered.reason();
            const RE_parameter_set& p = RE_parameters;
            const double* r = c.ref;
            EXPECT_NEAR(p.amplitude, r[0], 0.01 * r[0]);
            EXPECT_NEAR(p.omega, r[1], 0.01 * std::max(std::fabs(r[1]), 2 * PI_D));
            EXPECT_NEAR(std::remainder(p.phase - r[2], 2 * PI_D), 0.0, 0.01);
            EXPECT_NEAR(p.width_lorentzian, r[3], 0.01 * r[3]);
            EXPECT_NEAR(p.width_gaussian, r[4], 0.01 * r[4]);
            int bad = 0;
            for (const fcomplex& v : fid) bad += std::isfinite(v.real()) && std::isfinite(v.imag()) ? 0 : 1;
            EXPECT_EQ(bad, 0);
            EXPECT_LT(energy(c.lead + 2), (c.lead > 0 ? 1e-3 : 1e-6) * before) << "the line is taken out";
            if (c.lead > 0) {
                EXPECT_EQ(std::memcmp(fid.data(), recorded.data(), size_t(c.lead - 1) * sizeof(fcomplex)), 0)
                    << "nothing written into the lead";
            }
        }
}

// Whatever the parameters, the model never grows: a negative Lorentzian width is 0, the fit ends
// at widths of at least 0, and a fit that finds no line or meets points that are not finite says
// so and keeps the data.
TEST_F(Resonance, NothingNonFiniteIsWrittenAndAFitThatFindsNothingFails) {
    const float runaway[] = {1000.0f, 0.0f, 0.0f, -33.0f, 87.0f};
    headerA.points[0] = 16384;
    headerA.sweep_width[0] = 5000.0f;
    const fcomplex far = RE_model(runaway, 16000);
    EXPECT_TRUE(std::isfinite(far.real()) && std::isfinite(far.imag()));

    struct refusal_case {
        const char* name;
        float value;  // every point's real part; NaN puts one NaN into a line
        const char* reason;
    };
    const refusal_case cases[] = {
        {"only zeros", 0.0f, "RE: no resonance found; the data are kept."},
        {"a NaN", std::nanf(""),
         "RE: the data or the start values are not finite numbers; nothing is fitted."},
    };
    macro_running = 1;
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        load_fid(512, {100.0f, 200.0f, 0.1f, 5.0f, 1.0f});
        if (std::isnan(c.value))
            fid[300] = fcomplex(c.value, 0.0f);
        else
            fid.assign(fid.size(), fcomplex(c.value, 0.0f));
        const std::vector<fcomplex> kept = fid;
        data_modified = 0;
        EXPECT_EQ(enter_RE(WINDOW).reason(), c.reason);
        EXPECT_EQ(is_RE_active(), 0);
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(std::memcmp(kept.data(), fid.data(), fid.size() * sizeof(fcomplex)), 0);
    }
}

// Two lines of nearly one size 40 Hz apart beat to a node every 25 points, where the modulus falls
// near 0 long before either line has decayed. RE takes one of them out (what is left is the other
// line within 5 % of its energy: the one line fitted is pulled a little by the other) and the FID's
// energy falls by that line's share. Where the data hold no line the fit is refused and the
// parameters stay as they were before it (key F), not at the simplex's last vertex.
TEST_F(Resonance, BeatingLinesComeOutOneAtATimeAndARefusedFitKeepsTheParameters) {
    const RE_parameter_set first = {1000.0f, 2.0f * 3.1415927f * 100.0f, 0.3f, 2.0f, 0.0f};
    const RE_parameter_set second = {900.0f, 2.0f * 3.1415927f * 140.0f, 1.1f, 3.0f, 0.0f};
    load_fid(4096, first);
    const float x[] = {second.amplitude, second.omega, second.phase, second.width_lorentzian, 0.0f};
    for (int i = 0; i < 4096; ++i) fid[size_t(i)] += RE_model(x, i);
    const std::vector<fcomplex> both = fid;
    const double before = energy(0);
    macro_running = 1;
    const outcome entered = enter_RE(WINDOW);
    ASSERT_TRUE(entered.ok()) << entered.reason();
    const bool took_first =
        std::fabs(RE_parameters.omega - first.omega) < std::fabs(RE_parameters.omega - second.omega);
    const RE_parameter_set& left = took_first ? second : first;
    const float y[] = {left.amplitude, left.omega, left.phase, left.width_lorentzian, 0.0f};
    double off = 0.0, kept = 0.0;
    for (int i = 1; i < 4096; ++i) {
        off += std::norm(std::complex<double>(fid[size_t(i)]) - std::complex<double>(RE_model(y, i)));
        kept += std::norm(std::complex<double>(RE_model(y, i)));
    }
    EXPECT_NEAR(RE_parameters.omega, took_first ? first.omega : second.omega, 2.0f * 3.1415927f * 0.5f);
    EXPECT_LT(off, 0.05 * kept) << "what is left is the other line";
    EXPECT_LT(energy(0), 1.05 * kept);
    EXPECT_LT(energy(0), 0.7 * before);

    fid.assign(fid.size(), fcomplex{});
    macro_running = 0;
    const RE_parameter_set set_by_hand = {500.0f, 300.0f, 0.5f, 8.0f, 2.0f};
    RE_parameters = set_by_hand;
    EXPECT_EQ(fit_RE(WINDOW).reason(), "RE: no resonance found; the data are kept.");
    EXPECT_EQ(RE_parameters, set_by_hand);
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
    const outcome failed = do_lfit(nullptr, "");
    EXPECT_EQ(failed.end(), ending::failed);
    EXPECT_EQ(failed.reason(), "LFIT routine returned an error");
    EXPECT_EQ(failed.how(), told_by::box);
    EXPECT_EQ(lfit_result.centre_hz, kept.centre_hz) << "a failed fit stores nothing";
}

}  // namespace
