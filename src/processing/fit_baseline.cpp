/*
 * Runs an interactive or linked session that estimates a baseline under the current vector and
 * subtracts it. Entering takes either a copy of the zoom region or the vector itself as the work
 * array, cuts it into segments and picks the quiet ones; the fits then read those segments and
 * correct the work array. Leaving puts a copy back, optionally shifting the points beside it, and
 * releases the segments. The session lives in the file's globals, so the fits need a successful
 * entry before them and the exit after them. Inside a running link the entry does the fit and the
 * exit by itself.
 */
#include "processing/fit_baseline.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "processing/baseline.h"
#include "processing/baseline_template.h"
#include "processing/data_walk.h"
#include "processing/least_squares.h"

// Either a buffer owned by the session or an alias of show.cvNMRdata; FB_work_is_copy tells which,
// and the alias must not be freed.
fcomplex* FB_work = nullptr;
int FB_work_count = 0;
// Index in the current vector of FB_work[0]; segment positions count from the start of FB_work, so
// this is added to reach the vector.
int FB_region_start = 0;
int FB_work_is_copy = 0;
// Owned here and replaced by find_baseline or by reading a template. Pointer and count have to
// change together, because the loops trust the count.
baseline_segment* FB_segments = nullptr;
int FB_segment_count = 0;
float FB_coefficients[BASELINE_COEFFICIENTS] = {};
// The factor select_quiet_segments settled on, updated when it selected at least one segment.
float FB_noise_factor = 0.0f;

namespace {

constexpr int ZOOM_REGION_LAYOUT = 3;

int FB_active = 0;
int continuous_baseline = 1;
// 0 is least squares, 1 the simplex, 2 the fudge and 3 the linear spline. Each fit records itself
// here, it survives exit_FB, and a linked run repeats it.
int FB_fit_method = 0;
// The title shown before FB was entered, put back on exit.
char kept_title[SUBROUTINE_TITLE_SIZE] = "";

void free_segments() {
    free_mem(FB_segments);
    FB_segments = nullptr;
    FB_segment_count = 0;
}

enum FB_sub_word_code { FB_CONTINUOUS };

constexpr sub_word FB_SUB_WORDS[] = {
    {{"-c"}, FB_CONTINUOUS, sub_word_takes::words, "on"},
};

// FB -c on|off.
outcome continuous_command(const sub_word& s) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) return refuse_reply("  - No argument after -c flag. Use \"on\" or \"off\".");
    // Checked before the setting is touched, so a line with an extra word changes nothing.
    if (const outcome more = no_word_left(sub_word_label("FB", s).c_str()); !more) return more;
    if (is_word(word, "on")) {
        continuous_baseline = 1;
        return reply("  - Continuous Baseline set to TRUE");
    }
    if (is_word(word, "off")) {
        continuous_baseline = 0;
        return reply("  - Continuous Baseline set to FALSE");
    }
    return refuse_reply("  - Invalid argument after -c flag. Use \"on\" or \"off\".");
}

// FB_work over the zoom region (kept inside the vector) or over the whole current vector.
bool take_work(long n) {
    // Outside the zoom layout the fits work directly on the current vector, so their corrections
    // show at once and exit_FB has nothing to write back.
    if (show.display_layout != ZOOM_REGION_LAYOUT) {
        FB_work_is_copy = 0;
        FB_region_start = 0;
        FB_work_count = int(n);
        FB_work = show.cvNMRdata;
        return true;
    }
    // The limits are brought inside the vector: a zoom of 900 to 2000 on 1024 points becomes 900
    // to 1023, a region of 124 points.
    const long x0 = std::clamp(long(show.zoom_x0), 0L, n - 1);
    // Using x0 as the lower bound turns a reversed zoom into a region of one point instead of a
    // negative count.
    const long x1 = std::clamp(long(show.zoom_x1), x0, n - 1);
    FB_work_is_copy = 1;
    FB_region_start = int(x0);
    FB_work_count = int(x1 - x0 + 1);
    FB_work = alloc_cvector(FB_work_count);
    if (!FB_work) return false;
    std::copy(show.cvNMRdata + x0, show.cvNMRdata + x1 + 1, FB_work);
    return true;
}

// The fit of a run inside a link, applied; the least-squares fit says when it failed.
outcome unattended_fit(HWND window, FB_minimiser minimiser) {
    outcome fitted;
    // The simplex and least squares leave coefficients behind, so the polynomial must be applied
    // after them; the fudge and the spline correct FB_work themselves.
    switch (FB_fit_method) {
        case 1:
            FB_simplex(window, minimiser);
            apply_FB_polynomial(window);
            break;
        case 2:
            fudge_FB_baseline(window);
            break;
        case 3:
            FB_linear_spline(window);
            break;
        default:
            fitted = FB_least_squares(window);
            apply_FB_polynomial(window);
            break;
    }
    return fitted;
}

// Puts the corrected copy back over its region; a continuous baseline shifts the points on each
// side by the step the correction made at that end of the region.
void write_back_copy() {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    const long x0 = FB_region_start;
    const long x1 = x0 + FB_work_count - 1;
    if (!v || x1 >= n) return;  // the vector changed under FB: nothing to put back
    // Both end values are saved before the copy goes in, because the step on the right is worked
    // out after v[x1] has been overwritten.
    const float o0 = v[x0].real();
    const float o1 = v[x1].real();
    if (continuous_baseline == 1 && x0 > 0) {
        // The step is the old value minus the corrected one: 5 corrected to 2 gives 3, and the
        // points to the left drop by 3. The step comes from the real parts but is taken from the
        // imaginary parts too.
        const float e = o0 - FB_work[0].real();
        for (long i = 0; i < x0; ++i) v[i] -= fcomplex(e, e);
    }
    std::copy(FB_work, FB_work + FB_work_count, v + x0);
    if (continuous_baseline == 1 && x1 < n - 1) {
        const float e = o1 - FB_work[FB_work_count - 1].real();
        for (long i = x1 + 1; i < n; ++i) v[i] -= fcomplex(e, e);
    }
}

// Least-squares line through y[0..count-1] at x = 0, 1, ...: intercept and slope.
bool straight_line(const fcomplex* v, long count, float* a, float* b) {
    // Sums are kept in double because the squares of the index grow quickly. For the values 1, 3,
    // 5 they are 3, 9, 5 and 13, the determinant is 6, the slope 2 and the intercept 1.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (long i = 0; i < count; ++i) {
        const double x = double(i), y = v[i].real();
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double det = double(count) * sxx - sx * sx;
    // Tested before the divisions; one point has no slope, and on false the outputs are left
    // unwritten.
    if (count < 2 || det == 0.0) return false;
    *b = float((double(count) * sxy - sx * sy) / det);
    *a = float((sy - double(*b) * sx) / double(count));
    return true;
}

}  // namespace

int is_FB_active() {
    return FB_active;
}
int get_continuous_baseline() {
    return continuous_baseline;
}
void set_continuous_baseline(int flag) {
    // Holds the flag to 0 or 1, since write_back_copy compares it with exactly 1.
    continuous_baseline = flag > 1 ? 1 : (flag < 0 ? 0 : flag);
}
int get_FB_fit_method() {
    return FB_fit_method;
}
void set_FB_fit_method(int method) {
    // Stored as given; a value other than 1, 2 or 3 makes a linked run use least squares.
    FB_fit_method = method;
}

std::span<const sub_word> FB_sub_words() {
    return FB_SUB_WORDS;
}

outcome do_FB(HWND window, const char*, FB_minimiser minimiser) {
    const char* word = next_command_token(ARG_SEPARATORS);
    // The option is handled without entering FB, so it can be set without a data set.
    if (const sub_word* s = find_sub_word(FB_SUB_WORDS, word)) return continuous_command(*s);
    // Zeros mean that find_baseline chooses the segment width and takes RM as the noise factor.
    int n = 0;
    float f = 0.0f;
    if (word) {
        if (const outcome read = integer_word("FB", word, INT_MIN, INT_MAX, &n); !read) return read;
        if (const char* factor = next_command_token(ARG_SEPARATORS)) {
            if (const outcome read = number_word("FB", factor, -FLT_MAX, FLT_MAX, &f); !read) return read;
            if (const outcome more = no_word_left("FB"); !more) return more;
        }
    }
    return keep_points_finite("FB", [&] { return enter_FB(window, n, f, minimiser); });
}

outcome enter_FB(HWND window, int n, float f, FB_minimiser minimiser) {
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::failed("FB: there is no data set to fit.", told_by::status);
    // A point that is not a finite number would take the fitted baseline with it.
    if (const outcome finite = refuse_nonfinite_points("FB"); !finite) return finite;
    // Entering again starts afresh: the work copy of the last entry would otherwise be lost.
    if (FB_active) exit_FB(window);
    exit_all_subroutines(window);
    set_mode_menu(window, MODE_MENU_FB);
    // Set before the work array is taken, because exit_FB returns at once when FB is not active
    // and the failure paths below rely on it to clean up.
    FB_active = 1;
    // Must be saved before the next line replaces it.
    std::snprintf(kept_title, sizeof kept_title, "%s", subroutine_title);
    show_subroutine_title("Fit Baseline");
    if (!take_work(headerA.points[0])) {
        exit_FB(window);
        return outcome::failed("FB: there is no memory for the work copy of the data set.", told_by::status);
    }
    outcome failure;
    const int found = find_baseline(FB_work, FB_work_count, 0, n, f, 0, &failure);
    // 0 means too few points or segments, or none selected, and is put into words here; a negative
    // result has already filled in its failure.
    if (found <= 0) {
        if (found == 0)
            failure = fail_with_box("Not enough data points in displayed region to use FB routine,");
        exit_FB(window);
        return failure;
    }
    // Outside a link the session stays open, with its work array and segments kept for the fits to
    // come.
    if (!link_running) return outcome::done();
    const outcome fitted = unattended_fit(window, minimiser);
    exit_FB(window);
    return fitted;
}

void exit_FB(HWND window) {
    // Makes a second call harmless to the title and menu, which would otherwise be restored again.
    if (!FB_active) return;
    // The pointer is tested as well because a failed allocation leaves the copy flag set with no
    // buffer.
    if (FB_work_is_copy && FB_work) {
        write_back_copy();
        free_cvector(&FB_work);
    }
    FB_work_is_copy = 0;
    // For work done on the vector itself this drops the alias; the data stay with the data set.
    FB_work = nullptr;
    FB_work_count = 0;
    show_subroutine_title(kept_title);
    FB_active = 0;
    free_segments();
    restore_main_menu(window);
}

// Returns the number of usable segments, 0 when there is too little to work with and -1 when it
// failed with a reason. A template keeps the segments already loaded and measures them; otherwise
// the old ones are replaced by equal widths laid over v.
int find_baseline(fcomplex* v, long count, int mode, int n, float f, int template_flag, outcome* failure) {
    outcome ignored;
    // Gives the failure paths somewhere to write when the caller passed null.
    outcome& failed = failure ? *failure : ignored;
    int width = 0;
    if (template_flag) {
        if (!FB_segments || FB_segment_count < 1) return 0;
        // Both ends belong to the segment, hence the 1; the first segment stands for the width of
        // all in the noise measurement.
        width = FB_segments[0].last - FB_segments[0].first + 1;
    } else {
        if (n > 4) {
            // The wanted width is widened to spread the points: 100 points at 15 give 6 parts, so
            // the width becomes 16 and 6 segments cover 96 points. A width larger than the data
            // gives 0 parts and is turned away below.
            const long parts = count / n;
            width = parts < 1 ? 0 : int(count / parts);
        } else {
            // Any n up to 4, including the default 0, asks for the automatic width, which needs at
            // least 16 points.
            width = count < 16 ? 0 : automatic_segment_width(count);
        }
        if (width <= 0) return 0;
        free_segments();
        FB_segment_count = int(count / width);
    }
    // Fewer than five segments are refused for templates as well.
    if (width <= 0 || FB_segment_count < 5) return 0;
    if (!template_flag) {
        FB_segments =
            static_cast<baseline_segment*>(alloc_mem(sizeof(baseline_segment) * size_t(FB_segment_count)));
        if (!FB_segments) {
            failed =
                fail_with_box(formatted_text("Not enough memory for %d segments", FB_segment_count).c_str());
            // Cleared after the message has used it, so the loops over segments find none.
            FB_segment_count = 0;
            return -1;
        }
        std::fill(FB_segments, FB_segments + FB_segment_count, baseline_segment{});
    }
    float* noises = static_cast<float*>(alloc_mem(sizeof(float) * size_t(FB_segment_count)));
    if (!noises) {
        failed = fail_with_box("Memory allocation failure in find_baseline in FB.CPP");
        free_segments();
        return -1;
    }
    const float smallest = window_noises(v, count, width, FB_segment_count, noises);
    int result = 0;
    if (smallest <= 0.0f) {
        failed = fail_with_box("noise in all regions is less than or equal to zero");
        free_segments();
        result = -1;
    } else if (template_flag) {
        // A template bypasses the selection by noise, so its full count is returned.
        measure_segments(v, count, FB_segments, FB_segment_count);
        result = FB_segment_count;
    } else {
        const float factor = f > 0.0f ? f : RM;
        // Starts at the requested factor; select_quiet_segments may change it through the pointer.
        float kept = factor;
        result = select_quiet_segments(v, count, FB_segments, FB_segment_count, width, noises, smallest,
                                       factor, &kept, mode == 1 ? BY_FLAT_POINTS : BY_SEGMENT_NOISE);
        if (result > 0) FB_noise_factor = kept;
    }
    // Each path that got the noise array comes through here, the failed one included.
    free_mem(noises);
    return result;
}

// Computes the coefficients and leaves the data alone; apply_FB_polynomial does the subtraction.
outcome FB_least_squares(HWND) {
    begin_wait_cursor();
    const outcome fitted = fit_segment_polynomial(FB_segments, FB_segment_count, FB_coefficients);
    FB_fit_method = 0;
    end_wait_cursor();
    return fitted;
}

void FB_simplex(HWND, FB_minimiser minimiser) {
    begin_wait_cursor();
    std::fill(FB_coefficients, FB_coefficients + BASELINE_COEFFICIENTS, 0.0f);
    const float m = largest_selected_mean(FB_segments, FB_segment_count);
    float steps[BASELINE_COEFFICIENTS];
    float scale = 10.0f;
    for (float& step : steps) {
        // Each step is a tenth of the one before: a largest mean of 1000 gives 1, 0.1, 0.01 and so
        // on.
        step = (m / 100.0f) / scale;
        scale *= 10.0f;
    }
    // Without a minimiser the coefficients stay at zero.
    if (minimiser) minimiser(BASELINE_COEFFICIENTS, FB_coefficients, steps, FB_simplex_objective);
    FB_fit_method = 1;
    end_wait_cursor();
}

// The minimiser hands over nothing but the coefficients, so the segments come from the globals and
// must not change while it runs.
float FB_simplex_objective(float* c) {
    return segment_polynomial_misfit(FB_segments, FB_segment_count, c);
}

void fudge_FB_baseline(HWND) {
    // This correction has no polynomial, and zeros keep the coefficients of an earlier fit from
    // being applied afterwards.
    std::fill(FB_coefficients, FB_coefficients + BASELINE_COEFFICIENTS, 0.0f);
    if (FB_work) fudge_baseline(FB_work, FB_work_count, FB_segments, FB_segment_count);
    FB_fit_method = 2;
}

void FB_linear_spline(HWND) {
    // Corrects the work array directly and leaves the coefficients as they were.
    if (FB_work) linear_spline_baseline(FB_work, FB_work_count, FB_segments, FB_segment_count);
    FB_fit_method = 3;
}

void apply_FB_polynomial(HWND) {
    // Each call subtracts again, so it should run once per fit.
    if (FB_work) subtract_baseline_polynomial(FB_work, FB_work_count, FB_coefficients);
}

float FB_polynomial_at(long i) {
    return baseline_polynomial_at(FB_coefficients, i);
}

void select_all_FB_segments() {
    for (int j = 0; j < FB_segment_count; ++j) FB_segments[j].selected = 1;
}
void unselect_all_FB_segments() {
    for (int j = 0; j < FB_segment_count; ++j) FB_segments[j].selected = 0;
}

int FB_segment_line_fit(int segment) {
    if (!show.cvNMRdata || segment < 0 || segment >= FB_segment_count) return 0;
    const baseline_segment& s = FB_segments[segment];
    // A segment from 16 to 31 in a region starting at 200 is points 216 to 231 of the vector.
    const long first = long(s.first) + FB_region_start;
    const long count = long(s.last) - s.first + 1;
    // Guards against a segment that reaches past the current vector.
    if (first < 0 || first + count > headerA.points[0]) return 0;
    fcomplex* v = show.cvNMRdata + first;
    float a = 0, b = 0;
    if (!straight_line(v, count, &a, &b)) return 0;
    // The line is real, so the imaginary parts stay as they are, and i counts from the start of
    // the segment as in the fit.
    for (long i = 0; i < count; ++i) v[i] -= a + b * float(i);
    return 1;
}

outcome write_FB_mask(HWND window) {
    char path[PATH_SIZE] = "";
    char name[PATH_SIZE] = "";
    if (!save_file_dialog(window, path, name))
        return fail_with_file_box(window, "Common Dialog failed to open File: %s", name);
    if (write_FB_mask_file(path)) return outcome::done();
    return outcome::failed(std::string("FB: the template ") + path + " was not written.", told_by::status);
}

int write_FB_mask_file(const char* path) {
    // Inclusive end in the vector's own numbering: start 200 with 124 points gives 323.
    const int last = FB_region_start + FB_work_count - 1;
    return write_baseline_template(path, headerA.points[0], FB_work_is_copy, FB_region_start, last,
                                   FB_segments, FB_segment_count);
}

outcome read_FB_mask(HWND window, const char* path) {
    char chosen[PATH_SIZE] = "";
    char name[PATH_SIZE] = "";
    if (!path || !*path) {
        // Cancel is the user's choice; a dialog nobody could answer ends the key by itself.
        if (!open_file_dialog(window, chosen, name)) return outcome::done();
        // The buffer is declared outside this block because path points into it until the function
        // returns.
        path = chosen;
    }
    template_reading reading;
    reading.path = path;
    reading.points = headerA.points[0];
    reading.region_points = FB_work_count;
    if (const outcome read = read_baseline_template(reading, &FB_segments, &FB_segment_count); !read)
        return read;
    // Measures the loaded segments on the present data; with the template flag set, the zeros for
    // width and factor are not used.
    find_baseline(FB_work, FB_work_count, 0, 0, 0.0f, 1);
    return outcome::done();
}

void reset_FB_state() {
    // Unlike exit_FB this discards the copy without writing it back, and it also returns the
    // continuous setting and the fit method to their defaults.
    if (FB_work_is_copy) free_cvector(&FB_work);
    FB_work = nullptr;
    FB_work_count = 0;
    FB_region_start = 0;
    FB_work_is_copy = 0;
    free_segments();
    std::fill(FB_coefficients, FB_coefficients + BASELINE_COEFFICIENTS, 0.0f);
    FB_noise_factor = 0.0f;
    FB_active = 0;
    continuous_baseline = 1;
    FB_fit_method = 0;
    kept_title[0] = '\0';
}
