#include "processing/su.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "data/view_range.h"
#include "data/wait_cursor.h"
#include "data/zoom_store.h"
#include "processing/data_walk.h"

namespace {

constexpr const char* SUM_SEPARATORS = " \r\n";

// A word read as a decimal integer; 0 when it does not begin with one.
long decimal_word(const char* word) {
    return word ? std::strtol(word, nullptr, 10) : 0;
}

void warn_text(const char* text) {
    warning_box(text);
}

void warn_long(const char* format, long value) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, value);
    warning_box(message_buffer);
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
bool range_of(long first, long last, long count, long* lo, long* hi) {
    if (first <= 0) {
        first = 1;
        last = count;
    }
    if (first > count || last < first || last > count) {
        refuse_reply("   SUM: %ld to %ld is not a range of 1 to %ld", first, last, count);
        return false;
    }
    *lo = first - 1;
    *hi = last - 1;
    return true;
}

// Unsaved changes are dropped only when the user agrees.
bool may_overwrite(HWND window) {
    return !data_modified ||
           ask_yes_no(window, "File Save Warning", "Current data will be overwritten - Continue?") == ID_YES;
}

void leave_2D(HWND window, leave_2D_action leave) {
    if (is_2D_display() && leave) leave(window);
}

// `points` (P1 of them) become the data set's one slice, redrawn, marked modified when
// `modified`; 1. When the row cannot be had: the message, the slice `kept` current again (level
// 0 walks moved it) and 0, the data set otherwise as it was.
int install_result(HWND window, const fcomplex* points, const char* failure, long kept, bool modified) {
    if (!make_empty_data_set()) {
        warn_text(failure);
        restore_current_slice(kept);
        return 0;
    }
    std::copy(points, points + headerA.points[0], show.cvNMRdata);
    if (modified) data_modified = 1;
    redraw_after_command(window);
    return 1;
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

int sum_command(HWND window, const char*, leave_2D_action leave) {
    const char* word = next_command_token(SUM_SEPARATORS);
    if (!word) return sum_slices(window, 1, headerA.points[1], leave);
    const bool planes = is_word(word, "planes");
    const char* first_word = planes ? next_command_token(SUM_SEPARATORS) : word;
    const char* last_word = first_word ? next_command_token(SUM_SEPARATORS) : nullptr;
    // Whole numbers; a first of 0 or below takes them all, the range is checked against the set.
    long first = 1, last = headerA.points[planes ? 2 : 1];
    if (first_word && !integer_word("SUM", first_word, LONG_MIN, LONG_MAX, &first)) return 0;
    if (last_word && !integer_word("SUM", last_word, LONG_MIN, LONG_MAX, &last)) return 0;
    if (!no_word_left("SUM", SUM_SEPARATORS)) return 0;
    return planes ? sum_planes(window, first, last) : sum_slices(window, first, last, leave);
}

int sum_slices(HWND window, long first, long last, leave_2D_action leave) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    if (p2 < 2) {
        warn_text("Not a 2D File!");
        return 0;
    }
    if (headerA.points[2] >= 2) {
        warn_text("Summing slices of a 2D file not supported for a 3D file!");
        return 0;
    }
    if (headerA.points[3] >= 2) {
        warn_text("Summing slices of a 2D file not supported for a 4D file!");
        return 0;
    }
    if (!may_overwrite(window)) return 0;
    wait_cursor_guard busy;
    long lo = 0, hi = 0;
    if (!range_of(first, last, p2, &lo, &hi)) return 0;
    leave_2D(window, leave);

    work_vector sum(p1);
    if (!sum.v) {
        warn_text("Could not allocate memory for Sum file!");
        return 0;
    }
    const long kept = slice_index;
    for (long k = lo; k <= hi; ++k) {
        const fcomplex* row = slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            warn_long("Slice %ld could not be read: the slices were not summed.", k + 1);
            return 0;
        }
        for (long j = 0; j < p1; ++j) sum.v[j] += row[j];
    }
    return install_result(window, sum.v, "Memory allocation failure for read_data_from_file in SU", kept,
                          true);
}

int sum_planes(HWND window, long first, long last) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    const long p3 = headerA.points[2];
    if (p3 < 2 || headerA.points[3] > 1) {
        warn_text("Summing planes only supported for 3D files!");
        return 0;
    }
    if (!may_overwrite(window)) return 0;
    if (get_arrayed_level() != LEVEL_3D || !cvmx3D) {
        warn_text("Summing planes only supported for 3D Arrayed Mode!");
        return 0;
    }
    wait_cursor_guard busy;
    long lo = 0, hi = 0;
    if (!range_of(first, last, p3, &lo, &hi)) return 0;

    // The new table is the sum itself: the old planes stay whole until it is complete.
    fcomplex*** table = alloc_cvmx3(1, p2, p1);
    if (!table) {
        warn_text("Could not allocate memory for 3D Sum file!");
        return 0;
    }
    for (long p = lo; p <= hi; ++p)
        for (long k = 0; k < p2; ++k) {
            const fcomplex* row = cvmx3D[p][k];
            fcomplex* out = table[0][k];
            for (long j = 0; j < p1; ++j) out[j] += row[j];
        }
    free_cvmx3(cvmx3D);
    cvmx3D = table;
    show.cvNMRdata = table[0][0];
    plane_index = 0;
    slice_index = 0;
    headerA.points[2] = 1;
    data_modified = 1;
    redraw_after_command(window);
    return 1;
}

// ---- SUBSTITUTE ------------------------------------------------------------------------------------

namespace {

bool within(long n, long count) {
    return n >= 0 && n < count;
}

int refuse_substitute(int level) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  level == LEVEL_NONE ? "Substiute is not supported in Non-Arrayed mode level %d"
                                      : "Substiute is not supported in Arrayed mode level %d",
                  level);
    warning_box(message_buffer);
    return 0;
}

void copy_slice(fcomplex* const* rows, long target, long source) {
    std::copy(rows[source], rows[source] + headerA.points[0], rows[target]);
}

}  // namespace

int substitute_command(HWND, const char*) {
    const char* words[3] = {};
    for (auto& w : words) w = next_command_token(SUM_SEPARATORS);
    constexpr const char* usage = "Usage: substitute [plane] target_slice source_slice";
    if (!words[0]) return refuse_reply("%s", usage);
    const long first = decimal_word(words[0]);
    const long second = decimal_word(words[1]);
    if (first <= 0 || !words[1] || second < 0) return refuse_reply("%s", usage);
    if (!words[2]) return substitute_slice(first, second);
    const long third = decimal_word(words[2]);
    return third < 0 ? refuse_reply("%s", usage) : substitute_slice_in_plane(first, second, third);
}

int substitute_slice(long target, long source) {
    const long p2 = headerA.points[1];
    if (!within(target, p2) || !within(source, p2)) return 0;
    const int level = get_arrayed_level();
    if (level == LEVEL_COMPLEX && cvmxSlices) {
        copy_slice(cvmxSlices, target, source);
        return 1;
    }
    if (level == LEVEL_3D && cvmx3D) {
        for (long p = 0; p < headerA.points[2]; ++p) copy_slice(cvmx3D[p], target, source);
        return 1;
    }
    return refuse_substitute(level);
}

int substitute_slice_in_plane(long plane, long target, long source) {
    const long p2 = headerA.points[1];
    if (!within(plane, headerA.points[2]) || !within(target, p2) || !within(source, p2)) return 0;
    const int level = get_arrayed_level();
    if (level != LEVEL_3D || !cvmx3D) return refuse_substitute(level);
    copy_slice(cvmx3D[plane], target, source);
    return 1;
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

int block_average(HWND window, int digit) {
    if (digit < '0' || digit > '9') return 0;
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Block averaging not supported Arrayed mode level %d", level);
        warning_box(message_buffer);
        return 0;
    }
    const long p1 = headerA.points[0];
    const long p2 = std::max(1L, long(headerA.points[1]));
    work_vector sum(p1);
    if (!sum.v) return 0;
    // A region stored for a larger data set is held to the points there are.
    const int n = digit - '0';
    const long lo = std::clamp(zoom_store_edge_point(get_zoom_store_x0(n)), 0L, p1 - 1);
    const long hi = std::clamp(zoom_store_edge_point(get_zoom_store_x1(n)), 0L, p1 - 1);

    wait_cursor_guard busy;
    const long kept = slice_index;
    bool started = false;
    long reference = 0;
    for (long k = 0; k < p2; ++k) {
        const fcomplex* row = level == LEVEL_NONE && p2 == 1 ? show.cvNMRdata : slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            warn_long("Slice %ld could not be read: the slices were not added.", k + 1);
            return 0;
        }
        const peak top = peak_in(row, lo, hi);
        if (top.size == 0.0f) continue;
        if (!started) {
            std::copy(row, row + p1, sum.v);
            reference = top.at;
            started = true;
        } else {
            add_shifted(sum.v, row, p1, top.at - reference);
        }
    }
    // The sum is not divided by the number of slices, and the data are not marked modified.
    return install_result(window, sum.v, "Memory allocation failure in block averaging", kept, false);
}

// ---- PJ --------------------------------------------------------------------------------------------

int do_PJ(HWND window, leave_2D_action leave) {
    const long p1 = headerA.points[0];
    const long p2 = headerA.points[1];
    if (p2 <= 1) {
        warn_text("Not a 2D File!");
        return 0;
    }
    // A projection passes over a NaN without a word: the new data would look whole.
    if (!refuse_nonfinite_in_set("PJ")) return 0;
    leave_2D(window, leave);
    work_vector sky(p1);
    if (!sky.v) {
        warn_text("Could not allocate memory for PJ file!");
        return 0;
    }
    long lo = 0, hi = p2 - 1;
    if (show.display_layout == 3) {
        lo = std::clamp(long(std::min(show.zoom_y0, show.zoom_y1)), 0L, p2 - 1);
        hi = std::clamp(long(std::max(show.zoom_y0, show.zoom_y1)), 0L, p2 - 1);
    }
    wait_cursor_guard busy;
    const long kept = slice_index;
    for (long k = lo; k <= hi; ++k) {
        const fcomplex* row = slice_row(k);
        if (!row) {
            restore_current_slice(kept);
            return 0;
        }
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
    return install_result(window, sky.v, "Could not allocate memory for PJ file!", kept, true);
}

// ---- SL -z -----------------------------------------------------------------------------------------

int zero_slice(long n) {
    if (n < 1 || n > headerA.points[1])
        return refuse_reply("   SL -z %ld: the slice must lie within 1 to %d.", n, headerA.points[1]);
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX || !cvmxSlices) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Zero Slice not supported in Arrayed mode level %d", level);
        warning_box(message_buffer);
        return 0;
    }
    std::fill(cvmxSlices[n - 1], cvmxSlices[n - 1] + headerA.points[0], fcomplex(0.0f, 0.0f));
    data_modified = 1;
    return 1;
}
