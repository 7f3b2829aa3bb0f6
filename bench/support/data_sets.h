// Data sets the processing benchmarks build in memory.
#pragma once

#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/view_range.h"

namespace kavo_bench {

// Three damped sinusoids and a little deterministic noise of the given size, different in every row.
inline fcomplex decay_point(long i, long row, double noise) {
    std::complex<double> v = 0;
    const double f[] = {0.061, -0.173, 0.287};
    for (int k = 0; k < 3; ++k)
        v += std::polar((1.0 - 0.1 * k) * std::exp(-double(i) / 2000.0),
                        2.0 * M_PI * f[k] * double(i) + 0.01 * row);
    const unsigned h = unsigned(i * 2654435761u + unsigned(row) * 40503u);
    v += std::complex<double>(double(h % 1000) * noise, double((h / 1000) % 1000) * noise);
    return {float(v.real()), float(v.imag())};
}

// A COSY-like plane: peaks along the diagonal with cross peaks of both signs, over a little noise.
inline float cosy_like_value(int s, int k) {
    float v = 0.002f * std::sin(0.7f * float(k) + 1.3f * float(s));
    for (int p = 0; p < 12; ++p) {
        const float c = 60.0f + 80.0f * float(p);
        const float d = (float(k) - c) * (float(k) - c) + (float(s) - c) * (float(s) - c);
        v += std::exp(-d / 60.0f);
        const float c2 = c + 160.0f;
        const float x = (float(k) - c) * (float(k) - c) + (float(s) - c2) * (float(s) - c2);
        v -= 0.3f * std::exp(-x / 40.0f);
    }
    return v;
}

// An n x n plane of cosy_like_value as the data set, its slices in memory (level 1), the first
// slice current and the slices' extremes found.
inline void load_cosy_like_plane(int n) {
    headerA = cdff_header{};
    headerA.points[0] = headerA.points[1] = n;
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(n, n);
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < n; ++k) cvmxSlices[s][k] = {cosy_like_value(s, k), 0.0f};
    set_arrayed_level(LEVEL_COMPLEX);
    slice_index = 0;
    show.cvNMRdata = cvmxSlices[0];
    find_tallest_slice(nullptr);
}

// A value that tells every point of a set apart: row + i, row - i.
inline fcomplex ramp_point(long i, long row) {
    return {float(row + i), float(row - i)};
}

// A scratch folder of this run under the temporary folder, made if missing.
inline std::filesystem::path scratch_dir(const std::string& tag) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kavo-bench-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Every point of the set in memory from point(i, row).
template <class Point>
void fill_set(long n, long slices, Point point) {
    for (long j = 0; j < slices; ++j)
        for (long i = 0; i < n; ++i) cvmxSlices[j][i] = point(i, j);
}

// A set of `slices` rows of n points (level 1, or level 0 for one row), filled by point(i, row).
template <class Point>
void make_set(long n, long slices, Point point) {
    free_arrayed_data();
    headerA.points[0] = int(n);
    headerA.points[1] = int(slices);
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(slices, n);
    fill_set(n, slices, point);
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
}

}  // namespace kavo_bench
