/*
 * Does complex arithmetic in double precision, both as free functions on separate parts and as a
 * small class that updates in place. Division, modulus and square root work with the ratio of the
 * smaller part to the larger, so large parts are never squared.
 */
#include "data/complex_util.h"

#include <cmath>

cplx_d cplx_make(double re, double im) {
    return {re, im};
}
cplx_d cplx_add(double ar, double ai, double br, double bi) {
    return {ar + br, ai + bi};
}
cplx_d cplx_sub(double ar, double ai, double br, double bi) {
    return {ar - br, ai - bi};
}
cplx_d cplx_mul(double ar, double ai, double br, double bi) {
    return {ar * br - ai * bi, br * ai + ar * bi};
}
cplx_d cplx_scale(double x, double ar, double ai) {
    return {x * ar, x * ai};
}
cplx_d cplx_conj(double re, double im) {
    return {re, -im};
}

cplx_d cplx_div(double ar, double ai, double br, double bi) {
    // The ratio r stays within -1..1. For (1+2i)/(3+4i) the second branch runs: r = 0.75, d =
    // 6.25, result 0.44+0.08i.
    if (std::fabs(bi) <= std::fabs(br)) {
        const double r = bi / br;
        const double d = br + r * bi;
        return {(ar + r * ai) / d, (ai - r * ar) / d};
    }
    const double r = br / bi;
    const double d = bi + r * br;
    return {(ar * r + ai) / d, (ai * r - ar) / d};
}

double cplx_abs(double re, double im) {
    const double x = std::fabs(re);
    const double y = std::fabs(im);
    // The zero returns also keep 0/0 out of the ratio below.
    if (x == 0.0) return y;
    if (y == 0.0) return x;
    if (x > y) return x * std::sqrt(1.0 + (y / x) * (y / x));
    return y * std::sqrt(1.0 + (x / y) * (x / y));
}

cplx_d cplx_sqrt(double re, double im) {
    if (re == 0.0 && im == 0.0) return {0.0, 0.0};
    const double x = std::fabs(re);
    const double y = std::fabs(im);
    double w;
    if (x >= y) {
        const double r = y / x;
        w = std::sqrt(x) * std::sqrt((1.0 + std::sqrt(1.0 + r * r)) / 2.0);
    } else {
        const double r = x / y;
        w = std::sqrt(y) * std::sqrt((r + std::sqrt(1.0 + r * r)) / 2.0);
    }
    // w is the larger part of the root, and the other follows from im / (2w): 3+4i gives w = 2 and
    // 2+i. For negative re, w becomes the imaginary part with the sign of im, which keeps the real
    // part from going negative: -4 gives 2i.
    if (re >= 0.0) return {w, im / (2.0 * w)};
    const double imag = (im >= 0.0) ? w : -w;
    return {im / (2.0 * imag), imag};
}

ComplexD::ComplexD(double value) : re(value), im(0.0) {}

void ComplexD::ComplexD_set(double value) {
    re = value;
    im = 0.0;
}

ComplexD& ComplexD::ComplexD_add_assign(const ComplexD& other) {
    re += other.re;
    im += other.im;
    return *this;
}

ComplexD& ComplexD::ComplexD_mul_assign(const ComplexD& other) {
    // Both products need the old parts, and other may be this same object, so nothing is stored
    // until both are ready.
    const double r = other.re * re - other.im * im;
    const double i = other.re * im + other.im * re;
    re = r;
    im = i;
    return *this;
}

ComplexD ComplexD_add(ComplexD a, ComplexD b) {
    // a is a copy, so the in-place sum leaves the caller's value alone.
    return a.ComplexD_add_assign(b);
}
ComplexD ComplexD_multiply(ComplexD a, ComplexD b) {
    return a.ComplexD_mul_assign(b);
}

ComplexD ComplexD_exp(const ComplexD& z) {
    return ComplexD_multiply(ComplexD(std::cos(z.re), std::sin(z.re)), ComplexD(std::exp(z.im), 0.0));
}
