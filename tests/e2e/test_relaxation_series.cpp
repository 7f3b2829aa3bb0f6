// A real inversion-recovery series measured and fitted as a user would: the raw pseudo-2D set
// imported (its delays from the set's vdlist), each row broadened, transformed, phased and its
// offset taken out, GR taking the height of one signal, DR with the three-parameter
// inversion-recovery model, key O.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/relaxation.h"
#include "display/dr_display.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

class RelaxationSeries : public kavo_test::RoadTest {
   protected:
    void TearDown() override {
        if (is_DR_active()) exit_DR(hWndMain);
        reset_relaxation_state();
        kavo_test::RoadTest::TearDown();
    }
};

double point_of_ppm(const cdff_header& h, double ppm) {
    const double n = h.points[0];
    return (h.sweep_width[0] / 2 + h.offset[0] - ppm * h.frequency[0]) * n / h.sweep_width[0];
}

// The set's own analysis fitted I(t) = I0 + P exp(-t/T1) to the peak heights of two signals and
// found T1 = 1.397 s (4.34 ppm, region 4.39-4.30) and 1.260 s (3.16 ppm, region 3.21-3.11),
// written in the set's processing folder (ct1t2.txt). Those are the references; a wrong delay
// list, row order or model is tens of percent away.
TEST_F(RelaxationSeries, InversionRecoveryGivesTheT1OfTheSetsOwnAnalysis) {
    KAVO_REQUIRE_TESTDATA();
    // The experiment folder keeps its number, so that the set is read as the layout it is.
    fs::create_directories(dir() / "ir");
    const fs::path link = dir() / "ir" / "1";
    fs::create_directory_symlink(
        fs::canonical(kavo_test::testdata_dir() / "bruker/inversionRecovery2D/inversionRecovery2D/1"), link);
    ASSERT_TRUE(run_macro(write_macro(
        "ir.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + (link / "ser").string() + ",",
                   "LB 0.5,", "ARRAY 1,", "EM,", "ZF,", "FT,", "PC -10.95949 12.70477,", "BC,"})));
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    ASSERT_EQ(headerA.points[1], 10);
    EXPECT_FLOAT_EQ(headerA.d1_list[0], 10.0f);
    EXPECT_FLOAT_EQ(headerA.d1_list[9], 0.01f);

    struct Case {
        double high_ppm, low_ppm, T1;
    } const cases[] = {{4.388, 4.295, 1.397}, {3.206, 3.106, 1.260}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.T1);
        reset_relaxation_state();
        show.zoom_x0 = int(std::lround(point_of_ppm(headerA, c.high_ppm)));
        show.zoom_x1 = int(std::lround(point_of_ppm(headerA, c.low_ppm)));
        show.display_layout = 3;
        relaxation_data& d = get_relaxation_data();
        d.selection_type = DR_POINT_HEIGHT;
        ASSERT_TRUE(collect_DR_data(hWndMain).ok());
        ASSERT_EQ(d.count, 10);
        EXPECT_LT(d.values[9], 0) << "the shortest delay leaves the signal inverted";
        EXPECT_GT(d.values[0], 0);
        d.fit_function = DR_T1_3IR;
        EXPECT_TRUE(enter_DR(hWndMain).ok());
        ASSERT_EQ(is_DR_active(), 1);
        EXPECT_TRUE(optimize_DR_fit(hWndMain).ok());
        std::cout << "[ measured ] T1 " << d.T << " s, A(inf) " << d.A_inf << ", W " << d.W << " (reference "
                  << c.T1 << " s)\n";
        EXPECT_NEAR(d.T, c.T1, 0.03 * c.T1);
        exit_DR(hWndMain);
    }
    show.display_layout = 0;
}

}  // namespace
