#include "analysis/line_shapes.h"

#include <cmath>

#include "data/dataset.h"

namespace {

using line_shape::gaussian_exponent;
using line_shape::gaussian_of;
using line_shape::gaussian_term;
using line_shape::lorentzian_of;

template <typename T>
T gaussian_pow_of(T x, T x0, T h, T w) {
    const T d = x0 - x;
    return h * std::pow(T(2), -d * d / (w * w));
}

// The Lorentzian and the Gaussian part are summed apart and added at the end.
template <typename T>
T line_area(T x0, T h, T w_hz, T frac) {
    const long n = headerA.points[0];
    const T h_lorentzian = h * frac;
    const T h_gaussian = (T(1) - frac) * h;
    const T width = T(n) / T(headerA.get_SW(1)) * w_hz;
    T sum_lorentzian = 0;
    T sum_gaussian = 0;
    for (long i = 0; i < n; ++i) sum_lorentzian += lorentzian_of(T(i), x0, h_lorentzian, width);
    // Terms whose exponential is 0 add nothing; a pure Lorentzian (h_gaussian 0) has no Gaussian part.
    if (h_gaussian != T(0) || !std::isfinite(width))
        for (long i = 0; i < n; ++i)
            sum_gaussian += gaussian_term(h_gaussian, gaussian_exponent(T(i), x0, width));
    return sum_lorentzian + sum_gaussian;
}

}  // namespace

float lorentzian(float x, float x0, float h, float w) {
    return lorentzian_of(x, x0, h, w);
}
double lorentzian_d(double x, double x0, double h, double w) {
    return lorentzian_of(x, x0, h, w);
}
float gaussian(float x, float x0, float h, float w) {
    return gaussian_of(x, x0, h, w);
}
double gaussian_d(double x, double x0, double h, double w) {
    return gaussian_of(x, x0, h, w);
}
float gaussian_pow(float x, float x0, float h, float w) {
    return gaussian_pow_of(x, x0, h, w);
}
double gaussian_pow_d(double x, double x0, double h, double w) {
    return gaussian_pow_of(x, x0, h, w);
}

float LF_line_area(float x0, float h, float w_hz, float frac) {
    return line_area(x0, h, w_hz, frac);
}
double LF_line_area_d(double x0, double h, double w_hz, double frac) {
    return line_area(x0, h, w_hz, frac);
}

double inverse_pi_x(double x) {
    return 1.0 / (3.141592653589793 * x);
}
