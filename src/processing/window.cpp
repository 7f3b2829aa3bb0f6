#include "processing/window.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "platform/vector_units.h"
#include "processing/data_walk.h"

namespace {

// The windows take pi as the single-precision constant, widened; results depend on it in the
// last digits, so it is one named value.
constexpr double PI_F = 3.1415927f;
// The window commands read their words up to a blank, CR or LF.
constexpr const char* WINDOW_SEPARATORS = " \r\n";

float line_broadening = 0.0f;
float gauss_factor = 0.0f;
float sine_shift = 0.0f;
int ramp_start = 0;
int ramp_end = 0;

void scale_point(fcomplex& p, double w) {
    p = fcomplex(float(w * p.real()), float(w * p.imag()));
}

// The weighting loops run over the floats directly so the compiler can vectorise them.
void scale_row(fcomplex* v, const double* w, long n) {
    float* f = reinterpret_cast<float*>(v);
    for (long i = 0; i < n; ++i) {
        f[2 * i] = float(w[i] * f[2 * i]);
        f[2 * i + 1] = float(w[i] * f[2 * i + 1]);
    }
}

// The same two points at a time on processors with eight-float registers: each part widened, multiplied
// by its weight and rounded back to a float as above, so the points are the same to the bit.
[[gnu::target("avx2")]] void scale_row_8(fcomplex* v, const double* w, long n) {
    typedef float float4 __attribute__((vector_size(16)));
    typedef double double2 __attribute__((vector_size(16)));
    typedef double double4 __attribute__((vector_size(32)));
    float* f = reinterpret_cast<float*>(v);
    long i = 0;
    for (; i + 1 < n; i += 2) {
        float4 parts;
        double2 weights;
        std::memcpy(&parts, f + 2 * i, sizeof parts);
        std::memcpy(&weights, w + i, sizeof weights);
        const double4 each = __builtin_shufflevector(weights, weights, 0, 0, 1, 1);
        parts = __builtin_convertvector(each * __builtin_convertvector(parts, double4), float4);
        std::memcpy(f + 2 * i, &parts, sizeof parts);
    }
    scale_row(v + i, w + i, n - i);
}

void scale_row(fcomplex* v, double w, long n) {
    float* f = reinterpret_cast<float*>(v);
    for (long i = 0; i < 2 * n; ++i) f[i] = float(w * f[i]);
}

// What a window says when its weights would carry a point beyond the float range; the check below
// hands it back unchanged.
using overflow_refusal = std::function<outcome()>;

// The refusal of a window set by LB (and, for LG, GF): the command and the broadening it had.
overflow_refusal refuse_broadening(const char* command, float lb) {
    return [command, lb] {
        return refuse_with_box(
            formatted_text("%s with LB %g\nIts weights would overflow the data.", command, lb).c_str());
    };
}

// The same for a window whose weights no setting scales (they lie within 0 to 1).
overflow_refusal refuse_weights(const char* command) {
    return [command] {
        return refuse_with_box(formatted_text("%s\nIts weights would overflow the data.", command).c_str());
    };
}

// Whether part p of a point stays a finite float once multiplied by w. A part that is not finite
// already stays what it is: a window multiplies each point alone.
bool part_stays_finite(float p, double w) {
    return !std::isfinite(p) || std::fabs(w * double(p)) <= double(FLT_MAX);
}

// Whether every point of the n of `row` stays a finite float multiplied by weight(i).
template <class Weight>
bool weights_stay_finite(const fcomplex* row, long n, Weight&& weight) {
    for (long i = 0; i < n; ++i) {
        const double w = weight(i);
        if (!std::isfinite(w) || !part_stays_finite(row[i].real(), w) || !part_stays_finite(row[i].imag(), w))
            return false;
    }
    return true;
}

// The rows a window of dimension 1 reaches: every row of the data set up to a level, or the
// current slice alone (TM, TF, JT).
constexpr int CURRENT_SLICE = -1;

// fn(row) on every row `reach` names; the rows visited.
template <class Fn>
long walk_reach(int reach, Fn&& fn) {
    if (reach != CURRENT_SLICE)
        return for_each_row(reach, [&](fcomplex* row, const row_position&) { fn(row); });
    if (!show.cvNMRdata) return 0;
    fn(show.cvNMRdata);
    return 1;
}

// weigh_rows weighs the rows this many at a time, a piece of this many points of each in turn.
constexpr long ROWS_WEIGHED_TOGETHER = 8;
constexpr long POINTS_A_PIECE = 32;

// The one road of every window along dimension 1: the first n points of every row it reaches are
// multiplied by weight(i). The weights are computed once into a table (when no table can be had,
// point by point with the same function, so the result is the same) and checked before any point
// changes: a weight that is not a finite number, or one that would carry a point beyond the float
// range, ends the window with `refusal` in *refused and the data as they were. Returns the rows
// weighted (0 when there were none or the window was refused), -1 above the reach's level.
template <class Weight>
long weigh_rows(int reach, long n, Weight&& weight, const overflow_refusal& refusal, outcome* refused) {
    if (reach != CURRENT_SLICE) {
        const int level = get_arrayed_level();
        if (level < 0 || level > reach) return -1;
    }
    std::unique_ptr<double[]> table(n > 0 ? new (std::nothrow) double[n] : nullptr);
    // Weights that are finite and no larger than 1 in magnitude carry no finite point beyond the
    // float range: the data need no look before they are weighted.
    bool within_one = table != nullptr;
    if (table)
        for (long i = 0; i < n; ++i) {
            table[i] = weight(i);
            within_one = within_one && std::fabs(table[i]) <= 1.0;
        }
    const auto weight_of = [&](long i) { return table ? table[i] : double(weight(i)); };
    bool fits = true;
    if (!within_one)
        walk_reach(reach, [&](fcomplex* row) { fits = fits && weights_stay_finite(row, n, weight_of); });
    if (!fits) {
        *refused = refusal();
        return 0;
    }
    if (!table)
        return walk_reach(reach, [&](fcomplex* row) {
            for (long i = 0; i < n; ++i) scale_point(row[i], weight(i));
        });
    // The weights of points from .. from + points - 1 on those of `row`.
    const bool wide = eight_float_lanes();
    const auto scale = [&](fcomplex* row, long from, long points) {
        if (wide)
            scale_row_8(row + from, table.get() + from, points);
        else
            scale_row(row + from, table.get() + from, points);
    };
    // The rows are weighed ROWS_WEIGHED_TOGETHER at a time, a piece of each in turn: more streams
    // of reads are in flight at once than with one row after another.
    fcomplex* held[ROWS_WEIGHED_TOGETHER];
    long count = 0;
    const long rows = walk_reach(reach, [&](fcomplex* row) {
        held[count++] = row;
        if (count < ROWS_WEIGHED_TOGETHER) return;
        for (long at = 0; at < n; at += POINTS_A_PIECE)
            for (fcomplex* r : held) scale(r, at, std::min(POINTS_A_PIECE, n - at));
        count = 0;
    });
    for (long i = 0; i < count; ++i) scale(held[i], 0, n);
    return rows;
}

// The exponential or Gaussian weight of em_window as a function of the point index.
struct em_shape {
    double e = 0;  // pi * dt * lb
    double f = 0;  // e squared
    long centre = 0;
    bool centred = false;
    bool gaussian = false;

    em_shape(long n, int centre_point, float lb, double dt, int gauss) {
        e = PI_F * dt * lb;
        f = e * e;
        gaussian = gauss != 0;
        centred = centre_point != 0;
        if (centre_point < 0)
            centre = 0;
        else if (centre_point > n)
            centre = n - 1;
        else
            centre = centre_point;
    }
    double operator()(long i) const {
        double k = centred ? double(i < centre ? centre - i : i - centre) : double(i);
        // 2.7724 is the window's own constant, not 4 ln 2.
        return gaussian ? std::exp(-f * k * k / 2.7724) : std::exp(-e * k);
    }
};

const char* em_name(int gaussian) {
    return gaussian ? "GM" : "EM";
}

// The window along dimension d = 2, 3 or 4: every row is multiplied by the weight of its index
// in that dimension, which is the same as weighting each line along d point by point. The
// weights pass the check of weigh_rows, row by row, before any row changes.
outcome em_along(int d, int centre, float lb, int gaussian, const overflow_refusal& refusal) {
    const long m = dimension_points(d);
    std::unique_ptr<double[]> weights(m > 0 ? new (std::nothrow) double[m] : nullptr);
    if (!weights) {
        return fail_with_box(
            formatted_text("Memory alloction failure for cvdata in do_em_%dD function.", d).c_str());
    }
    const int level = get_arrayed_level();
    const int lowest = d == 2 ? LEVEL_COMPLEX : d == 3 ? LEVEL_3D : LEVEL_4D;
    if (level < lowest || level > LEVEL_4D) {
        return fail_with_box(formatted_text("%s in %s dimension not supported in Arrayed mode level %d",
                                            em_name(gaussian), dimension_ordinal(d), level)
                                 .c_str());
    }
    const em_shape shape(m, centre, lb, headerA.get_dwell_time(d), gaussian);
    for (long i = 0; i < m; ++i) weights[i] = shape(i);
    const long n1 = dimension_points(1);
    const auto index_of = [d](const row_position& at) {
        return d == 2 ? at.slice : d == 3 ? at.plane : at.cube;
    };
    bool fits = true;
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position& at) {
        const long index = index_of(at);
        if (fits && index < m) fits = weights_stay_finite(row, n1, [&](long) { return weights[index]; });
    });
    if (!fits) return refusal();
    const long rows = for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position& at) {
        const long index = index_of(at);
        if (index < m) scale_row(row, weights[index], n1);
    });
    if (rows <= 0) return outcome::done();
    if (!(d == 2 && level == LEVEL_COMPLEX && slice_index != 0)) headerA.total_lb[d - 1] += lb;
    data_modified = 1;
    return outcome::done();
}

// Adds lb to the total line broadening of dimension 1 when the current slice is the first (a
// macro that works slice by slice counts the broadening once) and marks the data changed.
void record_broadening_d1(float lb) {
    if (slice_index == 0) headerA.total_lb[0] += lb;
    data_modified = 1;
}

}  // namespace

float get_LB() {
    return line_broadening;
}
void set_LB(float hz) {
    line_broadening = hz;
}
float get_GF() {
    return gauss_factor;
}
void set_GF(float factor) {
    gauss_factor = factor;
}
float get_sine_shift() {
    return sine_shift;
}
void set_sine_shift(float degrees) {
    sine_shift = degrees;
}
int get_T1() {
    return ramp_start;
}
void set_T1(int points) {
    ramp_start = points;
}
int get_T2() {
    return ramp_end;
}
void set_T2(int points) {
    ramp_end = points;
}

int em_window(fcomplex* v, long n, int centre, float lb, double dt, int gaussian) {
    const em_shape shape(n, centre, lb, dt, gaussian);
    for (long i = 0; i < n; ++i) scale_point(v[i], shape(i));
    return 1;
}

namespace {

outcome em_1D(int centre, float lb, int gaussian, const overflow_refusal& refusal) {
    const long n = dimension_points(1);
    const em_shape shape(n, centre, lb, headerA.get_dwell_time(1), gaussian);
    outcome refused;
    const long rows = weigh_rows(LEVEL_4D, n, shape, refusal, &refused);
    if (rows < 0)
        return refuse_level(gaussian ? "GM not supported in Arrayed mode level %d"
                                     : "EM not supported in Arrayed mode level %d",
                            get_arrayed_level());
    if (!refused) return refused;
    if (rows > 0) record_broadening_d1(lb);
    return outcome::done();
}

}  // namespace

outcome do_em_1D(int centre, float lb, int gaussian) {
    return em_1D(centre, lb, gaussian, refuse_broadening(em_name(gaussian), lb));
}

outcome do_em_2D(int centre, float lb, int gaussian) {
    return em_along(2, centre, lb, gaussian, refuse_broadening(em_name(gaussian), lb));
}
outcome do_em_3D(int centre, float lb, int gaussian) {
    return em_along(3, centre, lb, gaussian, refuse_broadening(em_name(gaussian), lb));
}
outcome do_em_4D(int centre, float lb, int gaussian) {
    return em_along(4, centre, lb, gaussian, refuse_broadening(em_name(gaussian), lb));
}

namespace {

// The dimension words are their dimensions.
enum EM_sub_word_code { EM_USAGE = 0, EM_2D = 2, EM_3D = 3, EM_4D = 4 };

constexpr sub_word EM_SUB_WORDS[] = {
    {{"?", "/?"}, EM_USAGE, sub_word_takes::nothing, ""},
    {{"2D"}, EM_2D, sub_word_takes::numbers, "1"},
    {{"3D"}, EM_3D, sub_word_takes::numbers, "1"},
    {{"4D"}, EM_4D, sub_word_takes::numbers, "1"},
};

}  // namespace

std::span<const sub_word> em_sub_words() {
    return EM_SUB_WORDS;
}

outcome do_em(HWND window, const char* word, int gaussian) {
    const char* usage = gaussian ? "  - USAGE:  GM   [2D / 3D / 4D]   [LB Value]"
                                 : "  - USAGE:  EM   [2D / 3D / 4D]   [LB Value]";
    const char* first = next_command_token(WINDOW_SEPARATORS);
    const sub_word* s = find_sub_word(EM_SUB_WORDS, first);
    // A refusal names the command and its dimension word, if any.
    const std::string label = s ? sub_word_label(em_name(gaussian), *s) : em_name(gaussian);
    if (s && s->code == EM_USAGE) {
        if (const outcome more = no_word_after(em_name(gaussian), *s, WINDOW_SEPARATORS); !more) return more;
        to_command_line(usage);
        return outcome::replied();
    }
    int dimension = 1;
    float lb = line_broadening;
    const char* value = first;
    if (s) {
        dimension = s->code;
        value = next_command_token(WINDOW_SEPARATORS);
    }
    // The broadening is read as LB reads it, with LB's reasons.
    if (value)
        if (const outcome read = number_word(label.c_str(), value, -FLT_MAX, FLT_MAX, &lb); !read)
            return read;
    if (const outcome more = no_word_left(label.c_str(), WINDOW_SEPARATORS); !more) return more;
    const overflow_refusal refusal = [&] {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", lb);
        return refuse_argument(label.c_str(), value ? value : shown, "Its weights would overflow the data.",
                               usage);
    };
    begin_wait_cursor();
    const outcome weighted =
        dimension == 1 ? em_1D(0, lb, gaussian, refusal) : em_along(dimension, 0, lb, gaussian, refusal);
    end_wait_cursor();
    if (!weighted) return weighted;
    if (!first) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", line_broadening);
        log_command(text);
    }
    redraw_after_command(window);
    return outcome::done();
}

outcome do_lorentz_gauss() {
    if (gauss_factor < 0.1f) gauss_factor = 0.1f;
    if (gauss_factor > 1.0f) gauss_factor = 1.0f;
    // The exponent that takes the Lorentzian line away is never negative.
    const float c = line_broadening > 0 ? -line_broadening : line_broadening;
    const long n = dimension_points(1);
    const double a = PI_F * headerA.get_dwell_time(1) * c;
    const double b = n > 0 ? a / (2.0 * gauss_factor * n) : 0.0;
    outcome refused;
    const long rows = weigh_rows(
        LEVEL_3D, n, [&](long j) { return std::exp(-a * j + b * double(j) * j); },
        refuse_broadening("LG", line_broadening), &refused);
    if (rows < 0)
        return refuse_level("Lorentz / Gaussian not supported in Arrayed mode level %d", get_arrayed_level());
    if (!refused) return refused;
    if (rows > 0) record_broadening_d1(c);
    return outcome::done();
}

outcome do_cosine(HWND, const char*) {
    const wait_cursor_guard busy;
    const long points = dimension_points(1);
    const char* word = next_command_token(WINDOW_SEPARATORS);
    long n = points;
    if (word) {
        if (const outcome read = integer_word("COSINE", word, LONG_MIN, LONG_MAX, &n); !read) return read;
        if (n < 0) return refuse_reply("   COSINE %s: the number of points may not be negative.", word);
    }
    if (const outcome more = no_word_left("COSINE", WINDOW_SEPARATORS); !more) return more;
    if (n > points) n = points;
    outcome refused;
    const long rows = weigh_rows(
        LEVEL_3D, n,
        [&](long i) {
            const double c = std::cos(i * (PI_F / 2.0) / double(n));
            return 1.0 - c * c;
        },
        refuse_weights("COSINE"), &refused);
    if (rows < 0)
        return refuse_level("Cosine is not supported with Arrayed mode level %d", get_arrayed_level());
    if (!refused) return refused;
    if (rows == 0) return refuse_reply("   COSINE: there is no data set to weight.");
    data_modified = 1;
    return outcome::done();
}

outcome do_sine_bell(float shift_degrees) {
    if (shift_degrees < 0.0f || shift_degrees > 90.0f) return outcome::done();
    const long n = dimension_points(1);
    const double start = double(shift_degrees) / 360.0 * 2.0 * PI_F;
    const double step = n > 0 ? (PI_F - start) / double(n) : 0.0;
    outcome refused;
    const long rows = weigh_rows(
        LEVEL_3D, n, [&](long i) { return std::sin(start + double(i) * step); }, refuse_weights("MS"),
        &refused);
    if (rows < 0) return refuse_level("Sine Bell not supported in Arrayed mode leve %d", get_arrayed_level());
    return refused;
}

outcome trapezoid_multiply() {
    const long n = dimension_points(1);
    if (!show.cvNMRdata || n <= 0) return outcome::done();
    auto clamp = [n](long t) { return t < 0 ? 0 : t > n - 1 ? n - 1 : t; };
    const long t1 = clamp(ramp_start), t2 = clamp(ramp_end);
    if (t1 == 0 && t2 == 0) return outcome::done();
    // The factors are i (1/t1) and c (1/t2) in floats, c counted back from the last point.
    const float step1 = t1 != 0 ? 1.0f / float(t1) : 0.0f;
    const float step2 = t2 != 0 ? 1.0f / float(t2) : 0.0f;
    outcome refused;
    weigh_rows(
        CURRENT_SLICE, n,
        [&](long i) {
            const long c = n - 1 - i;
            const double rising = i < t1 ? double(float(i) * step1) : 1.0;
            return c < t2 ? rising * double(float(c) * step2) : rising;
        },
        refuse_weights("TM"), &refused);
    if (!refused) return refused;
    data_modified = 1;
    return outcome::done();
}

outcome do_TF() {
    const long n = dimension_points(1);
    if (line_broadening == 0.0f || !show.cvNMRdata || n <= 0) return outcome::done();
    const double a = headerA.get_dwell_time(1) * PI_F * line_broadening;
    // e1 / (e1^2 + e2^2) with e1 = exp(-a i), e2 = exp(-a (n - i)), written as 1 / (e1 + e2^2 / e1)
    // so that two exponentials that both underflow never give 0 / 0.
    outcome refused;
    weigh_rows(
        CURRENT_SLICE, n,
        [&](long i) { return 1.0 / (std::exp(-a * i) + std::exp(a * (3.0 * i - 2.0 * n))); },
        refuse_broadening("TF", line_broadening), &refused);
    if (!refused) return refused;
    record_broadening_d1(line_broadening);
    return outcome::done();
}

outcome do_JT() {
    const long n = dimension_points(1);
    if (line_broadening == 0.0f || !show.cvNMRdata || n <= 0) return outcome::done();
    const double dt = headerA.get_dwell_time(1);
    const double T = n * dt;
    const double x = T / (2.0 * PI_F * line_broadening);
    const double p = 1.0 / ((1.126 - 0.104 * x) * T);
    const double q = 1.0 / ((0.682 + 0.475 * x) * T);
    const double r = 1.0 / (0.682 + 0.475 * x);
    const double u = 1.0 / (1.102 - 0.196 * x);
    outcome refused;
    weigh_rows(
        CURRENT_SLICE, n,
        [&](long i) {
            const double t = i * dt;
            return (std::exp((-2 * p - q) * t) + std::exp((-2 * p + q) * t - r)) /
                   (std::exp(-3 * p * t) + std::exp(3 * p * t - 3 * u));
        },
        refuse_broadening("JT", line_broadening), &refused);
    if (!refused) return refused;
    record_broadening_d1(line_broadening);
    return outcome::done();
}

outcome em_command(HWND window, const char* word) {
    return do_em(window, word, 0);
}
outcome gm_command(HWND window, const char* word) {
    return do_em(window, word, 1);
}

outcome ig_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome weighted =
        em_1D(slice_index / 2, line_broadening, 1, refuse_broadening("IG", line_broadening));
    end_wait_cursor();
    if (!weighted) return weighted;
    redraw_after_command(window);
    return outcome::done();
}

outcome sg_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome weighted =
        em_1D(int(dimension_points(1) / 2), line_broadening, 1, refuse_broadening("SG", line_broadening));
    end_wait_cursor();
    if (!weighted) return weighted;
    redraw_after_command(window);
    return outcome::done();
}

outcome lg_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome weighted = do_lorentz_gauss();
    end_wait_cursor();
    if (!weighted) return weighted;
    redraw_after_command(window);
    return outcome::done();
}

outcome cosine_command(HWND window, const char* word) {
    if (const outcome done = do_cosine(window, word); !done) return done;
    redraw_after_command(window);
    return outcome::done();
}

outcome ms_command(HWND window, const char*) {
    const bool hourglass = !macro_running;
    if (hourglass) begin_wait_cursor();
    const outcome weighted = do_sine_bell(sine_shift);
    if (hourglass) end_wait_cursor();
    if (!weighted) return weighted;
    char text[64];
    std::snprintf(text, sizeof text, "%f", sine_shift);
    log_command(text);
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome tm_command(HWND window, const char*) {
    if (const outcome done = trapezoid_multiply(); !done) return done;
    redraw_after_command(window);
    return outcome::done();
}

outcome tf_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome weighted = do_TF();
    end_wait_cursor();
    if (!weighted) return weighted;
    redraw_after_command(window);
    return outcome::done();
}

outcome jt_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome weighted = do_JT();
    end_wait_cursor();
    if (!weighted) return weighted;
    redraw_after_command(window);
    return outcome::done();
}
