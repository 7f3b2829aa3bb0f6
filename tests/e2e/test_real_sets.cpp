// Every real set with a reference peak through the whole road: a macro imports each set (Bruker
// fid and 1r, Varian, JEOL Delta, JCAMP-DX spectra and FIDs), broadens and transforms a FID, and
// the largest peak must land on this program's own axis where two independent readers put it. A
// mirrored spectrum or a wrong axis puts it elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

// The readers' own processing differs from ours (window, zero filling, filter handling); a peak
// is the same peak when it lies within this much of theirs, or within two points where the points
// lie further apart.
constexpr double PEAK_PPM_TOLERANCE = 0.02;
constexpr double PEAK_POINTS_TOLERANCE = 2;
struct real_set {
    const char* name;
    const char* fid;       // below the shared test data folder
    double reference_ppm;  // largest peak as the shared data's notes give it
    // The other line of a doublet whose two lines are of one height within 2 %: which of them is
    // the largest depends on the digital resolution, so either counts (0: no such line).
    double doublet_partner_ppm = 0;
    bool spectrum = false;          // a processed spectrum: imported only, not broadened or transformed
    const char* warning = nullptr;  // the one warning the import gives, where the set lacks a file
};

constexpr bool SPECTRUM = true;

void PrintTo(const real_set& set, std::ostream* out) {
    *out << set.name;
}

const real_set REAL_SETS[] = {
    {"aspirin", "bruker/aspirin-1h/1/fid", 2.2951},
    {"cyclosporin", "bruker/cyclosporin_1h/cyclosporin_1h/1/fid", 1.2610},
    {"naphtoic_acid", "bruker/naphtoicAcid-1h/1/fid", 7.6368},
    {"coffee_20", "bruker/coffee/20/fid", 3.3702},
    {"varian_1H", "varian/cheminfo-1H.fid/fid", 1.2910},
    {"varian_13C", "varian/cheminfo-13C.fid/fid", 76.9953},
    {"varian_int32_noesy", "varian/cheminfo-2-Ketobutyric_acid_noesy.fid/fid", 4.7619},
    {"varian_31P", "varian/nmrpy-test2.fid/fid", 1.5627},
    {"jeol_1H", "jeol/Rutin_3080ug200uL_DMSOd6_qHNMR_400MHz_Jeol.jdf", 2.4617},
    {"jeol_13C", "jeol/Rutin_3080ug200uL_DMSOd6_13CNMR_400MHz_Jeol.jdf", 40.0456},
    {"jeol_19F", "jeol/fluorine.jdf", -53.5774, -53.5163},
    {"jeol_31P", "jeol/phosphorus.jdf", -13.1427},
    {"nmrpy_bruker", "bruker/nmrpy-bruker1/1/fid", 4.8061},
    {"aspirin_1r", "bruker/aspirin-1h-processed/1/pdata/1/1r", 2.2938, 0, SPECTRUM,
     "Failed to find a \"TITLE\"\nWill try to continue. "},
    {"cyclosporin_1r", "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r", 1.2603, 0, SPECTRUM},
    {"coffee_20_1r", "bruker/coffee/20/pdata/1/1r", 3.3702, 0, SPECTRUM},
    {"jcamp_fix", "jcamp/compression-fix.dx", 2.5440, 0, SPECTRUM},
    {"jcamp_packed", "jcamp/compression-packed.dx", 2.5440, 0, SPECTRUM},
    {"jcamp_squeezed", "jcamp/compression-squeezed.dx", 2.5440, 0, SPECTRUM},
    {"jcamp_difdup", "jcamp/compression-difdup.dx", 2.5440, 0, SPECTRUM},
    {"jcamp_aspirin", "jcamp/aspirin-1h.dx", 2.2943, 0, SPECTRUM},
    {"jcamp_ethylvinylether", "jcamp/ethylvinylether-1h.jdx", 1.3084, 0, SPECTRUM},
    {"jcamp_jeol", "jcamp/jeol-1h.dx", 2.6123, 0, SPECTRUM},
    // The acquisition of bruker/aspirin-1h: the peak both readers give for that fid (one of them
    // puts this file's peak 0.019 ppm higher, where neither puts the fid's).
    {"jcamp_aspirin_fid", "jcamp/aspirin-1h.fid.dx", 2.2951},
    {"jcamp_bruker_link_fid", "jcamp/bruker-fid-ft-link.jdx", 3.4166},
    {"jcamp_nanalysis_fid", "jcamp/nanalysis-1h.jdx", 0.9528},
};

class RealSetRoad : public kavo_test::RoadTest, public ::testing::WithParamInterface<real_set> {};

TEST_P(RealSetRoad, LargestPeakLiesAtTheReferenceShift) {
    KAVO_REQUIRE_TESTDATA();
    const real_set& set = GetParam();
    const fs::path fid = fs::canonical(kavo_test::testdata_dir() / set.fid);
    const std::string import_line = "IM " + fid.string() + ",";
    ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << "a macro line holds the import";

    // The imports read the acquisition, not the stored processing, so they carry no phases to
    // apply; the largest peak is taken on the magnitude, which no phase moves.
    std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line};
    if (!set.spectrum) lines.insert(lines.end(), {"EM 1,", "FT,"});
    ASSERT_TRUE(run_macro(write_macro("real.mac", lines)));
    EXPECT_EQ(boxes(), set.warning ? std::vector<std::string>{set.warning} : std::vector<std::string>{});
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");

    ASSERT_EQ(headerA.domain[0], 1) << "transformed";
    const std::vector<fcomplex> v = kavo_test::current_slice();
    ASSERT_GT(v.size(), 1u);
    const double ppm = kavo_test::point_ppm(headerA, double(kavo_test::largest_magnitude(v)));
    std::cout << "[ measured ] " << set.name << ": largest peak at " << ppm << " ppm (reference "
              << set.reference_ppm << ")\n";
    const double point_ppm = headerA.sweep_width[0] / headerA.points[0] / reference_frequency(headerA, 0);
    const double line_ppm = set.doublet_partner_ppm != 0 && std::abs(ppm - set.doublet_partner_ppm) <
                                                                std::abs(ppm - set.reference_ppm)
                                ? set.doublet_partner_ppm
                                : set.reference_ppm;
    const double tolerance = std::max(PEAK_PPM_TOLERANCE, PEAK_POINTS_TOLERANCE * point_ppm);
    EXPECT_NEAR(ppm, line_ppm, tolerance);

    // Picking the magnitude spectrum finds that line among its peaks.
    for (long i = 0; i < headerA.points[0]; ++i) show.cvNMRdata[i] = std::abs(show.cvNMRdata[i]);
    clear_peak_list();
    MH = 20;
    ASSERT_GT(pick_peaks_1D(hWndMain, nullptr), 0);
    double nearest = 1e9;
    for (const PeakRecord* r = peak_list; r; r = r->next)
        nearest = std::min(nearest, std::abs(kavo_test::point_ppm(headerA, r->x_point) - line_ppm));
    std::cout << "[ measured ] " << set.name << ": " << count_peaks()
              << " peaks picked, nearest the reference by " << nearest << " ppm\n";
    EXPECT_LE(nearest, tolerance);
    clear_peak_list();
}

// The label PP gives the methanol line of coffee/20 after AP is the ppm of its tallest point,
// within a point and a half of the largest magnitude (which no phase moves) and of the readers'
// 3.3702.
class RealSetLabel : public kavo_test::RoadTest {};

TEST_F(RealSetLabel, ThePhasedPeakIsLabelledAtItsTallestPoint) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path fid = fs::canonical(kavo_test::testdata_dir() / "bruker/coffee/20/fid");
    const std::string import_line = "IM " + fid.string() + ",";
    ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << "a macro line holds the import";
    ASSERT_TRUE(run_macro(write_macro("label.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line,
                                                    "EM 0.3,", "FT,", "AP,", "PP,"})));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    const std::vector<fcomplex> v = kavo_test::current_slice();
    ASSERT_GT(v.size(), 1u);
    const long tallest = kavo_test::largest_magnitude(v);
    const PeakRecord* nearest = nullptr;
    for (const PeakRecord* r = peak_list; r; r = r->next)
        if (!nearest || std::abs(r->x_point - tallest) < std::abs(nearest->x_point - tallest)) nearest = r;
    ASSERT_NE(nearest, nullptr) << "PP picked no peak";
    char text[64];
    peak_label_text(text, sizeof text, *nearest);
    const double label = std::atof(text);
    const double point_ppm = headerA.sweep_width[0] / headerA.points[0] / reference_frequency(headerA, 0);
    std::cout << "[ measured ] coffee_20 after AP: label" << text << " ppm, tallest point at "
              << kavo_test::point_ppm(headerA, double(tallest)) << " ppm\n";
    EXPECT_NEAR(label, kavo_test::point_ppm(headerA, double(tallest)), 1.5 * point_ppm + 0.0005);
    EXPECT_NEAR(label, 3.3702, 1.5 * point_ppm + 0.0005);
    clear_peak_list();
}

INSTANTIATE_TEST_SUITE_P(Real, RealSetRoad, ::testing::ValuesIn(REAL_SETS),
                         [](const ::testing::TestParamInfo<real_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The magnitude of `v`, resampled to `n` points over the same window.
std::vector<double> magnitude_on(const std::vector<fcomplex>& v, size_t n) {
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = n > 1 ? size_t(std::lround(double(i) * double(v.size() - 1) / double(n - 1))) : 0;
        out[i] = std::abs(v[at]);
    }
    return out;
}

// The normalised correlation of a and b (one length) with b moved by `lag` points.
double correlation(const std::vector<double>& a, const std::vector<double>& b, long lag) {
    double ab = 0, aa = 0, bb = 0;
    for (long i = 0; i < long(a.size()); ++i) {
        const long j = i + lag;
        if (j < 0 || j >= long(b.size())) continue;
        ab += a[size_t(i)] * b[size_t(j)];
        aa += a[size_t(i)] * a[size_t(i)];
        bb += b[size_t(j)] * b[size_t(j)];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The lag of the best correlation within +-`range` points, and that correlation.
std::pair<long, double> best_lag(const std::vector<double>& a, const std::vector<double>& b, long range) {
    std::pair<long, double> best{0, -1};
    for (long lag = -range; lag <= range; ++lag) {
        const double c = correlation(a, b, lag);
        if (c > best.second) best = {lag, c};
    }
    return best;
}

class RealSetTwins : public kavo_test::RoadTest {
   protected:
    // Runs a macro of `commands` after importing `file`; the current slice, or empty on failure.
    std::vector<fcomplex> run(const char* file, const std::vector<std::string>& commands) {
        const fs::path where = fs::canonical(kavo_test::testdata_dir() / file);
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",
                                       "IM " + where.string() + ","};
        lines.insert(lines.end(), commands.begin(), commands.end());
        if (!run_macro(write_macro("twin.mac", lines)) ||
            headless::status_text(0) != "Macro Completed Successfully")
            return {};
        return kavo_test::current_slice();
    }
};

}  // namespace

// Two files of one measurement, the FID and the spectrum processed from it, whose two highest lines
// are too near in height to compare their largest peaks: the FID's spectrum must match the
// processed one across the whole window, in the same orientation (the FID's file gives no carrier
// offset, so the two are compared point for point over their common window).
TEST_F(RealSetTwins, SpcFidTransformsToItsProcessedTwin) {
    KAVO_REQUIRE_TESTDATA();
    const std::vector<fcomplex> twin = run("spc/cheminfo-NMR_SPC.SPC", {});
    ASSERT_FALSE(twin.empty()) << headless::status_text(0);
    const std::vector<fcomplex> fid = run("spc/cheminfo-NMR_FID.SPC", {"EM 1,", "FT,"});
    ASSERT_FALSE(fid.empty()) << headless::status_text(0);
    ASSERT_EQ(headerA.domain[0], 1);
    const std::vector<double> a = magnitude_on(fid, fid.size());
    const std::vector<double> b = magnitude_on(twin, fid.size());
    std::vector<double> mirrored(a.rbegin(), a.rend());
    const auto [lag, same] = best_lag(a, b, 50);
    const auto [mirror_lag, mirror] = best_lag(mirrored, b, 50);
    std::cout << "[ measured ] SPC FID against its twin: correlation " << same << " at lag " << lag
              << ", mirrored " << mirror << " at lag " << mirror_lag << "\n";
    EXPECT_LE(std::abs(lag), 2);
    EXPECT_GT(same, 0.8);
    EXPECT_GT(same, mirror + 0.2);
}
