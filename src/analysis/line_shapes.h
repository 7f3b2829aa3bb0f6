// Model lines of the line fit: heights at one abscissa and the digitised area of a line. Widths are
// full widths at half height in the abscissa's unit, except for gaussian_pow.
#pragma once

#include <cmath>

float lorentzian(float x, float x0, float h, float w);
double lorentzian_d(double x, double x0, double h, double w);
// h exp(-2.772589 (x0 - x)^2 / w^2): the factor is 4 ln 2 to six decimals.
float gaussian(float x, float x0, float h, float w);
double gaussian_d(double x, double x0, double h, double w);
// h 2^(-(x0 - x)^2 / w^2): here w is the half width at half height.
float gaussian_pow(float x, float x0, float h, float w);
double gaussian_pow_d(double x, double x0, double h, double w);

// Sum over every point of dimension 1 of the current data set of a line centred at x0 (points),
// of height h and width w_hz (Hz), frac of it Lorentzian and the rest Gaussian; the width in
// points is N / SW x w_hz. 0 without points.
float LF_line_area(float x0, float h, float w_hz, float frac);
double LF_line_area_d(double x0, double h, double w_hz, double frac);

// 1 / (pi x).
double inverse_pi_x(double x);

// The shapes' arithmetic, inline for the loops that sum lines over many points (the calculated
// spectrum of the line fit); the functions above give the same values.
namespace line_shape {

template <typename T>
inline T lorentzian_of(T x, T x0, T h, T w) {
    const T e = (x0 - x) / w;
    return h / (T(4) * e * e + T(1));
}

// The Gaussian's exponent; below gaussian_floor its exponential is exactly 0 in T.
template <typename T>
inline T gaussian_exponent(T x, T x0, T w) {
    const T d = x0 - x;
    return T(-2.772589) * d * d / (w * w);
}
template <typename T>
inline constexpr T gaussian_floor = sizeof(T) == sizeof(float) ? T(-150) : T(-800);

template <typename T>
inline T gaussian_of(T x, T x0, T h, T w) {
    return h * std::exp(gaussian_exponent(x, x0, w));
}

// h exp(e), or exactly 0 where the exponential is 0 anyway (a NaN exponent is kept).
template <typename T>
inline T gaussian_term(T h, T e) {
    return e < gaussian_floor<T> ? T(0) : h * std::exp(e);
}

}  // namespace line_shape
