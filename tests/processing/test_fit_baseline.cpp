// The Fit Baseline sub-routine: the automatic segments, entering and leaving with the work copy
// of a zoom region, the four fits checked against independent computations, the FB_Mask writer
// and reader with their refusals, the unattended run inside a link, and the guards that keep a
// zero noise factor, narrow segments and hostile templates from looping or reading astray.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "data/noise.h"
#include "data/subroutine_state.h"
#include "processing/baseline_template.h"
#include "processing/fit_baseline.h"
#include "processing/quick_baseline.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

constexpr int ZOOM_LAYOUT = 3;

// Gaussian noise of the given deviation, the same on every run.
row_values noise(long n, float sd, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::normal_distribution<float> d(0.0f, sd);
    row_values v(static_cast<size_t>(n));
    for (auto& p : v) p = fcomplex(d(gen), d(gen));
    return v;
}

// A Lorentzian peak of the given height and half width at `centre`.
float peak(long i, float centre, float height, float width) {
    const float x = (float(i) - centre) / width;
    return height / (1.0f + x * x);
}

// Least-squares polynomial through (x, y) by modified Gram-Schmidt on the columns 1, t, t^2, ...
// with t = x scaled to [-1, 1]: independent of the normal equations the program solves. Returns
// the fitted values at the points `at`.
std::vector<double> reference_fit(const std::vector<double>& x, const std::vector<double>& y, int terms,
                                  const std::vector<double>& at) {
    const size_t m = x.size();
    double lo = x.front(), hi = x.front();
    for (double v : x) lo = std::min(lo, v), hi = std::max(hi, v);
    auto scaled = [&](double v) { return hi > lo ? (2.0 * v - lo - hi) / (hi - lo) : 0.0; };
    std::vector<std::vector<double>> q(static_cast<size_t>(terms), std::vector<double>(m));
    std::vector<std::vector<double>> r(static_cast<size_t>(terms),
                                       std::vector<double>(static_cast<size_t>(terms), 0.0));
    for (int k = 0; k < terms; ++k) {
        for (size_t i = 0; i < m; ++i) q[size_t(k)][i] = std::pow(scaled(x[i]), k);
        for (int j = 0; j < k; ++j) {
            double dot = 0;
            for (size_t i = 0; i < m; ++i) dot += q[size_t(j)][i] * q[size_t(k)][i];
            r[size_t(j)][size_t(k)] = dot;
            for (size_t i = 0; i < m; ++i) q[size_t(k)][i] -= dot * q[size_t(j)][i];
        }
        double norm = 0;
        for (size_t i = 0; i < m; ++i) norm += q[size_t(k)][i] * q[size_t(k)][i];
        norm = std::sqrt(norm);
        r[size_t(k)][size_t(k)] = norm;
        for (size_t i = 0; i < m; ++i) q[size_t(k)][i] /= norm;
    }
    std::vector<double> qty(static_cast<size_t>(terms), 0.0), c(static_cast<size_t>(terms), 0.0);
    for (int k = 0; k < terms; ++k)
        for (size_t i = 0; i < m; ++i) qty[size_t(k)] += q[size_t(k)][i] * y[i];
    for (int k = terms - 1; k >= 0; --k) {
        double s = qty[size_t(k)];
        for (int j = k + 1; j < terms; ++j) s -= r[size_t(k)][size_t(j)] * c[size_t(j)];
        c[size_t(k)] = s / r[size_t(k)][size_t(k)];
    }
    std::vector<double> values;
    for (double v : at) {
        double sum = 0;
        for (int k = 0; k < terms; ++k) sum += c[size_t(k)] * std::pow(scaled(v), k);
        values.push_back(sum);
    }
    return values;
}

double sd_of(const row_values& v, long first, long last) {
    double sum = 0, squares = 0;
    for (long i = first; i <= last; ++i) sum += v[size_t(i)].real();
    const double mean = sum / double(last - first + 1);
    for (long i = first; i <= last; ++i) squares += std::pow(v[size_t(i)].real() - mean, 2);
    return std::sqrt(squares / double(last - first));
}

}  // namespace

class FitBaseline : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        reset_FB_state();
        RM = 3.0f;
        show.display_layout = 1;
        show.zoom_x0 = show.zoom_x1 = 0;
    }
    void TearDown() override {
        reset_FB_state();
        show.display_layout = 0;
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
    int fb(const std::string& words = "") {
        return command([](HWND w, const char* word) { return do_FB(w, word, nullptr); }, words);
    }
    // A spectrum of n points: noise, two peaks and the baseline a + b x + c x^2 (x = point).
    row_values spectrum(long n, double a, double b, double c, float sd = 1.0f) {
        row_values v = noise(n, sd);
        for (long i = 0; i < n; ++i) {
            const float base = float(a + b * double(i) + c * double(i) * double(i));
            v[size_t(i)] += fcomplex(
                base + peak(i, float(n) * 0.3f, 500.0f, 3.0f) + peak(i, float(n) * 0.7f, 300.0f, 4.0f), 0.0f);
        }
        return v;
    }
    std::vector<int> selection() const {
        std::vector<int> s;
        for (int j = 0; j < FB_segment_count; ++j) s.push_back(FB_segments[j].selected);
        return s;
    }
};

// The automatic width splits the region into 64 parts, fewer while they are narrower than 9
// points; FB n > 4 asks for n parts. Fewer than five segments are refused with "Not enough data
// points in displayed region to use FB routine,", and the baseline fit is not entered.
TEST_F(FitBaseline, SegmentsFollowTheWidthRule) {
    struct Case {
        const char* name;
        long n;
        std::string words;
        int width;  // 0: refused
        int segments;
    } cases[] = {
        {"1024 points", 1024, "", 16, 64},       {"100 points", 100, "", 12, 8},
        {"64 points: 4 segments", 64, "", 0, 0}, {"40 points", 40, "", 0, 0},
        {"FB 16 on 1024", 1024, "16", 16, 64},   {"FB 64 on 1024", 1024, "64", 64, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_1D(noise(c.n, 1.0f));
        const int entered = fb(c.words);
        if (c.width == 0) {
            EXPECT_EQ(entered, 0);
            EXPECT_EQ(
                services().box_texts(),
                std::vector<std::string>{"Not enough data points in displayed region to use FB routine,"});
            EXPECT_EQ(is_FB_active(), 0);
            continue;
        }
        ASSERT_EQ(entered, 1);
        ASSERT_EQ(FB_segment_count, c.segments);
        for (int j = 0; j < FB_segment_count; ++j) {
            EXPECT_EQ(FB_segments[j].first, j * c.width);
            EXPECT_EQ(FB_segments[j].last, j * c.width + c.width - 1);
        }
        exit_FB(nullptr);
    }
}

// Entering swaps in the FB menu and title; X leaves without touching the data, A applies the fit
// and both put the main menu back.
TEST_F(FitBaseline, EnteringAndLeaving) {
    const row_values data = spectrum(1024, 50.0, 0.1, 0.0);
    for (bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "A" : "X");
        make_1D(data);
        std::snprintf(subroutine_title, SUBROUTINE_TITLE_SIZE, "%s", "Base Level");
        ASSERT_EQ(fb(), 1);
        EXPECT_EQ(is_FB_active(), 1);
        EXPECT_STREQ(subroutine_title, "Fit Baseline");
        EXPECT_EQ(services().menus, std::vector<int>{MODE_MENU_FB});
        if (apply) {
            EXPECT_TRUE(FB_least_squares(nullptr).ok());
            apply_FB_polynomial(nullptr);
        }
        exit_FB(nullptr);
        EXPECT_EQ(is_FB_active(), 0);
        EXPECT_STREQ(subroutine_title, "Base Level");
        EXPECT_EQ(services().menus, (std::vector<int>{MODE_MENU_FB, -1}));
        EXPECT_EQ(data_modified, apply ? 1 : 0);
        if (apply)
            EXPECT_NE(current(), data);
        else
            EXPECT_EQ(current(), data);
    }
}

// The least-squares polynomial through the selected segment means matches an independent fit of
// the same points, and taking it out of a spectrum on a quadratic baseline leaves the baseline
// flat to well below the noise.
TEST_F(FitBaseline, LeastSquaresFlattensAQuadraticBaseline) {
    const long n = 1024;
    make_1D(spectrum(n, 200.0, -0.1, 1e-4));
    ASSERT_EQ(fb(), 1);
    EXPECT_TRUE(FB_least_squares(nullptr).ok());
    std::vector<double> x, y, at;
    for (int j = 0; j < FB_segment_count; ++j) {
        if (!FB_segments[j].selected) continue;
        x.push_back(FB_segments[j].first + (FB_segments[j].last - FB_segments[j].first + 1) / 2.0);
        y.push_back(FB_segments[j].mean);
    }
    ASSERT_GE(x.size(), 6u);
    for (long i = 0; i < n; i += 31) at.push_back(double(i));
    const std::vector<double> expected = reference_fit(x, y, 6, at);
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(FB_polynomial_at(long(at[k])), expected[k], 0.05) << at[k];

    apply_FB_polynomial(nullptr);
    exit_FB(nullptr);
    // Away from the peaks the corrected baseline averages to zero, below the noise (sd 1).
    const row_values after = current();
    for (long first : {0L, 100L, 450L, 600L, 900L}) {
        double mean = 0;
        for (long i = first; i < first + 64; ++i) mean += after[size_t(i)].real();
        EXPECT_NEAR(mean / 64.0, 0.0, 1.0) << first;
    }
}

// Three selected segments give a straight line through their means (two coefficients); one
// selected segment cannot be fitted and leaves zero coefficients.
TEST_F(FitBaseline, LeastSquaresTermsFollowTheSelection) {
    make_1D(spectrum(1024, 10.0, 0.05, 0.0));
    ASSERT_EQ(fb(), 1);
    FB_coefficients[3] = 9.0f;
    unselect_all_FB_segments();
    for (int j : {2, 30, 60}) FB_segments[j].selected = 1;
    EXPECT_TRUE(FB_least_squares(nullptr).ok());
    std::vector<double> x, y;
    for (int j : {2, 30, 60}) {
        x.push_back(FB_segments[j].first + 8.0);
        y.push_back(FB_segments[j].mean);
    }
    const std::vector<double> line = reference_fit(x, y, 2, {0.0, 1000.0});
    EXPECT_NEAR(FB_coefficients[0], line[0], 1e-3);
    EXPECT_NEAR(FB_coefficients[0] + 1000.0f * FB_coefficients[1], line[1], 1e-2);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(FB_coefficients[k], 0.0f);
    EXPECT_TRUE(services().boxes.empty());

    unselect_all_FB_segments();
    FB_segments[5].selected = 1;
    EXPECT_EQ(FB_least_squares(nullptr).end(), ending::failed);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Least Squares failure - Not enough points"});
    for (float c : FB_coefficients) EXPECT_EQ(c, 0.0f);
}

// The simplex fit starts from zero with steps of a hundredth of the largest selected mean over
// falling powers of ten, and minimises the summed misfit at the segment centres.
TEST_F(FitBaseline, SimplexStartsFromTheLargestMean) {
    make_1D(spectrum(1024, -40.0, 0.0, 0.0));
    ASSERT_EQ(fb(), 1);
    static std::vector<float> seen_steps;
    static float start_cost, best_cost;
    auto minimiser = [](int ndim, float* x, const float* x_alt, FB_cost cost) {
        seen_steps.assign(x_alt, x_alt + ndim);
        start_cost = cost(x);
        x[0] = -40.0f;
        best_cost = cost(x);
        return 1;
    };
    FB_simplex(nullptr, minimiser);
    float largest = 0;
    double misfit = 0;
    for (int j = 0; j < FB_segment_count; ++j) {
        if (!FB_segments[j].selected) continue;
        if (std::fabs(FB_segments[j].mean) > std::fabs(largest)) largest = FB_segments[j].mean;
        misfit += std::fabs(FB_segments[j].mean);
    }
    ASSERT_EQ(seen_steps.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(seen_steps[size_t(i)], largest / 100.0f / std::pow(10.0f, float(i + 1)));
    EXPECT_NEAR(start_cost, misfit, 1e-3 * misfit);
    EXPECT_LT(best_cost, 0.1f * start_cost);
    EXPECT_EQ(FB_coefficients[0], -40.0f);
    EXPECT_EQ(get_FB_fit_method(), 1);
}

// The fudge flattens selected segments between their end means and leaves segments before the
// first selected one alone; its averaging windows stay inside the work region even for narrow
// segments at its end (the work copy of a zoom region, where reading past would leave it).
TEST_F(FitBaseline, FudgeFlattensSelectedSegmentsAndStaysInside) {
    const long n = 256;
    row_values data(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) data[size_t(i)] = fcomplex(100.0f + 0.5f * float(i), 3.0f);
    make_1D(data);
    ASSERT_EQ(fb(), 1);
    select_all_FB_segments();
    FB_segments[0].selected = 0;
    fudge_FB_baseline(nullptr);
    const row_values after = current();
    for (long i = 0; i <= FB_segments[0].last; ++i) EXPECT_EQ(after[size_t(i)], data[size_t(i)]) << i;
    for (long i = FB_segments[1].first; i < n; ++i) EXPECT_NEAR(after[size_t(i)].real(), 0.0f, 4.5f) << i;
    for (long i = 0; i < n; ++i) EXPECT_EQ(after[size_t(i)].imag(), 3.0f);
    exit_FB(nullptr);

    // Narrow template segments at the end of a zoom copy: their windows would reach past it.
    make_1D(data);
    show.display_layout = ZOOM_LAYOUT;
    show.zoom_x0 = 0;
    show.zoom_x1 = 255;
    ASSERT_EQ(fb(), 1);
    ASSERT_EQ(FB_work_is_copy, 1);
    const std::string mask = path("narrow.msk");
    kavo_test::write_file_bytes(mask,
                                "FB_Mask\r\nPoints = 256\r\nZoomed_Display 0 255\r\nSegments = 5\r\n"
                                "1, 0, 7\r\n0, 8, 15\r\n1, 16, 247\r\n1, 248, 251\r\n1, 252, 255\r\n");
    ASSERT_EQ(read_FB_mask(nullptr, mask.c_str()).result(), 1);
    fudge_FB_baseline(nullptr);
    exit_FB(nullptr);
    for (const fcomplex& p : current()) EXPECT_TRUE(std::isfinite(p.real()));
}

// The linear spline through all segments takes a constant offset out of every point.
TEST_F(FitBaseline, LinearSplineRemovesAnOffset) {
    const long n = 512;
    row_values data = noise(n, 0.01f);
    for (auto& p : data) p += fcomplex(-37.5f, 0.0f);
    make_1D(data);
    ASSERT_EQ(fb(), 1);
    select_all_FB_segments();
    FB_linear_spline(nullptr);
    exit_FB(nullptr);
    for (const fcomplex& p : current()) EXPECT_NEAR(p.real(), 0.0f, 0.1f);
    EXPECT_EQ(get_FB_fit_method(), 3);
}

// In the zoom layout only the region is fitted; the continuous baseline shifts the points on each
// side by the step at that end, and without it nothing outside the region changes.
TEST_F(FitBaseline, ZoomRegionJoinsOnlyWhenContinuous) {
    const row_values data = spectrum(2048, 30.0, 0.02, 0.0);
    for (int continuous : {0, 1}) {
        SCOPED_TRACE(continuous);
        make_1D(data);
        show.display_layout = ZOOM_LAYOUT;
        show.zoom_x0 = 500;
        show.zoom_x1 = 5000;  // past the end: the region stops at the last point
        set_continuous_baseline(continuous);
        ASSERT_EQ(fb(), 1);
        EXPECT_EQ(FB_work_is_copy, 1);
        EXPECT_EQ(FB_region_start, 500);
        EXPECT_EQ(FB_work_count, 1548);
        EXPECT_TRUE(FB_least_squares(nullptr).ok());
        apply_FB_polynomial(nullptr);
        const float corrected_first = FB_work[0].real();
        exit_FB(nullptr);
        const row_values after = current();
        const float step = data[500].real() - corrected_first;
        for (long i = 0; i < 500; ++i) {
            const fcomplex expected = continuous ? data[size_t(i)] - fcomplex(step, step) : data[size_t(i)];
            ASSERT_EQ(after[size_t(i)], expected) << i;
        }
        EXPECT_NE(after[1000], data[1000]);
    }
}

// FB -c sets the continuous baseline and replies; anything else is refused with its reply.
TEST_F(FitBaseline, ContinuousFlagReplies) {
    struct Case {
        const char* words;
        const char* reply;
        int flag;
        int result;  // 2 for a reply, 0 for a refusal
    } cases[] = {
        {"-c off", "  - Continuous Baseline set to FALSE", 0, 2},
        {"-C ON", "  - Continuous Baseline set to TRUE", 1, 2},
        {"-c", "  - No argument after -c flag. Use \"on\" or \"off\".", 1, 0},
        {"-c maybe", "  - Invalid argument after -c flag. Use \"on\" or \"off\".", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        services().command_line.clear();
        EXPECT_EQ(fb(c.words), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_continuous_baseline(), c.flag);
    }
    set_continuous_baseline(7);
    EXPECT_EQ(get_continuous_baseline(), 1);
    set_continuous_baseline(-2);
    EXPECT_EQ(get_continuous_baseline(), 0);
}

// Inside a link FB fits by the method last used, applies and leaves by itself: the same result as
// the user's keys give.
TEST_F(FitBaseline, RunsUnattendedInsideALink) {
    const row_values data = spectrum(1024, 80.0, 0.0, 1e-4);
    for (int method : {0, 2, 3}) {
        SCOPED_TRACE(method);
        make_1D(data);
        ASSERT_EQ(fb(), 1);
        if (method == 0) {
            EXPECT_TRUE(FB_least_squares(nullptr).ok());
            apply_FB_polynomial(nullptr);
        } else if (method == 2) {
            fudge_FB_baseline(nullptr);
        } else {
            FB_linear_spline(nullptr);
        }
        exit_FB(nullptr);
        const row_values by_keys = current();
        ASSERT_NE(by_keys, data);

        make_1D(data);
        set_FB_fit_method(method);
        link_running = 1;
        EXPECT_EQ(fb(), 1);
        link_running = 0;
        EXPECT_EQ(is_FB_active(), 0);
        EXPECT_EQ(current(), by_keys);
        EXPECT_EQ(services().menus, (std::vector<int>{MODE_MENU_FB, -1}));
    }
}

// A noise factor of 0 with RM 0 never selects a segment: FB gives up with its message.
TEST_F(FitBaseline, ZeroFactorEndsWithAMessage) {
    make_1D(noise(1024, 1.0f));
    RM = 0.0f;
    EXPECT_EQ(fb("0 0"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Not enough data points in displayed region to use FB routine,"});
    EXPECT_EQ(is_FB_active(), 0);
    RM = -1.0f;
    EXPECT_EQ(fb("0 -2"), 0);
}

// Selection mode 1 judges a segment by its points instead of its noise: a segment is baseline when
// every point passes the baseline-point test (window of the segment's width, the vector's noise
// level, ten times the factor). A factor too small for any segment doubles until five pass.
TEST_F(FitBaseline, FlatPointSelectionDoublesUntilFiveSegmentsPass) {
    row_values data = noise(1024, 1.0f);
    for (long i = 0; i < 1024; ++i) data[size_t(i)] += fcomplex(peak(i, 165.0f, 500.0f, 3.0f), 0.0f);
    make_1D(data);
    fcomplex* v = show.cvNMRdata;
    const float level = noise_rms(v, 1024);
    struct Case {
        float factor;
        bool doubled;
    } cases[] = {{3.0f, false}, {0.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        const int selected = find_baseline(v, 1024, 1, 0, c.factor, 0);
        ASSERT_GE(selected, 5);
        ASSERT_EQ(FB_segment_count, 64);
        int counted = 0;
        for (int j = 0; j < FB_segment_count; ++j) {
            const baseline_segment& s = FB_segments[j];
            const int flat =
                is_baseline_segment(v, 1024, s.first, s.last, level, 10.0f * FB_noise_factor) ? 0 : 1;
            EXPECT_EQ(s.selected, flat) << j;
            counted += s.selected;
        }
        EXPECT_EQ(counted, selected);
        EXPECT_EQ(FB_segments[10].selected, 0);  // the peak
        if (c.doubled)
            EXPECT_GT(FB_noise_factor, c.factor);
        else
            EXPECT_EQ(FB_noise_factor, c.factor);
    }
}

class FitBaselineMask : public FitBaseline {};

// A template written from FB is read back to the same selection, noise and mean.
TEST_F(FitBaselineMask, WritesAndReadsBack) {
    make_1D(spectrum(1024, 5.0, 0.0, 0.0));
    ASSERT_EQ(fb(), 1);
    select_all_FB_segments();
    FB_segments[3].selected = 0;
    const std::vector<baseline_segment> written(FB_segments, FB_segments + FB_segment_count);
    const std::string mask = path("t.msk");
    ASSERT_EQ(write_FB_mask_file(mask.c_str()), 1);
    const std::string bytes = kavo_test::read_file_bytes(mask);
    EXPECT_EQ(bytes.substr(0, 64),
              "FB_Mask\r\nPoints = 1024\r\nFull_Display \r\nSegments = 64\r\n1, 0, 15\r\n");
    EXPECT_NE(bytes.find("\r\n0, 48, 63\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 17), "\r\n1, 1008, 1023\r\n");

    unselect_all_FB_segments();
    ASSERT_EQ(read_FB_mask(nullptr, mask.c_str()).result(), 1);
    ASSERT_EQ(FB_segment_count, 64);
    for (int j = 0; j < 64; ++j) {
        EXPECT_EQ(FB_segments[j].selected, written[size_t(j)].selected) << j;
        EXPECT_EQ(FB_segments[j].first, written[size_t(j)].first);
        EXPECT_EQ(FB_segments[j].last, written[size_t(j)].last);
        EXPECT_FLOAT_EQ(FB_segments[j].noise, written[size_t(j)].noise);
        EXPECT_FLOAT_EQ(FB_segments[j].mean, written[size_t(j)].mean);
    }
    EXPECT_NEAR(FB_segments[7].noise, sd_of(current(), 112, 127), 1e-4);
    EXPECT_EQ(show.display_layout, 1);
}

// Templates that do not fit the data are refused with their message; the data, the layout and
// the zoom region stay as they were, and no segment bound outside the work region is taken.
TEST_F(FitBaselineMask, RefusesTemplatesThatDoNotFit) {
    const std::string good_head = "FB_Mask\r\nPoints = 4096\r\nFull_Display \r\nSegments = 5\r\n";
    const std::string rest = "1, 16, 31\r\n1, 32, 47\r\n1, 48, 63\r\n1, 64, 79\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // %s: the path
    } cases[] = {
        {"2048 points", "FB_Mask\r\nPoints = 2048\r\nFull_Display \r\nSegments = 5\r\n" + rest,
         "Template is for a different number of points in 1st dimension."},
        {"flag 2", good_head + "2, 0, 15\r\n" + rest, "Wrong USE indicator inline 5 in file \n%s"},
        {"segment past the end",
         good_head + "1, 0, 15\r\n1, 16, 31\r\n1, 4090, 4100\r\n1, 64, 79\r\n1, 80, 95\r\n",
         "Invalid line 7 in file \n%s"},
        {"negative first", good_head + "1, -20, 15\r\n" + rest, "Invalid line 5 in file \n%s"},
        {"last before first", good_head + "1, 15, 0\r\n" + rest, "Invalid line 5 in file \n%s"},
        {"short line", good_head + "1, 0\r\n" + rest, "Invalid line 5 in file \n%s"},
        {"missing line", good_head + "1, 0, 15\r\n", "Could not read the line 6 in file \n%s"},
        {"three segments", "FB_Mask\r\nPoints = 4096\r\nFull_Display \r\nSegments = 3\r\n" + rest,
         "Invalid line 4 in file \n%s"},
        {"a million segments", "FB_Mask\r\nPoints = 4096\r\nFull_Display \r\nSegments = 1000000\r\n" + rest,
         "Invalid line 4 in file \n%s"},
        {"zoom past the end", "FB_Mask\r\nPoints = 4096\r\nZoomed_Display 10 9000\r\nSegments = 5\r\n" + rest,
         "File %s\ndoes not have zoom region values."},
        {"zoom missing", "FB_Mask\r\nPoints = 4096\r\nZoomed_Display 10\r\nSegments = 5\r\n" + rest,
         "File %s\ndoes not have zoom region values."},
        {"no mode", "FB_Mask\r\nPoints = 4096\r\nHalf_Display\r\n",
         "File %s\ndoes not indicate display mode correctly."},
        {"not a mask", "FB_Mosk\r\n", "Invalid first line in file \n%s"},
        {"no Points", "FB_Mask\r\nPunkte = 4096\r\n", "Second line of\n%s\ndoes not start with Points"},
        {"empty", "", "Could not read first line in file \n%s"},
    };
    const row_values data = noise(4096, 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_1D(data);
        ASSERT_EQ(fb(), 1);
        show.display_layout = 1;
        show.zoom_x0 = 3;
        show.zoom_x1 = 7;
        services().reset();
        const std::string mask = path("bad.msk");
        kavo_test::write_file_bytes(mask, c.text);
        EXPECT_EQ(read_FB_mask(nullptr, mask.c_str()).result(), 0);
        std::string expected = c.message;
        const size_t at = expected.find("%s");
        if (at != std::string::npos) expected.replace(at, 2, mask);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{expected});
        if (c.message.rfind("Template", 0) == 0 || c.message.find("zoom") != std::string::npos) {
            EXPECT_EQ(show.display_layout, 1);
            EXPECT_EQ(show.zoom_x0, 3);
            EXPECT_EQ(show.zoom_x1, 7);
        }
        for (int j = 0; j < FB_segment_count; ++j) {
            EXPECT_GE(FB_segments[j].first, 0);
            EXPECT_LE(FB_segments[j].first, FB_segments[j].last);
            EXPECT_LT(FB_segments[j].last, FB_work_count);
        }
        fudge_FB_baseline(nullptr);  // whatever was kept stays inside the vector
        exit_FB(nullptr);
    }
}

// A zoomed template sets the zoom layout and region; its segments are measured in the work
// region FB holds.
TEST_F(FitBaselineMask, ZoomedTemplateSetsTheRegion) {
    make_1D(noise(1024, 1.0f));
    ASSERT_EQ(fb(), 1);
    const std::string mask = path("z.msk");
    kavo_test::write_file_bytes(mask,
                                "FB_Mask\r\nPoints = 1024\r\nZoomed_Display 100 299\r\nSegments = 5\r\n"
                                "1, 0, 39\r\n0, 40, 79\r\n1, 80, 119\r\n1, 120, 159\r\n1, 160, 199\r\n");
    ASSERT_EQ(read_FB_mask(nullptr, mask.c_str()).result(), 1);
    EXPECT_EQ(show.display_layout, ZOOM_LAYOUT);
    EXPECT_EQ(show.zoom_x0, 100);
    EXPECT_EQ(show.zoom_x1, 299);
    ASSERT_EQ(FB_segment_count, 5);
    EXPECT_EQ((selection()), (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_NEAR(FB_segments[2].noise, sd_of(current(), 80, 119), 1e-4);
}
