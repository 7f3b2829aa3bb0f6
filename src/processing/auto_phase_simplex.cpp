#include "processing/auto_phase_simplex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/dataset.h"
#include "data/noise.h"
#include "data/numbers.h"
#include "data/services.h"
#include "processing/baseline.h"
#include "processing/baseline_segments.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "processing/phase.h"

namespace {

// Points of the current vector QT searches on (as many as the PH preview shows).
constexpr int QT_POINTS = 4096;
// Points at the start of the back-transformed copy that the auto-phase data leave out.
constexpr long SKIPPED_FID_POINTS = 8;
constexpr int SIMPLEX_EVALUATIONS = 500;
constexpr double SIMPLEX_TOLERANCE = 1e-10;
// Trial phases further than this from the carried one are taken this far (the turn is made in
// whole millidegrees of a 32-bit count).
constexpr double LARGEST_TURN = 2.0e6;
constexpr int MAX_SEGMENTS = 64;
constexpr int MIN_SEGMENT_POINTS = 9;

fcomplex* work = nullptr;
int work_points = 0;
float auto_phase_A = 0.0f, auto_phase_B = 0.0f;
baseline_region_ends region_ends;

int32_t to_millidegrees(double degrees) {
    if (std::isnan(degrees)) return 0;
    return int32_t(std::clamp(degrees, -LARGEST_TURN, LARGEST_TURN) * 1000.0);
}

// Turns the work data from the carried trial phase to (a, b) and keeps (a, b) as the carried one.
void turn_work_to(double a, double b) {
    const int32_t da = to_millidegrees(a - auto_phase_A), db = to_millidegrees(b - auto_phase_B);
    if (da || db) turn_phase_mdeg(da, db, 0, 0, work, work_points);
    auto_phase_A = float(a);
    auto_phase_B = float(b);
}

// Squares of the negative real parts plus the positive ones below the threshold, summed in T.
template <class T>
T quality_in(T threshold) {
    T sum = 0;
    for (int i = 0; i < work_points; ++i) {
        const T re = work[i].real();
        if (re < 0)
            sum += re * re;
        else if (re < threshold)
            sum += re;
    }
    return sum;
}

double quality() {
    return quality_in<double>(5.0 * double(show.noise_level));
}

double quality_QP() {
    return quality_in<float>(3.0f * noise_rms(work, work_points));
}

int start_work(long points, const char* failure) {
    free_auto_phase_data();
    work = alloc_cvector(points);
    if (!work) {
        warning_box(failure);
        return 0;
    }
    work_points = int(points);
    return 1;
}

// The back-transformed, offset-free copy of the current vector (n points); null after a message.
fcomplex* time_domain_copy(const fcomplex* v, long n) {
    fcomplex* copy = alloc_cvector(n);
    if (!copy) {
        warning_box("Memory Allocation Error when Making Auto Phase Tmp Data.");
        return nullptr;
    }
    if (!is_power_of_two(int32_t(n))) {
        warning_box("Data must be a power of two.");
        free_cvector(&copy);
        return nullptr;
    }
    std::copy(v, v + n, copy);
    if (!inverse_fft(int32_t(n), copy)) {
        free_cvector(&copy);
        return nullptr;
    }
    bc_fid(copy, n);
    return copy;
}

// Point i decays by exp(-s_i), s_i the sum of i single-precision steps 10 pi / count.
void decay(float sweep_width) {
    const float step = float(M_PI) * (1.0f / sweep_width) * (sweep_width / float(work_points) * 10.0f);
    double sum = 0.0;
    for (int i = 0; i < work_points; ++i, sum += step) work[i] *= float(std::exp(-sum));
}

// First point of the first run of `want` (baseline or not) from `from` in direction `step`; -1
// when the scan runs past either end.
int run_start(const baseline_segment* s, int count, int from, int step, bool want) {
    int k = from;
    while (k >= 0 && k < count && bool(s[k].selected) != want) k += step;
    return k >= 0 && k < count ? k : -1;
}

// Left1, Left2 from segment 0 upwards; Right2, Right1 from the last segment downwards.
bool region_ends_of(const baseline_segment* s, int count, baseline_region_ends& ends) {
    const int left_run = run_start(s, count, 0, 1, true);
    const int after_left = left_run < 0 ? -1 : run_start(s, count, left_run, 1, false);
    const int left2 = after_left < 0 ? -1 : run_start(s, count, after_left, 1, true);
    const int right_run = run_start(s, count, count - 1, -1, true);
    const int before_right = right_run < 0 ? -1 : run_start(s, count, right_run, -1, false);
    const int right1 = before_right < 0 ? -1 : run_start(s, count, before_right, -1, true);
    if (left2 < 0 || right1 < 0) return false;
    ends.left1 = after_left - 1;
    ends.left2 = left2;
    ends.right2 = before_right + 1;
    ends.right1 = right1;
    return true;
}

}  // namespace

namespace {

constexpr const char* QP_NO_MEMORY = "Memory Allocation Error when QP Making Auto Phase Data.";

}  // namespace

int make_QP_phase_data(int count) {
    const fcomplex* v = show.cvNMRdata;
    const long n = dimension_points(1);
    if (!v || n <= 0 || count <= 0) return 0;
    const long points = std::min(long(count), n);
    if (!start_work(points, QP_NO_MEMORY)) return 0;
    // Steps over the whole vector also when it has fewer points than asked for.
    const float step = float(n) / float(points);
    float x = 0.0f;
    for (long i = 0; i < points; ++i, x += step) work[i] = v[std::min(long(x), n - 1)];
    auto_phase_A = auto_phase_B = 0.0f;
    return work_points;
}

int make_auto_phase_data(int count, int factor) {
    const fcomplex* v = show.cvNMRdata;
    const long n = dimension_points(1);
    long points = count;
    if (factor >= 1) points *= factor;
    if (!v || n <= 0 || points <= 0 || points > INT32_MAX) return 0;
    fcomplex* copy = time_domain_copy(v, n);
    if (!copy) return 0;
    const int made = start_work(points, "Memory Allocation Error when Making Auto Phase Data.");
    if (made) {
        std::fill(work, work + points, fcomplex(0.0f, 0.0f));
        for (long i = SKIPPED_FID_POINTS; i < std::min(n, points); ++i) work[i] = copy[i];
    }
    free_cvector(&copy);
    if (!made) return 0;
    const float sweep_width = headerA.sweep_width[0];
    if (!(sweep_width > 0.0f)) {
        free_auto_phase_data();
        return 0;
    }
    decay(sweep_width);
    if (!forward_fft(int32_t(points), work, 1)) {
        free_auto_phase_data();
        return 0;
    }
    auto_phase_A = auto_phase_B = 0.0f;
    return work_points;
}

const fcomplex* get_auto_phase_data() {
    return work;
}
void free_auto_phase_data() {
    free_cvector(&work);
    work_points = 0;
}
float get_auto_phase_A() {
    return auto_phase_A;
}
float get_auto_phase_B() {
    return auto_phase_B;
}

double auto_phase_cost_AB(double* x) {
    turn_work_to(x[0], x[1]);
    return quality();
}

double auto_phase_cost_A(double* x) {
    turn_work_to(x[0], auto_phase_B);
    return quality();
}

double auto_phase_cost_QP(double* x) {
    turn_work_to(x[0], x[1]);
    return quality_QP();
}

double do_autophase_AB(autophase_cost cost, autophase_minimiser minimiser) {
    if (!minimiser) return 0.0;
    // The search starts from the data as they are; three vertices off one line, so that the
    // simplex spans both terms.
    turn_work_to(0.0, 0.0);
    const double vertices[3][2] = {{0.0, 0.0}, {90.0, 10.0}, {-90.0, 10.0}};
    return minimise_phase_AB(minimiser, vertices, SIMPLEX_EVALUATIONS, SIMPLEX_TOLERANCE, cost,
                             "Memory allocation error in do_autophase_AB");
}

int find_baseline_regions(const fcomplex* v, long n) {
    region_ends = {};
    if (!v || n <= 0) return 0;
    int count = MAX_SEGMENTS;
    while (count > 0 && n / count < MIN_SEGMENT_POINTS) count /= 2;
    if (count == 0) return 0;
    const int width = int(n / count);
    baseline_segment segments[MAX_SEGMENTS] = {};
    float noises[MAX_SEGMENTS];
    window_noises(v, n, width, count, noises);
    // The smallest noise, a noise-free segment included: the multiple then selects nothing.
    const float smallest = *std::min_element(noises, noises + count);
    float multiple = 0.0f;
    if (!select_quiet_segments(v, n, segments, count, width, noises, smallest, RM, &multiple)) return 0;
    baseline_region_ends ends;
    if (!region_ends_of(segments, count, ends)) return 0;
    ends.multiple = multiple;
    region_ends = ends;
    char text[160];
    std::snprintf(text, sizeof text, "Left1 = %d   Left2 = %d\nRight1 = %d   Right2 = %d", ends.left1,
                  ends.left2, ends.right1, ends.right2);
    warning_box(text);
    return 1;
}

baseline_region_ends get_baseline_region_ends() {
    return region_ends;
}

outcome qt_command(HWND, const char*, autophase_minimiser minimiser) {
    // A point that is not a finite number makes every trial's cost NaN: no phase is found from it.
    if (show.cvNMRdata && dimension_points(1) > 0)
        if (const outcome finite = refuse_nonfinite_points("QT"); !finite) return finite;
    begin_wait_cursor();
    const bool phased = make_QP_phase_data(QT_POINTS) != 0;
    if (phased) do_autophase_AB(auto_phase_cost_AB, minimiser);
    free_auto_phase_data();
    const bool regions = phased && find_baseline_regions(show.cvNMRdata, dimension_points(1));
    end_wait_cursor();
    // The phase found, the baseline regions are the rest of QT's work: without them it fails.
    if (regions) return outcome::done();
    if (phased) return fail_with_box("failed to establish necessary baseline points");
    // Without data nothing was made; else the work copy had no memory, which its box told.
    if (!show.cvNMRdata || dimension_points(1) <= 0)
        return outcome::failed("QT: there is no data set to phase.", told_by::status);
    return outcome::failed(QP_NO_MEMORY).as_shown();
}

void reset_auto_phase_simplex_state() {
    free_auto_phase_data();
    auto_phase_A = auto_phase_B = 0.0f;
    region_ends = {};
}
