/*
 * Checks the complex number routines and the small value classes against known results. The
 * routines that take real and imaginary parts separately are compared with std::complex over pairs
 * of sample values, then at exact, zero and very large inputs. The classes are checked for their
 * starting values, for copying and chaining, and for what binding a file to a header resets. Each
 * check builds its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "data/complex_util.h"
#include "data/value_classes.h"

namespace {

// The margin is absolute up to magnitude 1 and relative above it: for 3 - 4i, of magnitude 5, each
// part may be off by 5e-12, and near 1e300 by about 1e288.
void expect_near(cplx_d got, std::complex<double> want, double tolerance = 1e-12) {
    EXPECT_NEAR(got.re, want.real(), tolerance * std::max(1.0, std::abs(want)));
    EXPECT_NEAR(got.im, want.imag(), tolerance * std::max(1.0, std::abs(want)));
}

}  // namespace

TEST(ComplexRoutines, AgreeWithTheStandardComplexType) {
    // None of these is zero, because each value also serves as the divisor b.
    const std::complex<double> values[] = {{1, 0}, {0, 1}, {3, -4}, {-2.5, 0.5}, {1e-3, 7}, {-6, -6}};
    for (auto a : values) {
        for (auto b : values) {
            SCOPED_TRACE(testing::Message() << a << " op " << b);
            expect_near(cplx_add(a.real(), a.imag(), b.real(), b.imag()), a + b);
            expect_near(cplx_sub(a.real(), a.imag(), b.real(), b.imag()), a - b);
            expect_near(cplx_mul(a.real(), a.imag(), b.real(), b.imag()), a * b);
            expect_near(cplx_div(a.real(), a.imag(), b.real(), b.imag()), a / b);
        }
        expect_near(cplx_scale(-2.0, a.real(), a.imag()), -2.0 * a);
        expect_near(cplx_conj(a.real(), a.imag()), std::conj(a));
        expect_near(cplx_make(a.real(), a.imag()), a);
        expect_near(cplx_sqrt(a.real(), a.imag()), std::sqrt(a));
        EXPECT_NEAR(cplx_abs(a.real(), a.imag()), std::abs(a), 1e-12);
    }
}

TEST(ComplexRoutines, EdgeValues) {
    // 1 / i is -i. Exact equality is asked here because these quotients need no rounding.
    const cplx_d q = cplx_div(1, 0, 0, 1);
    EXPECT_EQ(q.re, 0.0);
    EXPECT_EQ(q.im, -1.0);
    const cplx_d one = cplx_div(1, 1, 1, 1);
    EXPECT_EQ(one.re, 1.0);
    EXPECT_EQ(one.im, 0.0);
    // The root of a negative real lies on the positive imaginary axis: 2i, not -2i.
    const cplx_d s = cplx_sqrt(-4, 0);
    EXPECT_EQ(s.re, 0.0);
    EXPECT_EQ(s.im, 2.0);
    // (1 + i) squared is 2i and (1 - 2i) squared is -3 - 4i. The root keeps a real part that is
    // not negative, and its imaginary part takes the sign of the input's.
    expect_near(cplx_sqrt(0, 2), {1, 1});
    expect_near(cplx_sqrt(-3, -4), {1, -2});
    const cplx_d zero = cplx_sqrt(0, 0);
    EXPECT_EQ(zero.re, 0.0);
    EXPECT_EQ(zero.im, 0.0);
    EXPECT_EQ(cplx_abs(3, 4), 5.0);
    EXPECT_EQ(cplx_abs(0, -2), 2.0);
    // Large parts do not overflow where the plain formulas would.
    EXPECT_NEAR(cplx_abs(1e200, 1e200), std::sqrt(2.0) * 1e200, 1e186);
    // Squaring 1e300 gives 1e600, beyond the largest double of about 1.8e308, so a divisor formed
    // as re * re + im * im would be infinite and the quotient lost.
    expect_near(cplx_div(1e300, 1e300, 1e300, 1e300), {1, 0});
    expect_near(cplx_sqrt(1e300, 1e300), std::sqrt(std::complex<double>(1e300, 1e300)));
}

TEST(ComplexD, ArithmeticAndExponential) {
    ComplexD a(1.0, 2.0);
    ComplexD b(3.0, -1.0);
    const ComplexD sum = ComplexD_add(a, b);
    EXPECT_EQ(sum.re, 4.0);
    EXPECT_EQ(sum.ComplexD_imag(), 1.0);
    const ComplexD product = ComplexD_multiply(a, b);  // (1 + 2i)(3 - i) = 5 + 5i
    EXPECT_EQ(product.re, 5.0);
    EXPECT_EQ(product.im, 5.0);
    EXPECT_EQ(a.re, 1.0);  // operands are copies
    // Setting one number also clears the imaginary part, which was 2 until here.
    a.ComplexD_set(7.0);
    EXPECT_EQ(a.re, 7.0);
    EXPECT_EQ(a.im, 0.0);

    struct {
        double re, im;
        // The real part is the angle and the imaginary part the exponent: the result is exp(im) *
        // (cos re + i sin re). For (pi, ln 2) that is 2 * (-1 + 0i) = -2.
        double want_re, want_im;
    } cases[] = {{0, 0, 1, 0}, {M_PI / 2, 0, 0, 1}, {0, 1, M_E, 0}, {M_PI, std::log(2.0), -2, 0}};
    for (const auto& c : cases) {
        const ComplexD e = ComplexD_exp(ComplexD(c.re, c.im));
        EXPECT_NEAR(e.re, c.want_re, 1e-12);
        EXPECT_NEAR(e.im, c.want_im, 1e-12);
    }
}

TEST(ValueClasses, PointsStartUnset) {
    IntPoint p;
    EXPECT_EQ(p.get_x(), -1);
    EXPECT_EQ(p.get_y(), -1);
    // Each offset moves p itself and returns it for chaining: (-1, -1) goes to (1, 2) and then to
    // (2, 3).
    p.offset(2, 3).offset(1, 1);
    EXPECT_EQ(p.get_x(), 2);
    EXPECT_EQ(p.get_y(), 3);
    p.set(10, -4);
    EXPECT_EQ(p.get_x(), 10);
    PointQuad quad;
    EXPECT_EQ(quad.count, 0);
    // Each point is still (-1, -1), hence the sum of -2.
    for (const IntPoint& q : quad.points) EXPECT_EQ(q.get_x() + q.get_y(), -2);
}

TEST(ValueClasses, HeaderFileBindingResetsTheHeaderAndFindsAFirstLine) {
    cdff_header header;
    // Three different dimensions are disturbed first, so that the loop below shows the reset and
    // not just the values of a new record.
    header.points[3] = 64;
    header.domain[0] = 1;
    header.acquisition_mode[2] = 0;
    HeaderFileBinding binding;
    binding.HeaderFileBinding_init(nullptr, &header);
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        EXPECT_EQ(header.points[d], 1);
        EXPECT_EQ(header.domain[d], 0);
        EXPECT_EQ(header.acquisition_mode[d], 1);
    }
    EXPECT_EQ(binding.has_first_line(), 0);  // no file

    struct {
        const char* bytes;
        // A first line counts when a newline ends it: text without one gives 0, while a lone
        // newline gives 1.
        int result;
    } cases[] = {{"", 0}, {"only line", 0}, {"first\nsecond", 1}, {"\n", 1}, {"\x01\x02", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        FILE* f = std::tmpfile();
        std::fputs(c.bytes, f);  // left at the end: the binding rewinds
        binding.HeaderFileBinding_init(f, &header);
        EXPECT_EQ(binding.has_first_line(), c.result);
        std::fclose(f);
    }
}
