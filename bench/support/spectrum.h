// The large 1D spectrum the display and printing benchmarks draw.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/dataset.h"
#include "data/view_range.h"

namespace kavo_bench {

// A frequency-domain spectrum of n points shown as the current slice: two lines over a ripple, real
// part shown, whole width, extremes found. The points live as long as the object.
struct spectrum {
    explicit spectrum(long n) : points(static_cast<size_t>(n)) {
        for (long i = 0; i < n; ++i) {
            const float x = static_cast<float>(i);
            const float line = 1000.0f / (1.0f + std::pow((x - 300000.0f / 1048576.0f * n) / 40.0f, 2.0f)) +
                               400.0f / (1.0f + std::pow((x - 700000.0f / 1048576.0f * n) / 25.0f, 2.0f));
            points[static_cast<size_t>(i)] = {line + std::sin(x * 0.37f), std::cos(x * 0.11f)};
        }
        headerA = cdff_header{};
        headerA.points[0] = static_cast<int32_t>(n);
        headerA.points[1] = 1;
        headerA.domain[0] = 1;
        headerA.acquisition_mode[0] = 1;
        show.cvNMRdata = points.data();
        show.display_layout = LAYOUT_REAL;
        show.zoom_x0 = 0;
        show.zoom_x1 = static_cast<int>(n - 1);
        find_data_min_max();
    }
    ~spectrum() { show.cvNMRdata = nullptr; }
    spectrum(const spectrum&) = delete;
    spectrum& operator=(const spectrum&) = delete;

    std::vector<fcomplex> points;
};

}  // namespace kavo_bench
