/*
 * Finds the phase (A, B) of the current vector by trial: the data are averaged into a smaller
 * copy, the copy is turned from one trial phase to the next, and each trial gets a quality value
 * where lower is better. The commands reset the phase, build the copy, run one of the searches and
 * then compare the phase found with the unphased data before turning the full vector. The working
 * state is shared by all these steps, so a fresh copy needs a zero phase and turns must go through
 * turn_to. The settings outlive a command; the copy does not.
 */
#include "processing/auto_phase.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/numbers.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "processing/baseline.h"
#include "processing/data_walk.h"
#include "processing/least_squares.h"
#include "processing/phase.h"

namespace {

// The quality measure and the noise estimate cut the reduced copy into this many equal pieces. The
// bounds 20 and 44 in AP_enhanced_quality and the index 32 in AP_noise are written for 64 and must
// change with it.
constexpr int SEGMENTS = 64;
constexpr long TILT_AVERAGE = 32;
// Stands for a noise that could not be measured. Multiplied by a non-zero AP_rms_multiple it gives
// a threshold that ordinary data do not reach, so no segment is classed as signal.
constexpr double NO_NOISE = 1e100;
// Every step search ends at its first rise; these bounds only matter when rounding keeps a value
// falling for ever (a walk of two full turns at most, and a bounded number of refining passes).
constexpr double MAX_STEP_WALK_DEGREES = 720.0;
constexpr long MAX_STEPS = 10000;
constexpr int MAX_PASSES = 24;
constexpr int LOG_LINE_LIMIT = 125;
constexpr const char* LOG_NAME = "AP_LOG.txt";
constexpr const char* LOG_PART_NAME = "AP_LOG.txt.part";
constexpr size_t LOG_PATH_LIMIT = 260;

// Settings.
double AP_stepA = 30;
double AP_stepB = 90;
double AP_end_percent = 3;
// Points left out at each end, counted in the reduced copy; any negative value means
// AP_end_percent of its length is used instead.
int AP_ignore_pts = -1;
// Points averaged into one; below 1 the factor comes from reduction_factor.
int AP_pts2ave = 0;
int AP_enhanced = 1;
// The threshold between baseline and signal is this multiple of AP_noise_level. autophase_search
// lowers it while it runs and puts the setting back at the end.
double AP_rms_multiple = 100;

// Working state of one command.
dcomplex* AP_data = nullptr;
long AP_points = 0;
long AP_reduction = 1;
// Points skipped at each end of AP_data for the command at hand, worked out by make_AP_data from
// AP_ignore_pts or AP_end_percent.
long AP_ignore = 0;
double AP_noise_level = NO_NOISE;
// The phase AP_data has been turned to, relative to the data as they came. turn_to applies only
// the difference from it, so it must be zero whenever a fresh copy is to be searched.
phase_triple AP_phase;
int QP_mode = 0;
// While set, the enhanced measure overwrites the real parts of AP_data with the baseline it
// fitted. No search can work on such a copy, so show_reduced_copy sets it for one measurement
// only.
int AP_see = 0;

// One of the equal pieces of the reduced copy as the enhanced measure sees it. mean and
// negative_sum are taken after the fitted baseline is subtracted once there is a fit, and on the
// plain real parts before that.
struct segment {
    int cls = -1;  // -1 outside, 0 baseline, 1 signal
    long centre = 0;
    double negative_sum = 0;
    double mean = 0;
};
segment AP_segments[SEGMENTS];

// Null when no log is wanted or it could not be opened; the logging calls then write nothing and
// the search runs on.
std::FILE* AP_log_file = nullptr;

// ---- The search log ---------------------------------------------------------------------------

void AP_log(const char* text) {
    if (!AP_log_file) return;
    size_t length = std::strlen(text);
    if (length > size_t(LOG_LINE_LIMIT)) length = LOG_LINE_LIMIT - 1;
    std::fwrite(text, 1, length, AP_log_file);
    std::fputs("\r\n", AP_log_file);
}

// The format needs two floating-point fields and then one string. A and B are read from AP_phase,
// so the call belongs after the turn whose value it reports.
void AP_log_phase(const char* format, double value) {
    if (!AP_log_file) return;
    char line[256];
    std::snprintf(line, sizeof line, format, AP_phase.A, AP_phase.B, format_with_commas(value));
    AP_log(line);
}

// The log is written beside its name and renamed when closed, so a reader never finds half a log
// from an earlier run under the name.
void open_AP_log() {
    // A log still open here is closed without being renamed, so its unfinished text never takes
    // the final name.
    if (AP_log_file) {
        std::fclose(AP_log_file);
        AP_log_file = nullptr;
    }
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return;
    // Folder, separator and file name may take 260 bytes together: with the 10 bytes of the name,
    // a folder of 249 bytes still gets a log and one of 250 does not. The search then runs without
    // one.
    if (std::strlen(folder) + 1 + std::strlen(LOG_NAME) > LOG_PATH_LIMIT) return;
    AP_log_file = std::fopen(LOG_PART_NAME, "wb");
}

void close_AP_log() {
    if (!AP_log_file) return;
    // Closing flushes the buffered text, so a full disk may show up only here. The part file is
    // renamed only after a clean close, and is removed if either step fails.
    const bool written = std::fclose(AP_log_file) == 0;
    AP_log_file = nullptr;
    if (!written || std::rename(LOG_PART_NAME, LOG_NAME) != 0) std::remove(LOG_PART_NAME);
}

// ---- The reduced copy -------------------------------------------------------------------------

long reduction_factor(long n) {
    static const long limits[] = {4096, 8192, 16384, 32768, 65536, 131072, 262144};
    static const long QP_factors[] = {1, 2, 4, 8, 16, 32, 64};
    static const long AP_factors[] = {1, 2, 3, 4, 5, 6, 7};
    // The first limit that holds n picks the factor: 10000 points pass 4096 and 8192 and stop at
    // 16384, giving 4 for QP and 3 for the others. Above 262144 points the factors are 64 and 8.
    for (int k = 0; k < 7; ++k)
        if (n <= limits[k]) return QP_mode ? QP_factors[k] : AP_factors[k];
    return QP_mode ? 64 : 8;
}

void free_AP_data() {
    free_zcvector(AP_data);
    AP_data = nullptr;
    AP_points = 0;
}

// Sample standard deviation of the real parts first..last; -1 below 8 points.
double std_dev_double(const dcomplex* v, long first, long last) {
    const long count = last - first + 1;
    if (count < 8) return -1;
    double sum = 0;
    for (long i = first; i <= last; ++i) sum += v[i].real();
    const double mean = sum / double(count);
    double squares = 0;
    for (long i = first; i <= last; ++i) {
        const double d = v[i].real() - mean;
        squares += d * d;
    }
    return std::sqrt(squares / double(count - 1));
}

// Takes the smallest positive standard deviation among the segments that lie clear of the ignored
// ends, on the idea that the quietest segment holds no signal. Segments under 8 points yield -1
// and constant ones 0, and neither counts; a copy under 512 points therefore returns NO_NOISE.
double AP_noise(const dcomplex* v, long L) {
    const long F = L / SEGMENTS;
    double values[SEGMENTS];
    for (int s = 0; s < SEGMENTS; ++s) {
        const long first = s * F, last = s * F + F - 1;
        // The first test is strict, so segment 0 is left out even when AP_ignore is 0.
        values[s] = first > AP_ignore && last < L - AP_ignore ? std_dev_double(v, first, last) : 0;
    }
    double noise = values[32] > 0 ? values[32] : NO_NOISE;
    for (double value : values)
        if (value > 0 && value < noise) noise = value;
    return noise;
}

// Builds AP_data and sets its length, ignored ends and noise level together; the searches rely on
// all of them. It releases any earlier copy first and leaves none behind on failure. It does not
// touch AP_phase, which the caller must have zeroed if it goes on to search.
outcome make_AP_data(const fcomplex* v, long N, const char* command = "AP") {
    free_AP_data();
    if (!v || N <= 0)
        return outcome::failed(std::string(command) + ": there is no data set to phase.", told_by::status);
    // One point that is not a number makes every quality measure NaN: no phase would be found.
    if (const outcome finite = refuse_nonfinite_points("Automatic phasing"); !finite) return finite;
    const long f = AP_pts2ave >= 1 ? AP_pts2ave : reduction_factor(N);
    const long L = N / f;
    const long I = AP_ignore_pts >= 0 ? AP_ignore_pts : long(double(L) * AP_end_percent / 100.0);
    // This keeps at least one point between the ignored ends, which the quality measures divide
    // by. It also stops a reduced length of 0 or 1, where L / 2 is 0, before anything is
    // allocated.
    if (I >= L / 2) {
        return fail_with_box(
            formatted_text(
                "IgnorePts set to more than half reduced data buffer size.\nSet to -1 for auto please."
                "\n Current Buffer size = %d",
                int(L))
                .c_str());
    }
    AP_data = alloc_zcvector(L);
    if (!AP_data) return fail_with_box("Failed to allocate memory for reduced data buffer.");
    AP_points = L;
    AP_reduction = f;
    AP_ignore = I;
    for (long i = 0; i < L; ++i) {
        double re = 0, im = 0;
        for (long k = i * f; k < i * f + f; ++k) {
            re += v[k].real();
            im += v[k].imag();
        }
        // Each reduced point is the mean of f neighbouring complex points, so the scale of the
        // data stays the same whatever the factor.
        AP_data[i] = dcomplex(re / double(f), im / double(f));
    }
    if (!bc_offset_tilt_d(AP_data, L, TILT_AVERAGE, I)) {
        free_AP_data();
        return outcome::failed(
            std::string(command) + ": the offset and tilt of the data could not be removed.",
            told_by::status);
    }
    // Measured once, after offset and tilt are gone and before any turn. The enhanced threshold
    // thus rests on one noise level for all trial phases of the search.
    AP_noise_level = AP_noise(AP_data, L);
    return outcome::done();
}

// ---- The quality of a trial phase -------------------------------------------------------------

double AP_sum_negatives(const dcomplex* v, long L) {
    // The number of points measured. Dividing by its square makes the sum independent of how many
    // points were left out; make_AP_data has ensured that it is above 0.
    const double m = double(L - 2 * AP_ignore);
    double sum = 0;
    for (long i = AP_ignore; i < L - AP_ignore; ++i) {
        const double re = v[i].real();
        if (re < 0) sum += re * re / (m * m);
    }
    return sum;
}

// Measures one segment on re - baseline(i) (baseline null: re itself).
void measure_segment(segment& seg, const dcomplex* v, long first, long F, double T, double m,
                     const double* c) {
    // The segment starts as baseline, and a single point further than T from zero, or from the
    // curve c when there is one, makes it signal. Negative values are summed in either case, since
    // the class is known only after the last point.
    seg.cls = 0;
    seg.negative_sum = 0;
    double sum = 0;
    for (long i = first; i < first + F; ++i) {
        const double x = double(i);
        const double d = c ? v[i].real() - (c[0] + c[1] * x + c[2] * x * x) : v[i].real();
        sum += d;
        if (d < 0) seg.negative_sum += d * d / (m * m);
        if (std::fabs(d) > T) seg.cls = 1;
    }
    seg.mean = sum / double(F);
}

// Measures in two rounds: segments are first classed on the plain real parts, then a parabola is
// fitted through the means of the baseline segments and everything is measured again against it.
// Baseline segments are charged for a mean away from zero, signal segments for their negative
// points. v is changed only while AP_see is set.
double AP_enhanced_quality(dcomplex* v, long L) {
    const double m = double(L - 2 * AP_ignore);
    const double T = AP_rms_multiple * AP_noise_level;
    // Below 256 points a segment would hold fewer than 4, so nothing is classed and only real
    // parts under -T are summed.
    if (L < 256) {
        double sum = 0;
        for (long i = AP_ignore; i < L - AP_ignore; ++i) {
            const double re = v[i].real();
            if (re < -T) sum += re * re / (m * m);
        }
        return sum;
    }
    const long F = L / SEGMENTS;
    // A segment counts only when it lies wholly between the ignored ends. The others get class -1,
    // which keeps them out of the fit and out of the sum.
    auto measurable = [&](int s) { return s * F > AP_ignore && s * F + F - 1 < L - AP_ignore; };
    for (int s = 0; s < SEGMENTS; ++s) {
        segment& seg = AP_segments[s];
        seg.centre = s * F + F / 2;
        if (measurable(s)) {
            measure_segment(seg, v, s * F, F, T, m, nullptr);
        } else {
            seg.cls = -1;
            seg.mean = 0;
            seg.negative_sum = 0;
        }
    }
    int k1 = 0, k2 = 0, k3 = 0;
    // Counts baseline segments in the left part (0 to 19), the middle (20 to 43) and the right
    // part (44 to 63).
    for (int s = 0; s < SEGMENTS; ++s)
        if (AP_segments[s].cls == 0) (s < 20 ? k1 : s < 44 ? k2 : k3)++;
    double* c = nullptr;
    // The parabola needs support on both sides, or its free end could swing far from the data.
    // With 6 baseline segments on the left and 1 on the right the fit is made; with 10 on the left
    // and none on the right it is not.
    if (k1 >= 1 && k3 >= 1 && k1 + k2 + k3 >= 7) {
        double x[SEGMENTS], y[SEGMENTS];
        long count = 0;
        for (const segment& seg : AP_segments)
            if (seg.cls == 0) {
                x[count] = double(seg.centre);
                y[count] = seg.mean;
                ++count;
            }
        double residual = 0;
        // The three coefficients come in a block this function must release: at once when they are
        // unusable, otherwise after the sum.
        c = least_squares(x, y, count, 3, &residual);
        // A fit that is not a number would turn every measure into one.
        if (c && !(std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]))) {
            free_mem(c);
            c = nullptr;
        }
    }
    double value = 0;
    if (c) {
        // The class is decided afresh against the curve, so a segment that looked like signal only
        // because the baseline bends may now count as baseline, and the other way round.
        for (int s = 0; s < SEGMENTS; ++s)
            if (AP_segments[s].cls >= 0) measure_segment(AP_segments[s], v, s * F, F, T, m, c);
        if (AP_see) {
            for (int s = 0; s < SEGMENTS; ++s) {
                const segment& seg = AP_segments[s];
                // Baseline segments show the fitted curve and the rest show zero, so the user sees
                // which stretches were taken as baseline. Imaginary parts stay as they are.
                for (long i = s * F; i < s * F + F; ++i) {
                    const double x = double(i);
                    const double re = seg.cls == 0 ? c[0] + c[1] * x + c[2] * x * x : 0.0;
                    v[i] = dcomplex(re, v[i].imag());
                }
            }
        }
        for (const segment& seg : AP_segments) {
            // With a fit, a mean is the misfit from the curve and is divided by m; without one it
            // is divided by m squared. For m = 1000 and a mean of 2 that is 0.004 against
            // 0.000004.
            if (seg.cls == 0) value += seg.mean * seg.mean / m;
            if (seg.cls == 1) value += seg.negative_sum;
        }
        free_mem(c);
    } else {
        for (const segment& seg : AP_segments) {
            if (seg.cls == 0) value += seg.mean * seg.mean / (m * m);
            if (seg.cls == 1) value += seg.negative_sum;
        }
    }
    return value;
}

// Removes offset and tilt again before measuring, because a turn mixes the imaginary parts into
// the real ones and brings them back. This works in place, so measuring alters the copy as well as
// reading it.
double AP_quality(dcomplex* v, long L) {
    bc_offset_tilt_d(v, L, TILT_AVERAGE, AP_ignore);
    return AP_enhanced ? AP_enhanced_quality(v, L) : AP_sum_negatives(v, L);
}

double quality_now() {
    return AP_quality(AP_data, AP_points);
}

// Turns AP_data from AP_phase to the phase (a, b).
void turn_to(double a, double b) {
    // Only the change is applied: going from A = 30 to A = 45 turns the copy by 15. A and B are
    // then stored as given rather than summed up, so AP_phase gathers no rounding error.
    const phase_triple change{a - AP_phase.A, b - AP_phase.B, 0};
    if (change.A != 0 || change.B != 0) apply_phase_double(change, 0, AP_data, AP_points);
    AP_phase.A = a;
    AP_phase.B = b;
    AP_phase.C = 0;
}

long step_limit(double step) {
    // A step of 30 allows 720 / 30 + 1 = 25 steps and a step of 90 allows 9. A step of 0 gets one
    // try, which avoids the division, and very small steps are held at MAX_STEPS.
    const double steps = std::fabs(step) > 0 ? MAX_STEP_WALK_DEGREES / std::fabs(step) + 1 : 1;
    return steps < double(MAX_STEPS) ? long(steps) : MAX_STEPS;
}

// ---- The searches -----------------------------------------------------------------------------

// The zero-order step search: walks A up in steps of s while the quality falls, and down when the
// first steps up gained nothing; AP_data ends at the best A found.
double AP_search_A(double s) {
    double best = quality_now();
    double bestA = AP_phase.A;
    bool improved = false;
    const long limit = step_limit(s);
    // The first step that does not lower the value ends the walk, and so does a value that is not
    // a number. From A = 0 in steps of 30 with values 10, 7, 5, 6 it stops at 90 with bestA at 60;
    // the copy is then one step too far and must be turned back.
    auto walk = [&](double step, const char* format) {
        double value = best;
        for (long k = 0; k < limit; ++k) {
            const double prev = value;
            turn_to(AP_phase.A + step, AP_phase.B);
            value = quality_now();
            AP_log_phase(format, value);
            if (value < best) {
                best = value;
                bestA = AP_phase.A;
                improved = true;
            }
            if (!(value < prev)) break;
        }
    };
    walk(s, "StepA+  \tA = % 5.1f\tB = % 5.1f\tsum = %s");
    if (!improved) {
        // The failed step up left the copy beside the start, so it goes back first; the walk down
        // would otherwise begin one step off.
        turn_to(bestA, AP_phase.B);
        AP_log_phase("Reset OptA\tA = % 5.1f\tB = % 5.1f\tsum = %s", quality_now());
        walk(-s, "StepA-  \tA = % 5.1f\tB = % 5.1f\tsum = %s");
    }
    turn_to(bestA, AP_phase.B);
    // The extra measurement serves the log alone and is skipped when there is none.
    if (AP_log_file) {
        AP_log_phase("Done OptA\tA = % 5.1f\tB = % 5.1f\tsum = %s", quality_now());
        AP_log("");
    }
    return best;
}

// The first-order step search: the same walk on B, with the zero-order search at every B.
double AP_search_AB(double sA, double sB) {
    double best = quality_now();
    double bestA = AP_phase.A, bestB = AP_phase.B;
    bool improved = false;
    const long limit = step_limit(sB);
    auto walk = [&](double step, const char* format) {
        double value = best;
        for (long k = 0; k < limit; ++k) {
            const double prev = value;
            turn_to(AP_phase.A, AP_phase.B + step);
            // The search at each B starts from the A found at the previous one, so A follows B
            // along the walk. The value compared is therefore the best over A for this B, not the
            // value at a fixed A.
            value = AP_search_A(sA);
            AP_log_phase(format, value);
            if (value < best) {
                best = value;
                bestA = AP_phase.A;
                bestB = AP_phase.B;
                improved = true;
            }
            if (!(value < prev)) break;
        }
    };
    walk(sB, "StepB+  \tA = % 5.1f\tB = % 5.1f\tsum = %s");
    if (!improved) {
        turn_to(bestA, bestB);
        AP_log_phase("Reset OptAB\tA = % 5.1f\tB = % 5.1f\tsum = %s", quality_now());
        walk(-sB, "StepB-  \tA = % 5.1f\tB = % 5.1f\tsum = %s");
    }
    // Both values are restored as a pair, since the last, rejected B has also moved A.
    turn_to(bestA, bestB);
    if (AP_log_file) {
        AP_log_phase("Done OptAB  \tA = % 5.1f\tB = % 5.1f\tsum = %s", best);
        AP_log(std::string(70, '=').c_str());
    }
    return best;
}

// True when a pass from `before` to `after` gained less than 1 % of `reference` (a pass that
// gains nothing always counts, also at a value of 0).
bool small_gain(double before, double after, double reference) {
    // Written as a negated comparison so that a value that is not a number counts as a small gain
    // and ends the passes. With a reference of 100, going from 100 to 99.5 is small and going to
    // 98 is not.
    return !(before - after > 0.01 * reference);
}

// Repeats the search over A and B with steps halved at each pass: from 30 with a divisor of 1 they
// are 30, 15, 7.5, 3.75 and 1.875. At least five passes run, so one poor coarse pass cannot end
// the refinement early.
double AP_search_passes(double a, double b, double sA, double sB) {
    double value = quality_now();
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        const double before = value;
        value = AP_search_AB(sA / a, sB / b);
        a *= 2;
        b *= 2;
        if (pass >= 5 && small_gain(before, value, before)) break;
    }
    return value;
}

double autophase_search(double sA, double sB) {
    if (AP_log_file) {
        AP_log_phase("Start AP\tA = % 5.1f\tB = % 5.1f\tsum = %s\r\n", quality_now());
    }
    const int enhanced = AP_enhanced;
    // Except for QP, the coarse search uses the plain sum of negatives whatever the setting says;
    // the setting is put back before the finer rounds. QP searches with the setting as it is and
    // stops after this stage.
    if (!QP_mode) AP_enhanced = 0;
    AP_search_A(sA);
    double value = AP_search_passes(1, 1, sA, sB);
    AP_enhanced = enhanced;
    if (QP_mode) return value;

    const double rms = AP_rms_multiple;
    phase_triple kept = AP_phase;
    double previous = value;
    for (;;) {
        // Each round lowers the threshold so that weaker signal is told from baseline. From 100
        // the rounds use 25 and 6.25, and 1.5625 ends the loop; a setting below 12 gets no round
        // at all.
        AP_rms_multiple /= 4;
        if (AP_rms_multiple < 3) break;
        value = AP_search_passes(4, 4, sA, sB);
        if (value < previous) kept = AP_phase;
        previous = value;
    }
    AP_phase = kept;
    // The multiple is the user's setting and has to survive the search.
    AP_rms_multiple = rms;
    return value;
}

double QA_search(double s) {
    double value = AP_search_A(s);
    static const double first_divisors[] = {1, 2, 3, 5};
    double d = 1;
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        // The divisors run 1, 2, 3, 5, 10, 20 and on by doubling, so a step of 30 becomes 30, 15,
        // 10, 6, 3 and 1.5. The gain is not tested before the sixth pass.
        d = pass <= 4 ? first_divisors[pass - 1] : d * 2;
        const double before = value;
        value = AP_search_A(s / d);
        if (pass >= 6 && small_gain(before, value, value)) break;
    }
    return value;
}

// Scans B in fixed steps of 10 from -350 to 360, searching A at each from where the last search
// ended, and keeps the pair with the lowest value. Being exhaustive in B, it does not stop at a
// local minimum as the step walks do.
void AP_map_B(double s) {
    turn_to(90, -360);
    phase_triple kept = AP_phase;
    double kept_value = 0;
    for (int k = 0; k < 72; ++k) {
        turn_to(AP_phase.A, AP_phase.B + 10);
        const double value = AP_search_A(s);
        AP_log_phase("A = % 5.1f\tB = % 5.1f\tsum = %s", value);
        if (k == 0 || value < kept_value) {
            kept_value = value;
            kept = AP_phase;
        }
    }
    AP_phase = {kept.A, kept.B, 0};
}

// The cost function handed to the minimiser: x holds A and B. It turns the shared copy as a side
// effect, so after any call AP_phase is the point last evaluated.
double AP_cost_AB(double* x) {
    turn_to(x[0], x[1]);
    const double value = quality_now();
    AP_log_phase("A = % 5.1f\tB = % 5.1f\tsum = %s", value);
    return value;
}

double AP_phase_AB(autophase_minimiser minimiser, int limit, double sA, double sB, autophase_cost cost) {
    // Three vertices that span the plane of (A, B); a row of three on one line would keep the
    // search on that line.
    const double A = AP_phase.A, B = AP_phase.B;
    const double vertices[3][2] = {{A, B}, {A + sA, B}, {A, B + sB}};
    return minimise_phase_AB(minimiser, vertices, limit, 0.0001, cost,
                             "Memory allocation error in AP_phase_AB");
}

int AP_flip_180(const dcomplex* v, long L) {
    double largest = 0, smallest = 0;
    bool any = false;
    for (long i = AP_ignore; i <= L - AP_ignore - 2; ++i) {
        const double re = v[i].real();
        if (!any || std::fabs(re) > largest) largest = std::fabs(re);
        if (!any || re < smallest) smallest = re;
        any = true;
    }
    if (!any || largest == 0) return 0;
    // Equality holds exactly when the point of largest magnitude is negative, since both values
    // come from the same number. For real parts 3, -8, 5 they are 8 and -8, and the phase is
    // flipped.
    if (largest != -smallest) return 0;
    // Turning towards zero keeps A within half a circle: 30 becomes -150 and -20 becomes 160. Only
    // AP_phase changes here; the callers go on to phase_found_is_better, which builds a new copy.
    AP_phase.A = AP_phase.A >= 0 ? AP_phase.A - 180 : AP_phase.A + 180;
    return 1;
}

// ---- Commands ---------------------------------------------------------------------------------

outcome missing_value(const char* name) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   %s argument received without following value,",
                  name);
    return refuse_reply("%s", message_buffer);
}

// A whole number after a keyword, and no word after it; a refusal names AP and the keyword (`label`).
outcome read_int(const char* label, const char* word, long* value) {
    // The full range of long is accepted and then clamped to that of int, so callers can cast the
    // result without overflow; a huge number counts as the largest int instead of being refused.
    if (const outcome read = integer_word(label, word, LONG_MIN, LONG_MAX, value); !read) return read;
    *value = std::clamp(*value, long(INT_MIN), long(INT_MAX));
    return no_word_left(label);
}

void log_total_phase() {
    const phase_triple total = get_last_total_phase();
    char text[160];
    std::snprintf(text, sizeof text, "%f %f %f", total.A, total.B, total.C);
    log_command(text);
}

long current_points() {
    return dimension_points(1);
}

// A phase found that leaves clearly more negative area than the data had (by more than a tenth of
// it) is refused: the searches judge by their own measure, which on broad lines with little
// baseline between them can lead far from any sound phase.
constexpr double WORSE_BY = 1.1;

// The sum of negatives of the data as they came and at the phase found, each on a fresh reduced
// copy with offset and tilt removed; failed (after the warning) when the phase found is worse.
// AP_phase keeps the phase found; AP_data is released.
outcome phase_found_is_better(long N) {
    // Saved because the comparison reuses the shared state: AP_phase has to be zero for the new
    // copy, and turn_to then moves it.
    const phase_triple found = AP_phase;
    const int enhanced = AP_enhanced;
    free_AP_data();
    bool worse = false;
    if (make_AP_data(show.cvNMRdata, N)) {
        // Both phases are judged by the plain sum of negatives, a measure that does not depend on
        // how segments were classed during the search.
        AP_enhanced = 0;
        AP_phase = {};
        const double start = quality_now();
        turn_to(found.A, found.B);
        const double end = quality_now();
        // With a start of 0.010 the limit is 0.011: an end of 0.0109 is accepted and 0.0111 is
        // refused. If the copy cannot be built, no comparison is made and the phase passes.
        worse = end > WORSE_BY * start;
        AP_enhanced = enhanced;
    }
    free_AP_data();
    AP_phase = found;
    if (worse) return fail_with_box("Automatic phasing found no better phase.\nThe data are unchanged.");
    return outcome::done();
}

// The search of a keyword form on a fresh reduced copy, with the log open, applied to the current
// vector.
template <class Search>
outcome keyword_search(HWND window, Search search) {
    // The search callable must leave its result in AP_phase; what it returns is ignored. The full
    // vector is not touched until the phase has passed the comparison, so a refusal leaves the
    // data as they were.
    const long N = current_points();
    if (const outcome made = make_AP_data(show.cvNMRdata, N); !made) return made;
    open_AP_log();
    search();
    close_AP_log();
    AP_flip_180(AP_data, AP_points);
    if (const outcome better = phase_found_is_better(N); !better) return better;
    apply_phase(AP_phase, 0, show.cvNMRdata, N);
    add_to_total_phase(AP_phase);
    keep_zero_order_total_in_half_circle();
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

// The form without a keyword. It opens no log, so the logging calls inside the search do nothing,
// and it turns the data through phase_correct, whose refusal must come before the total phase is
// updated.
outcome full_autophase(HWND window) {
    const long N = current_points();
    if (const outcome made = make_AP_data(show.cvNMRdata, N); !made) return made;
    autophase_search(AP_stepA, AP_stepB);
    AP_flip_180(AP_data, AP_points);
    if (const outcome better = phase_found_is_better(N); !better) return better;
    // A refused correction leaves the data as they were, and so the header's record of them.
    if (const outcome applied = phase_correct(AP_phase, 0, 0); !applied) return applied;
    add_to_total_phase(AP_phase);
    keep_zero_order_total_in_half_circle();
    log_total_phase();
    redraw_after_command(window);
    return outcome::done();
}

// look and See: the current vector shows the reduced copy as the quality measure left it.
outcome show_reduced_copy(int see) {
    const long N = current_points();
    if (const outcome made = make_AP_data(show.cvNMRdata, N); !made) return made;
    // Set after the copy is built and cleared right after the one measurement, so no return in
    // between can leave it on for a later search.
    AP_see = see;
    const double value = quality_now();
    AP_see = 0;
    for (long i = 0; i < N; ++i)
        show.cvNMRdata[i] = i < AP_points ? fcomplex(float(AP_data[i].real()), float(AP_data[i].imag())) : 0;
    free_AP_data();
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   Normalized Sum of Negatives Squared = %s",
                  format_with_commas(value));
    return reply(message_buffer);
}

// Measures the data as they stand, at zero phase, and does not alter the current vector.
outcome report_quality() {
    if (const outcome made = make_AP_data(show.cvNMRdata, current_points()); !made) return made;
    const double value = quality_now();
    free_AP_data();
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   Quality Measurement of Phasing = %s",
                  format_with_commas(value));
    return reply(message_buffer);
}

// A number setting after a keyword (read as every command reads a number), and no word after it;
// a refusal names AP and the keyword (`label`). False with the refusal in *result.
bool read_double_setting(const char* name, const char* label, double* value, outcome* result) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        *result = missing_value(name);
        return false;
    }
    if (const outcome read = number_word(label, word, -FLT_MAX, FLT_MAX, value); !read) {
        *result = read;
        return false;
    }
    if (const outcome more = no_word_left(label); !more) {
        *result = more;
        return false;
    }
    return true;
}

enum autophase_sub_word_code {
    AP_LOG,
    AP_A,
    AP_MAP,
    AP_SIMPLEX,
    AP_QUALITY,
    AP_LOOK,
    AP_SEE,
    AP_ENHANCED,
    AP_PERCENT,
    AP_RMS,
    AP_PTS2AVE,
    AP_IGNORE_PTS,
    AP_STEP_A,
    AP_STEP_B,
    AP_LIST,
};

constexpr sub_word AP_SUB_WORDS[] = {
    {{"log"}, AP_LOG, sub_word_takes::nothing, ""},
    {{"A"}, AP_A, sub_word_takes::nothing, ""},
    {{"map"}, AP_MAP, sub_word_takes::nothing, ""},
    {{"simplex"}, AP_SIMPLEX, sub_word_takes::nothing, ""},
    {{"Quality", "Q"}, AP_QUALITY, sub_word_takes::nothing, ""},
    {{"look"}, AP_LOOK, sub_word_takes::nothing, ""},
    {{"SeeEnhanced", "See", "S"}, AP_SEE, sub_word_takes::nothing, ""},
    {{"Enhanced", "E"}, AP_ENHANCED, sub_word_takes::numbers, "1"},
    {{"%"}, AP_PERCENT, sub_word_takes::numbers, "5"},
    {{"RMS", "R"}, AP_RMS, sub_word_takes::numbers, "100"},
    {{"pts2ave", "P"}, AP_PTS2AVE, sub_word_takes::numbers, "0"},
    {{"IgnorePts", "I"}, AP_IGNORE_PTS, sub_word_takes::numbers, "-1"},
    {{"StepA", "SA"}, AP_STEP_A, sub_word_takes::numbers, "30"},
    {{"StepB", "SB"}, AP_STEP_B, sub_word_takes::numbers, "90"},
    {{"?"}, AP_LIST, sub_word_takes::nothing, ""},
};

// Runs a search or stores one setting. Settings stay in force for later commands, so each is read
// and checked for trailing words before it is stored.
outcome autophase_keyword(HWND window, const sub_word& s, autophase_minimiser minimiser) {
    const long N = current_points();
    outcome result = outcome::replied();
    const std::string label = sub_word_label("AP", s);
    if (s.takes == sub_word_takes::nothing)
        if (const outcome more = no_word_after("AP", s); !more) return more;
    switch (s.code) {
        case AP_LOG:
            return keyword_search(window, [] { autophase_search(AP_stepA, AP_stepB); });
        case AP_A:
            return keyword_search(window, [] { QA_search(AP_stepA); });
        case AP_MAP:
            return keyword_search(window, [] { AP_map_B(AP_stepA); });
        case AP_SIMPLEX:
            // The minimiser is supplied by the caller and may be null; only this keyword needs it.
            if (!minimiser) return outcome::failed("AP simplex is not available yet", told_by::status);
            return keyword_search(
                window, [minimiser] { AP_phase_AB(minimiser, 100, AP_stepA, AP_stepB, AP_cost_AB); });
        case AP_QUALITY:
            return report_quality();
        case AP_LOOK:
            return show_reduced_copy(0);
        case AP_SEE:
            return show_reduced_copy(1);
        case AP_ENHANCED: {
            const char* word = next_command_token(ARG_SEPARATORS);
            if (!word) return missing_value("Enhanced");
            long typed = 0;
            if (const outcome read = read_int(label.c_str(), word, &typed); !read) return read;
            AP_enhanced = typed > 0 ? 1 : 0;
            return reply(AP_enhanced ? "   Use of Enhanced Baseline Detection activated."
                                     : "   Use of Enhanced Baseline Detection deactivated.");
        }
        case AP_PERCENT: {
            double v;
            if (!read_double_setting("%", label.c_str(), &v, &result)) return result;
            AP_end_percent = v >= 0 && v <= 25 ? v : 5;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "   Percent End Points to Ignore = %f Percent  (Default 3 Percent)",
                          AP_end_percent);
            return reply(message_buffer);
        }
        case AP_RMS: {
            double v;
            if (!read_double_setting("RMS", label.c_str(), &v, &result)) return result;
            // A number outside 0 to 1000 is replaced by 100, not refused; the reply shows the
            // value in force.
            AP_rms_multiple = v >= 0 && v <= 1000 ? v : 100;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "   Multiple for RMS set to %f  (Default = 100.0)", AP_rms_multiple);
            return reply(message_buffer);
        }
        case AP_PTS2AVE: {
            const char* word = next_command_token(ARG_SEPARATORS);
            if (!word) return missing_value("Pts2Ave");
            long n = 0;
            if (const outcome read = read_int(label.c_str(), word, &n); !read) return read;
            // Less than 1, or more than a quarter of the current points, selects the automatic
            // factor: with 1000 points 250 is kept and 251 becomes 0.
            AP_pts2ave = n < 1 || n > N / 4 ? 0 : int(n);
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   Pts2Ave (Default = Auto = 0) set to %d",
                          AP_pts2ave);
            return reply(message_buffer);
        }
        case AP_IGNORE_PTS: {
            const char* word = next_command_token(ARG_SEPARATORS);
            if (!word) return missing_value("EndIgnorePts");
            long n = 0;
            if (const outcome read = read_int(label.c_str(), word, &n); !read) return read;
            AP_ignore_pts = n < 0 ? -1 : n > N / 2 ? int(N / 5) : int(n);
            // A trial copy tests the new setting against the reduced length, which can be far
            // shorter than N, so the user hears of a bad value now and not at the next search.
            const outcome checked = make_AP_data(show.cvNMRdata, N);
            free_AP_data();
            if (!checked) return checked;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "   EndIgnorePts set to %d ( Automatic %f Percent = -1)", AP_ignore_pts,
                          AP_end_percent);
            return reply(message_buffer);
        }
        case AP_STEP_A: {
            double v;
            if (!read_double_setting("StepA", label.c_str(), &v, &result)) return result;
            // Taken without a range check. A negative step only swaps which direction the walks
            // try first, and step_limit handles 0.
            AP_stepA = v;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   StepA set to %f", AP_stepA);
            return reply(message_buffer);
        }
        case AP_STEP_B: {
            double v;
            if (!read_double_setting("StepB", label.c_str(), &v, &result)) return result;
            AP_stepB = v;
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   StepB set to %f", AP_stepB);
            return reply(message_buffer);
        }
        default:
            return reply(("   " + sub_word_names(AP_SUB_WORDS)).c_str());
    }
}

}  // namespace

std::span<const sub_word> autophase_sub_words() {
    return AP_SUB_WORDS;
}

// Handles both AP and QP; a null word counts as AP. The phase is zeroed before anything else
// because the copy built later starts unturned.
outcome autophase_command(HWND window, const char* word, autophase_minimiser minimiser) {
    const wait_cursor_guard wait;
    AP_phase = {};
    QP_mode = word && strcasecmp(word, "QP") == 0 ? 1 : 0;
    const char* key = next_command_token(ARG_SEPARATORS);
    outcome result = outcome::done();
    if (!key)
        result = full_autophase(window);
    else if (const sub_word* s = find_sub_word(AP_SUB_WORDS, key))
        result = autophase_keyword(window, *s, minimiser);
    else
        result = refuse_reply("%s", ("   Possible Arguments: " + sub_word_names(AP_SUB_WORDS)).c_str());
    // Reached on success and refusal alike, so the inner functions may return early without
    // releasing the copy or closing the log.
    free_AP_data();
    close_AP_log();
    return result;
}

outcome qa_command(HWND window, const char*) {
    const wait_cursor_guard wait;
    AP_phase = {};
    const long N = current_points();
    if (const outcome made = make_AP_data(show.cvNMRdata, N, "QA"); !made) return made;
    // The step is fixed at 30 and does not follow the StepA setting. Only A is searched, so B
    // stays 0.
    QA_search(30);
    AP_flip_180(AP_data, AP_points);
    if (const outcome better = phase_found_is_better(N); !better) return better;
    apply_phase(AP_phase, 0, show.cvNMRdata, N);
    add_to_total_phase(AP_phase);
    keep_zero_order_total_in_half_circle();
    data_modified = 1;
    log_total_phase();
    free_AP_data();
    redraw_after_command(window);
    return outcome::done();
}

double get_AP_stepA() {
    return AP_stepA;
}
double get_AP_stepB() {
    return AP_stepB;
}
double get_AP_end_percent() {
    return AP_end_percent;
}
int get_AP_ignore_pts() {
    return AP_ignore_pts;
}
int get_AP_pts2ave() {
    return AP_pts2ave;
}
int get_AP_enhanced() {
    return AP_enhanced;
}
double get_AP_rms_multiple() {
    return AP_rms_multiple;
}

// Restores the starting settings and drops whatever a command left behind. The values here repeat
// the initialisers at the top and must be changed together with them.
void reset_autophase_state() {
    AP_stepA = 30;
    AP_stepB = 90;
    AP_end_percent = 3;
    AP_ignore_pts = -1;
    AP_pts2ave = 0;
    AP_enhanced = 1;
    AP_rms_multiple = 100;
    free_AP_data();
    close_AP_log();
    AP_phase = {};
    QP_mode = 0;
    AP_see = 0;
    AP_noise_level = NO_NOISE;
}

// Evaluates the cost at the three starting vertices, lets the minimiser improve them and returns
// the cost at the best one. When memory runs out it warns and returns 0 without calling the cost,
// so the phase stays where it was.
double minimise_phase_AB(autophase_minimiser minimiser, const double vertices[3][2], int limit,
                         double tolerance, autophase_cost cost, const char* memory_message) {
    double* rows = static_cast<double*>(alloc_mem(sizeof(double) * 6));
    double* values = static_cast<double*>(alloc_mem(sizeof(double) * 3));
    if (!rows || !values) {
        free_mem(rows);
        free_mem(values);
        warning_box(memory_message);
        return 0;
    }
    // The minimiser gets row pointers into one block. The block is later freed through rows, which
    // stays valid even if the pointers are swapped.
    double* p[3] = {rows, rows + 2, rows + 4};
    for (int k = 0; k < 3; ++k) {
        p[k][0] = vertices[k][0];
        p[k][1] = vertices[k][1];
        values[k] = cost(p[k]);
    }
    int evaluations = limit;
    minimiser(p, values, 2, tolerance, cost, &evaluations);
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (values[k] < values[best]) best = k;
    double x[2] = {p[best][0], p[best][1]};
    // The cost is called once more for its side effect: with AP_cost_AB it leaves AP_phase and the
    // copy at the best vertex instead of at the last point the minimiser tried.
    const double value = cost(x);
    free_mem(rows);
    free_mem(values);
    return value;
}
