// The synthetic spectrum of the automatic-phasing tests: narrow Lorentzian lines in Gaussian noise,
// and the measures that judge a phase found on it.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "data/memory.h"

namespace auto_phase_test {

// Lines at fractions of the width: position, height, half width in points.
struct line {
    double at, height, width;
};
inline const line LINES[] = {{0.15, 1.0, 2}, {0.3, 0.6, 1.5}, {0.42, 0.8, 2.5}, {0.55, 0.3, 1.2},
                             {0.6, 0.5, 2},  {0.71, 0.9, 3},  {0.83, 0.4, 1.5}};

// Absorption plus dispersion of every line, scaled to 1e6, with Gaussian noise of 2e-4 of the
// tallest line.
inline std::vector<fcomplex> lorentzian_spectrum(long n, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 200.0);
    std::vector<fcomplex> v(n);
    for (long i = 0; i < n; ++i) {
        double re = 0, im = 0;
        for (const line& l : LINES) {
            const double d = double(i) - l.at * double(n);
            const double q = l.width * l.width + d * d;
            re += 1e6 * l.height * l.width * l.width / q;
            im += 1e6 * l.height * l.width * d / q;
        }
        v[i] = fcomplex(float(re + noise(random)), float(im + noise(random)));
    }
    return v;
}

// Difference of two zero-order phases on the circle, in (-180, 180].
inline double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Negative area of the real parts over their positive area.
inline double negative_ratio(const fcomplex* v, long n) {
    double negative = 0, positive = 0;
    for (long i = 0; i < n; ++i) (v[i].real() < 0 ? negative : positive) += std::fabs(v[i].real());
    return positive > 0 ? negative / positive : 1.0;
}

}  // namespace auto_phase_test
