/*
 * Removes constant offsets and straight slopes from complex data, or zeroes the zoomed part.
 * Workers take a vector and its length; the command functions read the shared header, zoom limits
 * and current vector, refuse bad input, then call a worker directly or through for_each_row. Data
 * whose first domain is 1 lose a line drawn between averages near the two ends, other data the
 * mean of their last tenth. Two settings outlast a command: the averaging width, and the switch
 * that makes the vendor commands cut the data before the correction and expand them after it.
 */
#include "processing/baseline.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "processing/data_walk.h"
#include "processing/zero_fill.h"

namespace {

// 0 means automatic, where end_points picks the width from the region length.
int POINTS_TO_AVERAGE = 0;
int zero_pts = 0;

// Points averaged at each end of a region of `length` points.
long end_points(long length) {
    long k = POINTS_TO_AVERAGE;
    // A region of 300 points averages 16 at each end, one of 100 averages 8, one of 20 averages 2.
    // The cap below keeps a large setting inside the region, though the two averaged ranges may
    // then overlap.
    if (k <= 0) k = length > 256 ? 16 : length > 64 ? 8 : length > 16 ? 2 : 1;
    return std::min(k, length);
}

// Means of the real parts at both ends of [start, end), k points each.
void end_means(const fcomplex* v, long start, long end, long k, float* left, float* right) {
    // Callers must rule out an empty region first, since k would be 0 and the means would divide
    // by it.
    float a = 0, b = 0;
    for (long i = start; i < start + k; ++i) a += v[i].real();
    for (long i = end - k; i < end; ++i) b += v[i].real();
    *left = a / float(k);
    *right = b / float(k);
}

// Shared by the float and double versions. Sums, means and slope are complex, so real and
// imaginary parts each get their own line. Returns 0 with the data untouched when the ranges do
// not fit.
template <class Complex>
int offset_tilt(Complex* v, long n, long average, long skip) {
    using Real = typename Complex::value_type;
    if (!v || n <= 0 || average <= 0 || n / 2 < average) return 0;
    // Both averaged ranges inside the vector, the left one ending before the right one starts.
    if (skip < 0 || skip + average > n - skip - average) return 0;
    Complex left = 0, right = 0;
    for (long i = skip; i < skip + average; ++i) left += v[i];
    for (long i = n - skip - average; i < n - skip; ++i) right += v[i];
    left /= Real(average);
    right /= Real(average);
    // The line runs over the points between the skipped margins, which get the constant end means
    // instead. With n 1024, average 16 and skip 20, the means cover 20 to 35 and 988 to 1003, and
    // the slope is their difference over 984.
    const Complex slope = (right - left) / Real(n - 2 * skip);
    for (long i = 0; i < skip; ++i) v[i] -= left;
    for (long i = skip; i < n - skip; ++i) v[i] -= left + Real(i - skip) * slope;
    for (long i = n - skip; i < n; ++i) v[i] -= right;
    return 1;
}

// The zoom region of dimension 1 held to [0, n).
void clamped_zoom(long n, long* first, long* end) {
    *first = std::max(0L, long(show.zoom_x0));
    *end = std::min(n, long(show.zoom_x1));
}

// The whole number after a keyword of `command`; `missing` is the refusal when none follows.
outcome keyword_value(const char* command, const char* missing, long* value) {
    // Takes the next token of the command line being parsed, so the keyword itself must already
    // have been consumed.
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) return refuse_reply("%s", missing);
    return integer_word(command, word, LONG_MIN, LONG_MAX, value);
}

}  // namespace

int get_points_to_average() {
    return POINTS_TO_AVERAGE;
}
void set_points_to_average(int n) {
    POINTS_TO_AVERAGE = n < 0 ? 0 : n;
}
int get_zero_pts() {
    return zero_pts;
}
void set_zero_pts(int on) {
    zero_pts = on > 0 ? 1 : 0;
}

// ---- Workers ----------------------------------------------------------------------------------

void bc_fid(fcomplex* v, long n) {
    // The tail is a tenth of the vector, rounded down: 102 points of 1024. Below 10 points k is 0
    // and the data stay as they are, which also avoids dividing by zero.
    const long k = long(double(n) * double(0.1f));
    if (!v || k < 1) return;
    fcomplex sum = 0;
    for (long i = n - k; i < n; ++i) sum += v[i];
    const fcomplex mean = sum / float(k);
    for (long i = 0; i < n; ++i) v[i] -= mean;
}

void bc_fid_current(HWND window, fcomplex* v, long n) {
    // The limit is tested on the header's point count, not on n; shorter data are neither changed
    // nor redrawn.
    if (headerA.points[0] < 64) return;
    begin_wait_cursor();
    bc_fid(v, n);
    redraw_after_command(window);
    end_wait_cursor();
}

// Levels the real parts only, because the means are plain floats. The region is half open, and
// points outside it lose the nearer end's mean, so no step arises at its borders. With means 2 and
// 6 over 100 to 500 the slope is 0.01, and point 300 loses 4.
int bc_line_ends(fcomplex* v, long n, long start, long end) {
    if (!v || start < 0 || end > n || end - start <= 0) return 0;
    const long length = end - start;
    float a = 0, b = 0;
    end_means(v, start, end, end_points(length), &a, &b);
    const float slope = (b - a) / float(length);
    for (long i = 0; i < start; ++i) v[i] -= a;
    for (long i = start; i < end; ++i) v[i] -= a + float(i - start) * slope;
    for (long i = end; i < n; ++i) v[i] -= b;
    return 1;
}

int bc_offset_tilt(fcomplex* v, long n, long average, long skip) {
    return offset_tilt(v, n, average, skip);
}

int bc_offset_tilt_d(dcomplex* v, long n, long average, long skip) {
    return offset_tilt(v, n, average, skip);
}

// Adds to the real parts a constant, a ramp over [start, end), and the full tilt from end onwards.
// Offset 1 and tilt 2 over 0 to 4 add 1, 1.5, 2, 2.5, then 3. n must not be negative, as the
// clamps need ordered bounds.
void add_offset_tilt(fcomplex* v, long n, long start, long end, float offset, float tilt) {
    if (!v) return;
    start = std::clamp(start, 0L, n);
    end = std::clamp(end, start, n);
    for (long i = 0; i < start; ++i) v[i] += offset;
    // An empty region has no ramp, and skipping it avoids a division by zero.
    if (end > start) {
        const float step = tilt / float(end - start);
        for (long i = start; i < end; ++i) v[i] += offset + float(i - start) * step;
    }
    for (long i = end; i < n; ++i) v[i] += offset + tilt;
    data_modified = 1;
}

// Leaves data_modified and the redraw to the caller. Returns 1 even when the clamped zoom is
// empty.
int zero_zoom_region() {
    const long n = headerA.points[0];
    if (!show.cvNMRdata || n < show.zoom_x0) return 0;
    long first = 0, end = 0;
    clamped_zoom(n, &first, &end);
    for (long i = first; i < end; ++i) show.cvNMRdata[i] = 0;
    return 1;
}

// ---- Commands ---------------------------------------------------------------------------------

outcome do_bc(HWND window, long skip) {
    const long n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return refuse_level("BC on A not supported for Arrayed mode level = %d", level);
    // Only this branch uses skip. The worker's result is not passed on, so rows too short for the
    // averages stay unchanged and the command still reports done: with 100 points and skip 40 the
    // ranges would overlap.
    if (headerA.domain[0] == 1) {
        for_each_row(LEVEL_4D, [n, skip](fcomplex* row, row_position) { bc_offset_tilt(row, n, 16, skip); });
    } else if (level == LEVEL_NONE) {
        bc_fid_current(window, show.cvNMRdata, n);
    } else {
        for_each_row(LEVEL_4D, [n](fcomplex* row, row_position) { bc_fid(row, n); });
    }
    return outcome::done();
}

// Subtracts the mean of the whole vector, real and imaginary, rather than that of its tail as
// bc_fid does.
void do_ba(HWND window, fcomplex* v, long n) {
    if (!v || n < 1) return;
    begin_wait_cursor();
    fcomplex sum = 0;
    for (long i = 0; i < n; ++i) sum += v[i];
    const fcomplex mean = sum / float(n);
    for (long i = 0; i < n; ++i) v[i] -= mean;
    end_wait_cursor();
    redraw_after_command(window);
}

// Limits beyond the vector are refused here before any redraw; an empty or reversed region is left
// to bc_line_ends, which returns 0.
int do_BF(HWND window, fcomplex* v, long n, int first, int last) {
    if (n < first || n < last) return 0;
    begin_wait_cursor();
    const int done = bc_line_ends(v, n, first, last);
    redraw_after_command(window);
    end_wait_cursor();
    return done;
}

// Uses the same line as bc_line_ends but changes points inside the zoom only, and clamps the zoom
// to the vector instead of refusing it. It does not redraw.
void do_fr() {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    long first = 0, end = 0;
    clamped_zoom(n, &first, &end);
    const long length = end - first;
    if (!v || length <= 0) return;
    float a = 0, b = 0;
    end_means(v, first, end, end_points(length), &a, &b);
    const float slope = (b - a) / float(length);
    for (long i = first; i < end; ++i) v[i] -= a + float(i - first) * slope;
}

namespace {

enum vendor_sub_word_code { VENDOR_ZERO_PTS, VENDOR_PTS };

constexpr sub_word VENDOR_SUB_WORDS[] = {
    {{"ZeroPts"}, VENDOR_ZERO_PTS, sub_word_takes::numbers, "1"},
    {{"Pts"}, VENDOR_PTS, sub_word_takes::numbers, "10"},
};

}  // namespace

// ZeroPts only stores the switch and replies; the bare command and Pts go on to correct the data.
outcome do_bc_vendor(HWND window, const char*, const char* maker) {
    const char* word = next_command_token(ARG_SEPARATORS);
    long skip = 0;
    const sub_word* s = find_sub_word(VENDOR_SUB_WORDS, word);
    if (!word) {
        // Without a keyword the margin is a share of the points: of 1024, 51 for JEOL and 20
        // otherwise.
        const double share = strcasecmp(maker, "JEOL") == 0 ? 0.05 : 0.02;
        skip = long(double(headerA.points[0]) * share);
    } else if (!s) {
        return refuse_reply("   Arguments:  ZeroPts / Pts ");
    } else if (s->code == VENDOR_ZERO_PTS) {
        const std::string label = sub_word_label(maker, *s);
        long value = 0;
        if (const outcome read =
                keyword_value(label.c_str(), "   ZeroPts argument without following value", &value);
            !read)
            return read;
        if (const outcome more = no_word_left(label.c_str()); !more) return more;
        set_zero_pts(value > 0 ? 1 : 0);
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   ZeroPts set to %d", zero_pts);
        return reply(message_buffer);
    } else {
        const std::string label = sub_word_label(maker, *s);
        if (const outcome read =
                keyword_value(label.c_str(), "   Pts argument without following value", &skip);
            !read)
            return read;
        if (const outcome more = no_word_left(label.c_str()); !more) return more;
        // Keeps the later conversions to int from changing the value.
        skip = std::clamp(skip, long(INT32_MIN), long(INT32_MAX));
    }
    // Tested before the first change, so a refusal leaves the data as they were.
    if (const outcome finite = refuse_nonfinite_in_set(maker); !finite) return finite;
    // The cut must come before the correction and the expansion after it; a failed cut ends the
    // command here.
    if (zero_pts) {
        if (const outcome cut = freq_domain_reduction(int(skip), maker); !cut) return cut;
    }
    if (const outcome corrected = do_bc(window, skip); !corrected) return corrected;
    // The expansion gets the margin typed after Pts, but 0 when the default share was used.
    if (zero_pts) return expand_data(word ? int(skip) : 0, maker);
    return outcome::done();
}

// The bare command zeroes the zoom in the current vector; "all" applies the same limits to the
// rows for_each_row visits.
outcome do_BZ(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        zero_zoom_region();
        data_modified = 1;
        redraw_after_command(window);
        return outcome::done();
    }
    if (strcasecmp(word, "all") != 0) return refuse_reply("   Usage: BZ [ all ]");
    if (const outcome more = no_word_left("BZ"); !more) return more;
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return refuse_level("Baseline Zero not supported in Arrayed mode level %d", level);
    long first = 0, end = 0;
    clamped_zoom(headerA.points[0], &first, &end);
    const long rows = for_each_row(LEVEL_4D, [first, end](fcomplex* row, row_position) {
        for (long i = first; i < end; ++i) row[i] = 0;
    });
    // Checked before data_modified is set, so a run that met no rows does not mark the data as
    // changed.
    if (rows <= 0) return refuse_reply("   BZ: there is no data set to zero.");
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome bc_command(HWND window, const char*) {
    // One NaN among the averaged points would make the mean NaN and spread it over the row.
    if (const outcome finite = refuse_nonfinite_in_set("BC"); !finite) return finite;
    return do_bc(window, 0);
}

outcome ba_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_points("BA"); !finite) return finite;
    do_ba(window, show.cvNMRdata, headerA.points[0]);
    return outcome::done();
}

outcome bf_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_points("BF"); !finite) return finite;
    do_BF(window, show.cvNMRdata, headerA.points[0], show.zoom_x0, show.zoom_x1);
    return outcome::done();
}

outcome fr_command(HWND, const char*) {
    do_fr();
    return outcome::done();
}

// The maker name selects the default margin and labels the messages; the processing is otherwise
// shared with JEOL.
outcome bruker_command(HWND window, const char* word) {
    return do_bc_vendor(window, word, "BRUKER");
}

outcome jeol_command(HWND window, const char* word) {
    return do_bc_vendor(window, word, "JEOL");
}

std::span<const sub_word> vendor_baseline_sub_words() {
    return VENDOR_SUB_WORDS;
}

outcome bz_command(HWND window, const char* word) {
    return do_BZ(window, word);
}
