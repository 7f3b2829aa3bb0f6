// The ME command and the transform of one vector. The autocorrelation comes from two FFTs of the
// zero-padded vector, the coefficients from the Levinson recursion, and the spectrum from one
// transform of the prediction-error filter, so one vector costs O(n log n + p^2). Vectors are
// independent: at levels 1 to 4 they are shared out among a few threads, each with its own work
// arrays, taken before any vector is touched; the solver's warnings are shown afterwards, in the
// order of the vectors.
#include "processing/burg.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "platform/system.h"
#include "processing/data_walk.h"
#include "processing/fft_core.h"

namespace {

constexpr const char* USAGE = "   Usage: ME [# Coefficients]";
constexpr const char* SEPARATORS = " \r\n";
constexpr const char* COEFFICIENTS_FILE = "burg_c.txt";
constexpr const char* NO_MEMORY = "Memory allocation error in burg_vector";
constexpr int DEFAULT_COEFFICIENTS = 2048;
constexpr unsigned MAX_THREADS = 8;

// A result value as a point part: held within the float range, NaN (a singular system's 0/0)
// as 0, so that no point of the data set becomes infinite or undefined.
float part(double v) {
    if (std::isnan(v)) return 0.0f;
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}
fcomplex point(double re, double im) {
    return {part(re), part(im)};
}

// The work arrays of one vector of n points with p coefficients, in one block: the transform
// array (one-based, interleaved, room for the zero-padded length L >= 2n), the autocorrelation,
// the coefficients (one-based) and the solver's arrays.
class burg_work {
   public:
    burg_work(long n, int p) : L_(next_power_of_two(int32_t(std::min(2 * n, long(INT32_MAX))))) {
        if (n < 1 || L_ < 2 * n) return;
        const size_t doubles = 2 * size_t(L_) + 2;
        const size_t values = size_t(n) + size_t(p) + 1 + burg_coefficients_work(p);
        block_ = alloc_mem(sizeof(double) * doubles + sizeof(dcomplex) * values);
        if (!block_) return;
        fft = static_cast<double*>(block_);
        R = reinterpret_cast<dcomplex*>(fft + doubles);
        a = R + n;
        solver = a + p + 1;
    }
    ~burg_work() {
        if (block_) free_mem(block_);
    }
    burg_work(const burg_work&) = delete;
    burg_work& operator=(const burg_work&) = delete;

    bool ready() const { return block_ != nullptr; }
    long padded() const { return L_; }

    double* fft = nullptr;
    dcomplex* R = nullptr;
    dcomplex* a = nullptr;
    dcomplex* solver = nullptr;

   private:
    long L_;
    void* block_ = nullptr;
};

// R(d) = (1/n) sum_k conj(x(k)) x(k - d), d = 0..n-1: the inverse transform of |X|^2 of the
// vector padded to L >= 2n points holds the linear correlation; a second forward transform of
// the real |X|^2 gives it conjugated, which is R times L n.
bool autocorrelation(const fcomplex* x, long n, burg_work& w) {
    const long L = w.padded();
    double* f = w.fft;
    std::fill(f, f + 2 * L + 1, 0.0);
    for (long k = 0; k < n; ++k) {
        f[2 * k + 1] = x[k].real();
        f[2 * k + 2] = x[k].imag();
    }
    if (!complex_fft_core(f, L, -1)) return false;
    for (long k = 0; k < L; ++k) {
        f[2 * k + 1] = f[2 * k + 1] * f[2 * k + 1] + f[2 * k + 2] * f[2 * k + 2];
        f[2 * k + 2] = 0.0;
    }
    if (!complex_fft_core(f, L, -1)) return false;
    const double scale = 1.0 / (double(L) * double(n));
    for (long d = 0; d < n; ++d) w.R[d] = dcomplex(f[2 * d + 1] * scale, f[2 * d + 2] * scale);
    return true;
}

// Mode 5: F(j) = sum_k conj(R(k)) e^(2 pi i j k / n), the conjugate of the forward transform
// of R, for any n, in frequency order from value 0; point j = 2 F(j) - n Re R(0) in both parts.
bool autocorrelation_power(fcomplex* x, long n, burg_work& w) {
    double* f = w.fft;
    f[0] = 0.0;
    for (long k = 0; k < n; ++k) {
        f[2 * k + 1] = w.R[k].real();
        f[2 * k + 2] = w.R[k].imag();
    }
    if (!complex_dft_core(f, n, -1)) return false;
    const double offset = double(n) * w.R[0].real();
    for (long j = 0; j < n; ++j) x[j] = point(2.0 * f[2 * j + 1] - offset, -2.0 * f[2 * j + 2] - offset);
    return true;
}

// Mode 2: the prediction-error signal of the unchanged points, e(t) = c(t) + sum conj(a(k))
// c(t - k). The coefficients solve the system of the conjugated correlation, so the forward
// predictor is their conjugate.
void prediction_error(fcomplex* x, long n, int p, const burg_work& w) {
    double* e = w.fft;
    for (long t = 0; t < n; ++t) {
        dcomplex sum(x[t].real(), x[t].imag());
        const long last = std::min<long>(p, t);
        for (long k = 1; k <= last; ++k)
            sum += std::conj(w.a[k]) * dcomplex(x[t - k].real(), x[t - k].imag());
        e[2 * t] = sum.real();
        e[2 * t + 1] = sum.imag();
    }
    for (long t = 0; t < n; ++t) x[t] = point(e[2 * t], e[2 * t + 1]);
}

// Modes 0 and 4 at the n frequencies f = -0.5 + i/n: A(f) = 1 + sum a(k) e^(i k 2 pi f) is the
// unscaled inverse transform of b(0) = 1, b(k) = (-1)^k a(k); S = H / |A|^2. Complex gives
// S A / sqrt(H), formed as sqrt(H) A / |A|^2 so that H = 0 gives 0; power gives S and the
// phase of A.
bool spectrum(fcomplex* x, long n, int p, int mode, double H, burg_work& w) {
    double* f = w.fft;
    std::fill(f, f + 2 * n + 1, 0.0);
    f[1] = 1.0;
    for (long k = 1; k <= p; ++k) {
        const double sign = (k & 1) ? -1.0 : 1.0;
        f[2 * k + 1] = sign * w.a[k].real();
        f[2 * k + 2] = sign * w.a[k].imag();
    }
    if (!complex_dft_core(f, n, 1)) return false;
    const double root = std::sqrt(H);
    for (long i = 0; i < n; ++i) {
        const double re = f[2 * i + 1], im = f[2 * i + 2];
        const double a2 = re * re + im * im;
        if (mode == BURG_COMPLEX)
            x[i] = point(root * re / a2, root * im / a2);
        else
            x[i] = point(H / a2, std::atan2(im, re));
    }
    return true;
}

// Mode 3: the coefficients as lines "k<TAB>Re<TAB>Im" in burg_c.txt of the scratch folder,
// written whole before the vector becomes a(1..p) followed by zeros; then the file is shown.
bool write_coefficients(fcomplex* x, long n, int p, const burg_work& w) {
    char folder[PATH_SIZE], path[PATH_SIZE];
    if (!split_path(path_now(temp_file_path), folder, nullptr, nullptr)) return false;
    if (!compose_path(path, {folder, COEFFICIENTS_FILE})) return false;
    replacing_file file(path, false);
    std::FILE* out = file.open();
    if (!out) return false;
    for (int k = 1; k <= p; ++k) std::fprintf(out, "%d\t%f\t%f\r\n", k, w.a[k].real(), w.a[k].imag());
    if (!file.commit()) return false;
    std::fill(x, x + n, fcomplex(0.0f, 0.0f));
    for (int k = 1; k <= p; ++k) x[k - 1] = point(w.a[k].real(), w.a[k].imag());
    start_text_editor(path);
    return true;
}

enum vector_result { VECTOR_DONE, VECTOR_NO_MEMORY, VECTOR_NO_FILE };

// One vector with its work arrays; the solver's warning, if any, goes to *warning.
vector_result transform_vector(fcomplex* x, long n, int p, int mode, burg_work& w, const char** warning) {
    *warning = nullptr;
    if (!autocorrelation(x, n, w)) return VECTOR_NO_MEMORY;
    if (mode == BURG_AUTOCORRELATION) {
        for (long d = 0; d < n; ++d) x[d] = point(w.R[d].real(), w.R[d].imag());
        return VECTOR_DONE;
    }
    if (mode == BURG_AUTOCORRELATION_POWER)
        return autocorrelation_power(x, n, w) ? VECTOR_DONE : VECTOR_NO_MEMORY;
    burg_coefficients(w.R, p, w.a, warning, w.solver);
    // Mode 3 runs on the calling thread: its warning comes before the file and the editor.
    if (mode == BURG_COEFFICIENTS && *warning) {
        warning_box(*warning);
        *warning = nullptr;
    }
    dcomplex P = w.R[0];
    for (int k = 1; k <= p; ++k) P += w.a[k] * std::conj(w.R[k]);
    P *= double(n);
    const double H = std::abs(P);
    switch (mode) {
        case BURG_TEST:
            prediction_error(x, n, p, w);
            return VECTOR_DONE;
        case BURG_COEFFICIENTS:
            return write_coefficients(x, n, p, w) ? VECTOR_DONE : VECTOR_NO_FILE;
        default:
            return spectrum(x, n, p, mode, H, w) ? VECTOR_DONE : VECTOR_NO_MEMORY;
    }
}

// The coefficients solved for n points: at most n - 1 (the lag-p autocorrelation must exist).
int effective_coefficients(long n, int p) {
    return int(std::clamp<long>(p, 0, std::max<long>(n - 1, 0)));
}

// The vectors of the current data set in the order of the level; empty when there are none.
std::vector<fcomplex*> data_vectors() {
    std::vector<fcomplex*> rows;
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D) return rows;
    const level_tables t = current_tables();
    const data_shape shape = shape_of(t, level);
    rows.reserve(size_t(level == LEVEL_NONE ? 1 : std::max<long>(shape.rows(), 0)));
    for_each_row_of(t, level, shape, [&](fcomplex* row, const row_position&) {
        if (row) rows.push_back(row);
    });
    return rows;
}

// The work arrays of up to `wanted` workers; fewer when memory runs short, none when even one
// set cannot be had.
std::vector<burg_work*> take_work(size_t wanted, long n, int p) {
    std::vector<burg_work*> sets;
    for (size_t i = 0; i < wanted; ++i) {
        auto* w = new burg_work(n, p);
        if (!w->ready()) {
            delete w;
            break;
        }
        sets.push_back(w);
    }
    return sets;
}

// Runs the vectors on the workers (the calling thread among them). Every vector's outcome and
// warning are kept in its slot.
void run_workers(const std::vector<fcomplex*>& rows, long n, int p, int mode,
                 const std::vector<burg_work*>& work, std::vector<vector_result>& results,
                 std::vector<const char*>& warnings) {
    std::atomic<size_t> next{0};
    auto worker = [&](burg_work* w) {
        for (size_t i; (i = next.fetch_add(1)) < rows.size();)
            results[i] = transform_vector(rows[i], n, p, mode, *w, &warnings[i]);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < work.size(); ++t) {
        try {
            threads.emplace_back(worker, work[t]);
        } catch (const std::system_error&) {
            break;  // the threads already started and this one share the vectors
        }
    }
    worker(work[0]);
    for (auto& thread : threads) thread.join();
}

}  // namespace

void BurgSpectrum::burg_setup() {
    window = nullptr;
    coefficients = 0;
    mode = BURG_COMPLEX;
}

outcome BurgSpectrum::burg_all_vectors() {
    const long n = headerA.points[0];
    const std::vector<fcomplex*> rows = data_vectors();
    if (rows.empty() || n < 1) return outcome::done();
    const int p = effective_coefficients(n, coefficients);
    // The coefficients file is rewritten and shown for each vector in turn, so that mode runs on
    // this thread alone.
    const unsigned cores = std::max(1u, std::min(MAX_THREADS, std::thread::hardware_concurrency()));
    const size_t wanted = mode == BURG_COEFFICIENTS ? 1 : std::min<size_t>(cores, rows.size());
    std::vector<burg_work*> work = take_work(wanted, n, p);
    if (work.empty()) return fail_with_box(NO_MEMORY);
    std::vector<vector_result> results(rows.size(), VECTOR_DONE);
    std::vector<const char*> warnings(rows.size(), nullptr);
    outcome done;
    if (mode == BURG_COEFFICIENTS) {
        for (size_t i = 0; i < rows.size() && done; ++i) {
            results[i] = transform_vector(rows[i], n, p, mode, *work[0], &warnings[i]);
            if (results[i] == VECTOR_NO_MEMORY)
                done = fail_with_box(NO_MEMORY);
            else if (results[i] != VECTOR_DONE)
                done = outcome::failed(std::string(command) + ": the coefficients file could not be written.",
                                       told_by::status);
        }
    } else {
        run_workers(rows, n, p, mode, work, results, warnings);
        bool all_done = true;
        const char* warning = nullptr;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (warnings[i] && !warning) warning = warnings[i];
            if (results[i] != VECTOR_DONE) all_done = false;
        }
        // A system the solver found singular gives no spectrum: the command fails with its warning.
        if (!all_done)
            done = fail_with_box(NO_MEMORY);
        else if (warning)
            done = fail_with_box(warning);
    }
    for (burg_work* w : work) delete w;
    return done;
}

int burg_vector(fcomplex* x, long n, int p, int mode) {
    if (!x || n < 1) return 0;
    const int q = effective_coefficients(n, p);
    burg_work w(n, q);
    if (!w.ready()) {
        warning_box(NO_MEMORY);
        return 0;
    }
    const char* warning = nullptr;
    const vector_result r = transform_vector(x, n, q, mode, w, &warning);
    if (warning) warning_box(warning);
    if (r == VECTOR_NO_MEMORY) warning_box(NO_MEMORY);
    return r == VECTOR_DONE;
}

namespace {

// The sub-words are the modes; "?" asks for the usage.
constexpr int BURG_USAGE_WORD = -1;

using enum sub_word_takes;
constexpr sub_word BURG_SUB_WORDS[] = {
    {{"?", "/?"}, BURG_USAGE_WORD, nothing, ""},
    {{"power", "p"}, BURG_POWER, numbers, "8"},
    {{"autocorrelation", "autocorr", "a"}, BURG_AUTOCORRELATION, words, "power"},
    {{"Complex", "c"}, BURG_COMPLEX, numbers, "8"},
    {{"test", "t"}, BURG_TEST, numbers, "8"},
    {{"coefficents"}, BURG_COEFFICIENTS, numbers, "8"},
};

// The word as a whole number; any whole number is taken and held within the points below.
outcome count_word(const char* command, const char* word, long* count) {
    return integer_word(command, word, LONG_MIN, LONG_MAX, count);
}

// The count after a mode word: the next word when there is one, else the standard count.
outcome next_count(const char* command, long standard, long* count) {
    const char* word = next_command_token(SEPARATORS);
    if (!word) {
        *count = standard;
        return outcome::done();
    }
    return count_word(command, word, count);
}

}  // namespace

outcome BurgSpectrum::do_burg_mem(HWND main_window) {
    window = main_window;
    const long points = headerA.points[0];
    const int standard = int(std::clamp<long>(points, 0, DEFAULT_COEFFICIENTS));
    const char* word = next_command_token(SEPARATORS);
    if (!word) {
        mode = BURG_COMPLEX;
        coefficients = standard;
    } else if (const sub_word* s = find_sub_word(BURG_SUB_WORDS, word); s && s->code == BURG_USAGE_WORD) {
        if (const outcome more = no_word_after(command, *s, SEPARATORS); !more) return more;
        to_command_line(USAGE);
        return outcome::replied();
    } else {
        long count = standard;
        outcome read;
        // A refusal names the command and its sub-word, if any.
        const std::string label = s ? sub_word_label(command, *s) : std::string(command);
        const int code = s ? s->code : BURG_COMPLEX;
        if (code == BURG_AUTOCORRELATION) {
            // "power" after it asks for the power spectrum of the autocorrelation; nothing else may follow.
            const char* next = next_command_token(SEPARATORS);
            if (next && !is_word(next, "power") && !is_word(next, "p"))
                return refuse_reply("   %s: \"%.40s\" is not power", label.c_str(), next);
            mode = next ? BURG_AUTOCORRELATION_POWER : BURG_AUTOCORRELATION;
            count = points;
        } else {
            mode = burg_mode(code);
            read = s ? next_count(label.c_str(), standard, &count) : count_word(label.c_str(), word, &count);
        }
        if (!read) return read;
        if (const outcome more = no_word_left(label.c_str(), SEPARATORS); !more) return more;
        coefficients = int(std::clamp<long>(count, 0, std::max<long>(points, 0)));
        // No coefficient leaves no model: nothing to compute a spectrum from.
        if (coefficients < 1 && mode != BURG_AUTOCORRELATION && mode != BURG_AUTOCORRELATION_POWER)
            return refuse_reply("   %s: %s leaves no prediction coefficient", label.c_str(), word);
    }
    if (!show.cvNMRdata || points < 1)
        return outcome::failed(std::string(command) + ": there is no data set to transform.",
                               told_by::status);
    // A NaN would leave every coefficient NaN, and the spectrum made from them silent zeros.
    if (const outcome finite = refuse_nonfinite_in_set(command); !finite) return finite;
    // Data of zeros have no correlation to predict from: the system of every model is singular.
    const bool model = mode != BURG_AUTOCORRELATION && mode != BURG_AUTOCORRELATION_POWER;
    if (model && largest_component() == 0.0)
        return refuse_with_box(
            formatted_text("%s: the data are all zero, so there is no prediction to solve for.", command)
                .c_str());
    if (const outcome done = burg_all_vectors(); !done) return done;
    headerA.domain[0] = mode == BURG_AUTOCORRELATION ? 0 : 1;
    return outcome::done();
}

std::span<const sub_word> burg_sub_words() {
    return BURG_SUB_WORDS;
}

outcome burg_command(HWND window, const char* word) {
    BurgSpectrum burg;
    if (word) burg.command = word;
    begin_wait_cursor();
    const outcome result = burg.do_burg_mem(window);
    redraw_after_command(window);
    end_wait_cursor();
    return result;
}
