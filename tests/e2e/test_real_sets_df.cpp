// DF on real Bruker FIDs: the delay measured on each decay must agree with the delay its filter's
// decimation and firmware version (or its stored delay) give, and the spectrum, broadened by 1 Hz
// as the readers' own was, must come out with its largest peak where two independent readers put it. A set
// recorded without a filter has no delay to find and is transformed all the same.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "processing/filter_delay.h"
#include "processing/group_delay.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr double PEAK_PPM_TOLERANCE = 0.02;
// The signal's power reaches 3/4 of its top a little before the filter's nominal delay.
constexpr int DELAY_TOLERANCE = 3;
struct df_set {
    const char* name;
    const char* fid;
    double table_delay;  // from DECIM/DSPFVS or GRPDLY; 0 for a set without a filter
    double reference_ppm;
};

void PrintTo(const df_set& set, std::ostream* out) {
    *out << set.name;
}

const df_set DF_SETS[] = {
    {"aspirin", "bruker/aspirin-1h/1/fid", 61.0208, 2.2951},
    {"naphtoic_acid", "bruker/naphtoicAcid-1h/1/fid", 53.289, 7.6368},
    {"nmrpy", "bruker/nmrpy-bruker1/1/fid", 72.138, 4.8061},
    {"cyclosporin", "bruker/cyclosporin_1h/cyclosporin_1h/1/fid", 76, 1.2610},
    {"coffee_20", "bruker/coffee/20/fid", 76, 3.3702},
    {"coffee_no_filter", "bruker/coffee/99999/fid", 0, 0},
};

class RealSetDF : public kavo_test::RoadTest, public ::testing::WithParamInterface<df_set> {};

TEST_P(RealSetDF, DelayFoundOnTheDecayMatchesTheFilter) {
    KAVO_REQUIRE_TESTDATA();
    const df_set& set = GetParam();
    const fs::path fid = fs::canonical(kavo_test::testdata_dir() / set.fid);
    const std::string import_line = "IM " + fid.string() + ",";
    ASSERT_LE(import_line.size(), static_cast<size_t>(MACRO_LINE_MAX)) << "a macro line holds the import";
    ASSERT_TRUE(run_macro(
        write_macro("df.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line, "EM 1,"})));
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    ASSERT_EQ(headerA.domain[0], 0);
    const double table =
        set.table_delay ? group_delay_points(headerA.decimation, headerA.dsp_firmware, headerA.group_delay)
                        : 0;
    EXPECT_NEAR(table, set.table_delay, 0.01) << "the import's filter parameters";

    int delay = 0;
    ASSERT_TRUE(undigital_filter(&delay).ok());
    std::cout << "[ measured ] " << set.name << ": delay " << delay << " (table " << set.table_delay << ")\n";
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.decimation, 0);
    EXPECT_EQ(headerA.phase_B[0], 0.0f);
    if (!set.table_delay) {
        EXPECT_EQ(delay, 0);
        return;
    }
    EXPECT_LE(std::abs(delay - int(std::lround(set.table_delay))), DELAY_TOLERANCE);
    const std::vector<fcomplex> v = kavo_test::current_slice();
    const double ppm = kavo_test::point_ppm(headerA, double(kavo_test::largest_magnitude(v)));
    EXPECT_NEAR(ppm, set.reference_ppm, PEAK_PPM_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Bruker, RealSetDF, ::testing::ValuesIn(DF_SETS),
                         [](const ::testing::TestParamInfo<df_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
