// Automatic phasing: AP, QP and QA on a dephased synthetic spectrum of Lorentzian lines in noise
// find the phase back and record it; the reduced working copy, the settings and their replies,
// the search log, and the refusals that leave data and header as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "processing/auto_phase.h"
#include "processing/phase.h"
#include "test_auto_phase_spectrum.h"
#include "test_window_data.h"

using namespace kavo_test;
using namespace auto_phase_test;

namespace {

// The ratio of the spectrum as made, at its own phase: the noise alone.
double true_ratio(long n) {
    const std::vector<fcomplex> v = lorentzian_spectrum(n);
    return negative_ratio(v.data(), n);
}

class AutoPhase : public DataSetTest {
   protected:
    void SetUp() override {
        DataSetTest::SetUp();
        reset_autophase_state();
    }
    void TearDown() override {
        reset_autophase_state();
        DataSetTest::TearDown();
    }
    // The synthetic spectrum of n points turned by (a, b) degrees, totals at 0.
    void make_dephased(long n, double a, double b) {
        const std::vector<fcomplex> v = lorentzian_spectrum(n);
        make(LEVEL_NONE, n, 1, 1, 1, [&](long i, const row_position&) { return v[i]; });
        apply_phase({a, b, 0}, 0, show.cvNMRdata, n);
        headerA.domain[0] = 1;
    }
    int ap(const char* line) {
        return run([](HWND w, const char* word) { return autophase_command(w, word, nullptr); }, line);
    }
    // Points of the current vector up to the last one that is not zero.
    long used_points() const {
        long used = 0;
        for (long i = 0; i < headerA.points[0]; ++i)
            if (show.cvNMRdata[i] != fcomplex(0, 0)) used = i + 1;
        return used;
    }
    std::string reply() const { return services().command_line.substr(std::string(">").size()); }
};

}  // namespace

// Each search brings the turned spectrum back: the header totals take the phase that undoes the
// turn, the command log gets the totals, and no large negative lobe is left.
TEST_F(AutoPhase, SearchesUndoAKnownTurn) {
    struct Case {
        const char* line;
        double a, b;       // the turn given to the spectrum
        double tolerance;  // degrees
    } cases[] = {
        {"AP", 40, -60, 3},  {"AutoPhase", 180, 0, 3}, {"QP", 40, -60, 3},
        {"AP", -120, 30, 3}, {"QA", 75, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(" after a turn of ") + std::to_string(c.a) + ", " +
                     std::to_string(c.b));
        make_dephased(16384, c.a, c.b);
        const std::string before = logged();
        const int result = std::string(c.line) == "QA" ? run(qa_command, c.line) : ap(c.line);
        ASSERT_EQ(result, 1);
        EXPECT_NEAR(angle_difference(headerA.phase_A[0], -c.a), 0.0, c.tolerance);
        EXPECT_NEAR(headerA.phase_B[0], -c.b, c.tolerance);
        EXPECT_EQ(headerA.phase_C[0], 0.0f);
        char expected[160];
        std::snprintf(expected, sizeof expected, "%s %f %f %f\r\n", c.line, headerA.phase_A[0],
                      headerA.phase_B[0], headerA.phase_C[0]);
        EXPECT_EQ(logged().substr(before.size()), expected);
        EXPECT_LT(negative_ratio(show.cvNMRdata, 16384), 1.05 * true_ratio(16384));
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(services().redraws, 1);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}

// The reduced copy: 16384 points are averaged by 4 for QP and by 3 for AP (5461 points), or by
// Pts2Ave when it is set; look shows it in place of the data, zeros after it, and leaves the data
// unmodified and the totals alone.
TEST_F(AutoPhase, LookShowsTheReducedCopy) {
    struct Case {
        const char* setting;  // an AP line run first, or null
        const char* line;
        long points;
    } cases[] = {
        {nullptr, "QP look", 4096},        {nullptr, "AP look", 5461},           {nullptr, "AP See", 5461},
        {"AP pts2ave 8", "AP look", 2048}, {"AP pts2ave 5000", "QP look", 4096},  // above N/4: automatic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset_autophase_state();
        make(LEVEL_NONE, 16384, 1, 1, 1,
             [](long i, const row_position&) { return fcomplex(1000.0f + float(i % 13), float(i % 5)); });
        if (c.setting) {
            ASSERT_EQ(ap(c.setting), 2);
        }
        services().command_line.clear();
        ASSERT_EQ(ap(c.line), 2);
        EXPECT_EQ(used_points(), c.points);
        EXPECT_EQ(services().command_line.rfind("   Normalized Sum of Negatives Squared = ", 0), 0u)
            << services().command_line;
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(services().redraws, 0);
        EXPECT_EQ(headerA.phase_A[0], 0.0f);
    }
}

TEST_F(AutoPhase, SettingsAndTheirReplies) {
    struct Case {
        const char* line;
        int result;
        const char* reply;
    } cases[] = {
        {"AP IgnorePts 10000", 2, "   EndIgnorePts set to 1638 ( Automatic 3.000000 Percent = -1)"},
        {"AP I -7", 2, "   EndIgnorePts set to -1 ( Automatic 3.000000 Percent = -1)"},
        {"AP % 30", 2, "   Percent End Points to Ignore = 5.000000 Percent  (Default 3 Percent)"},
        {"AP % 12.5", 2, "   Percent End Points to Ignore = 12.500000 Percent  (Default 3 Percent)"},
        {"AP RMS -1", 2, "   Multiple for RMS set to 100.000000  (Default = 100.0)"},
        {"AP r 25", 2, "   Multiple for RMS set to 25.000000  (Default = 100.0)"},
        {"AP Pts2Ave 3", 2, "   Pts2Ave (Default = Auto = 0) set to 3"},
        {"AP P 0", 2, "   Pts2Ave (Default = Auto = 0) set to 0"},
        {"AP Enhanced 0", 2, "   Use of Enhanced Baseline Detection deactivated."},
        {"AP e 4", 2, "   Use of Enhanced Baseline Detection activated."},
        {"AP StepA 12.5", 2, "   StepA set to 12.500000"},
        {"AP sb -45", 2, "   StepB set to -45.000000"},
        {"AP StepA", 0, "   StepA argument received without following value,"},
        {"AP StepB", 0, "   StepB argument received without following value,"},
        {"AP %", 0, "   % argument received without following value,"},
        {"AP RMS", 0, "   RMS argument received without following value,"},
        {"AP Enhanced", 0, "   Enhanced argument received without following value,"},
        {"AP Pts2Ave", 0, "   Pts2Ave argument received without following value,"},
        {"AP IgnorePts", 0, "   EndIgnorePts argument received without following value,"},
        // A keyword that takes no word refuses one; a number is read as every command reads it.
        {"AP look x", 0, "   AP look: one word too many, \"x\""},
        {"AP Quality x", 0, "   AP Quality: one word too many, \"x\""},
        {"AP See x", 0, "   AP SeeEnhanced: one word too many, \"x\""},
        {"AP StepA 0x10", 0, "   AP StepA: \"0x10\" is not a number"},
        {"AP StepB 1 2", 0, "   AP StepB: one word too many, \"2\""},
        {"AP Pts2Ave abc", 0, "   AP pts2ave: \"abc\" is not a whole number"},
        // Both lists hold every word AP takes.
        {"AP ?", 2,
         "   log / A / map / simplex / Quality / look / SeeEnhanced / Enhanced / % / RMS / pts2ave / "
         "IgnorePts / "
         "StepA / StepB / ?"},
        {"QP foo", 0,
         "   Possible Arguments: log / A / map / simplex / Quality / look / SeeEnhanced / Enhanced / % / RMS "
         "/ "
         "pts2ave / IgnorePts / StepA / StepB / ?"},
    };
    make(LEVEL_NONE, 8192);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        services().command_line.clear();
        EXPECT_EQ(ap(c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
    EXPECT_EQ(get_AP_end_percent(), 12.5);
    EXPECT_EQ(get_AP_rms_multiple(), 25.0);
    EXPECT_EQ(get_AP_ignore_pts(), -1);
    EXPECT_EQ(get_AP_pts2ave(), 0);
    EXPECT_EQ(get_AP_enhanced(), 1);
    EXPECT_EQ(get_AP_stepA(), 12.5);
    EXPECT_EQ(get_AP_stepB(), -45.0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_EQ(original(), snapshot()) << "settings leave the data alone";
}

// A step that is no finite number would turn every point into NaN: it is refused and the step
// kept.
TEST_F(AutoPhase, NonFiniteStepsAreRefused) {
    make(LEVEL_NONE, 8192);
    for (const char* line : {"AP StepA nan", "AP StepB inf", "AP % nan", "AP RMS 1e999"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ap(line), 0);
    }
    EXPECT_EQ(get_AP_stepA(), 30.0);
    EXPECT_EQ(get_AP_stepB(), 90.0);
    EXPECT_EQ(get_AP_end_percent(), 3.0);
    EXPECT_EQ(get_AP_rms_multiple(), 100.0);
}

// An ignore count that leaves no room in the reduced copy, too few reduced points, and the 4D
// level: the command fails, the data and the header totals stay as they were.
TEST_F(AutoPhase, RefusalsLeaveDataAndTotals) {
    make(LEVEL_NONE, 16384);
    ASSERT_EQ(ap("AP IgnorePts 10000"), 0) << "16384 / 5 = 3276 is more than half of 5461";
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"IgnorePts set to more than half reduced data buffer size.\nSet to -1 for "
                                 "auto please.\n Current Buffer size = 5461"});
    services().boxes.clear();
    for (const char* line : {"AP", "QP", "AP Q", "AP look", "AP log"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ap(line), 0);
    }
    EXPECT_EQ(run(qa_command, "QA"), 0);
    EXPECT_EQ(original(), snapshot());
    EXPECT_EQ(headerA.phase_A[0], 0.0f);
    EXPECT_EQ(services().wait_cursor_depth, 0);

    reset_autophase_state();
    make(LEVEL_NONE, 63);
    EXPECT_EQ(ap("AP"), 0) << "fewer than 64 reduced points";
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});

    make(LEVEL_4D, 4096, 2, 2, 2);
    EXPECT_EQ(ap("AP"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Phase Correct is not supported with Arrayed mode level 4"});
    EXPECT_EQ(original(), snapshot());
    EXPECT_EQ(headerA.phase_A[0], 0.0f);
    EXPECT_EQ(headerA.phase_B[0], 0.0f);
}

TEST_F(AutoPhase, QualityIsReportedWithCommas) {
    make_dephased(8192, 90, 0);
    const auto turned = snapshot();
    ASSERT_EQ(ap("AP Q"), 2);
    const std::string text = services().command_line;
    const std::string head = "   Quality Measurement of Phasing = ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string value = text.substr(head.size());
    EXPECT_EQ(value.size(), 15u) << value;
    EXPECT_NE(value.find(','), std::string::npos) << "a turned spectrum has large negative parts: " << value;
    EXPECT_EQ(turned, snapshot());
}

// The keyword searches write their log in the current folder (every line cut to 124 characters
// and ended by CR LF), turn the current vector only and log nothing to the command log.
TEST_F(AutoPhase, KeywordSearchesWriteTheSearchLog) {
    struct Case {
        const char* line;
        double a, b;           // the turn given to the spectrum
        double tolerance;      // degrees
        const char* first;     // how the log begins
        const char* contains;  // a line it holds
        int map_lines;         // lines "A = ... B = ..." of the map over B
    } cases[] = {
        {"AP log", 40, -60, 3, "Start AP\tA = ", "Done OptAB  \tA = ", 0},
        {"AP A", 75, 0, 3, "StepA+  \tA = ", "Done OptA\tA = ", 0},
        // The map walks A in whole steps of 30 degrees at each B of -350 to 360, a coarse survey.
        {"AP map", 40, -60, 25, "StepA+  \tA = ", "\tB = -350.0\tsum = ", 72},
    };
    const std::filesystem::path kept = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(path("AP_LOG.txt"));
        make_dephased(16384, c.a, c.b);
        const std::string before = logged();
        std::filesystem::current_path(dir());
        const int result = ap(c.line);
        std::filesystem::current_path(kept);
        ASSERT_EQ(result, 1);
        const std::string log = read_file_bytes(path("AP_LOG.txt"));
        EXPECT_EQ(log.rfind(c.first, 0), 0u) << log.substr(0, 80);
        EXPECT_NE(log.find(c.contains), std::string::npos);
        size_t start = 0;
        for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
            ASSERT_LE(end - start, 124u) << log.substr(start, end - start);
        EXPECT_EQ(start, log.size()) << "every line ends in CR LF";
        EXPECT_FALSE(std::filesystem::exists(path("AP_LOG.txt.part")));
        EXPECT_NEAR(angle_difference(headerA.phase_A[0], -c.a), 0.0, c.tolerance);
        EXPECT_NEAR(headerA.phase_B[0], -c.b, c.tolerance);
        if (!c.map_lines) {
            EXPECT_LT(negative_ratio(show.cvNMRdata, 16384), 1.05 * true_ratio(16384));
        }
        int map_lines = 0;
        for (size_t at = 0; (at = log.find("\r\nA = ", at)) != std::string::npos; ++at) ++map_lines;
        EXPECT_EQ(map_lines, c.map_lines);
        EXPECT_EQ(logged(), before);
        EXPECT_EQ(data_modified, 1);
    }
}

// Without a minimiser handed in, the simplex form answers that it is not available and changes
// nothing.
TEST_F(AutoPhase, SimplexWithoutMinimiserIsNotAvailable) {
    make_dephased(4096, 40, -60);
    const auto turned = snapshot();
    EXPECT_EQ(ap("AP simplex"), 0);
    EXPECT_EQ(turned, snapshot());
    EXPECT_EQ(headerA.phase_A[0], 0.0f);
}

// Points near the largest float make quality values of some seventy digits: a log line of 125
// characters is kept, a longer one is cut to 124.
TEST_F(AutoPhase, LongLogLinesAreCut) {
    struct Case {
        const char* measure;
        float re, im;    // alternating signs
        size_t longest;  // the longest line written
    } cases[] = {
        {"AP Enhanced 1", 3e37f, 1e37f, 125},  // step lines of exactly 125 characters
        {"AP Enhanced 0", 3e38f, 0.0f, 124},   // step lines of 129 to 135 characters
    };
    const std::filesystem::path kept = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        make(LEVEL_NONE, 4096, 1, 1, 1, [&](long i, const row_position&) {
            return fcomplex(i % 2 ? c.re : -c.re, i % 3 ? c.im : -c.im);
        });
        ASSERT_EQ(ap(c.measure), 2);
        std::filesystem::current_path(dir());
        const int result = ap("AP A");
        std::filesystem::current_path(kept);
        ASSERT_EQ(result, 1);
        const std::string log = read_file_bytes(path("AP_LOG.txt"));
        size_t longest = 0, start = 0;
        for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
            longest = std::max(longest, end - start);
        EXPECT_EQ(longest, c.longest) << log.substr(0, 400);
        EXPECT_EQ(start, log.size());
    }
}

// Broad lines (solid-state widths, a few hundred points) leave the enhanced quality few baseline
// segments to judge by, and QP's walk may then run far: the zero-order total stays in (-180, 180],
// and a search that ends with a worse quality than the data had is refused, the data and totals
// left as they were.
TEST_F(AutoPhase, BroadLinesNeverEndWorseAndTotalsStayInAHalfCircle) {
    const long n = 4096;
    struct Case {
        const char* line;
        double a, b;
    } const cases[] = {{"QP", 40, -60}, {"QP", 0, 0}, {"QP", 150, 20}, {"QP", 180, 0},
                       {"AP", 40, -60}, {"AP", 0, 0}, {"QA", 40, 0},   {"QA", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" after a turn of ") + std::to_string(c.a) + ", " +
                     std::to_string(c.b));
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 100.0);
        std::vector<fcomplex> v(static_cast<size_t>(n));
        const line broad[] = {{0.35, 1.0, 200}, {0.62, 0.7, 350}};
        for (long i = 0; i < n; ++i) {
            double re = 0, im = 0;
            for (const line& l : broad) {
                const double d = double(i) - l.at * double(n), q = l.width * l.width + d * d;
                re += 1e6 * l.height * l.width * l.width / q;
                im += 1e6 * l.height * l.width * d / q;
            }
            v[size_t(i)] = fcomplex(float(re + noise(random)), float(im + noise(random)));
        }
        make(LEVEL_NONE, n, 1, 1, 1, [&](long i, const row_position&) { return v[size_t(i)]; });
        apply_phase({c.a, c.b, 0}, 0, show.cvNMRdata, n);
        headerA.domain[0] = 1;
        services().reset();
        const std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + n);
        const double ratio_before = negative_ratio(show.cvNMRdata, n);
        const int result = std::string(c.line) == "QA" ? run(qa_command, c.line) : ap(c.line);
        const double ratio_after = negative_ratio(show.cvNMRdata, n);
        std::cout << "[ measured ] " << c.line << " (" << c.a << ", " << c.b << "): result " << result
                  << ", totals " << headerA.phase_A[0] << ", " << headerA.phase_B[0] << "; negative ratio "
                  << ratio_before << " -> " << ratio_after << "\n";
        EXPECT_GT(headerA.phase_A[0], -180.0f);
        EXPECT_LE(headerA.phase_A[0], 180.0f);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        if (result == 1) {
            EXPECT_LE(ratio_after, 1.1 * ratio_before + 1e-3);
        } else {
            EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + n), before);
            EXPECT_EQ(headerA.phase_A[0], 0.0f);
            EXPECT_EQ(headerA.phase_B[0], 0.0f);
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{
                          "Automatic phasing found no better phase.\nThe data are unchanged."});
        }
        // A turned spectrum always comes back to one without large negative lobes.
        if (c.a != 0 || c.b != 0) {
            EXPECT_EQ(result, 1);
            EXPECT_LT(ratio_after, 0.01);
        }
    }
}
