// Raw 2D sets through the shipped 2D macros (MAC/), as a user runs them after the import, and
// the result laid beside the instrument software's own processing of the same set.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/slice.h"
#include "data/units.h"
#include "import/native_fixture.h"
#include "road_fixture.h"
#include "shell/macros.h"
#include "support/raw_2d_sets.h"

namespace {

namespace fs = std::filesystem;

// One plane of a 2D spectrum: real parts, row k (dimension 2) by point j (dimension 1), and the
// header that places them.
struct plane {
    cdff_header h;
    std::vector<std::vector<float>> rows;
    long n1() const { return h.points[0]; }
    long n2() const { return h.points[1]; }
    float at(long k, long j) const { return rows[size_t(k)][size_t(j)]; }
};

// The shift this program shows for point p of dimension d (0 or 1).
double axis_ppm(const cdff_header& h, int d, double p) {
    return point_to_ppm_d(h, d, p);
}
double ppm_per_point(const cdff_header& h, int d) {
    return h.sweep_width[d] / h.points[d] / reference_frequency(h, d);
}

// The data set in memory (level 1) as a plane.
plane current_plane() {
    plane p;
    p.h = headerA;
    for (long k = 0; k < headerA.points[1]; ++k) {
        std::vector<float> row(size_t(headerA.points[0]));
        for (long j = 0; j < headerA.points[0]; ++j) row[size_t(j)] = cvmxSlices[k][j].real();
        p.rows.push_back(row);
    }
    return p;
}

// The hypercomplex set in memory (level 2) as a plane of the magnitude of its four parts.
plane pairs_magnitude() {
    plane p;
    p.h = headerA;
    for (long k = 0; k < headerA.points[1]; ++k) {
        std::vector<float> row(size_t(headerA.points[0]));
        for (long j = 0; j < headerA.points[0]; ++j)
            row[size_t(j)] = std::sqrt(std::norm(cvmxPairs[k]->A[j]) + std::norm(cvmxPairs[k]->B[j]));
        p.rows.push_back(row);
    }
    return p;
}

struct peak {
    long k, j;
    float value;
    double ppm1, ppm2;  // F2 (dimension 1), F1 (dimension 2)
};

// Local maxima of the plane (largest in their 5 x 5 neighbourhood) above `floor`, largest first.
std::vector<peak> local_maxima(const plane& p, float floor) {
    std::vector<peak> out;
    for (long k = 2; k + 2 < p.n2(); ++k)
        for (long j = 2; j + 2 < p.n1(); ++j) {
            const float v = p.at(k, j);
            if (v < floor) continue;
            bool top = true;
            for (long a = -2; a <= 2 && top; ++a)
                for (long b = -2; b <= 2 && top; ++b)
                    if ((a || b) && p.at(k + a, j + b) > v) top = false;
            if (top) out.push_back({k, j, v, axis_ppm(p.h, 0, double(j)), axis_ppm(p.h, 1, double(k))});
        }
    std::sort(out.begin(), out.end(), [](const peak& a, const peak& b) { return a.value > b.value; });
    return out;
}

// Of `candidates`, the one nearest (ppm1, ppm2), distances in each dimension counted in units of
// that dimension's tolerance.
peak nearest_of(const std::vector<peak>& candidates, double ppm1, double ppm2, double t1, double t2) {
    peak best{0, 0, 0, 1e9, 1e9};
    double best_d = 1e300;
    for (const peak& c : candidates) {
        const double d = std::hypot((c.ppm1 - ppm1) / t1, (c.ppm2 - ppm2) / t2);
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    return best;
}

std::string shipped_macro(const std::string& name) {
    std::ifstream in(std::string(KAVO_SOURCE_DIR "/MAC/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Process2D : public kavo_test::RoadTest {
   protected:
    // Imports `file` of the experiment folder `experiment` (below the shared test data), reached
    // through a short link, then runs the shipped macro `macro` (and saves the result as `save`
    // when one is named, in the same macro), or puts every slice in memory.
    void import_and_run(const char* experiment, const char* file, const char* macro,
                        const std::string& save = "") {
        const fs::path link = dir() / ("d" + std::to_string(++links_));
        fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / experiment), link);
        const std::string import_line = "IM " + (link / file).string() + ",";
        ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << import_line;
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
        if (macro) {
            kavo_test::write_file_bytes(path(std::string("MAC/") + macro), shipped_macro(macro));
            lines.push_back(std::string("RU ") + macro + ",");
            if (!save.empty()) lines.push_back("SA " + save + ",");
        } else if (!extra_lines.empty()) {
            lines.insert(lines.end(), extra_lines.begin(), extra_lines.end());
        } else {
            lines.push_back("ARRAY 1,");
        }
        extra_lines.clear();
        ASSERT_TRUE(run_macro(write_macro("import.mac", lines)));
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        ASSERT_EQ(get_arrayed_level(),
                  macro && std::string(macro) == "2d_states.mac" ? LEVEL_PAIRWISE : LEVEL_COMPLEX);
    }

    std::vector<std::string> extra_lines;  // the lines after the import, where no macro is named

   private:
    int links_ = 0;
};

constexpr const char* COSY = "bruker/cyclosporin_cosy/cyclosporin_cosy/1";

// The README's road as one batch macro: IM of the raw set, RU of the magnitude macro, SA; the
// spectrum saved is read back and laid beside the vendor's 2rr. The 2rr is a symmetrised
// magnitude COSY; ours is not symmetrised, so each of its peaks is looked for where the 2rr has
// it, and must be the largest point there.
TEST_F(Process2D, MagnitudeCosyLiesWhereTheVendorsSpectrumHasItsPeaks) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "pdata/1/2rr", nullptr));
    const plane vendor = current_plane();
    const std::string saved = path("DATA/cosy.dat");
    ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "ser", "2d_magnitude.mac", saved));
    ASSERT_TRUE(run_macro(write_macro(
        "read.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "GA " + saved + ",", "ARRAY 1,"})));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    ASSERT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    const plane ours = current_plane();
    // The F1 width in ppm, the vendor's SW_p / SF of F1.
    EXPECT_NEAR(ours.h.sweep_width[1] / ours.h.frequency[1], vendor.h.sweep_width[1] / vendor.h.frequency[1],
                1e-4 * vendor.h.sweep_width[1] / vendor.h.frequency[1]);
    EXPECT_EQ(ours.h.domain[0], 1);
    EXPECT_EQ(ours.h.domain[1], 1);

    const double span_vendor = axis_ppm(vendor.h, 1, 0) - axis_ppm(vendor.h, 1, vendor.n2() - 1);
    const double span_ours = axis_ppm(ours.h, 1, 0) - axis_ppm(ours.h, 1, ours.n2() - 1);
    std::cout << "[ measured ] F1 from " << axis_ppm(ours.h, 1, 0) << " to "
              << axis_ppm(ours.h, 1, ours.n2() - 1) << " ppm; the vendor's from " << axis_ppm(vendor.h, 1, 0)
              << " to " << axis_ppm(vendor.h, 1, vendor.n2() - 1) << "\n";
    EXPECT_NEAR(span_ours / span_vendor, 1.0, 0.005) << "F1 span";

    float top = 0;
    for (const auto& r : vendor.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> peaks = local_maxima(vendor, 0.02f * top);
    std::vector<peak> cross, diagonal;
    for (const peak& p : peaks) (std::abs(p.ppm1 - p.ppm2) < 0.1 ? diagonal : cross).push_back(p);
    ASSERT_GE(cross.size(), 10u);
    ASSERT_GE(diagonal.size(), 5u);
    cross.resize(10);
    diagonal.resize(5);
    const double tolerance1 = std::max(0.03, 2 * ppm_per_point(ours.h, 0));
    const double tolerance2 = 0.025;  // F1: within 0.025 ppm of the vendor's cross peaks
    float our_top = 0;
    for (const auto& r : ours.rows) our_top = std::max(our_top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> our_peaks = local_maxima(ours, 0.01f * our_top);
    for (const auto* set : {&diagonal, &cross})
        for (const peak& p : *set) {
            const peak found = nearest_of(our_peaks, p.ppm1, p.ppm2, tolerance1, tolerance2);
            SCOPED_TRACE(testing::Message()
                         << (set == &cross ? "cross" : "diagonal") << " peak at " << p.ppm1 << ", " << p.ppm2
                         << " ppm; ours at " << found.ppm1 << ", " << found.ppm2);
            std::cout << "[ measured ] " << (set == &cross ? "cross" : "diagonal") << " " << p.ppm1 << ", "
                      << p.ppm2 << " -> " << found.ppm1 << ", " << found.ppm2 << "\n";
            EXPECT_NEAR(found.ppm1, p.ppm1, tolerance1);
            EXPECT_NEAR(found.ppm2, p.ppm2, tolerance2);
        }
}

// The F1 axis of a set in the reference table (axes.tsv): the shift of its first and last row and
// their count. False when the table or the row is not there.
bool reference_f1(const std::string& set, double* first, double* last, long* rows) {
    std::ifstream in(kavo_test::testdata_dir() / "axes.tsv");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string w; std::getline(fields, w, '\t');) f.push_back(w);
        if (f.size() < 6 || f[0] != set || f[2] != "F1") continue;
        *rows = std::atol(f[3].c_str());
        *first = std::strtod(f[4].c_str(), nullptr);
        *last = std::strtod(f[5].c_str(), nullptr);
        return true;
    }
    return false;
}

// XT -2 on the transformed COSY keeps rows 200 to 300 (5.72 to 3.58 ppm in F1), each at the F1
// shift it has in the whole set. The shifts expected come from the reference table's F1 axis of
// the vendor's 2rr (same width, 1024 rows), spaced for our row count; the whole set is first held
// against it, so that the cut is measured against the reference and not against this program's
// own mapping alone.
TEST_F(Process2D, RowsCutFromTheCosyKeepTheirF1Shifts) {
    KAVO_REQUIRE_TESTDATA();
    double ref_first = 0, ref_last = 0;
    long ref_rows = 0;
    ASSERT_TRUE(reference_f1(std::string(COSY) + "/pdata/1/2rr", &ref_first, &ref_last, &ref_rows));
    const std::string saved = path("DATA/cosy.dat");
    ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "ser", "2d_magnitude.mac", saved));
    const auto run = [&](std::vector<std::string> lines) {
        lines.insert(lines.begin(),
                     {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "GA " + saved + ",", "ARRAY 1,"});
        ASSERT_TRUE(run_macro(write_macro("cut.mac", lines)));
        EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    };
    ASSERT_NO_FATAL_FAILURE(run({}));
    const cdff_header whole = headerA;
    const long n = whole.points[1];
    // The same width in ppm as the reference's 1024 rows, spaced over our rows.
    const double step = (ref_first - ref_last) / double(ref_rows - 1) * double(ref_rows) / double(n);
    const auto expected = [&](long k) { return ref_first - double(k) * step; };
    EXPECT_NEAR(axis_ppm(whole, 1, 0), expected(0), 0.01);
    EXPECT_NEAR(axis_ppm(whole, 1, double(n - 1)), expected(n - 1), 0.01);

    ASSERT_NO_FATAL_FAILURE(run({"XT -2 200 300,"}));
    ASSERT_EQ(headerA.points[1], 101);
    std::cout << "[ measured ] kept rows from " << axis_ppm(headerA, 1, 0) << " to "
              << axis_ppm(headerA, 1, 100) << " ppm; in the whole set " << axis_ppm(whole, 1, 199) << " to "
              << axis_ppm(whole, 1, 299) << "\n";
    for (long i = 0; i < 101; ++i) {
        SCOPED_TRACE(testing::Message() << "kept row " << i + 1 << " (row " << i + 200 << ")");
        EXPECT_NEAR(axis_ppm(headerA, 1, double(i)), expected(i + 199), 0.01);
        EXPECT_NEAR(axis_ppm(headerA, 1, double(i)), axis_ppm(whole, 1, double(i + 199)), 0.001);
    }
    // F2 is not cut: its axis stays as it was.
    EXPECT_EQ(headerA.points[0], whole.points[0]);
    EXPECT_EQ(headerA.sweep_width[0], whole.sweep_width[0]);
    EXPECT_EQ(headerA.offset[0], whole.offset[0]);
}

// Dropping increments of t1 changes neither its dwell nor its carrier: the COSY cut in t1 before
// the magnitude macro (which zero fills t1 too) has the F1 axis of the vendor's 2rr (reference
// table), at the carrier of the whole set, and its tallest point still on the diagonal.
TEST_F(Process2D, TimeDomainCutsOfT1KeepTheF1Carrier) {
    KAVO_REQUIRE_TESTDATA();
    double ref_first = 0, ref_last = 0;
    long ref_rows = 0;
    ASSERT_TRUE(reference_f1(std::string(COSY) + "/pdata/1/2rr", &ref_first, &ref_last, &ref_rows));
    const double ref_width = (ref_first - ref_last) / double(ref_rows - 1) * double(ref_rows);
    kavo_test::write_file_bytes(path("MAC/2d_magnitude.mac"), shipped_macro("2d_magnitude.mac"));
    cdff_header whole{};
    for (const char* cut : {"", "XT -2 FirstHalf,", "XT -2 1 32,", "XT -2 2 4,"}) {
        SCOPED_TRACE(*cut ? cut : "uncut");
        extra_lines = {"ARRAY 1,"};
        if (*cut) extra_lines.push_back(cut);
        extra_lines.push_back("RU 2d_magnitude.mac,");
        ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "ser", nullptr));
        const plane p = current_plane();
        if (!*cut) whole = p.h;
        const long n = p.n2();
        const double step = ref_width / double(n);
        std::cout << "[ measured ] " << (*cut ? cut : "uncut") << " F1 " << axis_ppm(p.h, 1, 0) << " to "
                  << axis_ppm(p.h, 1, double(n - 1)) << " ppm over " << n << " rows, offset " << p.h.offset[1]
                  << " Hz\n";
        EXPECT_NEAR(axis_ppm(p.h, 1, 0), ref_first, 0.01);
        EXPECT_NEAR(axis_ppm(p.h, 1, double(n - 1)), ref_first - double(n - 1) * step, 0.01);
        EXPECT_EQ(p.h.offset[1], whole.offset[1]);
        EXPECT_EQ(p.h.frequency[1], whole.frequency[1]);
        EXPECT_EQ(p.h.sweep_width[1], whole.sweep_width[1]);
        if (n < 16) continue;  // too few rows to place a peak
        peak top{0, 0, 0, 0, 0};
        for (long k = 0; k < n; ++k)
            for (long j = 0; j < p.n1(); ++j)
                if (p.at(k, j) > top.value)
                    top = {k, j, p.at(k, j), axis_ppm(p.h, 0, double(j)), axis_ppm(p.h, 1, double(k))};
        EXPECT_NEAR(top.ppm2, top.ppm1, 2 * ppm_per_point(p.h, 1))
            << "the tallest point at F2 " << top.ppm1 << " ppm lies off the diagonal";
    }
}

// The J-resolved coffee/23: 40 increments, F1 zero-filled to 64 and transformed; its axis in Hz
// spans the acquisition's 52 Hz about 0, and the tallest lines (the singlets) lie at F1 = 0.
TEST_F(Process2D, JResolvedSetHasItsCouplingsInHz) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(import_and_run("bruker/coffee/23", "ser", "2d_jres.mac"));
    EXPECT_EQ(headerA.points[1], 64);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.domain[1], 1);
    EXPECT_EQ(headerA.axis_type[1], 2) << "Hz";
    EXPECT_NEAR(headerA.sweep_width[1], 52.0, 52.0 * 0.005);
    const plane ours = current_plane();
    const double hz_top = axis_ppm(ours.h, 1, 0) * ours.h.frequency[1];
    const double hz_end = axis_ppm(ours.h, 1, ours.n2() - 1) * ours.h.frequency[1];
    std::cout << "[ measured ] F1 from " << hz_top << " to " << hz_end << " Hz\n";
    EXPECT_NEAR(hz_top, 26.0, 1.0);
    EXPECT_NEAR(hz_end, -26.0, 1.0);
    float top = 0;
    for (const auto& r : ours.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> peaks = local_maxima(ours, 0.3f * top);
    ASSERT_FALSE(peaks.empty());
    const double hz_per_point = ours.h.sweep_width[1] / ours.n2();
    for (size_t i = 0; i < std::min<size_t>(peaks.size(), 3); ++i) {
        const double f1 = peaks[i].ppm2 * ours.h.frequency[1];
        std::cout << "[ measured ] line at " << peaks[i].ppm1 << " ppm, F1 " << f1 << " Hz\n";
        EXPECT_LE(std::abs(f1), 1.5 * hz_per_point);
    }
}

// The gradient DQF-COSY of the Varian set (phase arrayed 1,2: States). The reference is the
// spectrum's own symmetry, which holds whatever the processing: every peak of a COSY lies on its
// diagonal or has a partner mirrored in it. The set references F1 13.63 Hz below F2 (rfl1 605.64
// Hz, rfl 592.01 Hz at 599.79 MHz), so one spin lies at F1 = F2 - 0.0227 ppm: the diagonal and
// the mirror are taken with that shift. A mirrored F1 puts the diagonal peaks on the other
// diagonal and leaves the cross peaks without partners.
TEST_F(Process2D, StatesCosyLiesOnItsDiagonalAndMirrorsItsCrossPeaks) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(import_and_run("varian/cheminfo-gDQCOSY.fid", "fid", "2d_states.mac"));
    EXPECT_STREQ(headerA.process_type, "2D_HYPERCOMPLEX");
    const plane ours = pairs_magnitude();
    float top = 0;
    for (const auto& r : ours.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> peaks = local_maxima(ours, 0.05f * top);
    ASSERT_GE(peaks.size(), 10u);
    constexpr double F1_BELOW_F2 = (605.641142827 - 592.011622346) / 599.7931758;
    const double t1 = std::max(0.03, 2 * ppm_per_point(ours.h, 0));
    const double t2 = std::max(0.03, 2 * ppm_per_point(ours.h, 1));
    int diagonal = 0;
    for (size_t i = 0; i < 10; ++i) {
        const peak& p = peaks[i];
        const double f2 = p.ppm2 + F1_BELOW_F2;  // the peak's F1 shift on the F2 scale
        const peak partner = nearest_of(peaks, f2, p.ppm1 - F1_BELOW_F2, t1, t2);
        std::cout << "[ measured ] peak " << p.ppm1 << ", " << p.ppm2 << "; mirror at " << partner.ppm1
                  << ", " << partner.ppm2 << "\n";
        diagonal += std::abs(p.ppm1 - f2) < t1;
        EXPECT_NEAR(partner.ppm1, f2, t1) << p.ppm1 << ", " << p.ppm2;
        EXPECT_NEAR(partner.ppm2, p.ppm1 - F1_BELOW_F2, t2) << p.ppm1 << ", " << p.ppm2;
    }
    EXPECT_GE(diagonal, 1);
}

// The same set against an independent transform: tools/reference/varian_states_cosy.py reads the
// fid and procpar with numpy alone and makes the States spectrum the usual way (sine bells, zero
// filling to 1024 x 512, FFTs, axes from sw, rfl, rfp and reffrq of each dimension; its F2 sense
// is the one that puts the 1D sets' largest lines where the shared test data's README says). Its
// six largest cross peaks (F2, F1 ppm, magnitude) must each have one of ours within 0.03 ppm (or
// two points) in both dimensions.
TEST_F(Process2D, StatesCosyCrossPeaksLieWhereAnIndependentTransformPutsThem) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(import_and_run("varian/cheminfo-gDQCOSY.fid", "fid", "2d_states.mac"));
    const plane ours = pairs_magnitude();
    float top = 0;
    for (const auto& r : ours.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> peaks = local_maxima(ours, 0.03f * top);
    const double t1 = std::max(0.03, 2 * ppm_per_point(ours.h, 0));
    const double t2 = std::max(0.03, 2 * ppm_per_point(ours.h, 1));
    const std::pair<double, double> reference[] = {{0.9699, 2.1018}, {1.3222, 1.6713}, {2.1636, 1.6908},
                                                   {1.4494, 2.0822}, {2.5452, 1.7495}, {2.1441, 0.9472}};
    for (const auto& [f2, f1] : reference) {
        const peak p = nearest_of(peaks, f2, f1, t1, t2);
        std::cout << "[ measured ] reference " << f2 << ", " << f1 << "; ours " << p.ppm1 << ", " << p.ppm2
                  << "\n";
        EXPECT_NEAR(p.ppm1, f2, t1) << f2 << ", " << f1;
        EXPECT_NEAR(p.ppm2, f1, t2) << f2 << ", " << f1;
    }
}

// ---- Every acquisition scheme on raw sets made from the physics ------------------------------------

using kavo_test::raw_scheme;
using kavo_test::raw_vendor;

// The magnitude of every point of the set in memory (level 1: the row, level 2: both vectors).
plane magnitude_plane() {
    plane p;
    p.h = headerA;
    for (long k = 0; k < headerA.points[1]; ++k) {
        std::vector<float> row(size_t(headerA.points[0]));
        for (long j = 0; j < headerA.points[0]; ++j) {
            double sq = get_arrayed_level() == LEVEL_PAIRWISE
                            ? std::norm(cvmxPairs[k]->A[j]) + std::norm(cvmxPairs[k]->B[j])
                            : std::norm(cvmxSlices[k][j]);
            row[size_t(j)] = float(std::sqrt(sq));
        }
        p.rows.push_back(row);
    }
    return p;
}

// The shift of point p of dimension d (0 or 1) through the program's own axis mapping.
double program_ppm(const cdff_header& h, int d, double p) {
    return point_to_ppm(h.frequency[d], float(p), h.sweep_width[d], h.points[d], h.offset[d]);
}

struct raw_case {
    raw_scheme scheme;
    raw_vendor vendor;
    bool filter;
};

const char* macro_of(raw_scheme s) {
    switch (s) {
        case raw_scheme::magnitude:
            return "2d_magnitude.mac";
        case raw_scheme::jres:
            return "2d_jres.mac";
        case raw_scheme::tppi:
            return "2d_tppi.mac";
        case raw_scheme::states:
            return "2d_states.mac";
        case raw_scheme::states_tppi:
            return "2d_states_tppi.mac";
        case raw_scheme::echo_antiecho:
            return "2d_echo_antiecho.mac";
    }
    return "";
}

// A scheme's wrong neighbour: the macro of another scheme that runs on the same set.
const char* wrong_macro_of(raw_scheme s) {
    switch (s) {
        case raw_scheme::magnitude:
        case raw_scheme::jres:
            return "2d_tppi.mac";
        case raw_scheme::tppi:
            return "2d_magnitude.mac";
        case raw_scheme::states:
            return "2d_echo_antiecho.mac";
        case raw_scheme::states_tppi:
        case raw_scheme::echo_antiecho:
            return "2d_states.mac";
    }
    return "";
}

void PrintTo(const raw_case& c, std::ostream* out) {
    *out << kavo_test::scheme_name(c.scheme) << (c.vendor == raw_vendor::bruker ? " Bruker" : " Varian")
         << (c.filter ? " filtered" : "");
}

class RawSchemes : public Process2D, public ::testing::WithParamInterface<raw_case> {
   protected:
    // The macro was refused: a box says nothing is changed, and the set is still in its time domain.
    void expect_refused_unchanged() {
        const std::vector<std::string> shown = boxes();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& b) {
            return b.find("Nothing is changed.") != std::string::npos;
        })) << testing::PrintToString(shown);
        EXPECT_EQ(headerA.domain[0], 0) << "the refused macro changed the set";
    }
    // Writes the set, imports it and runs `macro`; returns how many of the set's lines lie within one
    // point of their place in both dimensions, the largest peaks being those lines and no others.
    int lines_in_place(const kavo_test::raw_2d_set& set, const char* macro, bool report) {
        const fs::path data = kavo_test::write_raw_2d_set(dir() / ("raw" + std::to_string(++runs_)), set);
        kavo_test::write_file_bytes(path(std::string("MAC/") + macro), shipped_macro(macro));
        const bool ran = run_macro(
            write_macro("raw.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + data.string() + ",",
                                    std::string("RU ") + macro + ","}));
        if (report) {
            EXPECT_TRUE(ran);
            for (const std::string& box : boxes()) {
                bool allowed = false;
                for (const std::string& part : allowed_boxes) allowed |= box.find(part) != std::string::npos;
                EXPECT_TRUE(allowed) << box;
            }
            EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
        }
        if (!ran || headerA.domain[0] != 1 || headerA.domain[1] != 1) return 0;
        // The magnitude macros leave the magnitude in the real parts (MC); the others the phased
        // spectrum, whose magnitude is looked at.
        const bool magnitude_macro =
            std::string(macro) == "2d_magnitude.mac" || std::string(macro) == "2d_jres.mac";
        const plane ours = magnitude_macro ? current_plane() : magnitude_plane();
        float top = 0;
        for (const auto& r : ours.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
        std::vector<peak> peaks;
        for (const peak& p : local_maxima(ours, 0.25f * top))
            peaks.push_back({p.k, p.j, p.value, program_ppm(ours.h, 0, double(p.j)),
                             program_ppm(ours.h, 1, double(p.k))});
        const double step2 = ours.h.sweep_width[0] / ours.n1() / ours.h.frequency[0];
        const double step1 = ours.h.sweep_width[1] / ours.n2() / ours.h.frequency[1];
        int found = 0;
        for (const kavo_test::raw_line& l : set.lines) {
            const double want2 = set.ppm2(l.f2_hz), want1 = set.ppm1(l.f1_hz);
            const peak p = nearest_of(peaks, want2, want1, step2, step1);
            const bool in_place =
                std::abs(p.ppm1 - want2) <= 1.01 * step2 && std::abs(p.ppm2 - want1) <= 1.01 * step1;
            found += in_place;
            if (report) {
                std::cout << "[ measured ] " << macro << ": line at " << want2 << ", " << want1 << " ppm -> "
                          << p.ppm1 << ", " << p.ppm2 << " (points " << (p.ppm1 - want2) / step2 << ", "
                          << (p.ppm2 - want1) / step1 << ")\n";
                EXPECT_TRUE(in_place) << "line at " << want2 << ", " << want1 << " ppm; nearest peak at "
                                      << p.ppm1 << ", " << p.ppm2;
            }
        }
        if (report) {
            EXPECT_EQ(peaks.size(), set.lines.size()) << "no mirrored, replicated or shifted line";
        }
        return peaks.size() == set.lines.size() ? found : 0;
    }

    std::vector<std::string> allowed_boxes;  // parts of the boxes a run may show

   private:
    int runs_ = 0;
};

// Each scheme's set through the import and its own macro puts both lines where they were put, in
// both dimensions, within one point; through another scheme's macro it does not.
TEST_P(RawSchemes, LinesLandWhereThePhysicsPutThem) {
    const raw_case& c = GetParam();
    const kavo_test::raw_2d_set set = kavo_test::typical_raw_set(c.scheme, c.vendor, c.filter);
    EXPECT_EQ(lines_in_place(set, macro_of(c.scheme), true), int(set.lines.size()));
    EXPECT_LT(lines_in_place(set, wrong_macro_of(c.scheme), false), int(set.lines.size()))
        << wrong_macro_of(c.scheme) << " puts the lines in place too";
}

// A States-TPPI acquisition stopped after 147 of its 192 rows: the import keeps the scheme, leaves
// the unpaired last row out with a warning that names the counts, and the scheme's macro puts the
// lines in place.
TEST_F(RawSchemes, PairedSetStoppedEarlyKeepsItsScheme) {
    for (raw_vendor vendor : {raw_vendor::bruker, raw_vendor::varian}) {
        SCOPED_TRACE(vendor == raw_vendor::bruker ? "Bruker" : "Varian");
        kavo_test::raw_2d_set set = kavo_test::typical_raw_set(raw_scheme::states_tppi, vendor);
        set.increments = 96;
        set.rows_written = 147;
        allowed_boxes = {"holds 147 of the 192 rows", "the last of its 147 rows has no partner", "ends"};
        EXPECT_EQ(lines_in_place(set, "2d_states_tppi.mac", true), 2);
        const std::vector<std::string> shown = boxes();
        // Varian's procpar says phase 1,2 for States and States-TPPI alike: hypercomplex.
        const std::string type = vendor == raw_vendor::bruker ? "2D_STATESTPPI" : "2D_HYPERCOMPLEX";
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& b) {
            return b.find("The " + type +
                          " set pairs its rows, and the last of its 147 rows has no partner:\n"
                          "it is left out, and the 146 rows (73 pairs) before it are read.") !=
                   std::string::npos;
        }));
        EXPECT_EQ(std::string(headerA.process_type), type);
    }
}

// An echo/anti-echo acquisition of 127 increments (TD1 254: 127 whole pairs, each an echo row and
// an anti-echo row): the shipped macro takes every pair and puts both lines in place in F2 and F1.
TEST_F(RawSchemes, EchoAntiechoOfAnOddNumberOfIncrementsKeepsEveryPair) {
    for (raw_vendor vendor : {raw_vendor::bruker, raw_vendor::varian}) {
        SCOPED_TRACE(vendor == raw_vendor::bruker ? "Bruker" : "Varian");
        kavo_test::raw_2d_set set = kavo_test::typical_raw_set(raw_scheme::echo_antiecho, vendor);
        set.increments = 127;
        ASSERT_EQ(set.rows(), 254);
        EXPECT_EQ(lines_in_place(set, "2d_echo_antiecho.mac", true), 2);
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        EXPECT_EQ(headerA.domain[1], 1) << "F1 transformed";
    }
}

// Every shipped 2D macro against the set of every scheme a Bruker acqu2s names by FnMODE: the
// macro puts the lines in place, or it is refused with nothing changed; never a spectrum of
// misplaced lines. A States set (FnMODE 4) is 2D_HYPERCOMPLEX as its instrument says, which the
// States-TPPI and echo/anti-echo macros take only from an import that cannot tell (Varian).
// Named exception: the magnitude and J-resolved macros both take FnMODE 1 (QF), and nothing in a
// QF set says whether its t1 holds shifts or couplings.
TEST_F(RawSchemes, EveryShippedMacroRefusesABrukerSetOfAnotherScheme) {
    std::vector<std::string> macros;
    for (const auto& e : fs::directory_iterator(KAVO_SOURCE_DIR "/MAC")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("2d_", 0) == 0 && e.path().extension() == ".mac") macros.push_back(name);
    }
    std::sort(macros.begin(), macros.end());
    ASSERT_FALSE(macros.empty());
    for (raw_scheme s : {raw_scheme::magnitude, raw_scheme::jres, raw_scheme::tppi, raw_scheme::states,
                         raw_scheme::states_tppi, raw_scheme::echo_antiecho}) {
        const kavo_test::raw_2d_set set = kavo_test::typical_raw_set(s, raw_vendor::bruker, false);
        for (const std::string& macro : macros) {
            SCOPED_TRACE(std::string(kavo_test::scheme_name(s)) + " through " + macro);
            const bool qf_pair = (s == raw_scheme::magnitude && macro == "2d_jres.mac") ||
                                 (s == raw_scheme::jres && macro == "2d_magnitude.mac");
            if (qf_pair) continue;
            const int in_place = lines_in_place(set, macro.c_str(), false);
            if (headless::status_text(0) == "Macro Completed Successfully") {
                EXPECT_EQ(in_place, int(set.lines.size())) << "the macro ran and misplaced the lines";
                continue;
            }
            expect_refused_unchanged();
        }
    }
}

// A scheme named with PT is the set's scheme whatever its format: only a Varian set's
// 2D_HYPERCOMPLEX, which its import guesses from phase 1,2, passes the macros of the other paired
// schemes. A set of a format that names no spectrometer, given PT 2D_HYPERCOMPLEX (States), is
// refused by the States-TPPI and echo/anti-echo macros, the set as it was.
TEST_F(RawSchemes, ASchemeNamedWithPtPassesOnlyItsOwnMacro) {
    struct road {
        raw_scheme recorded;
        raw_vendor vendor;
        bool no_spectrometer;  // the set's spectrometer text emptied, as a format that says none
        const char* pt;        // nullptr: the import's own scheme
        const char* macro;
        bool runs;
    } const roads[] = {
        {raw_scheme::states, raw_vendor::bruker, true, "2D_HYPERCOMPLEX", "2d_states_tppi.mac", false},
        {raw_scheme::states, raw_vendor::bruker, true, "2D_HYPERCOMPLEX", "2d_echo_antiecho.mac", false},
        {raw_scheme::states, raw_vendor::bruker, true, "2D_HYPERCOMPLEX", "2d_states.mac", true},
        {raw_scheme::states_tppi, raw_vendor::varian, false, nullptr, "2d_states_tppi.mac", true},
        {raw_scheme::states_tppi, raw_vendor::varian, false, "2D_STATESTPPI", "2d_states.mac", false},
        {raw_scheme::states_tppi, raw_vendor::varian, false, "2D_STATESTPPI", "2d_states_tppi.mac", true},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(std::string(kavo_test::scheme_name(r.recorded)) +
                     (r.pt ? std::string(", PT ") + r.pt : "") + " through " + r.macro);
        const kavo_test::raw_2d_set set = kavo_test::typical_raw_set(r.recorded, r.vendor, false);
        const fs::path data =
            kavo_test::write_raw_2d_set(dir() / ("named" + std::to_string(&r - roads)), set);
        kavo_test::write_file_bytes(path(std::string("MAC/") + r.macro), shipped_macro(r.macro));
        ASSERT_TRUE(run_macro(write_macro(
            "im.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + data.string() + ","})));
        if (r.no_spectrometer) headerA.spectrometer[0] = '\0';
        std::vector<std::string> lines;
        if (r.pt) lines.push_back(std::string("PT ") + r.pt + ",");
        lines.push_back(std::string("RU ") + r.macro + ",");
        std::string said;
        const bool ran = run_lines(lines, said);
        EXPECT_EQ(ran, r.runs) << said;
        if (r.runs) {
            EXPECT_EQ(headerA.domain[0], 1) << said;
            EXPECT_EQ(headerA.domain[1], 1) << said;
            continue;
        }
        expect_refused_unchanged();
    }
}

std::vector<raw_case> raw_cases() {
    std::vector<raw_case> out;
    for (raw_scheme s : {raw_scheme::magnitude, raw_scheme::jres, raw_scheme::tppi, raw_scheme::states,
                         raw_scheme::states_tppi, raw_scheme::echo_antiecho}) {
        out.push_back({s, raw_vendor::bruker, false});
        out.push_back({s, raw_vendor::bruker, true});
        out.push_back({s, raw_vendor::varian, false});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Schemes, RawSchemes, ::testing::ValuesIn(raw_cases()),
                         [](const testing::TestParamInfo<raw_case>& info) {
                             return std::string(kavo_test::scheme_name(info.param.scheme)) +
                                    (info.param.vendor == raw_vendor::bruker ? "Bruker" : "Varian") +
                                    (info.param.filter ? "Filtered" : "");
                         });

// The pseudo-2D inversion recovery: its rows stay a series of 1D spectra (F1 untransformed),
// each broadened and transformed as the set's processing parameters say (LB 0.5, SI 8K) and
// phased with the set's own PHC0 10.95949 and PHC1 -12.70477, which PC takes with their signs
// turned (the import stores the conjugate of the recorded signal). The vendor's rows (its 2rr,
// baseline-corrected afterwards) are the reference: every row of ours has their shape. A phase
// 5 degrees off, or the signs kept, leaves the rows below 0.998 of it.
TEST_F(Process2D, PseudoTwoDRowsArePhasedWithTheSetsOwnPhases) {
    KAVO_REQUIRE_TESTDATA();
    constexpr const char* SET = "bruker/inversionRecovery2D/inversionRecovery2D/1";
    ASSERT_NO_FATAL_FAILURE(import_and_run(SET, "pdata/1/2rr", nullptr));
    const plane vendor = current_plane();
    extra_lines = {"LB 0.5,", "ARRAY 1,", "EM,", "ZF,", "FT,", "PC -10.95949 12.70477,"};
    ASSERT_NO_FATAL_FAILURE(import_and_run(SET, "ser", nullptr));
    const plane ours = current_plane();
    EXPECT_EQ(headerA.domain[1], 0) << "F1 untransformed";
    ASSERT_EQ(ours.n1(), vendor.n1());
    ASSERT_GE(vendor.n2(), ours.n2());
    for (long k = 0; k < ours.n2(); ++k) {
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        const double n = double(ours.n1());
        for (long j = 0; j < ours.n1(); ++j) {
            const double x = ours.at(k, j), y = vendor.at(k, j);
            sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
        }
        const double r = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
        std::cout << "[ measured ] row " << k << ": correlation with the vendor's row " << r << "\n";
        EXPECT_GT(r, 0.99) << "row " << k;
    }
}

}  // namespace

namespace {

// The counts of a type-3 header ("##$POINTS=").
std::vector<int> header_points(const std::string& bytes) {
    const size_t at = bytes.find("##$POINTS=");
    int p[4] = {0, 0, 0, 0};
    if (at == std::string::npos ||
        std::sscanf(bytes.c_str() + at + 10, "%d, %d, %d, %d", &p[0], &p[1], &p[2], &p[3]) != 4)
        return {};
    return {p[0], p[1], p[2], p[3]};
}

// Every row of the set in memory at level 1 or 2 (vectors A and B of each pair), in file order.
std::vector<std::complex<float>> rows_in_memory() {
    std::vector<std::complex<float>> out;
    const long n = headerA.points[0];
    for (long k = 0; k < headerA.points[1]; ++k) {
        if (get_arrayed_level() == LEVEL_PAIRWISE) {
            out.insert(out.end(), cvmxPairs[k]->A, cvmxPairs[k]->A + n);
            out.insert(out.end(), cvmxPairs[k]->B, cvmxPairs[k]->B + n);
        } else {
            out.insert(out.end(), cvmxSlices[k], cvmxSlices[k] + n);
        }
    }
    return out;
}

}  // namespace

// After each shipped 2D macro the set in memory is processed and not saved: a bare ARRAY, which
// would leave the arrayed mode and drop every row but one, stops the run with the reason (the
// window asks), and the second ARRAY, which would read the raw rows again, is never reached;
// nothing is saved.
TEST_F(RawSchemes, LeavingTheArrayedModeAfterA2DMacroStopsTheRun) {
    for (raw_scheme scheme : {raw_scheme::magnitude, raw_scheme::jres, raw_scheme::tppi, raw_scheme::states,
                              raw_scheme::states_tppi, raw_scheme::echo_antiecho}) {
        const char* macro = macro_of(scheme);
        SCOPED_TRACE(macro);
        const kavo_test::raw_2d_set set = kavo_test::typical_raw_set(scheme, raw_vendor::bruker);
        const fs::path data = kavo_test::write_raw_2d_set(dir() / (std::string("set_") + macro), set);
        kavo_test::write_file_bytes(path(std::string("MAC/") + macro), shipped_macro(macro));
        const std::string saved = path("DATA/g.dat");
        run_macro(write_macro("again.mac",
                              {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + data.string() + ",",
                               std::string("RU ") + macro + ",", "ARRAY,", "ARRAY,", "SA " + saved + ","}));
        EXPECT_NE(last_macro_outcome(), macro_outcome::completed);
        bool told = false;
        for (const std::string& box : boxes())
            told |= box.find("exiting array mode without saving modified data") != std::string::npos;
        EXPECT_TRUE(told) << testing::PrintToString(boxes());
        EXPECT_FALSE(fs::exists(saved));
        EXPECT_NE(get_arrayed_level(), LEVEL_NONE) << "the processed set is still whole in memory";
    }
}

// The manual's whole-set save of a batch run, ARRAY on then SA, writes every row of the real COSY:
// after the magnitude macro (the set stays at its level) and straight after the import from the
// non-arrayed level (the level its process type implies is entered).
TEST_F(Process2D, ArrayOnThenSASavesEveryRowOfARealSet) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path link = dir() / "cosy";
    fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / COSY), link);
    kavo_test::write_file_bytes(path("MAC/2d_magnitude.mac"), shipped_macro("2d_magnitude.mac"));
    struct road {
        const char* what;
        std::vector<std::string> middle;
    } roads[] = {
        {"after the magnitude macro", {"RU 2d_magnitude.mac,"}},
        {"from the non-arrayed level", {"ARRAY off,"}},
        {"straight after the import", {}},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.what);
        const std::string saved = path("DATA/whole.dat");
        fs::remove(saved);
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                       "IM " + (link / "ser").string() + ","};
        lines.insert(lines.end(), r.middle.begin(), r.middle.end());
        lines.push_back("ARRAY on,");
        lines.push_back("SA " + saved + ",");
        run_macro(write_macro("whole.mac", lines));
        ASSERT_EQ(last_macro_outcome(), macro_outcome::completed) << testing::PrintToString(boxes());
        ASSERT_NE(get_arrayed_level(), LEVEL_NONE);
        const std::string bytes = kavo_test::read_file_bytes(saved);
        const long rows = headerA.points[1] * (get_arrayed_level() == LEVEL_PAIRWISE ? 2 : 1);
        EXPECT_GT(rows, 1);
        const std::vector<int> counts = header_points(bytes);
        ASSERT_EQ(counts.size(), 4u);
        EXPECT_EQ(long(counts[0]) * counts[1], headerA.points[0] * rows) << "every row counted";
        EXPECT_EQ(kavo_test::type3_points(bytes), rows_in_memory()) << "every row written as it is in memory";
    }
}
