#include "processing/digital_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "processing/data_walk.h"
#include "processing/ft.h"

namespace {

float DF_cutoff = 0.0f;
int DF_order = 16;
df_dialog_fn DF_dialog = nullptr;
// Set while the command line gave the cutoff: the dialog is then not asked.
bool cutoff_typed = false;
// The user cancelled the dialog: the command did what was asked (nothing).
bool dialog_cancelled = false;

const char* const USAGE[2] = {"  - USAGE:  DL   [Cutoff Hz]", "  - USAGE:  DH   [Cutoff Hz]"};
const char* const NAME[2] = {"DL", "DH"};

// A cutoff below one point step keeps nothing in the low-pass (DL would zero the data) and
// removes nothing in the high-pass (DH would change nothing); one at or beyond half the sweep
// width removes everything in the high-pass. Such a cutoff is refused, with the usage.
// Done when the cutoff serves n points; else the refusal.
outcome cutoff_refused(int high, long n) {
    // In points of the centre, as the kernel is designed (compared before any cast).
    const float sw = headerA.sweep_width[0];
    const double c = sw > 0.0f ? std::trunc(double(DF_cutoff) / double(sw / float(n))) : 0.0;
    char reason[200];
    if (!(c >= 1.0))
        std::snprintf(reason, sizeof reason,
                      "The cutoff must be at least %.1f Hz (one point step):\n"
                      "DL would zero the data, DH would leave it unchanged.",
                      double(sw / float(n)));
    else if (high && c >= double(n / 2))
        std::snprintf(reason, sizeof reason,
                      "The cutoff must lie below %.1f Hz (half the sweep width):\nDH would zero the data.",
                      double(sw / 2.0f));
    else
        return outcome::done();
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", double(DF_cutoff));
    return refuse_argument(NAME[high ? 1 : 0], shown, reason, USAGE[high ? 1 : 0]);
}

// DL and DH: an optional cutoff after the word is stored and used without the dialog; a negative
// one is refused.
outcome filter_command(HWND window, int high) {
    const char* word = next_command_token(" ,\t\r\n");
    if (word) {
        double typed;
        if (!finite_argument(word, &typed))
            return refuse_argument(NAME[high], word, "The value is not a finite number.", USAGE[high]);
        if (typed < 0)
            return refuse_argument(NAME[high], word, "A cutoff is a frequency in Hz: it cannot be negative.",
                                   USAGE[high]);
        if (const outcome more = no_word_left(NAME[high], " ,\t\r\n"); !more) return more;
        DF_cutoff = std::fabs(float(typed));
    }
    // The filter sums every point with its neighbours: a NaN would spread along its row.
    if (const outcome finite = refuse_nonfinite_in_set(NAME[high]); !finite) return finite;
    cutoff_typed = word != nullptr;
    dialog_cancelled = false;
    const outcome done = do_digital_filter(window, high);
    cutoff_typed = false;
    // The dialog closed with Cancel is the user's choice, no failure.
    if (done || dialog_cancelled) return outcome::done();
    return done;
}

}  // namespace

float get_DF_cutoff() {
    return DF_cutoff;
}
void set_DF_cutoff(float hz) {
    DF_cutoff = hz;
}
int get_DF_order() {
    return DF_order;
}
void set_DF_order(int order) {
    DF_order = order;
}
void set_DF_dialog(df_dialog_fn dialog) {
    DF_dialog = dialog;
}

long digital_filter_cutoff_points(float cutoff, float sw, long n) {
    const float step = sw / float(n);
    return long(std::trunc(cutoff / step));
}

void design_digital_filter(fcomplex* response, long n, long cutoff_points, int high, float* taps, long m) {
    const long half = n / 2;
    for (long k = 0; k < half; ++k) {
        const bool inside = k < cutoff_points;
        const float value = (inside != bool(high)) ? 1.0f : 0.0f;
        response[half - 1 - k] = fcomplex(value, 0.0f);
        response[half + k] = fcomplex(value, 0.0f);
    }
    hilbert_ift(response, n);
    for (long i = 0; i <= m; ++i) taps[m - i] = taps[m + i] = response[i].real();
}

namespace {

// Four floats in one register.
typedef float float4 __attribute__((vector_size(16)));

float4 load4(const float* p) {
    float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store4(float* p, float4 v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

void convolve_digital_filter(const fcomplex* x, long n, const float* taps, long m, fcomplex* y) {
    // On the interleaved parts: out[t] = sum over k of taps[k] in[t - 2 (k - m)]. Every point sums
    // its taps in the order j = -m .. m.
    const float* __restrict in = reinterpret_cast<const float*>(x);
    float* __restrict out = reinterpret_cast<float*>(y);
    // Near the ends the kernel is cut to the points inside the vector.
    const auto at_edge = [&](long i) {
        float re = 0.0f, im = 0.0f;
        for (long k = 0; k <= 2 * m; ++k) {
            const long s = i - (k - m);
            if (s < 0 || s >= n) continue;
            re += taps[k] * in[2 * s];
            im += taps[k] * in[2 * s + 1];
        }
        out[2 * i] = re;
        out[2 * i + 1] = im;
    };
    const long first = std::min(m, n), end = std::max(first, n - m);
    for (long i = 0; i < first; ++i) at_edge(i);
    for (long i = end; i < n; ++i) at_edge(i);
    // Inside, 16 values (8 points) stay in registers while the taps pass over them.
    long t = 2 * first;
    for (; t + 16 <= 2 * end; t += 16) {
        float4 a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (long k = 0; k <= 2 * m; ++k) {
            const float w = taps[k];
            const float* src = in + t - 2 * (k - m);
            a0 += w * load4(src);
            a1 += w * load4(src + 4);
            a2 += w * load4(src + 8);
            a3 += w * load4(src + 12);
        }
        store4(out + t, a0);
        store4(out + t + 4, a1);
        store4(out + t + 8, a2);
        store4(out + t + 12, a3);
    }
    for (long i = t / 2; i < end; ++i) at_edge(i);
}

outcome do_digital_filter(HWND window, int high) {
    const outcome no_data =
        outcome::failed(high ? "DH: there is no data set to filter." : "DL: there is no data set to filter.",
                        told_by::status);
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_3D) return no_data;
    const level_tables tables = current_tables();
    const bool present = level == LEVEL_NONE       ? tables.current != nullptr
                         : level == LEVEL_COMPLEX  ? tables.slices != nullptr
                         : level == LEVEL_PAIRWISE ? tables.pairs != nullptr
                                                   : tables.planes != nullptr;
    if (!present) return no_data;
    const long n = headerA.points[0];
    if (!is_power_of_two(int32_t(n))) return fail_with_box("Data MUST be power of two !\nUse ZF first");
    begin_wait_cursor();
    if (!cutoff_typed && !is_macro_or_link_running() && !(DF_dialog && DF_dialog(window))) {
        dialog_cancelled = true;
        end_wait_cursor();
        return outcome::cancelled(std::string(NAME[high ? 1 : 0]) + ": the filter dialog was cancelled.");
    }
    if (const outcome serves = cutoff_refused(high, n); !serves) {
        end_wait_cursor();
        return serves;
    }
    std::vector<fcomplex> buffer;
    std::vector<float> taps;
    const long m = std::max(0L, std::min(long(DF_order), n / 2 - 1));
    try {
        buffer.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        end_wait_cursor();
        return fail_with_box("Could not allocate memory for cvFilterA!");
    }
    try {
        taps.resize(size_t(2 * m + 1));
    } catch (const std::bad_alloc&) {
        end_wait_cursor();
        return fail_with_box("Could not allocate memory for pSync file!");
    }
    design_digital_filter(buffer.data(), n,
                          digital_filter_cutoff_points(DF_cutoff, headerA.sweep_width[0], n), high,
                          taps.data(), m);
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        convolve_digital_filter(row, n, taps.data(), m, buffer.data());
        std::copy(buffer.begin(), buffer.end(), row);
    });
    data_modified = 1;
    end_wait_cursor();
    return outcome::done();
}

outcome dl_command(HWND window, const char*) {
    return filter_command(window, 0);
}
outcome dh_command(HWND window, const char*) {
    return filter_command(window, 1);
}

int free_DF_buffer() {
    return 0;
}
