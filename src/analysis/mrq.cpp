#include "analysis/mrq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "data/dataset.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "platform/system.h"

namespace {

// What mrq_step keeps from the first call of a fit to its last.
struct step_state {
    int mfit = 0;
    double ochisq = 0.0;
    std::vector<double> atry, beta, da;
    mrq_matrix oneda;
};
step_state state;

// The shuffle table of uniform_deviate and the spare value of gauss_deviate.
struct deviate_state {
    long iy = 0;
    long iv[32] = {};
    bool spare_set = false;
    double spare = 0.0;
};
deviate_state deviates;

void append(std::string& out, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

}  // namespace

mrq_matrix mrq_matrix_of(int rows, int columns) {
    return mrq_matrix(static_cast<size_t>(rows) + 1,
                      std::vector<double>(static_cast<size_t>(columns) + 1, 0.0));
}

void mrq_coefficients(const double* x, const double* y, const double* sig, int n, const double* a,
                      const int* ia, int ma, mrq_matrix& alpha, double* beta, double* chisq,
                      mrq_model model) {
    int mfit = 0;
    for (int j = 1; j <= ma; ++j)
        if (ia[j]) ++mfit;
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= j; ++k) alpha[j][k] = 0.0;
        beta[j] = 0.0;
    }
    *chisq = 0.0;
    std::vector<double> dyda(static_cast<size_t>(ma) + 1);
    for (int i = 1; i <= n; ++i) {
        double ymod = 0.0;
        model(x[i], a, &ymod, dyda.data(), ma);
        const double w = 1.0 / (sig[i] * sig[i]);
        const double dy = y[i] - ymod;
        for (int j = 0, l = 1; l <= ma; ++l) {
            if (!ia[l]) continue;
            const double t = dyda[l] * w;
            ++j;
            for (int k = 0, m = 1; m <= l; ++m)
                if (ia[m]) alpha[j][++k] += t * dyda[m];
            beta[j] += dy * t;
        }
        *chisq += dy * dy * w;
    }
    for (int j = 2; j <= mfit; ++j)
        for (int k = 1; k < j; ++k) alpha[k][j] = alpha[j][k];
}

void mrq_step(const double* x, const double* y, const double* sig, int n, double* a, const int* ia, int ma,
              mrq_matrix& covar, mrq_matrix& alpha, double* chisq, mrq_model model, double* alamda) {
    step_state& s = state;
    if (*alamda < 0.0) {
        s.mfit = 0;
        for (int j = 1; j <= ma; ++j)
            if (ia[j]) ++s.mfit;
        s.atry.assign(static_cast<size_t>(ma) + 1, 0.0);
        s.beta.assign(static_cast<size_t>(ma) + 1, 0.0);
        s.da.assign(static_cast<size_t>(ma) + 1, 0.0);
        s.oneda = mrq_matrix_of(s.mfit, 1);
        *alamda = 0.001;
        mrq_coefficients(x, y, sig, n, a, ia, ma, alpha, s.beta.data(), chisq, model);
        s.ochisq = *chisq;
        for (int j = 1; j <= ma; ++j) s.atry[j] = a[j];
    }
    const int mfit = s.mfit;
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= mfit; ++k) covar[j][k] = alpha[j][k];
        covar[j][j] = alpha[j][j] * (1.0 + *alamda);
        s.oneda[j][1] = s.beta[j];
    }
    gaussj(covar, mfit, s.oneda, 1);
    for (int j = 1; j <= mfit; ++j) s.da[j] = s.oneda[j][1];
    if (*alamda == 0.0) {
        covariance_sort(covar, ma, ia, mfit);
        s = step_state{};
        return;
    }
    for (int j = 0, l = 1; l <= ma; ++l)
        if (ia[l]) s.atry[l] = a[l] + s.da[++j];
    mrq_coefficients(x, y, sig, n, s.atry.data(), ia, ma, covar, s.da.data(), chisq, model);
    if (*chisq < s.ochisq) {
        *alamda *= 0.1;
        s.ochisq = *chisq;
        for (int j = 1; j <= mfit; ++j) {
            for (int k = 1; k <= mfit; ++k) alpha[j][k] = covar[j][k];
            s.beta[j] = s.da[j];
        }
        for (int l = 1; l <= ma; ++l) a[l] = s.atry[l];
    } else {
        *alamda *= 10.0;
        *chisq = s.ochisq;
    }
}

int gaussj(mrq_matrix& a, int n, mrq_matrix& b, int m) {
    std::vector<int> indxc(static_cast<size_t>(n) + 1), indxr(static_cast<size_t>(n) + 1),
        ipiv(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        int irow = 0, icol = 0;
        for (int j = 1; j <= n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] == 0) {
                    if (std::fabs(a[j][k]) >= big) {
                        big = std::fabs(a[j][k]);
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    warning_box("gaussj: Singular Matrix-1");
                    return 0;
                }
            }
        }
        if (icol == 0) {
            warning_box("gaussj: Singular Matrix-1");
            return 0;
        }
        ++ipiv[icol];
        if (irow != icol) {
            std::swap(a[irow], a[icol]);
            std::swap(b[irow], b[icol]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a[icol][icol] == 0.0) {
            warning_box("gaussj: Singular Matrix-2");
            return 0;
        }
        const double pivinv = 1.0 / a[icol][icol];
        a[icol][icol] = 1.0;
        for (int l = 1; l <= n; ++l) a[icol][l] *= pivinv;
        for (int l = 1; l <= m; ++l) b[icol][l] *= pivinv;
        for (int ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const double dum = a[ll][icol];
            a[ll][icol] = 0.0;
            for (int l = 1; l <= n; ++l) a[ll][l] -= a[icol][l] * dum;
            for (int l = 1; l <= m; ++l) b[ll][l] -= b[icol][l] * dum;
        }
    }
    for (int l = n; l >= 1; --l)
        if (indxr[l] != indxc[l])
            for (int k = 1; k <= n; ++k) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
    return 1;
}

void covariance_sort(mrq_matrix& covar, int ma, const int* ia, int mfit) {
    for (int i = mfit + 1; i <= ma; ++i)
        for (int j = 1; j <= i; ++j) covar[i][j] = covar[j][i] = 0.0;
    int k = mfit;
    for (int j = ma; j >= 1; --j) {
        if (!ia[j]) continue;
        for (int i = 1; i <= ma; ++i) std::swap(covar[i][k], covar[i][j]);
        for (int i = 1; i <= ma; ++i) std::swap(covar[k][i], covar[j][i]);
        --k;
    }
}

double uniform_deviate(long* seed) {
    constexpr long IA = 16807, IM = 2147483647, IQ = 127773, IR = 2836, NTAB = 32;
    constexpr long NDIV = 1 + (IM - 1) / NTAB;
    constexpr double AM = 1.0 / IM, RNMX = 1.0 - 1.2e-7;
    deviate_state& d = deviates;
    if (*seed <= 0 || !d.iy) {
        *seed = -(*seed) < 1 ? 1 : -(*seed);
        for (long j = NTAB + 7; j >= 0; --j) {
            const long k = *seed / IQ;
            *seed = IA * (*seed - k * IQ) - IR * k;
            if (*seed < 0) *seed += IM;
            if (j < NTAB) d.iv[j] = *seed;
        }
        d.iy = d.iv[0];
    }
    const long k = *seed / IQ;
    *seed = IA * (*seed - k * IQ) - IR * k;
    if (*seed < 0) *seed += IM;
    const long j = d.iy / NDIV;
    d.iy = d.iv[j];
    d.iv[j] = *seed;
    const double t = AM * static_cast<double>(d.iy);
    return t > RNMX ? RNMX : t;
}

double gauss_deviate(long* seed) {
    deviate_state& d = deviates;
    if (d.spare_set) {
        d.spare_set = false;
        return d.spare;
    }
    double p, q, r;
    do {
        p = 2.0 * uniform_deviate(seed) - 1.0;
        q = 2.0 * uniform_deviate(seed) - 1.0;
        r = p * p + q * q;
    } while (r >= 1.0 || r == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r) / r);
    d.spare = p * f;
    d.spare_set = true;
    return q * f;
}

void reset_mrq_state() {
    state = step_state{};
    deviates = deviate_state{};
}

void sum_of_gaussians(double x, const double* a, double* y, double* dyda, int ma) {
    *y = 0.0;
    for (int i = 1; i <= ma - 1; i += 3) {
        const double arg = (x - a[i + 1]) / a[i + 2];
        const double ex = std::exp(-arg * arg);
        const double fac = a[i] * ex * 2.0 * arg;
        *y += a[i] * ex;
        dyda[i] = ex;
        dyda[i + 1] = fac / a[i + 2];
        dyda[i + 2] = dyda[i + 1] * arg;
    }
}

std::string mrq_result_fault(const double* x, int n, const double* a, const int* ia, int ma, double chisq,
                             const mrq_matrix& covar) {
    for (int i = 1; i <= ma; ++i)
        if (!std::isfinite(a[i])) return formatted_text("a[%d] is not a finite number", i);
    if (!std::isfinite(chisq)) return "chi-squared is not a finite number";
    for (int i = 1; i <= ma; ++i)
        if (ia[i] && !(std::isfinite(covar[size_t(i)][size_t(i)]) && covar[size_t(i)][size_t(i)] >= 0.0))
            return formatted_text("the uncertainty of a[%d] is not a finite number", i);
    double low = x[1], high = x[1];
    for (int i = 2; i <= n; ++i) {
        low = std::min(low, x[i]);
        high = std::max(high, x[i]);
    }
    for (int k = 1; k + 2 <= ma; k += 3) {
        if (a[k + 1] < low || a[k + 1] > high)
            return formatted_text("a[%d] = %.4f puts a line outside the points (%g to %g)", k + 1, a[k + 1],
                                  low, high);
        if (a[k + 2] == 0.0) return formatted_text("a[%d] = 0 gives a line no width", k + 2);
    }
    return {};
}

outcome do_mrq(HWND, const char*) {
    constexpr int npt = 500, ma = 6;
    const double truth[ma + 1] = {0, 50000.0, 100.0, 30.0, 20000.0, 180.0, 15.0};
    const double guess[ma + 1] = {0, 45000.0, 105.0, 28.0, 25000.0, 170.0, 14.0};
    // Points 1..500 of the current slice receive the test spectrum.
    if (!show.cvNMRdata || headerA.points[0] <= npt)
        return refuse_reply("   MRQ: the test needs a data set of more than %d points.", npt);
    char folder[PATH_SIZE] = "", path[PATH_SIZE] = "";
    split_full_path(path_now(temp_file_path), folder, nullptr, nullptr);
    if (!compose_path(path, {folder, "mrq.txt"}))
        return outcome::failed("MRQ: the path of its log is too long.");
    replacing_file file(path, false);
    std::FILE* out = file.open();
    if (!out) return outcome::failed("MRQ: its log mrq.txt could not be written.");

    std::vector<double> x(npt + 1), y(npt + 1), sig(npt + 1), dyda(ma + 1);
    long seed = -911;
    for (int i = 1; i <= npt; ++i) {
        x[i] = i;
        sum_of_gaussians(x[i], truth, &y[i], dyda.data(), ma);
        y[i] *= 1.0 + 0.001 * gauss_deviate(&seed);
        sig[i] = 0.001 * y[i];
        show.cvNMRdata[i] = fcomplex(static_cast<float>(y[i]), show.cvNMRdata[i].imag());
    }
    double a[ma + 1];
    int ia[ma + 1];
    for (int i = 1; i <= ma; ++i) {
        a[i] = guess[i];
        ia[i] = 1;
    }
    mrq_matrix covar = mrq_matrix_of(ma, ma), alpha = mrq_matrix_of(ma, ma);
    std::string log;
    double chisq = 0.0;
    for (int pass = 1; pass <= 2; ++pass) {
        double alamda = -1.0;
        mrq_step(x.data(), y.data(), sig.data(), npt, a, ia, ma, covar, alpha, &chisq, sum_of_gaussians,
                 &alamda);
        int k = 1, small = 0;
        for (;;) {
            append(log, "\r\n%s %2d %17s %10.4f %10s %10.2e\r\n", "Iteration #", k, "chi-squared:", chisq,
                   "alamda:", alamda);
            append(log, "%10s %10s %10s %10s %10s %10s\r\n", "a[1]", "a[2]", "a[3]", "a[4]", "a[5]", "a[6]");
            for (int i = 1; i <= ma; ++i) append(log, "%11.4f", a[i]);
            log += "\r\n";
            ++k;
            const double kept = chisq;
            mrq_step(x.data(), y.data(), sig.data(), npt, a, ia, ma, covar, alpha, &chisq, sum_of_gaussians,
                     &alamda);
            // Six steps in a row that gain less than 0.1 end the fit; a refused step gains
            // nothing, so it counts, but a real gain starts the count afresh.
            if (chisq > kept || kept - chisq >= 0.1)
                small = 0;
            else
                ++small;
            if (small >= 6) break;
        }
        alamda = 0.0;
        mrq_step(x.data(), y.data(), sig.data(), npt, a, ia, ma, covar, alpha, &chisq, sum_of_gaussians,
                 &alamda);
        if (const std::string fault = mrq_result_fault(x.data(), npt, a, ia, ma, chisq, covar);
            !fault.empty())
            return outcome::failed("MRQ: the fit of pass " + std::to_string(pass) +
                                   " does not stand: " + fault + ". No log is written.");
        log += "\r\nUncertainties:\r\n";
        for (int i = 1; i <= ma; ++i) append(log, "%9.4f", std::sqrt(covar[i][i]));
        log += "\r\n";
        log += "\r\nExpected results:\r\n";
        append(log, " %7.2f %8.2f %8.2f %8.2f %8.2f %8.2f\r\n", truth[1], truth[2], truth[3], truth[4],
               truth[5], truth[6]);
        if (pass == 1) {
            log += "\r\n\r\nholding a[2] and a[5] constant\r\n";
            for (int i = 1; i <= ma; ++i) a[i] += 0.1;
            a[2] = 2.0;
            a[5] = 5.0;
            ia[2] = ia[5] = 0;
        }
    }
    if (std::fwrite(log.data(), 1, log.size(), out) != log.size() || !file.commit())
        return outcome::failed("MRQ: its log mrq.txt could not be written.");
    start_text_editor(file.target().c_str());
    return outcome::done();
}
