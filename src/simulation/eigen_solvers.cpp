#include "simulation/eigen_solvers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/simplex.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/window_state.h"
#include "data/window_text.h"

namespace {

constexpr int JACOBI_SWEEPS = 10000;
constexpr float JACOBI_CONVERGED = 0.001f;
constexpr int QL_ITERATIONS = 30;

// One Jacobi rotation of the element pair (g, k).
inline void rotate(float& g, float& k, float s, float tau) {
    const float gv = g;
    const float kv = k;
    g = gv - s * (kv + gv * tau);
    k = kv + s * (gv - kv * tau);
}

float off_diagonal_sum(float* const* a, int n) {
    float sm = 0.0f;
    for (int p = 0; p < n - 1; ++p)
        for (int q = p + 1; q < n; ++q) sm += std::fabs(a[p][q]);
    return sm;
}

// Annihilates a[p][q]. The eigenvectors are kept transposed (vt[e] is eigenvector e), so their
// rotation runs along rows.
void jacobi_rotation(float** a, int n, int p, int q, float* d, float* z, float** vt) {
    float h = d[q] - d[p];
    const float theta = h / (2.0f * a[p][q]);
    float t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
    if (theta < 0.0f) t = -t;
    const float c = 1.0f / std::sqrt(1.0f + t * t);
    const float s = t * c;
    const float tau = s / (1.0f + c);
    h = t * a[p][q];
    z[p] -= h;
    z[q] += h;
    d[p] -= h;
    d[q] += h;
    a[p][q] = 0.0f;
    for (int j = 0; j < p; ++j) rotate(a[j][p], a[j][q], s, tau);
    for (int j = p + 1; j < q; ++j) rotate(a[p][j], a[j][q], s, tau);
    for (int j = q + 1; j < n; ++j) rotate(a[p][j], a[q][j], s, tau);
    float* vp = vt[p];
    float* vq = vt[q];
    for (int j = 0; j < n; ++j) rotate(vp[j], vq[j], s, tau);
}

void copy_transposed(float* const* from, float** to, int n) {
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) to[c][r] = from[r][c];
}

// Step i of the accumulation: each column j < i takes g_j = (row i) . (column j) over the first i
// rows and loses g_j x column i there.
void accumulate_column_by_column(float** a, int i) {
    for (int j = 0; j < i; ++j) {
        float g = 0.0f;
        for (int k = 0; k < i; ++k) g += a[i][k] * a[k][j];
        for (int k = 0; k < i; ++k) a[k][j] -= g * a[k][i];
    }
}

// The same step with every column at once, walking rows: row i and column i do not change
// meanwhile, and each g_j is summed in the same order, so the results are the same bit for bit.
void accumulate_rows_together(float** a, int i, float* g) {
    std::memset(g, 0, sizeof(float) * static_cast<size_t>(i));
    for (int k = 0; k < i; ++k) {
        const float aik = a[i][k];
        const float* row = a[k];
        for (int j = 0; j < i; ++j) g[j] += aik * row[j];
    }
    for (int k = 0; k < i; ++k) {
        const float aki = a[k][i];
        float* row = a[k];
        for (int j = 0; j < i; ++j) row[j] -= g[j] * aki;
    }
}

}  // namespace

int16_t JACOBI(HWND window, float** a, int n, float* d, float** v, int* rotations) {
    clear_Q_key();
    *rotations = 0;
    float* b = static_cast<float*>(alloc_mem(sizeof(float) * static_cast<size_t>(n)));
    float* z = b ? static_cast<float*>(alloc_mem(sizeof(float) * static_cast<size_t>(n))) : nullptr;
    float** vt = z ? alloc_fmatrix(n, n) : nullptr;
    auto release = [&] {
        free_fmatrix(vt);
        free_mem(z);
        free_mem(b);
    };
    if (!vt) {
        release();
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        std::memset(vt[i], 0, sizeof(float) * static_cast<size_t>(n));
        vt[i][i] = 1.0f;
        b[i] = d[i] = a[i][i];
        z[i] = 0.0f;
    }
    for (int sweep = 0; sweep < JACOBI_SWEEPS; ++sweep) {
        const float sm = off_diagonal_sum(a, n);
        if (sm < JACOBI_CONVERGED) {
            copy_transposed(vt, v, n);
            release();
            return 1;
        }
        const float tresh = sweep < 4 ? sm / (10.0f * static_cast<float>(n) * static_cast<float>(n)) : 0.0f;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                if (!(std::fabs(a[p][q]) > tresh)) continue;
                jacobi_rotation(a, n, p, q, d, z, vt);
                ++*rotations;
                if (*rotations % 1000 == 0) show_rotation_count(window, *rotations);
                if (is_Q_key_down()) {
                    copy_transposed(vt, v, n);
                    release();
                    return 0;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0f;
        }
    }
    copy_transposed(vt, v, n);
    release();
    warning_box("Too many iterations in routine JACOBI");
    return 0;
}

void tridiagonalize(float** a, int n, float* d, float* e) {
    for (int i = n - 1; i >= 1; --i) {
        const int l = i - 1;
        float h = 0.0f;
        if (l > 0) {
            float scale = 0.0f;
            for (int k = 0; k <= l; ++k) scale += std::fabs(a[i][k]);
            if (scale == 0.0f) {
                e[i] = a[i][l];
            } else {
                for (int k = 0; k <= l; ++k) {
                    a[i][k] /= scale;
                    h += a[i][k] * a[i][k];
                }
                float f = a[i][l];
                float g = f >= 0.0f ? -std::sqrt(h) : std::sqrt(h);
                e[i] = scale * g;
                h -= f * g;
                a[i][l] = f - g;
                f = 0.0f;
                for (int j = 0; j <= l; ++j) {
                    a[j][i] = a[i][j] / h;
                    g = 0.0f;
                    for (int k = 0; k <= j; ++k) g += a[j][k] * a[i][k];
                    for (int k = j + 1; k <= l; ++k) g += a[k][j] * a[i][k];
                    e[j] = g / h;
                    f += e[j] * a[i][j];
                }
                const float hh = f / (h + h);
                for (int j = 0; j <= l; ++j) {
                    f = a[i][j];
                    e[j] = g = e[j] - hh * f;
                    for (int k = 0; k <= j; ++k) a[j][k] -= f * e[k] + g * a[i][k];
                }
            }
        } else {
            e[i] = a[i][l];
        }
        d[i] = h;
    }
    d[0] = 0.0f;
    e[0] = 0.0f;
    // Accumulation of the transformation, into the rows and columns 0..i of a, row by row.
    float* g = static_cast<float*>(alloc_mem(sizeof(float) * static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i) {
        if (d[i] != 0.0f) {
            if (g)
                accumulate_rows_together(a, i, g);
            else
                accumulate_column_by_column(a, i);
        }
        d[i] = a[i][i];
        a[i][i] = 1.0f;
        for (int j = 0; j < i; ++j) a[j][i] = a[i][j] = 0.0f;
    }
    free_mem(g);
}

float safe_hypot(float a, float b) {
    const float absa = std::fabs(a);
    const float absb = std::fabs(b);
    if (absa > absb) {
        const float r = absb / absa;
        return absa * std::sqrt(1.0f + r * r);
    }
    if (absb == 0.0f) return 0.0f;
    const float r = absa / absb;
    return absb * std::sqrt(1.0f + r * r);
}

namespace {

// The first m >= l whose off-diagonal element no longer adds to its neighbours' diagonal; n - 1
// when there is none. The sum is formed and compared in double precision.
int split_point(const float* d, const float* e, int l, int n) {
    for (int m = l; m < n - 1; ++m) {
        const float dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
        if (static_cast<double>(std::fabs(e[m])) + static_cast<double>(dd) == static_cast<double>(dd))
            return m;
    }
    return n - 1;
}

// Rotates columns i and i + 1 of the eigenvectors, held as rows of a transposed copy (each
// rotation then runs through two contiguous rows).
struct rotate_rows {
    float** zt;
    int n;
    void operator()(int i, float s, float c) const {
        float* zi = zt[i];
        float* zi1 = zt[i + 1];
        for (int k = 0; k < n; ++k) {
            const float fk = zi1[k];
            zi1[k] = s * zi[k] + c * fk;
            zi[k] = c * zi[k] - s * fk;
        }
    }
};
// The same in the matrix itself, when there is no room for the copy.
struct rotate_columns {
    float** z;
    int n;
    void operator()(int i, float s, float c) const {
        for (int k = 0; k < n; ++k) {
            const float fk = z[k][i + 1];
            z[k][i + 1] = s * z[k][i] + c * fk;
            z[k][i] = c * z[k][i] - s * fk;
        }
    }
};

// One implicit-shift QL sweep over rows l..m. False when it ended early on a zero rotation (the
// sweep is then repeated).
template <class Rotate>
bool ql_sweep(float* d, float* e, int l, int m, const Rotate& rotate) {
    float g = (d[l + 1] - d[l]) / (2.0f * e[l]);
    float r = safe_hypot(g, 1.0f);
    g = d[m] - d[l] + e[l] / (g + (g >= 0.0f ? std::fabs(r) : -std::fabs(r)));
    float s = 1.0f;
    float c = 1.0f;
    float p = 0.0f;
    for (int i = m - 1; i >= l; --i) {
        const float f = s * e[i];
        const float b = c * e[i];
        e[i + 1] = r = safe_hypot(f, g);
        if (r == 0.0f) {
            d[i + 1] -= p;
            e[m] = 0.0f;
            return false;
        }
        s = f / r;
        c = g / r;
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0f * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        rotate(i, s, c);
    }
    d[l] -= p;
    e[l] = g;
    e[m] = 0.0f;
    return true;
}

template <class Rotate>
int16_t tridiagonal_ql(float* d, float* e, int n, const Rotate& rotate) {
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    if (n > 0) e[n - 1] = 0.0f;
    for (int l = 0; l < n; ++l) {
        int iterations = 0;
        for (;;) {
            const int m = split_point(d, e, l, n);
            if (m == l) break;
            if (iterations++ == QL_ITERATIONS) {
                warning_box("Too many iterations in routine TridiagonalQL");
                return 0;
            }
            ql_sweep(d, e, l, m, rotate);
        }
    }
    return 1;
}

}  // namespace

int16_t TridiagonalQL(float* d, float* e, int n, float** z) {
    float** zt = n > 0 ? alloc_fmatrix(n, n) : nullptr;
    if (!zt) return tridiagonal_ql(d, e, n, rotate_columns{z, n});
    copy_transposed(z, zt, n);
    const int16_t result = tridiagonal_ql(d, e, n, rotate_rows{zt, n});
    copy_transposed(zt, z, n);
    free_fmatrix(zt);
    return result;
}

void show_rotation_count(HWND window, int rotations) {
    window_readout readout(window, readout_font::command_line);
    if (!readout) return;
    const readout_metrics& m = readout.metrics();
    readout.clear_band(draw_width - 21 * m.caps_width, toolbar_height + m.line_height, draw_width,
                       toolbar_height + 2 * m.line_height);
    char text[64];
    std::snprintf(text, sizeof text, "Matrix Rotations % 9d K", rotations / 1000);
    readout.text_at(draw_width - 21 * m.caps_width, toolbar_height + m.line_height, text);
}
