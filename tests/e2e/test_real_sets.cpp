// Real Bruker, Varian and JEOL Delta FIDs through the whole road: a macro imports each set, broadens and transforms it,
// and the largest peak must land where two independent readers put it.
#include <algorithm>
#include <cmath>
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
// A macro command line is typed as a link of at most 79 characters.
constexpr size_t LINK_LINE_MAX = 79;

struct real_set {
    const char* name;
    const char* fid;       // below the shared test data folder
    double reference_ppm;  // largest peak as the shared data's notes give it
    // The other line of a doublet whose two lines are of one height within 2 %: which of them is
    // the largest depends on the digital resolution, so either counts (0: no such line).
    double doublet_partner_ppm = 0;
};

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
};

class RealSetRoad : public kavo_test::RoadTest, public ::testing::WithParamInterface<real_set> {};

TEST_P(RealSetRoad, LargestPeakLiesAtTheReferenceShift) {
    KAVO_REQUIRE_TESTDATA();
    const real_set& set = GetParam();
    const fs::path fid = fs::canonical(kavo_test::testdata_dir() / set.fid);
    const std::string import_line = "IM " + fid.string() + ",";
    if (import_line.size() > LINK_LINE_MAX)
        GTEST_SKIP() << "test data path too long for a macro line: " << fid;

    // The imports read the acquisition, not the stored processing, so they carry no phases to
    // apply; the largest peak is taken on the magnitude, which no phase moves.
    const std::string macro =
        write_macro("real.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line, "EM 1,", "FT,"});
    ASSERT_TRUE(run_macro(macro));
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");

    ASSERT_EQ(headerA.domain[0], 1) << "transformed";
    const std::vector<fcomplex> v = kavo_test::current_slice();
    ASSERT_GT(v.size(), 1u);
    const double ppm = kavo_test::point_ppm(headerA, double(kavo_test::largest_magnitude(v)));
    std::cout << "[ measured ] " << set.name << ": largest peak at " << ppm << " ppm (reference "
              << set.reference_ppm << ")\n";
    const double point_ppm = headerA.sweep_width[0] / (headerA.points[0] - 1) / headerA.frequency[0];
    const double line_ppm = set.doublet_partner_ppm != 0 && std::abs(ppm - set.doublet_partner_ppm) < std::abs(ppm - set.reference_ppm)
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
    std::cout << "[ measured ] " << set.name << ": " << count_peaks() << " peaks picked, nearest the reference by "
              << nearest << " ppm\n";
    EXPECT_LE(nearest, tolerance);
    clear_peak_list();
}

INSTANTIATE_TEST_SUITE_P(Real, RealSetRoad, ::testing::ValuesIn(REAL_SETS),
                         [](const ::testing::TestParamInfo<real_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
