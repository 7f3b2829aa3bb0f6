// The Toeplitz solver of the maximum-entropy code and the prediction coefficients it gives.
//
// The recursion costs O(p^2) and p reaches 2048, so its inner sums are laid out for speed: the
// values are held as separate real and imaginary arrays, r also reversed so that every sum runs
// forward over contiguous values, and each sum is split into four independent partial sums that
// the compiler can keep in vector registers.
//
// The systems of the maximum-entropy code are Hermitian (r(N - k) = conj(r(N + k)), r(N) real).
// For those the backward vector h and its sums are the conjugates of the forward ones, bit for
// bit (a product, a sum in the same order and Smith's quotient of conjugates are the conjugates of
// the originals), so they are taken as conjugates instead of being computed a second time. Their
// right-hand side is the negated correlation, which makes the unknowns -h as well: then only the
// forward vector is carried, and a step costs three passes over it instead of five.
#include <cstddef>
#include <utility>

#include "data/complex_util.h"
#include "processing/burg.h"

namespace {

dcomplex divide(dcomplex a, dcomplex b) {
    const cplx_d q = cplx_div(a.real(), a.imag(), b.real(), b.imag());
    return {q.re, q.im};
}

bool is_zero(dcomplex z) {
    return cplx_abs(z.real(), z.imag()) == 0.0;
}

// A complex array as its real and imaginary parts, indexed as the recursion indexes it.
struct split {
    double* re;
    double* im;
    dcomplex at(long i) const { return {re[i], im[i]}; }
    void set(long i, dcomplex v) const {
        re[i] = v.real();
        im[i] = v.imag();
    }
    split operator+(long offset) const { return {re + offset, im + offset}; }
};

constexpr int LANES = 4;

// sum a[j] b[j] for j = 0..m-1.
dcomplex dot(split a, split b, long m) {
    double sr[LANES] = {}, si[LANES] = {};
    long j = 0;
    for (; j + LANES <= m; j += LANES)
        for (int l = 0; l < LANES; ++l) {
            sr[l] += a.re[j + l] * b.re[j + l] - a.im[j + l] * b.im[j + l];
            si[l] += a.re[j + l] * b.im[j + l] + a.im[j + l] * b.re[j + l];
        }
    for (; j < m; ++j) {
        sr[0] += a.re[j] * b.re[j] - a.im[j] * b.im[j];
        si[0] += a.re[j] * b.im[j] + a.im[j] * b.re[j];
    }
    return {(sr[0] + sr[1]) + (sr[2] + sr[3]), (si[0] + si[1]) + (si[2] + si[3])};
}

// out[j] = v[j] - s w[m-1-j] for j = 0..m-1 (out may be v).
void subtract_reversed(split out, split v, dcomplex s, split w, long m) {
    const double s_re = s.real(), s_im = s.imag();
    for (long j = 0; j < m; ++j) {
        const double wr = w.re[m - 1 - j], wi = w.im[m - 1 - j];
        const double vr = v.re[j], vi = v.im[j];
        out.re[j] = vr - (s_re * wr - s_im * wi);
        out.im[j] = vi - (s_re * wi + s_im * wr);
    }
}

// sum a1[j] b[j] and sum a2[j] b[j] for j = 0..m-1, in one pass over b.
void dot2(split a1, split a2, split b, long m, dcomplex* s1, dcomplex* s2) {
    double r1[LANES] = {}, i1[LANES] = {}, r2[LANES] = {}, i2[LANES] = {};
    long j = 0;
    for (; j + LANES <= m; j += LANES)
        for (int l = 0; l < LANES; ++l) {
            const double br = b.re[j + l], bi = b.im[j + l];
            r1[l] += a1.re[j + l] * br - a1.im[j + l] * bi;
            i1[l] += a1.re[j + l] * bi + a1.im[j + l] * br;
            r2[l] += a2.re[j + l] * br - a2.im[j + l] * bi;
            i2[l] += a2.re[j + l] * bi + a2.im[j + l] * br;
        }
    for (; j < m; ++j) {
        const double br = b.re[j], bi = b.im[j];
        r1[0] += a1.re[j] * br - a1.im[j] * bi;
        i1[0] += a1.re[j] * bi + a1.im[j] * br;
        r2[0] += a2.re[j] * br - a2.im[j] * bi;
        i2[0] += a2.re[j] * bi + a2.im[j] * br;
    }
    *s1 = {(r1[0] + r1[1]) + (r1[2] + r1[3]), (i1[0] + i1[1]) + (i1[2] + i1[3])};
    *s2 = {(r2[0] + r2[1]) + (r2[2] + r2[3]), (i2[0] + i2[1]) + (i2[2] + i2[3])};
}

// out[j] = v[j] - s conj(v[m-1-j]) for j = 0..m-1 (out is not v).
void subtract_conjugate_reversed(split out, split v, dcomplex s, long m) {
    const double s_re = s.real(), s_im = s.imag();
    for (long j = 0; j < m; ++j) {
        const double wr = v.re[m - 1 - j], wi = -v.im[m - 1 - j];
        out.re[j] = v.re[j] - (s_re * wr - s_im * wi);
        out.im[j] = v.im[j] - (s_re * wi + s_im * wr);
    }
}

// The arrays of one solve, one-based: r and its reverse rv(i) = r(2N - i), the unknowns, and the
// auxiliary vectors g, h with a second pair that takes each step's update.
struct toeplz_arrays {
    split r, rv, x, g, h, g_next, h_next;
};

size_t toeplz_doubles(int N) {
    return 2 * (2 * size_t(N)) * 2 + 2 * (size_t(N) + 1) * 5;
}

toeplz_arrays lay_out(double* d, int N) {
    toeplz_arrays w;
    split* parts[] = {&w.r, &w.rv, &w.x, &w.g, &w.h, &w.g_next, &w.h_next};
    for (int k = 0; k < 7; ++k) {
        const size_t length = k < 2 ? 2 * size_t(N) : size_t(N) + 1;
        parts[k]->re = d;
        parts[k]->im = d + length;
        d += 2 * length;
    }
    return w;
}

// Step m of the recursion (the system of m + 1 unknowns from that of m). 1 solved (m + 1 = N),
// 0 go on, -1 failed with *failure set.
int toeplz_step(const dcomplex* y, int N, long m, toeplz_arrays& w, const char** failure) {
    const long m1 = m + 1;
    const dcomplex rN = w.r.at(N);
    const dcomplex sxn = dot(w.rv + (N - m), w.x + 1, m) - y[m1];
    const dcomplex sd = dot(w.r + (N + 1), w.g + 1, m) - rN;
    if (is_zero(sd)) {
        *failure = "toeplz-2 singular principal minor";
        return -1;
    }
    const dcomplex xm = divide(sxn, sd);
    w.x.set(m1, xm);
    subtract_reversed(w.x + 1, w.x + 1, xm, w.g + 1, m);
    if (m1 == N) return 1;
    const dcomplex sgn = dot(w.r + (N - m), w.g + 1, m) - w.r.at(N - m1);
    const dcomplex shn = dot(w.rv + (N - m), w.h + 1, m) - w.r.at(N + m1);
    const dcomplex sgd = dot(w.rv + (N + 1), w.h + 1, m) - rN;
    if (is_zero(sgd)) {
        *failure = "toeplz-3 singular principal minor";
        return -1;
    }
    const dcomplex gm = divide(sgn, sgd), hm = divide(shn, sd);
    // g(j) := g(j) - g(m1) h(m1 - j), h(j) := h(j) - h(m1) g(m1 - j), from the values before.
    subtract_reversed(w.g_next + 1, w.g + 1, gm, w.h + 1, m);
    subtract_reversed(w.h_next + 1, w.h + 1, hm, w.g + 1, m);
    w.g_next.set(m1, gm);
    w.h_next.set(m1, hm);
    std::swap(w.g, w.g_next);
    std::swap(w.h, w.h_next);
    return 0;
}

// toeplz_step for a Hermitian r: h = conj(g), shn = conj(sgn), sgd = conj(sd).
int toeplz_step_hermitian(const dcomplex* y, int N, long m, toeplz_arrays& w, const char** failure) {
    const long m1 = m + 1;
    const dcomplex sxn = dot(w.rv + (N - m), w.x + 1, m) - y[m1];
    dcomplex sd, sgn;
    dot2(w.r + (N + 1), w.r + (N - m), w.g + 1, m, &sd, &sgn);
    sd -= w.r.at(N);
    if (is_zero(sd)) {
        *failure = "toeplz-2 singular principal minor";
        return -1;
    }
    const dcomplex xm = divide(sxn, sd);
    w.x.set(m1, xm);
    subtract_reversed(w.x + 1, w.x + 1, xm, w.g + 1, m);
    if (m1 == N) return 1;
    sgn -= w.r.at(N - m1);
    const dcomplex gm = divide(sgn, std::conj(sd));
    subtract_conjugate_reversed(w.g_next + 1, w.g + 1, gm, m);
    w.g_next.set(m1, gm);
    std::swap(w.g, w.g_next);
    return 0;
}

// x(j) := -conj(g(j)) for j = 1..m.
void negated_conjugate(split x, split g, long m) {
    for (long j = 1; j <= m; ++j) {
        x.re[j] = -g.re[j];
        x.im[j] = g.im[j];
    }
}

// The whole recursion for a Yule-Walker system: r Hermitian and y(i) = -r(N + i) for i < N.
// There the unknowns after every step are the negated backward vector, x = -h = -conj(g), bit for
// bit (the same sums and updates with every sign changed), so the steps before the last carry g
// alone; x is formed from g for the last step, whose y(N) lies beyond r, and after a failure.
// 1 solved, -1 failed with *failure set.
int toeplz_yule_walker(const dcomplex* y, int N, toeplz_arrays& w, const char** failure) {
    for (long m = 1; m < N - 1; ++m) {
        const long m1 = m + 1;
        dcomplex sd, sgn;
        dot2(w.r + (N + 1), w.r + (N - m), w.g + 1, m, &sd, &sgn);
        sd -= w.r.at(N);
        if (is_zero(sd)) {
            *failure = "toeplz-2 singular principal minor";
            negated_conjugate(w.x, w.g, m);
            return -1;
        }
        sgn -= w.r.at(N - m1);
        const dcomplex gm = divide(sgn, std::conj(sd));
        subtract_conjugate_reversed(w.g_next + 1, w.g + 1, gm, m);
        w.g_next.set(m1, gm);
        std::swap(w.g, w.g_next);
    }
    negated_conjugate(w.x, w.g, N - 1);
    return toeplz_step_hermitian(y, N, N - 1, w, failure) > 0 ? 1 : -1;
}

bool is_yule_walker(const dcomplex* r, const dcomplex* y, int N) {
    for (long i = 1; i < N; ++i)
        if (y[i] != -r[N + i]) return false;
    return true;
}

bool is_hermitian(const dcomplex* r, int N) {
    if (r[N].imag() != 0.0) return false;
    for (long k = 1; k < N; ++k)
        if (r[N - k] != std::conj(r[N + k])) return false;
    return true;
}

}  // namespace

size_t toeplz_work(int p) {
    return p < 1 ? 0 : (toeplz_doubles(p) + 1) / 2;
}

int toeplz(const dcomplex* r, dcomplex* x, const dcomplex* y, int p, const char** failure, dcomplex* work) {
    const char* reason = nullptr;
    if (!failure) failure = &reason;
    *failure = nullptr;
    const int N = p;
    if (N < 1) {
        *failure = "toeplz - should not arrive here!";
        return 0;
    }
    if (is_zero(r[N])) {
        *failure = "toeplz-1 singular principal minor";
        return 0;
    }
    x[1] = divide(y[1], r[N]);
    if (N == 1) return 0;
    dcomplex* own = nullptr;
    if (!work) {
        own = static_cast<dcomplex*>(alloc_mem(sizeof(dcomplex) * toeplz_work(N)));
        if (!own) {
            *failure = "Memory allocation error in toeplz";
            return 0;
        }
        work = own;
    }
    toeplz_arrays w = lay_out(reinterpret_cast<double*>(work), N);
    for (long i = 1; i <= 2 * N - 1; ++i) {
        w.r.set(i, r[i]);
        w.rv.set(i, r[2 * N - i]);
    }
    for (long j = 1; j <= N; ++j) w.x.set(j, x[j]);
    w.g.set(1, divide(r[N - 1], r[N]));
    w.h.set(1, divide(r[N + 1], r[N]));
    const bool hermitian = is_hermitian(r, N);
    int step = 0;
    if (hermitian && is_yule_walker(r, y, N)) {
        step = toeplz_yule_walker(y, N, w, failure);
    } else {
        const auto step_of = hermitian ? toeplz_step_hermitian : toeplz_step;
        for (long m = 1; m < N && step == 0; ++m) step = step_of(y, N, m, w, failure);
    }
    for (long j = 1; j <= N; ++j) x[j] = w.x.at(j);
    const int result = step > 0 ? 1 : 0;
    if (own) free_mem(own);
    return result;
}

size_t burg_coefficients_work(int p) {
    return p < 1 ? 0 : 2 * size_t(p) + (size_t(p) + 1) + toeplz_work(p);
}

int burg_coefficients(const dcomplex* R, int p, dcomplex* a, const char** failure, dcomplex* work) {
    *failure = nullptr;
    for (int k = 0; k <= p; ++k) a[k] = 0;
    if (p < 1) return 1;
    dcomplex* own = nullptr;
    if (!work) {
        own = static_cast<dcomplex*>(alloc_mem(sizeof(dcomplex) * burg_coefficients_work(p)));
        if (!own) {
            *failure = "Memory allocation error in burg_coefficients";
            return 0;
        }
        work = own;
    }
    // r(p) = R(0), r(p + i) = R(i), r(p - i) = conj(R(i)); y(i) = -R(i).
    dcomplex* r = work;
    dcomplex* y = r + 2 * p;
    r[p] = R[0];
    for (int i = 1; i < p; ++i) {
        r[p + i] = R[i];
        r[p - i] = std::conj(R[i]);
    }
    for (int i = 1; i <= p; ++i) y[i] = -R[i];
    const int solved = toeplz(r, a, y, p, failure, y + p + 1);
    if (own) free_mem(own);
    return solved;
}
