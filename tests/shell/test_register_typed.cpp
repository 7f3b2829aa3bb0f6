// Registering and dispersion elimination typed at the command line: ED runs the analysis layer's
// simplex and removes a centred dispersive line, a mode that is none is not a command, and R0-R9
// reach their stored region and answer 1 whatever happened.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/zoom_store.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

constexpr int N = 256;

class RegisterTyped : public KeyRoadTest {
   protected:
    // A dispersive line of width w centred at x0 points right of the middle, on imaginary parts
    // of their own.
    static void make_dispersive(double w, double amplitude, double x0) {
        make_fid(N);
        const double scale = N / 1000.0;
        for (int i = 0; i < N; ++i) {
            const double u = (x0 - (i - N / 2)) * scale;
            cvmxSlices[0][i] = fcomplex(float(amplitude * u / (1.0 / (w * w) + u * u)), float(i));
        }
        show.zoom_x0 = 96;
        show.zoom_x1 = 160;
    }
};

double residual() {
    double sum = 0;
    for (int i = 1; i < N; ++i) sum += std::fabs(show.cvNMRdata[i].real());
    return sum;
}

TEST_F(RegisterTyped, EDRemovesACentredDispersiveLine) {
    struct Case {
        const char* line;
        double width, x0;
    } cases[] = {
        {">ED", 10.0, 0.0},
        {">ED 1 6", 6.0, 0.0},
        {">ED 2", 6.0, 0.0},
        {">EliminateDispersion 3", 6.0, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_dispersive(c.width, 3.0, c.x0);
        const double before = residual();
        const fcomplex first = show.cvNMRdata[0];
        EXPECT_EQ(interpret(c.line), 1);
        EXPECT_LT(residual(), 0.02 * before);
        EXPECT_EQ(show.cvNMRdata[0], first);
        for (int i = 0; i < N; ++i) ASSERT_EQ(show.cvNMRdata[i].imag(), float(i)) << i;
    }
}

TEST_F(RegisterTyped, EDOfAnotherModeIsRefused) {
    make_dispersive(10.0, 3.0, 0.0);
    const fcomplex kept = show.cvNMRdata[N / 2 + 1];
    set_two_letter_mode(0);
    type("ED 4\r");
    EXPECT_EQ(previous(), ">ED 4   ED 4: the mode must be 1, 2 or 3.");
    EXPECT_EQ(show.cvNMRdata[N / 2 + 1], kept);
    show.zoom_x0 = 0;
    show.zoom_x1 = 100;
    type("ED\r");
    EXPECT_EQ(boxes().back(), "Zoom region not set around center of spectrum.\nCorrect and repeat.");
}

TEST_F(RegisterTyped, RegisteringWordsReachTheirRegion) {
    make_fid(32);
    free_cvmx(cvmxSlices);
    cvmxSlices = alloc_cvmx(2, 32);
    headerA.points[1] = 2;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 32; ++i) cvmxSlices[s][i] = fcomplex(i == 10 + 4 * s ? 9.0f : 0.5f, float(i));
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(1);
    store_zoom_x0(7, 4);
    store_zoom_x1(7, 24);
    EXPECT_EQ(interpret(">R7"), 1);
    EXPECT_EQ(cvmxSlices[1][10], fcomplex(9.0f, 14.0f));
    EXPECT_EQ(cvmxSlices[1][31], fcomplex(0.0f, 0.0f));
    EXPECT_EQ(cvmxSlices[0][10], fcomplex(9.0f, 10.0f));

    set_arrayed_level(2);
    EXPECT_EQ(interpret(">R7"), 0);
    EXPECT_EQ(boxes().back(), "Registering data not supported Arrayed mode level 2");
    set_arrayed_level(1);
}

// A stored region whose edge is not a finite number (the regions dialog takes what atof gives, 1e39
// among it) names no points: every word that reads region 3's edges refuses it as X3 does, naming
// the region, with the data, the zoom and the slices as they were. Y3 averaged and R3 ended done.
TEST_F(RegisterTyped, EveryWordReadingAStoredRegionRefusesAnEdgeThatIsNotAFiniteNumber) {
    const float edges[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const char* word : {">X3", ">Y3", ">R3", ">Z3"}) {
        for (const float edge : edges) {
            SCOPED_TRACE(std::string(word + 1) + " with an edge of " + std::to_string(edge));
            make_fid(32);
            free_cvmx(cvmxSlices);
            cvmxSlices = alloc_cvmx(2, 32);
            headerA.points[1] = 2;
            for (int s = 0; s < 2; ++s)
                for (int i = 0; i < 32; ++i)
                    cvmxSlices[s][i] = fcomplex(i == 10 + 4 * s ? 9.0f : 0.5f, float(i));
            show.cvNMRdata = cvmxSlices[0];
            set_arrayed_level(1);
            show.zoom_x0 = 3;
            show.zoom_x1 = 20;
            set_zoom_store_x0(3, 0.5f);
            set_zoom_store_x1(3, edge);
            const std::vector<fcomplex> before(cvmxSlices[1], cvmxSlices[1] + 32);
            clear_box_log();
            EXPECT_EQ(interpret(word), 0);
            ASSERT_FALSE(boxes().empty());
            EXPECT_NE(boxes().back().find("zoom region 3 has an edge that is not a finite number"),
                      std::string::npos)
                << boxes().back();
            EXPECT_EQ(headerA.points[0], 32);
            EXPECT_EQ(std::vector<fcomplex>(cvmxSlices[1], cvmxSlices[1] + 32), before);
            EXPECT_EQ(show.zoom_x0, 3);
            EXPECT_EQ(show.zoom_x1, 20);
        }
    }
    set_arrayed_level(1);
}

}  // namespace
