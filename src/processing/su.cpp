#include "processing/su.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/array.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/nonfinite.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/text_util.h"
#include "data/view_range.h"
#include "data/wait_cursor.h"
#include "data/zoom_store.h"
#include "processing/data_walk.h"

namespace {

constexpr const char* SUM_SEPARATORS = " \r\n";

outcome fail_long(const char* format, long value) {
    return fail_with_box(formatted_text(format, value).c_str());
}

// Slice k of the current plane and cube: read from File A at level 0, else the row in memory.
fcomplex* slice_row(long k) {
    if (get_arrayed_level() == LEVEL_NONE) return Set_sliceA(k) ? show.cvNMRdata : nullptr;
    return arrayed_slice(k);
}

// Puts the current slice back after a level-0 walk over the slices stopped part way.
void restore_current_slice(long kept) {
    if (get_arrayed_level() == LEVEL_NONE && slice_index != kept) Set_sliceA(kept);
}

// The one-based range first..last of `count` items as 0-based bounds; first <= 0 takes them all.
// False for a range that names an item that does not exist or runs backwards.
// The range of SUM: a first of 0 or below takes all; one that does not lie in 1..count is refused.
outcome range_of(long first, long last, long count, long* lo, long* hi) {
    if (first <= 0) {
        first = 1;
        last = count;
    }
    if (first > count || last < first || last > count)
        return refuse_reply("   SUM: %ld to %ld is not a range of 1 to %ld", first, last, count);
    *lo = first - 1;
    *hi = last - 1;
    return outcome::done();
}

// Unsaved changes are dropped only when the user agrees: done to go on, else cancelled.
outcome may_overwrite(HWND window) {
    if (!data_modified ||
        ask_yes_no(window, "File Save Warning", "Current data will be overwritten - Continue?") == ID_YES)
        return outcome::done();
    return outcome::cancelled("SUM: the current data are kept.");
}

void leave_2D(HWND window, leave_2D_action leave) {
    if (is_2D_display() && leave) leave(window);
}

// The one check of the reducing commands (SUM, Y0-Y9, PJ), made before the data set changes:
// every point they read is a finite number (a NaN or an infinity would fill its point of the
// result, or hide in it), and so is every point of what they made (a sum beyond the float range is
// infinite).
struct reduction_check {
    const char* command;
    long read_bad = 0;  // points read that are not finite numbers
    long made_bad = 0;  // points of the result that are not

    static long nonfinite(const fcomplex* row, long n) {
        long bad = 0;
        for (long j = 0; j < n; ++j) bad += is_finite_point(row[j]) ? 0 : 1;
        return bad;
    }
    void read(const fcomplex* row, long n) { read_bad += nonfinite(row, n); }
    void made(const fcomplex* row, long n) { made_bad += nonfinite(row, n); }
    // Done, or the refusal (in a box) that counts the points, the data set as it was.
    outcome verdict() const {
        if (read_bad > 0) return refuse_nonfinite_count(read_bad, command);
        if (made_bad == 0) return outcome::done();
        return refuse_with_box(
            formatted_text("%s would make %ld points that are not finite numbers: its result\n"
                           "lies beyond the range of floats. Scale the data down first (DIVIDE).",
                           command, made_bad)
                .c_str());
    }
};

// `points` (P1 of them) become the data set's one slice, redrawn, marked modified when
// `modified`; done. When the row cannot be had: the message, the slice `kept` current again
// (level 0 walks moved it) and the failure, the data set otherwise as it was.
outcome install_result(HWND window, const fcomplex* points, const char* failure, long kept, bool modified,
                       reduction_check& check) {
    check.made(points, headerA.points[0]);
    if (const outcome finite = check.verdict(); !finite) {
        restore_current_slice(kept);
        return finite;
    }
    if (!make_empty_data_set()) {
        const outcome failed = fail_with_box(failure);
        restore_current_slice(kept);
        return failed;
    }
    std::copy(points, points + headerA.points[0], show.cvNMRdata);
    if (modified) data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

// A P1 work vector freed when the command ends, whichever way.
struct work_vector {
    fcomplex* v = nullptr;
    explicit work_vector(long n) : v(n > 0 ? alloc_cvector(n) : nullptr) {}
    ~work_vector() { free_cvector(&v); }
    work_vector(const work_vector&) = delete;
    work_vector& operator=(const work_vector&) = delete;
};

}  // namespace

// ---- SUM -------------------------------------------------------------------------------------------

namespace {

enum SUM_sub_word_code { SUM_PLANES };

constexpr sub_word SUM_SUB_WORDS[] = {
    {{"planes"}, SUM_PLANES, sub_word_takes::numbers, "1 2"},
};

}  // namespace

std::span<const sub_word> sum_sub_words() {
    return SUM_SUB_WORDS;
}

outcome sum_command(HWND window, const char*, leave_2D_action leave) {
    const char* word = next_command_token(SUM_SEPARATORS);
    if (!word) return sum_slices(window, 1, headerA.points[1], leave);
    const sub_word* s = find_sub_word(SUM_SUB_WORDS, word);
    const bool planes = s && s->code == SUM_PLANES;
    // A refusal names the command and its sub-word, if any.
    const std::string label = s ? sub_word_label("SUM", *s) : "SUM";
    const char* first_word = planes ? next_command_token(SUM_SEPARATORS) : word;
    const char* last_word = first_word ? next_command_token(SUM_SEPARATORS) : nullptr;
    // Whole numbers; a first of 0 or below takes them all, the range is checked against the set.
    long first = 1, last = headerA.points[planes ? 2 : 1];
    if (first_word) {
        if (const outcome read = integer_word(label.c_str(), first_word, LONG_MIN, LONG_MAX, &first); !read)
            return read;
    }
    if (last_word) {
        if (const outcome read = integer_word(label.c_str(), last_word, LONG_MIN, LONG_MAX, &last); !read)
            return read;
    }
    if (const outcome more = no_word_left(label.c_str(), SUM_SEPARATORS); !more) return more;
    return planes ? sum_planes(window, first, last) : sum_slices(window, first, last, leave);
}

outcome sum_slices(HWND window, long first, long last, leave_2D_action leave) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    if (p2 < 2) return fail_with_box("Not a 2D File!");
    if (headerA.points[2] >= 2)
        return fail_with_box("Summing slices of a 2D file not supported for a 3D file!");
    if (headerA.points[3] >= 2)
        return fail_with_box("Summing slices of a 2D file not supported for a 4D file!");
    if (const outcome go_on = may_overwrite(window); !go_on) return go_on;
    wait_cursor_guard busy;
    long lo = 0, hi = 0;
    if (const outcome range = range_of(first, last, p2, &lo, &hi); !range) return range;
    leave_2D(window, leave);

    work_vector sum(p1);
    if (!sum.v) return fail_with_box("Could not allocate memory for Sum file!");
    const long kept = slice_index;
    reduction_check check{"SUM"};
    for (long k = lo; k <= hi; ++k) {
        const fcomplex* row = slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            return fail_long("Slice %ld could not be read: the slices were not summed.", k + 1);
        }
        check.read(row, p1);
        for (long j = 0; j < p1; ++j) sum.v[j] += row[j];
    }
    const long per = slices_per_entry_of_dimension_2();
    const outcome made = install_result(
        window, sum.v, "Memory allocation failure for read_data_from_file in SU", kept, true, check);
    // The one row has the summed rows' delay where they share one, else none.
    if (made) merge_row_values(headerA, lo * per, (hi - lo + 1) * per);
    return made;
}

outcome sum_planes(HWND window, long first, long last) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    const long p3 = headerA.points[2];
    if (p3 < 2 || headerA.points[3] > 1) return fail_with_box("Summing planes only supported for 3D files!");
    if (const outcome go_on = may_overwrite(window); !go_on) return go_on;
    if (get_arrayed_level() != LEVEL_3D || !cvmx3D)
        return fail_with_box("Summing planes only supported for 3D Arrayed Mode!");
    wait_cursor_guard busy;
    long lo = 0, hi = 0;
    if (const outcome range = range_of(first, last, p3, &lo, &hi); !range) return range;

    // The new table is the sum itself: the old planes stay whole until it is complete.
    fcomplex*** table = alloc_cvmx3(1, p2, p1);
    if (!table) return fail_with_box("Could not allocate memory for 3D Sum file!");
    reduction_check check{"SUM planes"};
    for (long p = lo; p <= hi; ++p)
        for (long k = 0; k < p2; ++k) {
            const fcomplex* row = cvmx3D[p][k];
            check.read(row, p1);
            fcomplex* out = table[0][k];
            for (long j = 0; j < p1; ++j) out[j] += row[j];
        }
    for (long k = 0; k < p2; ++k) check.made(table[0][k], p1);
    if (const outcome finite = check.verdict(); !finite) {
        free_cvmx3(table);
        return finite;
    }
    free_cvmx3(cvmx3D);
    cvmx3D = table;
    show.cvNMRdata = table[0][0];
    plane_index = 0;
    slice_index = 0;
    headerA.points[2] = 1;
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

// ---- SUBSTITUTE ------------------------------------------------------------------------------------

namespace {

bool within(long n, long count) {
    return n >= 0 && n < count;
}

outcome refuse_substitute(int level) {
    return fail_with_box(formatted_text(level == LEVEL_NONE
                                            ? "Substiute is not supported in Non-Arrayed mode level %d"
                                            : "Substiute is not supported in Arrayed mode level %d",
                                        level)
                             .c_str());
}

outcome outside_the_set() {
    return outcome::failed("SUBSTITUTE: a slice or plane lies outside the data set.", told_by::status);
}

void copy_slice(fcomplex* const* rows, long target, long source) {
    std::copy(rows[source], rows[source] + headerA.points[0], rows[target]);
}

}  // namespace

outcome substitute_command(HWND, const char*) {
    const char* words[3] = {};
    for (auto& w : words) w = next_command_token(SUM_SEPARATORS);
    constexpr const char* usage = "Usage: substitute [plane] target_slice source_slice";
    if (!words[0]) return refuse_reply("%s", usage);
    long numbers[3] = {};
    for (int i = 0; i < 3 && words[i]; ++i)
        if (const outcome read = integer_word("SUBSTITUTE", words[i], LONG_MIN, LONG_MAX, &numbers[i]); !read)
            return read;
    if (const outcome more = no_word_left("SUBSTITUTE", SUM_SEPARATORS); !more) return more;
    const long first = numbers[0];
    const long second = numbers[1];
    if (first <= 0 || !words[1] || second < 0) return refuse_reply("%s", usage);
    if (!words[2]) return substitute_slice(first, second);
    const long third = numbers[2];
    return third < 0 ? refuse_reply("%s", usage) : substitute_slice_in_plane(first, second, third);
}

outcome substitute_slice(long target, long source) {
    const long p2 = headerA.points[1];
    if (!within(target, p2) || !within(source, p2)) return outside_the_set();
    const int level = get_arrayed_level();
    if (level == LEVEL_COMPLEX && cvmxSlices) {
        copy_slice(cvmxSlices, target, source);
        return outcome::done();
    }
    if (level == LEVEL_3D && cvmx3D) {
        for (long p = 0; p < headerA.points[2]; ++p) copy_slice(cvmx3D[p], target, source);
        return outcome::done();
    }
    return refuse_substitute(level);
}

outcome substitute_slice_in_plane(long plane, long target, long source) {
    const long p2 = headerA.points[1];
    if (!within(plane, headerA.points[2]) || !within(target, p2) || !within(source, p2))
        return outside_the_set();
    const int level = get_arrayed_level();
    if (level != LEVEL_3D || !cvmx3D) return refuse_substitute(level);
    copy_slice(cvmx3D[plane], target, source);
    return outcome::done();
}

// ---- Y0-Y9 -----------------------------------------------------------------------------------------

namespace {

// The first point of largest |Re| in lo..hi and that magnitude; lo and 0 for an empty range.
struct peak {
    long at;
    float size;
};
peak peak_in(const fcomplex* row, long lo, long hi) {
    peak best{lo, 0.0f};
    for (long x = lo; x <= hi; ++x) {
        const float m = std::fabs(row[x].real());
        if (m > best.size) best = {x, m};
    }
    return best;
}

// Adds `row` to `sum` moved so that its point `shift` places to the right lands on each point;
// the source's point 0 is never taken.
void add_shifted(fcomplex* sum, const fcomplex* row, long n, long shift) {
    const long first = std::max(0L, 1 - shift);
    const long last = std::min(n - 1, n - 1 - shift);
    for (long j = first; j <= last; ++j) sum[j] += row[j + shift];
}

}  // namespace

outcome block_average(HWND window, int digit) {
    if (digit < '0' || digit > '9')
        return outcome::failed("There is no such zoom region to average in.", told_by::status);
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX) {
        return fail_with_box(
            formatted_text("Block averaging not supported Arrayed mode level %d", level).c_str());
    }
    const long p1 = headerA.points[0];
    const long p2 = std::max(1L, long(headerA.points[1]));
    work_vector sum(p1);
    if (!sum.v) return outcome::failed("There is no memory for the block average.", told_by::status);
    // A region stored for a larger data set is held to the points there are.
    const int n = digit - '0';
    if (const outcome edges = stored_edges_finite(n, formatted_text("Y%d", n).c_str()); !edges) return edges;
    const long lo = std::clamp(zoom_store_edge_point(get_zoom_store_x0(n)), 0L, p1 - 1);
    const long hi = std::clamp(zoom_store_edge_point(get_zoom_store_x1(n)), 0L, p1 - 1);

    wait_cursor_guard busy;
    const long kept = slice_index;
    reduction_check check{"Block averaging"};
    bool started = false;
    long reference = 0;
    for (long k = 0; k < p2; ++k) {
        const fcomplex* row = level == LEVEL_NONE && p2 == 1 ? show.cvNMRdata : slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            return fail_long("Slice %ld could not be read: the slices were not added.", k + 1);
        }
        const peak top = peak_in(row, lo, hi);
        if (top.size == 0.0f) continue;
        check.read(row, p1);
        if (!started) {
            std::copy(row, row + p1, sum.v);
            reference = top.at;
            started = true;
        } else {
            add_shifted(sum.v, row, p1, top.at - reference);
        }
    }
    // The sum is not divided by the number of slices, and the data are not marked modified.
    const long per = slices_per_entry_of_dimension_2();
    const outcome made =
        install_result(window, sum.v, "Memory allocation failure in block averaging", kept, false, check);
    if (made) merge_row_values(headerA, 0, p2 * per);
    return made;
}

// ---- PJ --------------------------------------------------------------------------------------------

outcome do_PJ(HWND window, leave_2D_action leave) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    if (p2 <= 1) return fail_with_box("Not a 2D File!");
    leave_2D(window, leave);
    work_vector sky(p1);
    if (!sky.v) return fail_with_box("Could not allocate memory for PJ file!");
    long lo = 0, hi = p2 - 1;
    if (show.display_layout == 3) {
        lo = std::clamp(long(std::min(show.zoom_y0, show.zoom_y1)), 0L, p2 - 1);
        hi = std::clamp(long(std::max(show.zoom_y0, show.zoom_y1)), 0L, p2 - 1);
    }
    wait_cursor_guard busy;
    const long kept = slice_index;
    // A projection passes over a NaN without a word: the new data would look whole.
    reduction_check check{"PJ"};
    for (long k = lo; k <= hi; ++k) {
        const fcomplex* row = slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            return fail_long("PJ: slice %ld could not be read.", k + 1);
        }
        check.read(row, p1);
        // The first slice of the range starts both extremes, so that a range without slice 0
        // is not held to zero.
        for (long j = 0; j < p1; ++j) {
            const float re = row[j].real();
            fcomplex& r = sky.v[j];
            if (k == lo) {
                r = {re, re};
                continue;
            }
            if (std::fabs(re) > std::fabs(r.real())) r.real(re);
            if (re < r.imag()) r.imag(re);
        }
    }
    const long per = slices_per_entry_of_dimension_2();
    const outcome made =
        install_result(window, sky.v, "Could not allocate memory for PJ file!", kept, true, check);
    if (made) merge_row_values(headerA, lo * per, (hi - lo + 1) * per);
    return made;
}

// ---- SL -z -----------------------------------------------------------------------------------------

outcome zero_slice(long n) {
    if (n < 1 || n > headerA.points[1])
        return refuse_reply("   SL -z %ld: the slice must lie within 1 to %d.", n, headerA.points[1]);
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX || !cvmxSlices) {
        return fail_with_box(
            formatted_text("Zero Slice not supported in Arrayed mode level %d", level).c_str());
    }
    std::fill(cvmxSlices[n - 1], cvmxSlices[n - 1] + headerA.points[0], fcomplex(0.0f, 0.0f));
    data_modified = 1;
    return outcome::done();
}
