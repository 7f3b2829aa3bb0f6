// What the phase tests share: an independent reference of the phase formula and a fixture that
// starts every test with the plain display layout, an 800 x 600 drawing area and the pivot at 0.
#pragma once

#include <complex>
#include <vector>

#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "processing/phase.h"
#include "support/recording_services.h"
#include "test_window_data.h"

namespace kavo_test {

// v turned by exp(-j phi(i)) with phi in degrees from A + B (i - pivot) / n + C (i / n)^2,
// computed in double precision.
inline std::vector<fcomplex> turned(const std::vector<fcomplex>& v, const phase_triple& p, long pivot) {
    constexpr double PI = 3.14159265358979;
    std::vector<fcomplex> out(v.size());
    const double n = double(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const double deg = p.A + p.B * (double(i) - pivot) / n + p.C * (i / n) * (i / n);
        const auto r = std::complex<double>(v[i].real(), v[i].imag()) * std::polar(1.0, -deg * PI / 180.0);
        out[i] = fcomplex(float(r.real()), float(r.imag()));
    }
    return out;
}

class PhaseFixture : public DataSetTest {
   protected:
    void SetUp() override {
        DataSetTest::SetUp();
        show.display_layout = 1;
        show.zoom_x0 = 0;
        show.zoom_x1 = 1;
        draw_width = 800;
        draw_height = 600;
        set_pivot_from_mouse(0);
        set_default_PA(0);
        set_default_PB(0);
        set_default_PC(0);
        set_mouse_scaling_PH(500);
        set_mouse_direction(0);
        set_mouse_position(0, 0);
        // Leaving every sub-routine leaves PH, as the shell's routine does.
        services().on_exit_all_subroutines = [] {
            if (is_PH_active()) {
                EXPECT_TRUE(exit_PH(nullptr).ok());
            }
        };
    }
    void TearDown() override {
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
        DataSetTest::TearDown();
    }
};

}  // namespace kavo_test
