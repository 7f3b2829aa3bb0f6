// Double-precision complex arithmetic for the few numerical routines that need more than the
// single-precision points of the data set (the Toeplitz solver of the maximum-entropy code), and
// the small complex class of the signal-model code.
#pragma once

struct cplx_d {
    double re;
    double im;
};

cplx_d cplx_make(double re, double im);
cplx_d cplx_add(double ar, double ai, double br, double bi);
cplx_d cplx_sub(double ar, double ai, double br, double bi);
cplx_d cplx_mul(double ar, double ai, double br, double bi);
cplx_d cplx_scale(double x, double ar, double ai);
cplx_d cplx_conj(double re, double im);
// a / b by Smith's method, which does not overflow for large parts of b.
cplx_d cplx_div(double ar, double ai, double br, double bi);
// The modulus, without overflow for large parts.
double cplx_abs(double re, double im);
// The principal square root.
cplx_d cplx_sqrt(double re, double im);

class ComplexD {
   public:
    ComplexD() = default;             // construction leaves the value 0
    explicit ComplexD(double value);  // (value, 0)
    ComplexD(double re_part, double im_part) : re(re_part), im(im_part) {}
    virtual ~ComplexD() = default;

    void ComplexD_set(double value);  // (value, 0)
    double ComplexD_imag() const { return im; }
    ComplexD& ComplexD_add_assign(const ComplexD& other);
    ComplexD& ComplexD_mul_assign(const ComplexD& other);

    double re = 0.0;
    double im = 0.0;
};

ComplexD ComplexD_add(ComplexD a, ComplexD b);
ComplexD ComplexD_multiply(ComplexD a, ComplexD b);
// e^(z.im) x (cos z.re + i sin z.re): the real part is the phase, the imaginary part the
// logarithm of the amplitude.
ComplexD ComplexD_exp(const ComplexD& z);
