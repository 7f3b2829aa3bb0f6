#include "processing/linear_prediction.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/services.h"
#include "platform/system.h"
#include "processing/data_walk.h"
#include "processing/zero_fill.h"

// LAPACK's zheev_ (Fortran calling convention: every argument by address, the lengths of the two
// character arguments appended). The library is opened when the first matrix is diagonalised and
// kept for the run: a run that predicts nothing never loads it.
using zheev_function = void (*)(const char* jobz, const char* uplo, const int* n, dcomplex* a, const int* lda,
                                double* w, dcomplex* work, const int* lwork, double* rwork, int* info,
                                size_t jobz_length, size_t uplo_length);

// LAPACK's zgeev_ (eigenvalues of a general complex matrix), for the roots of the prediction
// polynomial.
using zgeev_function = void (*)(const char* jobvl, const char* jobvr, const int* n, dcomplex* a,
                                const int* lda, dcomplex* w, dcomplex* vl, const int* ldvl, dcomplex* vr,
                                const int* ldvr, dcomplex* work, const int* lwork, double* rwork, int* info,
                                size_t jobvl_length, size_t jobvr_length);

int LNpts = 2;
int LNmdim = 64;
int LNnsig = -1;
int LNdirection = 0;

namespace {

LN_dialog_fn LN_dialog = nullptr;

// Backward module state.
int FirstPoint = 1;
int matDimen = 64;
int maxNumSig = -1;
// Forward module state.
long first_point = 0;
long last_point = 0;
int ndim = 64;
int nsig = -1;

// The debug trace of forward prediction, created in the current folder.
constexpr const char* TRACE_FILE = "LP_FOR.DBG";

int magnitude(int n) {
    return n < 0 ? (n == INT_MIN ? INT_MAX : -n) : n;
}

// ---- The reference case of the trace: order 4 -------------------------------------------------

constexpr int REFERENCE_ORDER = 4;
// Column-major: entry (row, column) at [column * 4 + row].
const dcomplex REFERENCE_MATRIX[16] = {
    {2196.356463, 0},
    {899.207996, -1509.295954},
    {-463.020543, -1259.393309},
    {-1048.27566, -426.451403},
    {899.207996, 1509.295954},
    {1472.304918, 0},
    {680.104518, -919.907311},
    {-194.283428, -887.38503},
    {-463.020543, 1259.393309},
    {680.104518, 919.907311},
    {932.779649, 0},
    {453.211362, -590.398676},
    {-1048.27566, 426.451403},
    {-194.283428, 887.38503},
    {453.211362, 590.398676},
    {646.853235, 0},
};
const double REFERENCE_EIGENVALUES[4] = {0.000007, 5.446599, 146.773351, 5096.074308};
const dcomplex REFERENCE_E[4] = {
    {-0.003616, 0.001499}, {-0.051715, -0.016064}, {-0.811521, -0.198907}, {-2273.496314, -1004.19937}};
const dcomplex REFERENCE_COEFFICIENTS[4] = {
    {0.876065, -3.372099}, {4.360565, 2.316723}, {-2.24897, 2.546486}, {-0.528514, -0.787471}};

double part_difference(dcomplex p, dcomplex q) {
    return std::fabs(p.real() - q.real()) + std::fabs(p.imag() - q.imag());
}

// Keeps a full copy of the M x M matrix (column-major, upper triangle given) and writes its
// difference from the reference over the entries the reference has. Null without memory.
dcomplex* testInputMatrix(int M, const dcomplex* mat, std::FILE* trace) {
    dcomplex* kept = alloc_zcvector(long(M) * M);
    if (!kept) return nullptr;
    for (int l = 0; l < M; ++l)
        for (int m = 0; m <= l; ++m) {
            kept[l * M + m] = mat[l * M + m];
            kept[m * M + l] = std::conj(mat[l * M + m]);
        }
    const int r = std::min(M, REFERENCE_ORDER);
    double difference = 0;
    for (int l = 0; l < r; ++l)
        for (int m = 0; m < r; ++m)
            difference += part_difference(kept[l * M + m], REFERENCE_MATRIX[l * REFERENCE_ORDER + m]);
    std::fprintf(trace, "\n\nDifference between input matrix and standard is: %f\n", difference);
    return kept;
}

// Compares the eigenvalues with the reference and U D U^H with the kept input matrix; frees the
// kept matrix. 0 done, -1 when a scratch matrix could not be had.
int testEigenStuff(int M, const double* w, const dcomplex* z, dcomplex* kept, std::FILE* trace) {
    const int r = std::min(M, REFERENCE_ORDER);
    double difference = 0;
    for (int i = 0; i < r; ++i) difference += std::fabs(w[i] - REFERENCE_EIGENVALUES[i]);
    std::fprintf(trace, "Difference between eigenvalues and standard is %f\n", difference);

    const long size = long(M) * M;
    struct scratch {
        const char* failure;
        dcomplex* block;
    } s[] = {
        {"unable to allocate diag memory in testEigenStuff\n", nullptr},
        {"unable to allocate ua memory in testEigenStuff\n", nullptr},
        {"unable to allocate u memory in testEigenStuff\n", nullptr},
        {"unable to allocate mtmp memory in testEigenStuff\n", nullptr},
        {"unable to allocate mres memory in testEigenStuff\n", nullptr},
    };
    int result = 0;
    for (auto& m : s) {
        m.block = alloc_zcvector(size);
        if (!m.block) {
            warning_box(m.failure);
            result = -1;
            break;
        }
    }
    if (result == 0) {
        dcomplex *diag = s[0].block, *ua = s[1].block, *u = s[2].block, *mtmp = s[3].block,
                 *mres = s[4].block;
        // Column-major throughout: u the eigenvectors, ua = U^H, diag = D.
        for (int j = 0; j < M; ++j) {
            diag[j * M + j] = w[j];
            for (int i = 0; i < M; ++i) {
                u[j * M + i] = z[j * M + i];
                ua[i * M + j] = std::conj(z[j * M + i]);
            }
        }
        for (int j = 0; j < M; ++j)  // mtmp = U D
            for (int i = 0; i < M; ++i) mtmp[j * M + i] = u[j * M + i] * diag[j * M + j];
        for (int j = 0; j < M; ++j)  // mres = mtmp U^H
            for (int i = 0; i < M; ++i) {
                dcomplex sum = 0;
                for (int k = 0; k < M; ++k) sum += mtmp[k * M + i] * ua[j * M + k];
                mres[j * M + i] = sum;
            }
        double total = 0;
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < M; ++j) {
                const dcomplex in = kept[j * M + i], out = mres[j * M + i];
                if (std::fabs(in.real() - out.real()) > 0.001)
                    std::fprintf(trace, "real (%d %d): %f %f\n", i, j, in.real(), out.real());
                if (std::fabs(in.imag() - out.imag()) > 0.001)
                    std::fprintf(trace, "imag (%d %d): %f %f\n", i, j, in.imag(), out.imag());
                total += part_difference(in, out);
            }
        std::fprintf(trace, "Difference between input matrix and standard is:\t%f\n", total);
    }
    for (auto& m : s) free_zcvector(m.block);
    free_zcvector(kept);
    return result;
}

void testEVector(int K, const dcomplex* c, std::FILE* trace) {
    double difference = 0;
    for (int f = 0; f < std::min(K, REFERENCE_ORDER); ++f)
        difference += part_difference(c[f], REFERENCE_E[f]);
    std::fprintf(trace, "Difference between e and standard is:\t%f\n", difference);
}

void testLPCoefs(int M, const dcomplex* a, std::FILE* trace) {
    double difference = 0;
    for (int j = 0; j < std::min(M, REFERENCE_ORDER); ++j)
        difference += part_difference(a[j], REFERENCE_COEFFICIENTS[j]);
    std::fprintf(trace, "Difference between LP coefs and standard is:\t%f\n", difference);
}

// ---- The prediction --------------------------------------------------------------------------

// The work block of one prediction of order M.
struct work_block {
    void* memory = nullptr;
    dcomplex* mat =
        nullptr;  // M x M, column-major: the normal matrix, then its eigenvectors; later the companion matrix
    dcomplex* gram = nullptr;   // (M + 1) x (M + 1): the normal matrix with the right-hand side beside it
    dcomplex* work = nullptr;   // 4M
    dcomplex* c = nullptr;      // M
    dcomplex* b = nullptr;      // M
    dcomplex* a = nullptr;      // M: the prediction coefficients
    dcomplex* h = nullptr;      // M: the right-hand side of the normal equations
    dcomplex* roots = nullptr;  // M
    double* w = nullptr;        // M: the eigenvalues
    double* rwork = nullptr;    // 4M

    bool get(int M) {
        const size_t m = size_t(M);
        memory = alloc_mem(sizeof(dcomplex) * (m * m + (m + 1) * (m + 1) + 9 * m) + sizeof(double) * 5 * m);
        if (!memory) return false;
        mat = static_cast<dcomplex*>(memory);
        gram = mat + m * m;
        work = gram + (m + 1) * (m + 1);
        c = work + 4 * m;
        b = c + m;
        a = b + m;
        h = a + m;
        roots = h + m;
        w = reinterpret_cast<double*>(roots + m);
        rwork = w + m;
        return true;
    }
    ~work_block() { free_mem(memory); }
};

// The Hermitian matrix G(m, l) = sum over w < rows of conj(y[m + w]) y[l + w] of order `order`
// (column-major, both triangles): the normal matrix of the least-squares system whose row w is
// y[w] ... y[w + order - 1]. The first row is summed, every other row follows from the one before
// it. Reads y[0] to y[order + rows - 2].
void build_gram(const dcomplex* y, int order, long rows, dcomplex* g) {
    const size_t n = size_t(order);
    for (int l = 0; l < order; ++l) {
        double re = 0, im = 0;
        const dcomplex* u = y + l;
        for (long w = 0; w < rows; ++w) {
            re += y[w].real() * u[w].real() + y[w].imag() * u[w].imag();
            im += y[w].real() * u[w].imag() - y[w].imag() * u[w].real();
        }
        g[size_t(l) * n] = {re, im};
    }
    for (int m = 1; m < order; ++m)
        for (int l = m; l < order; ++l)
            g[size_t(l) * n + m] = g[size_t(l - 1) * n + (m - 1)] - std::conj(y[m - 1]) * y[l - 1] +
                                   std::conj(y[m - 1 + rows]) * y[l - 1 + rows];
    for (int l = 0; l < order; ++l)
        for (int m = l + 1; m < order; ++m) g[size_t(l) * n + m] = std::conj(g[size_t(m) * n + l]);
}

// The M x M block of the order-(M + 1) matrix g that starts at row and column `from` into mat,
// upper triangle only (the solver reads no more), with its trace.
void take_normal_matrix(const dcomplex* g, int M, int from, dcomplex* mat, std::FILE* trace) {
    const size_t n = size_t(M) + 1;
    std::fill(mat, mat + size_t(M) * size_t(M), dcomplex(0));
    for (int l = 0; l < M; ++l)
        for (int m = 0; m <= l; ++m) mat[size_t(l) * M + m] = g[size_t(l + from) * n + (m + from)];
    if (!trace) return;
    std::fprintf(trace, "Before diagonalize call --  first row of data matrix.\r\n");
    for (int l = 0; l < M; ++l)
        std::fprintf(trace, "cmat[%d][%d].r = %f     cmat[%d][%d].i = %f\r\n", 0, l,
                     mat[size_t(l) * M].real(), 0, l, mat[size_t(l) * M].imag());
    std::fprintf(trace, "\r\n\r\nBefore diagonalize call --  upper half of data matrix.\r\n");
    for (int m = 1; m < M; ++m)
        for (int l = m; l < M; ++l) {
            const dcomplex v = mat[size_t(l) * M + m];
            std::fprintf(trace, "cmat[%d][%d].r = %f    cmat[%d][%d].i = %f\r\n", m, l, v.real(), m, l,
                         v.imag());
        }
}

// Eigenvalues this far below the largest are rounding noise of the normal matrix: such components
// carry no signal, and dividing by them would only amplify the noise.
constexpr double NEGLIGIBLE_EIGENVALUE = 1e-13;

// The least-squares solution restricted to the K strongest eigen-components of the normal matrix:
// c(f) = (z(M-1-f)^H y) / l(M-1-f), then b = sum of z(M-1-f) c(f) (a truncated singular-value
// solution of the data system, whose singular values are the roots of these eigenvalues).
void project(const work_block& k, int M, int K, const dcomplex* y) {
    const double floor = k.w[M - 1] * NEGLIGIBLE_EIGENVALUE;
    for (int f = 0; f < K; ++f) {
        const dcomplex* z = k.mat + size_t(M - 1 - f) * M;
        const double l = k.w[M - 1 - f];
        double re = 0, im = 0;
        for (int w = 0; w < M; ++w) {
            re += z[w].real() * y[w].real() + z[w].imag() * y[w].imag();
            im += z[w].real() * y[w].imag() - z[w].imag() * y[w].real();
        }
        k.c[f] = l > floor && l > 0 ? dcomplex(re, im) / l : dcomplex(0);
    }
    for (int e = 0; e < M; ++e) {
        dcomplex sum = 0;
        for (int f = 0; f < K; ++f) sum += k.mat[size_t(M - 1 - f) * M + e] * k.c[f];
        k.b[e] = sum;
    }
}

bool diverged(dcomplex v) {
    const double r = v.real(), i = v.imag();
    return std::isnan(r) || std::isnan(i) || r > 1e35 || r < -1e35 || i > 1e35 || i < -1e35;
}

outcome report_divergence() {
    return fail_with_box("Serious data divergence, predicting terminated");
}

outcome no_data_to_predict() {
    return outcome::failed("LN: there is no data set to predict.", told_by::status);
}

outcome no_memory_to_predict() {
    return outcome::failed("LN: there is no memory for the prediction's work copy.", told_by::status);
}

// The row count of the level's table, or 0 when it is absent.
long rows_of_level(int level) {
    const level_tables t = current_tables();
    if (level == LEVEL_NONE) return t.current ? 1 : 0;
    return shape_of(t, level).rows();
}

// Copies every vector of the level into `work` (len points a row, zero beyond): points below
// `zeroed` stay zero.
void copy_into(dcomplex** work, long n, long zeroed) {
    long r = 0;
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        dcomplex* x = work[r++];
        for (long i = std::max(0L, zeroed); i < n; ++i) x[i] = dcomplex(row[i].real(), row[i].imag());
    });
}

}  // namespace

// ---- Parameters --------------------------------------------------------------------------------

void set_LN_points(int n) {
    LNpts = magnitude(n);
}
void set_LN_mdim(int n) {
    LNmdim = n <= 0 ? -1 : n;
}
void set_LN_nsig(int n) {
    // -1 is the automatic count, which a macro must be able to go back to.
    LNnsig = n == -1 ? -1 : magnitude(n);
}
void set_LN_direction(int forward) {
    LNdirection = forward;
}

void set_LN_dialog(LN_dialog_fn dialog) {
    LN_dialog = dialog;
}

// ---- The eigen-solver and the number of signals --------------------------------------------------

namespace {

constexpr const char* CANNOT_LOAD = "Cannot load %s from the LAPACK library %s";

template <class Function>
Function lapack_function(const char* name) {
    const auto found = reinterpret_cast<Function>(find_symbol(load_library(KAVO_LAPACK_LIBRARY), name));
    if (!found) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, CANNOT_LOAD, name, KAVO_LAPACK_LIBRARY);
        warning_box(message_buffer);
    }
    return found;
}

zheev_function lapack_zheev() {
    static const zheev_function zheev = lapack_function<zheev_function>("zheev_");
    return zheev;
}

zgeev_function lapack_zgeev() {
    static const zgeev_function zgeev = lapack_function<zgeev_function>("zgeev_");
    return zgeev;
}

}  // namespace

int hermitian_eigen(int M, dcomplex* a, double* w, dcomplex* work, double* rwork) {
    const zheev_function zheev = lapack_zheev();
    if (!zheev) return -1;
    const int lwork = 4 * M;
    int info = 0;
    zheev("V", "U", &M, a, &M, w, work, &lwork, rwork, &info, 1, 1);
    return info;
}

int signal_count(const double* l, int M, int K) {
    if (K > 0) return K;
    if (M <= 4) return M;
    // The gap is measured as the ratio of neighbouring eigenvalues (the squares of the data's
    // singular values): signals stand apart from the noise by a factor, whatever their size, and
    // a strong line would otherwise always win over the weaker ones beside it. Values lost in
    // rounding count as that floor, so that they show no gaps among themselves.
    const double floor = std::max(l[M - 1] * NEGLIGIBLE_EIGENVALUE, DBL_MIN);
    const auto at = [&](int i) { return std::max(l[i], floor); };
    int best = 1;
    double widest = at(M - 1) / at(M - 2);
    for (int k = 2; k < M; ++k) {
        const double gap = at(M - k) / at(M - k - 1);
        if (gap > widest) {
            widest = gap;
            best = k;
        }
    }
    return best;
}

bool roots_inside_unit_circle(int M, const dcomplex* a, dcomplex* c) {
    // The step-down (Schur-Cohn) recursion on the monic polynomial c[0] = 1, c[j + 1] = -a[j]:
    // its roots all lie inside the unit circle exactly when every reflection coefficient, the last
    // coefficient of each lower degree, has a magnitude below 1.
    c[0] = 1;
    for (int j = 0; j < M; ++j) c[j + 1] = -a[j];
    for (int m = M; m >= 1; --m) {
        const dcomplex k = c[m];
        const double kk = std::norm(k);
        if (!(kk < 1.0)) return false;
        const double d = 1.0 - kk;
        for (int j = 1, l = m - 1; j <= l; ++j, --l) {
            const dcomplex cj = c[j], cl = c[l];
            c[j] = (cj - k * std::conj(cl)) / d;
            if (l != j) c[l] = (cl - k * std::conj(cj)) / d;
        }
    }
    return true;
}

int polynomial_roots(int M, const dcomplex* a, dcomplex* companion, dcomplex* roots, dcomplex* work,
                     int lwork, double* rwork) {
    const zgeev_function zgeev = lapack_zgeev();
    if (!zgeev) return -1;
    std::fill(companion, companion + size_t(M) * size_t(M), dcomplex(0));
    for (int j = 0; j < M; ++j) companion[size_t(j) * M] = a[j];
    for (int i = 1; i < M; ++i) companion[size_t(i - 1) * M + i] = 1.0;
    int info = 0, one = 1;
    dcomplex none;
    zgeev("N", "N", &M, companion, &M, roots, &none, &one, &none, &one, work, &lwork, rwork, &info, 1, 1);
    return info;
}

bool keep_roots_inside(int M, dcomplex* a, dcomplex* roots) {
    bool reflected = false;
    for (int i = 0; i < M; ++i) {
        const double r2 = std::norm(roots[i]);
        if (r2 > 1.0) {
            roots[i] /= r2;  // 1 / conj(r): the same frequency, the decay of the growth
            reflected = true;
        }
    }
    if (!reflected) return false;
    // The monic polynomial of the roots, q(z) = z^M + q[1] z^(M-1) + ... + q[M], built in a,
    // whose recursion predicts x[p] = -(q[1] x[p-1] + ... + q[M] x[p-M]).
    for (int j = 0; j < M; ++j) a[j] = 0;
    for (int i = 0; i < M; ++i) {
        // Multiply by (z - r): q[j] := q[j] - r q[j-1], from the highest index down (q[0] = 1).
        for (int j = i; j >= 1; --j) a[j] -= roots[i] * a[j - 1];
        a[0] -= roots[i];
    }
    for (int j = 0; j < M; ++j) a[j] = -a[j];
    return true;
}

// ---- Backward ------------------------------------------------------------------------------------

void setLinPredFrst(int points, int M, int K) {
    FirstPoint = points == INT_MIN ? INT_MIN : points - 1;  // the check refuses it either way
    matDimen = M;
    maxNumSig = K;
}

void getLinPredFrst(int* points, int* M, int* K) {
    *points = FirstPoint + 1;
    *M = matDimen;
    *K = maxNumSig;
}

namespace {

// The order's eigen-solutions cost its cube: 512 takes a second or two, 4096 minutes, long past
// any order that prediction of measured data calls for.
constexpr int MAX_LP_ORDER = 512;

outcome refuse_order(int order) {
    return fail_with_box(
        formatted_text("Points to use (ndim): %d\nmust be at most %d", order, MAX_LP_ORDER).c_str());
}

}  // namespace

outcome checkLinPredFrst(long npt) {
    if (matDimen > MAX_LP_ORDER) return refuse_order(matDimen);
    if (matDimen < 1) {
        // An order below one would give the matrix and the work block no size.
        return fail_with_box(formatted_text("matDimen = %d\nmatDimen less than one", matDimen).c_str());
    }
    if (maxNumSig > matDimen) return fail_with_box("maxNumSig greater than matDimen");
    if (FirstPoint < 0) return fail_with_box("First point less than zero");
    if (npt - FirstPoint <= 2L * matDimen) {
        return fail_with_box(formatted_text("matDimen = %d\nnpt = %ld\nFirstPoint = %d\n"
                                            "matDimen * 2     is greater than     npt - FirstPoint"
                                            "\n\nThe matrix math fails in this case.",
                                            matDimen, npt, FirstPoint)
                                 .c_str());
    }
    return outcome::done();
}

outcome linPredFrst(long npt, dcomplex* x) {
    const int M = matDimen, F = FirstPoint, S = F + 2;
    work_block k;
    if (!k.get(M)) return fail_with_box("Memory allocation error in linPredFrst.");
    // Every equation x[p] = sum over j of a[j] x[p + 1 + j] that the measured points after F
    // give, p = F + 1 ... npt - 1 - M, solved in the least-squares sense: the normal matrix of the
    // columns x[p + 1 + j] with the column x[p] in front of them.
    const long rows = npt - 1 - M - F;
    build_gram(x + S - 1, M + 1, rows, k.gram);
    take_normal_matrix(k.gram, M, 1, k.mat, nullptr);
    for (int j = 0; j < M; ++j) k.h[j] = k.gram[size_t(j + 1)];  // column 0, rows 1..M
    if (hermitian_eigen(M, k.mat, k.w, k.work, k.rwork) != 0)
        return fail_with_box("Failed to diagonalize data matrix");
    const int K = std::clamp(signal_count(k.w, M, maxNumSig), 0, M);
    project(k, M, K, k.h);
    std::copy(k.b, k.b + M, k.a);
    for (int p = F; p >= 0; --p) {
        double re = 0, im = 0;
        const dcomplex* y = x + p + 1;
        for (int j = 0; j < M; ++j) {
            re += k.a[j].real() * y[j].real() - k.a[j].imag() * y[j].imag();
            im += k.a[j].real() * y[j].imag() + k.a[j].imag() * y[j].real();
        }
        x[p] = {re, im};
        if (diverged(x[p])) return report_divergence();
    }
    return outcome::done();
}

outcome backward_LP(int points, int M, int K) {
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_3D)
        return refuse_level("Backwards Linear Prediction not supported in Arrayed Mode leve %d", level);
    const long n = headerA.points[0];
    const long rows = rows_of_level(level);
    if (rows < 1 || n < 1) return no_data_to_predict();
    dcomplex** work = alloc_zcvmx(rows, n);
    if (!work) return no_memory_to_predict();
    copy_into(work, n, points);
    setLinPredFrst(points, M, K);
    if (const outcome checked = checkLinPredFrst(n); !checked) {
        warning_box("Failed checkLinPredFrst");
        free_zcvmx(work);
        return checked;
    }
    for (long r = 0; r < rows; ++r)
        if (const outcome predicted = linPredFrst(n, work[r]); !predicted) {
            warning_box("Failed linPredFrst");
            free_zcvmx(work);
            return predicted;
        }
    if (get_debug_messages()) {
        float largest = 0, total = 0;
        long r = 0;
        for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
            const dcomplex* x = work[r++];
            for (long i = 0; i < points; ++i) {
                const float dr = std::fabs(float(x[i].real()) - row[i].real());
                const float di = std::fabs(float(x[i].imag()) - row[i].imag());
                largest = std::max({largest, dr, di});
                total += dr + di;
            }
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "Maximum deviation  %f \nTotal deviation %f \nfrom original values", largest,
                          total);
            warning_box(message_buffer);
        });
    }
    long r = 0;
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        const dcomplex* x = work[r++];
        for (long i = 0; i < points; ++i) row[i] = fcomplex(float(x[i].real()), float(x[i].imag()));
    });
    free_zcvmx(work);
    return outcome::done();
}

// ---- Forward -------------------------------------------------------------------------------------

void setLinPredLast(long npt, long last, int M, int K) {
    first_point = npt - 1;
    last_point = last - 1;
    ndim = M;
    nsig = K;
}

void getLinPredLast(long* first, long* last, int* M, int* K) {
    *first = first_point + 1;
    *last = last_point + 1;
    *M = ndim;
    *K = nsig;
}

outcome checkLinPredLast(long npt) {
    if (ndim > MAX_LP_ORDER) return refuse_order(ndim);
    if (ndim < 1) {
        // An order below one would give the matrix and the work block no size.
        return fail_with_box(formatted_text("Points to use (ndim): %d\nmust be at least 1", ndim).c_str());
    }
    if (nsig > ndim)
        return fail_with_box(
            "The maximum number of signals (nsig)\n"
            "is larger than the data size selected (mdim)\n"
            "to use for prediction");
    if (first_point > last_point) return fail_with_box("The last point is less than the first point");
    if (first_point > npt) return fail_with_box("The first point to use is past the end of the data set");
    if (2L * ndim - 1 > npt) {
        return fail_with_box(
            formatted_text("Points to use (ndim): %d\nmust be less than = %ld", ndim, (npt + 1) / 2).c_str());
    }
    if (npt < ndim + 1) {
        // The first prediction (of the last measured point) needs ndim points before it.
        return fail_with_box(
            formatted_text("Points to use (ndim): %d\nneeds at least %ld points", ndim, long(ndim) + 1)
                .c_str());
    }
    return outcome::done();
}

outcome linPredLast(long npt, dcomplex* x) {
    const int M = ndim;
    std::FILE* trace = get_debug_messages() ? std::fopen(TRACE_FILE, "w+b") : nullptr;
    struct closer {
        std::FILE*& f;
        ~closer() {
            if (f) std::fclose(f);
        }
    } close_trace{trace};
    work_block k;
    if (!k.get(M)) return fail_with_box("Failed memory allocation in linPredLast");
    // Every equation x[t] = sum over j of a[j] x[t - 1 - j] of the measured points, t = M ... npt - 1,
    // solved in the least-squares sense: the normal matrix of the columns x[t - M] ... x[t - 1]
    // with the column x[t] after them (so b[M - 1 - j] = a[j]).
    build_gram(x, M + 1, npt - M, k.gram);
    take_normal_matrix(k.gram, M, 0, k.mat, trace);
    for (int j = 0; j < M; ++j) k.h[j] = k.gram[size_t(M) * (M + 1) + j];  // column M, rows 0..M-1
    dcomplex* kept = trace ? testInputMatrix(M, k.mat, trace) : nullptr;
    if (hermitian_eigen(M, k.mat, k.w, k.work, k.rwork) != 0) {
        free_zcvector(kept);
        return fail_with_box("Failed to diagonalize data matrix in linPredLast");
    }
    if (kept) testEigenStuff(M, k.w, k.mat, kept, trace);
    if (trace) {
        std::fprintf(trace, "\r\n\r\nAfter diagonalize call --  eigenvalues.\r\n");
        for (int i = 0; i < M; ++i) std::fprintf(trace, "egvl[ %d ] = %f\r\n", i, k.w[i]);
        std::fprintf(trace, "\r\n\r\nAfter diagonalize call --  eigen vectors.\r\n");
        for (int i = 0; i < M; ++i)
            for (int w = 0; w < M; ++w) {
                const dcomplex v = k.mat[size_t(M - 1 - i) * M + w];
                std::fprintf(trace, "cmat[%d][%d].r = %f    cmat[%d][%d].i = %f\r\n", i, w, v.real(), i, w,
                             v.imag());
            }
    }
    const int K = std::clamp(signal_count(k.w, M, nsig), 0, M);
    project(k, M, K, k.h);
    if (trace) testEVector(K, k.c, trace);
    for (int j = 0; j < M; ++j) k.a[j] = k.b[M - 1 - j];
    if (trace) testLPCoefs(M, k.a, trace);
    // A root of the prediction polynomial outside the unit circle is a signal that grows without
    // end; the measured decay has none, so such roots are reflected inside before predicting.
    // The roots are looked for only when a quick test finds one outside; the normal matrix's room
    // serves the solver as work area.
    if (!roots_inside_unit_circle(M, k.a, k.work)) {
        const int room = int(std::min<long>((long(M) + 1) * (long(M) + 1), INT_MAX));
        if (polynomial_roots(M, k.a, k.mat, k.roots, k.gram, room, k.rwork) != 0)
            return fail_with_box("Failed to find the roots of the prediction polynomial in linPredLast");
        keep_roots_inside(M, k.a, k.roots);
    }
    for (long p = first_point; p <= last_point; ++p) {
        double re = 0, im = 0;
        const dcomplex* y = x + p - 1;  // y[-j] = x[p - 1 - j]
        for (int j = 0; j < M; ++j) {
            const dcomplex v = *(y - j);
            re += k.a[j].real() * v.real() - k.a[j].imag() * v.imag();
            im += k.a[j].real() * v.imag() + k.a[j].imag() * v.real();
        }
        x[p] = {re, im};
        if (diverged(x[p])) {
            std::fill(x + p, x + last_point + 1, dcomplex(0));
            return report_divergence();
        }
    }
    return outcome::done();
}

outcome forward_LP(int M, int K) {
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_3D)
        return refuse_level("Forward Linear Prediction not supported in Arrayed Mode level %d", level);
    const long n = headerA.points[0];
    const long rows = rows_of_level(level);
    if (!show.cvNMRdata || rows < 1 || n < 1) return no_data_to_predict();
    if (n > INT_MAX / 2) return outcome::failed("LN: the data set is too long to extend.", told_by::status);
    dcomplex** work = alloc_zcvmx(rows, 2 * n);
    if (!work) return no_memory_to_predict();
    copy_into(work, n, 0);
    setLinPredLast(n, 2 * n, M, K);
    if (const outcome checked = checkLinPredLast(n); !checked) {
        warning_box("Failed checkLinPredLast call");
        free_zcvmx(work);
        return checked;
    }
    for (long r = 0; r < rows; ++r)
        if (const outcome predicted = linPredLast(n, work[r]); !predicted) {
            warning_box("Failed linPredLast call");
            free_zcvmx(work);
            return predicted;
        }
    // The new table is filled before the old one is released: without memory the data set stays.
    long r = 0;
    const resize_result done =
        replace_rows(2 * n, LEVELS_0_TO_3, new_current::at_position, [&](const fcomplex*, fcomplex* new_row) {
            const dcomplex* x = work[r++];
            for (long i = 0; i < 2 * n; ++i) new_row[i] = fcomplex(float(x[i].real()), float(x[i].imag()));
        });
    free_zcvmx(work);
    if (done != RESIZE_DONE) return fail_with_box("Failed to allocate memory for new data set.");
    headerA.points[0] = int(2 * n);
    return outcome::done();
}

// ---- The command ---------------------------------------------------------------------------------

outcome do_linear_prediction(HWND window) {
    // A NaN makes the data matrix one no diagonalization takes: the count says why, before any dialog.
    if (const outcome finite = refuse_nonfinite_in_set("Linear prediction"); !finite) return finite;
    if (!is_macro_or_link_running() && !(LN_dialog && LN_dialog(window) == 1))
        return outcome::cancelled("LN: no linear prediction was made.");
    if (!macro_running) begin_wait_cursor();
    char text[96];
    outcome done;
    if (LNdirection == 1) {
        done = forward_LP(LNmdim, LNnsig);
        std::snprintf(text, sizeof text, "forward %d %d", LNmdim, LNnsig);
    } else {
        done = backward_LP(LNpts, LNmdim, LNnsig);
        std::snprintf(text, sizeof text, "backward %d %d %d", LNpts, LNmdim, LNnsig);
    }
    log_command(text);
    if (!macro_running) end_wait_cursor();
    // A prediction that was not made (refused for its parameters, diverging, or LAPACK missing)
    // has been told and fails the command, so that a macro or link stops there.
    // The box that said which function LAPACK lacks is the reason.
    if (!done) {
        const char* missing = !lapack_zheev()                       ? "zheev_"
                              : LNdirection == 1 && !lapack_zgeev() ? "zgeev_"
                                                                    : nullptr;
        if (missing) {
            return outcome::failed(formatted_text(CANNOT_LOAD, missing, KAVO_LAPACK_LIBRARY)).as_shown();
        }
    }
    return done;
}
