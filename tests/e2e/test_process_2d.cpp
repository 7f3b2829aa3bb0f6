// Raw 2D sets through the shipped 2D macros (MAC/), as a user runs them after the import, and
// the result laid beside the instrument software's own processing of the same set.
#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/slice.h"
#include "road_fixture.h"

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

// The shift of point p of dimension d (0 or 1): point 0 is the high edge SW/2 + offset.
double axis_ppm(const cdff_header& h, int d, double p) {
    const double n = h.points[d];
    const double hz = h.sweep_width[d] / 2 + h.offset[d] - p * h.sweep_width[d] / (n - 1);
    return hz / h.frequency[d];
}
double point_of_ppm(const cdff_header& h, int d, double ppm) {
    const double n = h.points[d];
    return (h.sweep_width[d] / 2 + h.offset[d] - ppm * h.frequency[d]) * (n - 1) / h.sweep_width[d];
}
double ppm_per_point(const cdff_header& h, int d) {
    return h.sweep_width[d] / (h.points[d] - 1) / h.frequency[d];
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
    // through a short link, then runs the shipped macro `macro`, or puts every slice in memory.
    void import_and_run(const char* experiment, const char* file, const char* macro) {
        const fs::path link = dir() / ("d" + std::to_string(++links_));
        fs::create_directory_symlink(fs::canonical(kavo_test::testdata_dir() / experiment), link);
        const std::string import_line = "IM " + (link / file).string() + ",";
        ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << import_line;
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
        if (macro) {
            kavo_test::write_file_bytes(path(std::string("MAC/") + macro), shipped_macro(macro));
            lines.push_back(std::string("RU ") + macro + ",");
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

// The vendor's 2rr is a symmetrised magnitude COSY; ours is not symmetrised, so each of its peaks
// is looked for where the 2rr has it, and must be the largest point there.
TEST_F(Process2D, MagnitudeCosyLiesWhereTheVendorsSpectrumHasItsPeaks) {
    KAVO_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "pdata/1/2rr", nullptr));
    const plane vendor = current_plane();
    ASSERT_NO_FATAL_FAILURE(import_and_run(COSY, "ser", "2d_magnitude.mac"));
    const plane ours = current_plane();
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
    const double tolerance2 = std::max(0.03, 2 * ppm_per_point(ours.h, 1));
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
    const double hz_per_point = ours.h.sweep_width[1] / (ours.n2() - 1);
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

// ---- Every acquisition mode on a synthetic set ------------------------------------------------------

// One line at f2 = +300 Hz, f1 = -150 Hz from the carriers (SF 500 MHz in both dimensions, so
// 0.6 and -0.3 ppm), 256 points over 2000 Hz in F2 and 64 increments over 1000 Hz in F1, as the
// import leaves a set: a line above the carrier turns as exp(-i 2 pi f t) in t2 (the import
// stores the conjugate of the recorded signal). The t1 forms, each from its scheme:
//   magnitude (QF): one row per increment turning as exp(+i 2 pi f1 t1) (the conjugate's sense;
//     the raw Bruker COSY above pins it);
//   States: rows cos(w1 t1) and -sin(w1 t1) (the Varian States COSY above pins the sign);
//   States-TPPI: the States pair of increment k times (-1)^k;
//   TPPI: one real row per step of 1 / (2 SW1), the phase advanced 90 degrees a step:
//     cos(w1 t1 + k pi / 2), so that every line lies above 0 in the real transform;
//   echo/anti-echo: rows P = exp(-i w1 t1) and N = exp(+i w1 t1), P first.
struct synthetic_mode {
    const char* name;
    const char* macro;
    const char* type;
    int level;  // the level the set is written at (and read back at)
    bool tppi;  // one real row per step (written as plain slices, the way they are read)
};

constexpr double F2 = 300, F1 = -150, SW2 = 2000, SW1 = 1000, SF = 500;
constexpr long N2 = 256, INCREMENTS = 64;

// Row r of the set in F2 of the line, its t1 amplitude given.
void fill_row(fcomplex* row, std::complex<double> t1_factor) {
    for (long j = 0; j < N2; ++j) {
        const double t = double(j) / SW2;
        row[j] = fcomplex(t1_factor * std::polar(std::exp(-t * 30.0), -2 * M_PI * F2 * t));
    }
}

void write_synthetic(const synthetic_mode& m, const std::string& file) {
    free_arrayed_data();
    headerA = cdff_header{};
    const bool tppi = m.tppi;
    const bool pairs = m.level == LEVEL_PAIRWISE;
    const long rows = tppi ? 2 * INCREMENTS : INCREMENTS;
    headerA.points[0] = int32_t(N2);
    headerA.points[1] = int32_t(pairs ? rows : rows);
    headerA.points[2] = headerA.points[3] = 1;
    for (int d = 0; d < 2; ++d) {
        headerA.frequency[d] = float(SF);
        headerA.acquisition_mode[d] = 1;
        headerA.axis_type[d] = 3;
    }
    headerA.sweep_width[0] = float(SW2);
    headerA.sweep_width[1] = float(SW1);
    headerA.set_process_type(m.type);
    auto t1_decay = [](double t1) { return std::exp(-t1 * 15.0); };
    if (pairs) {
        cvmxPairs = alloc_cvpairs(rows, N2);
        for (long k = 0; k < rows; ++k) {
            const double t1 = double(k) / SW1, w = 2 * M_PI * F1 * t1, e = t1_decay(t1);
            std::complex<double> a, b;
            if (std::string(m.type) == "2D_ECHOANTIECHO") {
                a = std::polar(e, -w);
                b = std::polar(e, w);
            } else {
                const double sign = std::string(m.type) == "2D_STATESTPPI" && k % 2 ? -1 : 1;
                a = sign * e * std::cos(w);
                b = -sign * e * std::sin(w);
            }
            fill_row(cvmxPairs[k]->A, a);
            fill_row(cvmxPairs[k]->B, b);
        }
        show.cvNMRdata = cvmxPairs[0]->A;
    } else {
        cvmxSlices = alloc_cvmx(rows, N2);
        for (long k = 0; k < rows; ++k) {
            if (tppi) {
                const double t1 = double(k) / (2 * SW1);
                fill_row(cvmxSlices[k], t1_decay(t1) * std::cos(2 * M_PI * F1 * t1 + k * M_PI / 2));
            } else {
                const double t1 = double(k) / SW1;
                fill_row(cvmxSlices[k], std::polar(t1_decay(t1), 2 * M_PI * F1 * t1));
            }
        }
        show.cvNMRdata = cvmxSlices[0];
    }
    set_arrayed_level(m.level);
    ASSERT_EQ(write_MD_file(nullptr, file.c_str()), 1);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    headerA = cdff_header{};
}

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

class Process2DMode : public Process2D, public ::testing::WithParamInterface<synthetic_mode> {};

void PrintTo(const synthetic_mode& m, std::ostream* out) {
    *out << m.name;
}

TEST_P(Process2DMode, TheLineLandsWhereItWasPutAndNowhereElse) {
    const synthetic_mode& m = GetParam();
    const std::string file = path("DATA/synthetic.dat");
    ASSERT_NO_FATAL_FAILURE(write_synthetic(m, file));
    kavo_test::write_file_bytes(path(std::string("MAC/") + m.macro), shipped_macro(m.macro));
    ASSERT_TRUE(run_macro(write_macro("mode.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                                   "GA " + file + ",", std::string("RU ") + m.macro + ","})));
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.domain[1], 1);
    const plane ours = magnitude_plane();
    float top = 0;
    for (const auto& r : ours.rows) top = std::max(top, *std::max_element(r.begin(), r.end()));
    const std::vector<peak> peaks = local_maxima(ours, 0.1f * top);
    ASSERT_FALSE(peaks.empty());
    std::cout << "[ measured ] " << m.name << ": line at " << peaks[0].ppm1 << ", " << peaks[0].ppm2
              << " ppm (" << ours.n1() << " x " << ours.n2() << "), " << peaks.size()
              << " peaks above 10 %\n";
    EXPECT_NEAR(peaks[0].ppm1, F2 / SF, 2 * ppm_per_point(ours.h, 0));
    EXPECT_NEAR(peaks[0].ppm2, F1 / SF, 2 * ppm_per_point(ours.h, 1));
    EXPECT_NEAR(ours.h.sweep_width[1], SW1, 1e-3);
    EXPECT_EQ(peaks.size(), 1u) << "no replicated or mirrored line";
    if (get_arrayed_level() != LEVEL_PAIRWISE) return;
    // The phase-sensitive modes keep all four quadrants of the line: at every point the real-real,
    // imaginary-real (vector A), real-imaginary and imaginary-imaginary (vector B) parts are the
    // products of one F2 and one F1 line shape, so RR x II = IR x RI whatever the phases. A part
    // turned 90 degrees breaks this.
    for (const auto& [dk, dj] : {std::pair{0L, 0L}, {0L, 1L}, {0L, -1L}, {1L, 0L}, {-1L, 0L}}) {
        const fcomplex a = cvmxPairs[peaks[0].k + dk]->A[peaks[0].j + dj];
        const fcomplex b = cvmxPairs[peaks[0].k + dk]->B[peaks[0].j + dj];
        const double rr = a.real(), ir = a.imag(), ri = b.real(), ii = b.imag();
        EXPECT_LT(std::abs(rr * ii - ir * ri), 0.01 * (rr * rr + ir * ir + ri * ri + ii * ii))
            << "quadrants at (" << dk << ", " << dj << "): A " << a << ", B " << b;
    }
}

const synthetic_mode MODES[] = {
    {"magnitude", "2d_magnitude.mac", "2D_MAGNITUDE", LEVEL_COMPLEX, false},
    {"States", "2d_states.mac", "2D_HYPERCOMPLEX", LEVEL_PAIRWISE, false},
    {"StatesTPPI", "2d_states_tppi.mac", "2D_STATESTPPI", LEVEL_PAIRWISE, false},
    {"TPPI", "2d_tppi.mac", "2D_MAGNITUDE", LEVEL_COMPLEX, true},
    {"EchoAntiecho", "2d_echo_antiecho.mac", "2D_ECHOANTIECHO", LEVEL_PAIRWISE, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, Process2DMode, ::testing::ValuesIn(MODES),
                         [](const testing::TestParamInfo<synthetic_mode>& info) {
                             return std::string(info.param.name);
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
