#include "processing/zero_fill.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/wait_cursor.h"

namespace {

int shrink_points = 0;

// Words of these commands are separated by blank, CR or LF only.
constexpr const char* WORD_SEPARATORS = " \r\n";

void warn_level(const char* format, int level) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, level);
    warning_box(message_buffer);
}

// Why replace_rows did not resize the data set for `command`.
outcome resize_failure(resize_result r, const char* command) {
    const char* why = r == RESIZE_NO_MEMORY   ? ": there is no memory for the resized data set."
                      : r == RESIZE_BAD_LEVEL ? ": the arrayed level cannot be resized."
                                              : ": there is no data set to resize.";
    return outcome::failed(std::string(command) + why, told_by::status);
}

// Shows the wait cursor for the life of the object.

// The length a zero fill gives: double a power of two, else the next power of two. 0 when the
// result would not fit a point count.
long zero_fill_length(long n) {
    if (n < 1) return 0;
    if (n > (1L << 30)) return 0;
    return is_power_of_two(int32_t(n)) ? 2 * n : next_power_of_two(int32_t(n));
}

bool fits_point_count(long long m) {
    return m >= 1 && m <= INT32_MAX;
}

// A table of the level with the shape s and rows of m points, zeroed unless `start` says otherwise.
bool alloc_tables(int level, const data_shape& s, long m, new_rows start, level_tables& t) {
    switch (level) {
        case LEVEL_NONE:
            t.slices = alloc_cvmx(1, m, start);
            return t.slices != nullptr;
        case LEVEL_COMPLEX:
            t.slices = alloc_cvmx(s.slices, m, start);
            return t.slices != nullptr;
        case LEVEL_PAIRWISE:
            t.pairs = alloc_cvpairs(s.slices, m, start);
            return t.pairs != nullptr;
        case LEVEL_3D:
            t.planes = alloc_cvmx3(s.planes, s.slices, m, start);
            return t.planes != nullptr;
        case LEVEL_4D:
            t.cubes = alloc_cvmx4(s.cubes, s.planes, s.slices, m, start);
            return t.cubes != nullptr;
        default:
            return false;
    }
}

// Frees the current level's table and installs t in its place. At level 0 the one row of
// cvmxSlices is the current vector; a current vector without that table is freed on its own.
void install_tables(int level, const level_tables& t) {
    switch (level) {
        case LEVEL_NONE:
            if (cvmxSlices)
                free_cvmx(cvmxSlices);
            else
                free_cvector(&show.cvNMRdata);
            cvmxSlices = t.slices;
            show.cvNMRdata = t.slices[0];
            break;
        case LEVEL_COMPLEX:
            free_cvmx(cvmxSlices);
            cvmxSlices = t.slices;
            break;
        case LEVEL_PAIRWISE:
            free_cvpairs(cvmxPairs);
            cvmxPairs = t.pairs;
            break;
        case LEVEL_3D:
            free_cvmx3(cvmx3D);
            cvmx3D = t.planes;
            break;
        case LEVEL_4D:
            free_cvmx4(cvmx4D);
            cvmx4D = t.cubes;
            break;
    }
}

// With the new table's level-0 row standing in for the current vector.
level_tables as_walkable(int level, level_tables t) {
    if (level == LEVEL_NONE) t.current = t.slices[0];
    return t;
}

// The slot of the row at (plane p, slice j, half h) of levels 1 to 3 in the current tables.
fcomplex*& row_slot(int level, long p, long j, long h) {
    if (level == LEVEL_PAIRWISE) return h ? cvmxPairs[j]->B : cvmxPairs[j]->A;
    if (level == LEVEL_3D) return cvmx3D[p][j];
    return cvmxSlices[j];
}

// Whether the tables of levels 1 to 3 hold just the rows the header counts, each table ended by
// its null entry there: then growing every row grows the whole data set.
bool tables_hold_the_header_counts(int level, const data_shape& s) {
    const long n2 = headerA.points[1], n3 = headerA.points[2];
    switch (level) {
        case LEVEL_COMPLEX:
            return s.slices == n2 && !cvmxSlices[n2];
        case LEVEL_PAIRWISE:
            return s.slices == n2 && !cvmxPairs[n2];
        case LEVEL_3D:
            if (s.planes != n3 || cvmx3D[n3]) return false;
            for (long p = 0; p < n3; ++p)
                if (cvmx3D[p][n2]) return false;
            return s.slices == n2;
        default:
            return false;
    }
}

// Every row of levels 1 to 3 grown from n to m points, its n points kept and the others zero,
// each row reallocated on its own, from the row that lies highest in memory down to the lowest: the
// heap extends a row into the memory the row above it has just given back where it can, else moves
// it, so that the old points are copied at most once (of rows packed one after another, half stay
// where they are) and no second table is had beside the first. Taken in the tables' order instead,
// the rows a zero fill before this one moved, which the heap laid out with the last row lowest,
// would all move again. Without room for the list of rows, they grow in the tables' order from the
// last. A row that cannot grow ends the walk with the data set as it was: the rows grown before it
// keep their n points first (the header still counts n); the current vector is pointed at its row
// again either way. RESIZE_BAD_LEVEL, nothing touched, for another level or tables of another shape.
resize_result grow_rows(long n, long m) {
    const int level = get_arrayed_level();
    if (level < LEVEL_COMPLEX || level > LEVEL_3D) return RESIZE_BAD_LEVEL;
    const data_shape s = shape_of(current_tables(), level);
    if (s.rows() == 0) return RESIZE_NO_DATA;
    if (!tables_hold_the_header_counts(level, s)) return RESIZE_BAD_LEVEL;
    bool grown = true;
    const auto grow = [&](fcomplex*& row) {
        grown = resize_cvector(&row, m) == 1;
        if (grown) std::fill(row + n, row + m, fcomplex());
    };
    const long count = s.rows();
    const std::unique_ptr<fcomplex**[]> slots(new (std::nothrow) fcomplex**[size_t(count)]);
    long k = 0;
    for (long p = s.planes - 1; grown && p >= 0; --p)
        for (long j = s.slices - 1; grown && j >= 0; --j)
            for (long h = s.halves - 1; grown && h >= 0; --h)
                if (slots)
                    slots[k++] = &row_slot(level, p, j, h);
                else
                    grow(row_slot(level, p, j, h));
    if (slots) {
        std::sort(slots.get(), slots.get() + count,
                  [](fcomplex** a, fcomplex** b) { return std::greater<const fcomplex*>()(*a, *b); });
        for (long i = 0; grown && i < count; ++i) grow(*slots[i]);
    }
    point_at_current_vector();
    return grown ? RESIZE_DONE : RESIZE_NO_MEMORY;
}

}  // namespace

int get_shrink_points() {
    return shrink_points;
}
void set_shrink_points(int points) {
    shrink_points = points;
}

int copy_points(const fcomplex* source, long source_n, fcomplex* target, long target_n) {
    if (source_n < target_n) return 0;
    std::copy(source, source + target_n, target);
    return 1;
}

resize_result replace_rows_with(long m, unsigned levels, new_current where, row_fill_callback fill,
                                void* context, new_rows start) {
    const int level = get_arrayed_level();
    if (level < 0 || level > LEVEL_4D || !(levels & level_bit(level))) return RESIZE_BAD_LEVEL;
    const level_tables old = current_tables();
    const data_shape shape = shape_of(old, level);
    if (shape.rows() == 0) return RESIZE_NO_DATA;
    level_tables fresh;
    if (m < 1 || !alloc_tables(level, shape, m, start, fresh)) return RESIZE_NO_MEMORY;
    const level_tables target = as_walkable(level, fresh);
    for (long c = 0; c < shape.cubes; ++c)
        for (long p = 0; p < shape.planes; ++p)
            for (long j = 0; j < shape.slices; ++j)
                for (long h = 0; h < shape.halves; ++h)
                    fill(context, row_at(old, level, c, p, j, h), row_at(target, level, c, p, j, h));
    install_tables(level, fresh);
    if (level != LEVEL_NONE) {
        if (where == new_current::first)
            point_at_first_vector();
        else
            point_at_current_vector();
    }
    return RESIZE_DONE;
}

outcome do_zero_fill() {
    const outcome no_data = outcome::failed("ZF: there is no data set to zero fill.", told_by::status);
    if (!show.cvNMRdata) return no_data;
    const long n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level > LEVEL_3D) return fail_level("Zero Fill not supported in Arrayed mode level %d", level);
    const long m = zero_fill_length(n);
    if (m == n) return outcome::done();
    resize_result r = m > n ? grow_rows(n, m) : RESIZE_NO_MEMORY;
    // The new rows are written once: the old points, then the zeros.
    if (r == RESIZE_BAD_LEVEL)
        r = replace_rows(
            m, LEVELS_0_TO_3, new_current::at_position,
            [n, m](const fcomplex* old_row, fcomplex* new_row) {
                std::copy(old_row, old_row + n, new_row);
                std::fill(new_row + n, new_row + m, fcomplex());
            },
            new_rows::overwritten);
    if (r == RESIZE_NO_DATA) return no_data;
    if (r != RESIZE_DONE) {
        message_beep(0);
        return fail_with_box(level == LEVEL_NONE
                                 ? "cvtmp - Insufficient Memory to perform Zero Fill operation."
                                 : "Insufficient Memory to perform Zero Fill operation.");
    }
    headerA.points[0] = int32_t(m);
    if (headerA.domain[0] != 0) {
        // The left edge (point 0) keeps its frequency; the zeros extend the low-frequency side.
        const double sw = headerA.sweep_width[0];
        const double left = sw / 2 + headerA.offset[0];
        const double wider = sw + double(m - n) * (sw / double(n));
        headerA.sweep_width[0] = float(wider);
        move_carrier(headerA, 0, left - double{headerA.sweep_width[0]} / 2);
    }
    return outcome::done();
}

int do_shrink(int16_t halve) {
    const long n = headerA.points[0];
    const long m = (shrink_points <= 0 || halve) ? n / 2 : n - shrink_points;
    wait_cursor_guard busy;
    const int level = get_arrayed_level();
    if (level > LEVEL_4D) {
        warn_level("Shrink not supported in Arrayed mode level %d", level);
        return 0;
    }
    if (m < 1 || m > n) return 0;
    const resize_result r = replace_rows(
        m, LEVELS_0_TO_4, new_current::first,
        [n, m](const fcomplex* old_row, fcomplex* new_row) { copy_points(old_row, n, new_row, m); });
    if (r != RESIZE_DONE) return 0;
    headerA.points[0] = int32_t(m);
    return 1;
}

outcome freq_domain_reduction(int n, const char* command) {
    const long points = headerA.points[0];
    const long k = n >= 1 ? n : shrink_points >= 1 ? shrink_points : points / 4;
    const long long m = (long long)points - 2LL * k;
    wait_cursor_guard busy;
    const int level = get_arrayed_level();
    if (level > LEVEL_3D)
        return fail_level("Frequency domain data reduction not supported in Arrayed mode level %d", level);
    // Fewer than four points have no quarter to cut: the set would stay as it was.
    if (k < 1)
        return outcome::failed(std::string(command) + ": a data set of " + std::to_string(points) +
                                   " points has no quarter to cut at each end.",
                               told_by::status);
    // A cut of half the points or more would leave nothing: refused before anything is allocated.
    if (!fits_point_count(m))
        return outcome::failed(std::string(command) + ": the data set is too short to lose " +
                                   std::to_string(k) + " points at each end.",
                               told_by::status);
    const resize_result r = replace_rows(long(m), LEVELS_0_TO_3, new_current::at_position,
                                         [k, m](const fcomplex* old_row, fcomplex* new_row) {
                                             std::copy(old_row + k, old_row + k + m, new_row);
                                         });
    if (r != RESIZE_DONE) return resize_failure(r, command);
    headerA.points[0] = int32_t(m);
    headerA.sweep_width[0] = float(double(headerA.sweep_width[0]) * double(m) / double(points));
    return outcome::done();
}

outcome time_domain_reduction() {
    const long n = headerA.points[0];
    const long m = n / 2;
    wait_cursor_guard busy;
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX && level != LEVEL_3D)
        return fail_level("Time domain data reduction not supported in Arrayed mode level %d", level);
    if (m < 1) return outcome::failed("brickwall: a decay of one point cannot be halved.", told_by::status);
    const unsigned levels = level_bit(LEVEL_NONE) | level_bit(LEVEL_COMPLEX) | level_bit(LEVEL_3D);
    // Each half taken before the sum, so that two neighbours near the float's limit stay finite.
    const resize_result r =
        replace_rows(m, levels, new_current::first, [m](const fcomplex* old_row, fcomplex* new_row) {
            for (long i = 0; i < m; ++i) new_row[i] = old_row[2 * i] / 2.0f + old_row[2 * i + 1] / 2.0f;
        });
    if (r != RESIZE_DONE) return resize_failure(r, "brickwall");
    headerA.points[0] = int32_t(m);
    headerA.sweep_width[0] /= 2;
    return outcome::done();
}

outcome do_brickwall(int n) {
    if (headerA.domain[0] != 0) return freq_domain_reduction(n, "brickwall");
    return time_domain_reduction();
}

outcome expand_data(int n, const char* command) {
    const long points = headerA.points[0];
    const long long m = n > 0 ? (long long)points + 2LL * n : zero_fill_length(points);
    wait_cursor_guard busy;
    const int level = get_arrayed_level();
    if (level > LEVEL_3D)
        return fail_level("Frequency domain data reduction not supported in Arrayed mode level %d", level);
    // A count too large for a point count is refused before anything is allocated.
    if (points < 1)
        return outcome::failed(std::string(command) + ": there is no data set to extend.", told_by::status);
    if (!fits_point_count(m))
        return outcome::failed(
            std::string(command) + ": " + std::to_string(m) + " points are more than a data set holds.",
            told_by::status);
    const long before = long((m - points) / 2);
    const resize_result r = replace_rows(long(m), LEVELS_0_TO_3, new_current::at_position,
                                         [points, before](const fcomplex* old_row, fcomplex* new_row) {
                                             std::copy(old_row, old_row + points, new_row + before);
                                         });
    if (r != RESIZE_DONE) return resize_failure(r, command);
    headerA.points[0] = int32_t(m);
    headerA.sweep_width[0] = float(double(headerA.sweep_width[0]) * double(m) / double(points));
    return outcome::done();
}

namespace {

// The optional count word of /2 and *2 (0 without one): a whole number (one below 1 asks for the
// standard amount), and no word after it.
outcome count_word(const char* command, int* count) {
    *count = 0;
    const char* word = next_command_token(WORD_SEPARATORS);
    if (!word) return outcome::done();
    if (const outcome read = integer_word(command, word, INT_MIN, INT_MAX, count); !read) return read;
    return no_word_left(command, WORD_SEPARATORS);
}

}  // namespace

outcome zf_command(HWND window, const char*) {
    if (in_window_view()) return refuse_with_box("Zero Filling is not allowed while in WV routine");
    if (is_2D_display()) return refuse_reply("   ZF: zero filling is not done in the 2D display.");
    if (const outcome filled = do_zero_fill(); !filled) return filled;
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome sh_command(HWND window, const char*) {
    if (in_window_view()) return refuse_with_box("SHrink is not allowed while in WV routine");
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("SH: there is no data set to shrink.", told_by::status);
    if (!do_shrink(0))
        return outcome::failed(
            formatted_text("SH: the data set of %d points is not shrunk by S@ %d (a cut must "
                           "leave a point, at levels 0 to 4, in memory at hand).",
                           headerA.points[0], get_shrink_points())
                .c_str(),
            told_by::status);
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome brickwall_command(HWND window, const char*) {
    int n = 0;
    if (const outcome read = count_word("brickwall", &n); !read) return read;
    if (const outcome halved = do_brickwall(n); !halved) return halved;
    redraw_after_command(window);
    return outcome::done();
}

outcome expand_command(HWND window, const char*) {
    int n = 0;
    if (const outcome read = count_word("expand", &n); !read) return read;
    if (const outcome extended = expand_data(n, "expand"); !extended) return extended;
    redraw_after_command(window);
    return outcome::done();
}
