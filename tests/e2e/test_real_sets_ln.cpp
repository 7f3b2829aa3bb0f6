// LN forward on a real FID: the first 2048 points of the cyclosporin 1H decay (its filter delay
// rotated away) are doubled by prediction, and the prediction must follow the measured points
// 2048-4095 better than silence does and never rise above the data.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "processing/linear_prediction.h"
#include "processing/zero_fill.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t LINK_LINE_MAX = 79;
// Serves both as the number of points kept as input and as the number predicted after them, so the
// decay must hold at least 4096 points.
constexpr long KEPT = 2048;

class RealSetLN : public kavo_test::RoadTest {};

}  // namespace

TEST_F(RealSetLN, ForwardPredictionFollowsTheMeasuredCyclosporinDecay) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path fid =
        fs::canonical(kavo_test::testdata_dir() / "bruker/cyclosporin_1h/cyclosporin_1h/1/fid");
    const std::string import_line = "IM " + fid.string() + ",";
    // The path's length depends on where the test data lie, so a long one skips the test instead
    // of failing it.
    if (import_line.size() > LINK_LINE_MAX)
        GTEST_SKIP() << "test data path too long for a macro line: " << fid;
    ASSERT_TRUE(
        run_macro(write_macro("ln.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", import_line, "RD,"})));
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    // Taken before the loop because each case overwrites the current row; it supplies both the
    // input and the reference.
    const std::vector<fcomplex> measured = kavo_test::current_slice();
    ASSERT_GE(long(measured.size()), 2 * KEPT);

    struct Case {
        int M, K;
    } const cases[] = {{64, 8}, {64, 16}, {64, 32}};
    // Only K differs between the cases, so tracing K alone tells which one failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.K);
        // Each case starts again from measured points, since the case before left a row of 4096
        // points, half of them predicted.
        ASSERT_EQ(
            replace_rows(KEPT, LEVELS_0_TO_3, new_current::at_position,
                         [&](const fcomplex*, fcomplex* row) { std::copy_n(measured.begin(), KEPT, row); }),
            RESIZE_DONE);
        // Set by hand to match the shortened row; the check after the prediction expects 2048 to
        // have become 4096.
        headerA.points[0] = int(KEPT);
        ASSERT_TRUE(forward_LP(c.M, c.K).ok());
        ASSERT_EQ(headerA.points[0], 2 * KEPT);
        double data_max = 0, predicted_max = 0, error = 0, total = 0;
        for (long i = 0; i < KEPT; ++i) data_max = std::max(data_max, double(std::abs(measured[size_t(i)])));
        for (long i = KEPT; i < 2 * KEPT; ++i) {
            const fcomplex p = show.cvNMRdata[i], m = measured[size_t(i)];
            predicted_max = std::max(predicted_max, double(std::abs(p)));
            error += std::norm(dcomplex(p) - dcomplex(m));
            total += std::norm(dcomplex(m));
        }
        // A silent prediction (p = 0) makes error equal total, giving exactly 1; an error of a
        // quarter of the total gives 0.5.
        const double relative = std::sqrt(error / total);
        std::cout << "[ measured ] cyclosporin M " << c.M << " K " << c.K << ": largest predicted "
                  << predicted_max << " (data " << data_max << "), relative error " << relative << "\n";
        EXPECT_LE(predicted_max, data_max);
        EXPECT_LT(relative, 1.0);
    }
}
