/*
 * Corrects the baseline of each row of the data set, with segments picked anew per row or read
 * once from a template. do_FX parses the command and reads the template first, since that can
 * change the zoom region, then fix_baseline_all walks the rows. Polynomial fits go through
 * FX_fit_vector and FX_find_baseline, while the fudge and the spline take the template's segments
 * directly. In the zoom layout one scratch copy serves all rows in turn. Segments and coefficients
 * are shared state that successive rows overwrite, so rows must be fitted one after another.
 */
#include "processing/fix_baseline.h"

#include <algorithm>
#include <cstdio>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/services.h"
#include "processing/baseline_template.h"
#include "processing/data_walk.h"
#include "processing/fit_baseline.h"

baseline_segment* FX_segments = nullptr;
int FX_segment_count = 0;
float FX_coefficients[BASELINE_COEFFICIENTS] = {};
char FX_template_path[PATH_SIZE] = "";

namespace {

constexpr int ZOOM_REGION_LAYOUT = 3;
constexpr const char* FX_SEPARATORS = " \r\n";

// Pointer and count are cleared together, so a second call or a later template run finds no stale
// segments.
void free_FX_segments() {
    free_mem(FX_segments);
    FX_segments = nullptr;
    FX_segment_count = 0;
}

// The fit kind an option names (-p/-1, -f/-2, -s/-3: only the character after the minus
// counts), or -1.
int option_kind(const char* word) {
    // Callers have checked that word[0] is the minus, so word[1] is at least the terminator: a
    // lone "-" gives -1, and "-spline" counts as 3.
    switch (word[1]) {
        case 'p':
        case '1':
            return 1;
        case 'f':
        case '2':
            return 2;
        case 's':
        case '3':
            return 3;
        default:
            return -1;
    }
}

// The zoom region of the zoom layout, kept inside the vector; false in the other layouts.
bool zoom_region(long n, long* x0, long* x1) {
    // An empty vector is turned away first because the clamps need n - 1 >= 0. Both ends are
    // inclusive and x1 is never below x0: with n = 1024, a zoom of -5 to 2000 gives 0..1023, and
    // 900 to 300 gives the single point 900.
    if (show.display_layout != ZOOM_REGION_LAYOUT || n < 1) return false;
    *x0 = std::clamp(long(show.zoom_x0), 0L, n - 1);
    *x1 = std::clamp(long(show.zoom_x1), *x0, n - 1);
    return true;
}

// Segments, least squares and subtraction on v (count points). A fit that fails leaves v as it was.
outcome fit_polynomial(fcomplex* v, long count, int template_flag) {
    // The points are changed only by the subtraction at the end, after each step that can fail.
    const int found = FX_find_baseline(v, count, template_flag);
    if (found < 0) return fail_with_box("Minimum noise region is zero, can not continue.");
    if (found == 0) return fail_with_box("Memory allocation error, can not continue.");
    if (const outcome fitted = fit_segment_polynomial(FX_segments, FX_segment_count, FX_coefficients);
        !fitted)
        return fitted;
    subtract_baseline_polynomial(v, count, FX_coefficients);
    return outcome::done();
}

// The corrected scratch's real parts back over x0..x1; with a continuous baseline the real parts
// on each side shift by the step the correction made at that end.
void write_back_real(fcomplex* v, long n, const fcomplex* scratch, long x0, long x1) {
    // The old end values are read before the region is overwritten, as both side shifts depend on
    // them. If v[x0] was 5 and its corrected value is 2, every point left of x0 drops by 3;
    // imaginary parts stay.
    const float o0 = v[x0].real(), o1 = v[x1].real();
    const bool continuous = get_continuous_baseline() == 1;
    if (continuous)
        for (long i = 0; i < x0; ++i) v[i] -= o0 - scratch[0].real();
    for (long i = x0; i <= x1; ++i) v[i] = fcomplex(scratch[i - x0].real(), v[i].imag());
    if (continuous)
        for (long i = x1 + 1; i < n; ++i) v[i] -= o1 - scratch[x1 - x0].real();
}

// The fudge or the linear spline on one vector, through the scratch copy in the zoom layout.
void fit_by_segments(int kind, fcomplex* v, long n, fcomplex* scratch) {
    long x0 = 0, x1 = n - 1;
    fcomplex* work = v;
    long count = n;
    if (scratch && zoom_region(n, &x0, &x1)) {
        std::copy(v + x0, v + x1 + 1, scratch);
        work = scratch;
        count = x1 - x0 + 1;
    }
    if (kind == 2) {
        // The fudge is not handed the coefficients, so those of an earlier polynomial are cleared
        // here.
        std::fill(FX_coefficients, FX_coefficients + BASELINE_COEFFICIENTS, 0.0f);
        fudge_baseline(work, count, FX_segments, FX_segment_count);
    } else {
        linear_spline_baseline(work, count, FX_segments, FX_segment_count);
    }
    // Only a zoom region needs copying back; otherwise work is v itself and was changed in place.
    if (work == scratch) std::copy(scratch, scratch + count, v + x0);
}

}  // namespace

int FX_find_baseline(const fcomplex* v, long count, int template_flag) {
    if (count <= 15) return 0;
    int width = 0;
    if (template_flag) {
        // The pointer is tested as well as the count: an automatic run that stops at the segment
        // minimum below leaves a count without segments.
        if (!FX_segments || FX_segment_count < 1) return 0;
        // Both ends belong to a segment, so 0..31 is 32 points wide; the first segment's width
        // stands for all.
        width = FX_segments[0].last - FX_segments[0].first + 1;
    } else {
        width = automatic_segment_width(count);
        if (width <= 0) return 0;
        free_FX_segments();
        // The division drops the remainder: 1000 points at width 30 make 33 segments, with 10
        // points left over. At least five segments are required below.
        FX_segment_count = int(count / width);
    }
    if (width <= 0 || FX_segment_count <= 4) return 0;
    if (!template_flag) {
        FX_segments =
            static_cast<baseline_segment*>(alloc_mem(sizeof(baseline_segment) * size_t(FX_segment_count)));
        if (!FX_segments) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Not enough memory for %d segments",
                          FX_segment_count);
            warning_box(message_buffer);
            FX_segment_count = 0;
            return 0;
        }
        std::fill(FX_segments, FX_segments + FX_segment_count, baseline_segment{});
    }
    float* noises = static_cast<float*>(alloc_mem(sizeof(float) * size_t(FX_segment_count)));
    if (!noises) {
        warning_box("Memory allocation failure in find_baseline in FX.CPP");
        free_FX_segments();
        return 0;
    }
    // The smallest noise must be above 0 in template mode too, though the individual noises serve
    // only the automatic selection.
    const float smallest = window_noises(v, count, width, FX_segment_count, noises);
    int result = -1;
    if (smallest > 0.0f && template_flag) {
        measure_segments(v, count, FX_segments, FX_segment_count);
        result = FX_segment_count;
    } else if (smallest > 0.0f) {
        float kept = RM;
        result = select_quiet_segments(v, count, FX_segments, FX_segment_count, width, noises, smallest, RM,
                                       &kept);
    }
    free_mem(noises);
    return result;
}

outcome FX_fit_vector(fcomplex* v, long n, fcomplex* scratch, long scratch_count, int template_flag) {
    long x0 = 0, x1 = 0;
    if (!scratch || !zoom_region(n, &x0, &x1)) return fit_polynomial(v, n, template_flag);
    // The copy never exceeds the scratch's capacity, and the write-back uses this same count for
    // its right end.
    const long count = std::min(scratch_count, x1 - x0 + 1);
    std::copy(v + x0, v + x0 + count, scratch);
    if (const outcome fitted = fit_polynomial(scratch, count, template_flag); !fitted) return fitted;
    write_back_real(v, n, scratch, x0, x0 + count - 1);
    return outcome::done();
}

outcome read_FX_template(const char* path) {
    template_reading reading;
    reading.path = path;
    reading.points = headerA.points[0];
    reading.zoom_missing_message = "File %s\ndoes not zoom region values.";
    reading.free_table_on_failure = true;
    return read_baseline_template(reading, &FX_segments, &FX_segment_count);
}

outcome fix_baseline_all(int kind, int template_flag) {
    if (!show.cvNMRdata) return outcome::failed("FX: there is no data set to correct.", told_by::status);
    const long n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level >= LEVEL_4D) return refuse_level("FX not supported in Arrayed mode level %d", level);
    fcomplex* scratch = nullptr;
    long x0 = 0, x1 = 0;
    long scratch_count = 0;
    // The region is sized once for all rows; in other layouts scratch stays null and the rows are
    // fitted in place.
    if (zoom_region(n, &x0, &x1)) {
        scratch_count = x1 - x0 + 1;
        scratch = alloc_cvector(scratch_count);
        if (!scratch)
            return outcome::failed("FX: there is no memory for the zoom region's copy.", told_by::status);
    }
    outcome fitted;  // done while every vector was
    for_each_row(LEVEL_3D, [&](fcomplex* v, const row_position&) {
        // The walk itself goes on after a failure, so this test leaves the remaining rows
        // untouched and keeps the first reason.
        if (!fitted) return;
        if (kind >= 2) {
            fit_by_segments(kind, v, n, scratch);
            return;
        }
        fitted = FX_fit_vector(v, n, scratch, scratch_count, template_flag);
    });
    free_cvector(&scratch);
    return fitted;
}

outcome do_FX(HWND, const char*) {
    const char* first = next_command_token(FX_SEPARATORS);
    int kind = 0;
    const char* path = first;
    if (first && first[0] == '-') {
        kind = option_kind(first);
        if (kind < 0) return refuse_reply("  Error - Invalid option used");
        // An option needs a template after it; without an option the first word is itself the
        // path, and no word at all means automatic segments.
        path = next_command_token(FX_SEPARATORS);
        if (!path) return refuse_reply("  Error - No template on command line");
    }
    // A template is one word: a word after it is refused rather than dropped.
    if (path)
        if (const outcome more = no_word_left("FX", FX_SEPARATORS); !more) return more;
    if (const outcome finite = refuse_nonfinite_in_set("FX"); !finite) return finite;
    // Refusals return before this point, and every path after it reaches end_wait_cursor, so the
    // two calls stay paired.
    begin_wait_cursor();
    outcome done;
    if (!path) {
        done = keep_points_finite("FX", [] { return fix_baseline_all(0, 0); });
    } else if (done = command_file_path(FX_template_path, path); done) {
        done = read_FX_template(FX_template_path);
        if (done) done = keep_points_finite("FX", [&] { return fix_baseline_all(kind, 1); });
    }
    end_wait_cursor();
    return done;
}

void reset_FX_state() {
    free_FX_segments();
    std::fill(FX_coefficients, FX_coefficients + BASELINE_COEFFICIENTS, 0.0f);
    std::fill(FX_template_path, FX_template_path + PATH_SIZE, '\0');
}
