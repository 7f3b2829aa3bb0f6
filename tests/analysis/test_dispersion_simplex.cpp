// ED with the downhill simplex the command runs: a dispersive line that ED removes when its start
// is near it, and lines the fit misses (off the centre, or a width far from the start's), which
// must leave the spectrum as it was rather than worse.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/simplex.h"
#include "processing/dispersion.h"
#include "processing/test_window_data.h"

using namespace kavo_test;

namespace {

constexpr long N = 4096;
constexpr long CENTRE = N / 2;
constexpr long WINDOW = 64;  // the zoom region: the centre +- 64 points

// A dispersive Lorentzian of half width 4 points and height 800, `offset` points right of the
// centre, on the sign of the command's own model.
std::vector<fcomplex> dispersive_line(double offset) {
    std::vector<fcomplex> v;
    for (long i = 0; i < N; ++i) {
        const double s = double(CENTRE) + offset - double(i);
        v.emplace_back(float(800.0 * 2.0 * 4.0 * s / (16.0 + s * s)), float(i % 7));
    }
    return v;
}

// The rms of the real parts inside the zoom region.
double window_rms(const fcomplex* v) {
    double sum = 0;
    for (long i = CENTRE - WINDOW; i <= CENTRE + WINDOW; ++i) sum += double(v[i].real()) * v[i].real();
    return std::sqrt(sum / double(2 * WINDOW + 1));
}

class DispersionSimplex : public DataSetTest {
   protected:
    void make_spectrum(const std::vector<fcomplex>& v) {
        make(LEVEL_NONE, N, 1, 1, 1, [&](long i, const row_position&) { return v[size_t(i)]; });
        headerA.sweep_width[0] = float(N);  // one point per Hz: the width parameter is 1 / half width
        show.zoom_x0 = int(CENTRE - WINDOW);
        show.zoom_x1 = int(CENTRE + WINDOW);
        data_modified = 0;
    }
};

}  // namespace

// Every fit either improves the line's rms inside the zoom region or leaves the spectrum exactly
// as it was, with its warning and a failed command; with a start near the line (the right width,
// the line on the centre) the amplitude fit removes it.
TEST_F(DispersionSimplex, AFitNeverLeavesTheSpectrumWorse) {
    struct Case {
        const char* line;
        double offset;
        double improves_to;  // the largest share of the rms left when the fit must succeed; 0 when it may not
    } const cases[] = {
        {"ED 3", 1.5, 0},         {"ED", 1.5, 0},   {"ED 1", 1.5, 0}, {"ED 2", 1.5, 0},
        {"ED 1 0.25", 0.0, 0.05}, {"ED 3", 0.0, 0}, {"ED", 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " offset " + std::to_string(c.offset));
        const std::vector<fcomplex> v = dispersive_line(c.offset);
        make_spectrum(v);
        services().reset();
        const double before = window_rms(show.cvNMRdata);
        const int result =
            run([](HWND w,
                   const char* word) { return do_eliminate_dispersion(w, word, simplex_optimize).result(); },
                c.line);
        const double after = window_rms(show.cvNMRdata);
        std::cout << "[ measured ] " << c.line << " offset " << c.offset << ": rms " << before << " -> "
                  << after << " (result " << result << ", position " << ed_position << ", width " << ed_width
                  << ", amplitude " << ed_amplitude << ")\n";
        if (result == 1) {
            EXPECT_LT(after, before);
            EXPECT_EQ(data_modified, 1);
        } else {
            EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + N), v);
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{"The dispersion fit would leave the spectrum "
                                               "worse.\nThe data are unchanged."});
            EXPECT_EQ(data_modified, 0);
        }
        if (c.improves_to > 0) {
            EXPECT_EQ(result, 1);
            EXPECT_LT(after, c.improves_to * before);
        }
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}
