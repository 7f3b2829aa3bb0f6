// Walking the current data set. Every row is one vector of the points of dimension 1; the arrayed
// level decides which table holds the rows and in which order they come:
//   0  the current vector show.cvNMRdata
//   1  every row of cvmxSlices
//   2  vector A, then vector B, of every pair of cvmxPairs
//   3  cvmx3D plane by plane, slice by slice
//   4  cvmx4D cube by cube, plane by plane, slice by slice
// The counts come from headerA, cut to what the tables really hold (a table ends at its null
// entry), so a header that claims more rows than there are is never read past.
#pragma once

#include <cstdio>
#include <functional>
#include <type_traits>

#include "data/dataset.h"
#include "data/services.h"

// Where a row sits in dimensions 2, 3 and 4 (0-based).
struct row_position {
    int slice = 0;
    int plane = 0;
    int cube = 0;
};

// Number of points of dimension 1..4 of headerA.
inline long dimension_points(int dimension) {
    return headerA.points[dimension_index(dimension)];
}

// The slice tables of one data set (the globals, or a replacement being built).
struct level_tables {
    fcomplex* current = nullptr;   // level 0
    fcomplex** slices = nullptr;   // level 1
    cvpair** pairs = nullptr;      // level 2
    fcomplex*** planes = nullptr;  // level 3
    fcomplex**** cubes = nullptr;  // level 4
};

inline level_tables current_tables() {
    return {show.cvNMRdata, cvmxSlices, cvmxPairs, cvmx3D, cvmx4D};
}

// How many rows a level's table holds along dimensions 2, 3 and 4; halves is 2 at level 2 (A, B).
struct data_shape {
    long slices = 0;
    long planes = 1;
    long cubes = 1;
    long halves = 1;
    long rows() const { return slices * planes * cubes * halves; }
};

// The rectangular part of the tables that both the header and the tables cover.
data_shape shape_of(const level_tables& t, int level);

// The row at (cube c, plane p, slice j, half h) of a table whose shape covers that position.
inline fcomplex* row_at(const level_tables& t, int level, long c, long p, long j, long h) {
    switch (level) {
        case LEVEL_NONE:
            return t.current;
        case LEVEL_COMPLEX:
            return t.slices[j];
        case LEVEL_PAIRWISE:
            return h ? t.pairs[j]->B : t.pairs[j]->A;
        case LEVEL_3D:
            return t.planes[p][j];
        case LEVEL_4D:
            return t.cubes[c][p][j];
        default:
            return nullptr;
    }
}

// Calls fn(row, position) for every row of `shape` in the order of the level.
template <class Fn>
void for_each_row_of(const level_tables& t, int level, const data_shape& shape, Fn&& fn) {
    if (level == LEVEL_NONE) {
        if (t.current) fn(t.current, row_position{slice_index, plane_index, cube_index});
        return;
    }
    for (long c = 0; c < shape.cubes; ++c)
        for (long p = 0; p < shape.planes; ++p)
            for (long j = 0; j < shape.slices; ++j)
                for (long h = 0; h < shape.halves; ++h)
                    fn(row_at(t, level, c, p, j, h), row_position{int(j), int(p), int(c)});
}

// Calls fn(row, position) for every row of the current data set. Returns the number of rows
// visited (0 for an empty data set), or -1 when the level is above max_level (nothing visited).
template <class Fn>
long for_each_row(int max_level, Fn&& fn) {
    const int level = get_arrayed_level();
    if (level < 0 || level > max_level) return -1;
    const level_tables t = current_tables();
    const data_shape shape = shape_of(t, level);
    for_each_row_of(t, level, shape, fn);
    return level == LEVEL_NONE ? (t.current ? 1 : 0) : shape.rows();
}

// Asks for the cache lines of the n points at v, to be read and written soon: the memory brings
// them in while the processor works on what it holds.
inline void prefetch_points(const fcomplex* v, long n) {
    const char* p = reinterpret_cast<const char*>(v);
    const char* end = reinterpret_cast<const char*>(v + n);
    for (; p < end; p += 64) __builtin_prefetch(p, 1);
}

// The number of rows of the current data set, or -1 when the level is above max_level.
inline long count_rows(int max_level) {
    return for_each_row(max_level, [](fcomplex*, const row_position&) {});
}

// The lines of the current data set along dimension d = 2, 3 or 4: for every point index of
// dimension 1 and every combination of the other indices, the points across dimension d. At
// level 2 the lines through the A vectors and those through the B vectors are separate.
// Each line is gathered into a work vector, handed to fn(line, m) and scattered back; lines are
// taken a few point indices at a time so that the data set is read and written row by row.
// Levels served: d = 2 at 1 to 4, d = 3 at 3 and 4, d = 4 at 4.
enum line_walk_result {
    LINES_DONE = 1,
    LINES_NO_MEMORY = 0,   // the work vectors could not be had; nothing touched
    LINES_BAD_LEVEL = -1,  // the level has no such dimension; nothing touched
    LINES_BAD_SHAPE = -2,  // the tables do not hold the header's count along d; nothing touched
};

using line_callback = void (*)(void* context, fcomplex* line, long m);
line_walk_result walk_lines(int d, line_callback fn, void* context);

template <class Fn>
line_walk_result for_each_line(int d, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    return walk_lines(
        d, [](void* context, fcomplex* line, long m) { (*static_cast<F*>(context))(line, m); },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

// The same walk handing over each block of gathered lines at once: fn(lines, spare, m, count)
// with the count lines of m points one after another in `lines`, and a block of the same size,
// `spare`, that fn may write its results into; fn returns the block to write back (lines or
// spare), as it is. With negate_odd, the points at odd positions of each line come negated.
using line_block_callback = const fcomplex* (*)(void* context, fcomplex* lines, fcomplex* spare, long m,
                                                long count);
line_walk_result walk_line_blocks(int d, line_block_callback fn, void* context, bool negate_odd = false);

template <class Fn>
line_walk_result for_each_line_block(int d, Fn&& fn, bool negate_odd = false) {
    using F = std::remove_reference_t<Fn>;
    return walk_line_blocks(
        d,
        [](void* context, fcomplex* lines, fcomplex* spare, long m, long count) -> const fcomplex* {
            return (*static_cast<F*>(context))(lines, spare, m, count);
        },
        const_cast<void*>(static_cast<const void*>(&fn)), negate_odd);
}

// "2nd", "3rd" or "4th" for dimension d = 2, 3 or 4; "" for any other.
const char* dimension_ordinal(int d);

// The warning of a line walk along d that did not run: LINES_NO_MEMORY names `function`,
// LINES_BAD_LEVEL says that `what` along the d-th dimension is not served at the arrayed level.
// Done for LINES_DONE, else the failure.
outcome line_walk_done(line_walk_result r, int d, const char* what, const char* function);

// Points show.cvNMRdata at the vector of the current position (slice_index, plane_index,
// cube_index; at level 2 vector A of the pair), or at the first vector of the table.
void point_at_current_vector();
void point_at_first_vector();

// A command word read whole as a number; false when it is no number ("abc", "2x") or not a finite
// number a float can hold (nan, inf, 1e308), which no command may take into the data.
bool finite_argument(const char* word, double* value);

// Refuses a command's argument: a warning naming the command line, the reason and the usage, the
// usage on the command line too; returns the refusal for the command to return.
[[nodiscard]] outcome refuse_argument(const char* command, const char* word, const char* reason,
                                      const char* usage);

// The largest magnitude of a real or imaginary part in the data set (0 when there is none; NaN
// when a part is NaN).
double largest_component();
// Points of every row of the data set whose real or imaginary part is NaN or infinite.
long nonfinite_points_in_set();
// Done when every point of the set is finite; else `command` is refused in a box that counts the
// points (refuse_nonfinite_points, over the whole set), and the refusal returned.
[[nodiscard]] outcome refuse_nonfinite_in_set(const char* command);
// The output check of a command that changes points in place (the shape of the set kept): `work`
// runs on the set with a copy of its header and points kept aside; when it ends done but leaves a
// point that is not a finite number (a sum beyond the float range), the set and its header are put
// back as they were and `command` fails, saying how many points it would have spoiled. Any other
// ending of `work` stands as it is.
[[nodiscard]] outcome keep_points_finite(const char* command, const std::function<outcome()>& work);

// The warning of a command that does not serve the current level; `format` holds one %d for it.
// Returns the refusal.
[[nodiscard]] inline outcome refuse_level(const char* format, int level) {
    return refuse_with_box(formatted_text(format, level).c_str());
}
// The same warning as the failure of a command that tried: returns the failure.
[[nodiscard]] inline outcome fail_level(const char* format, int level) {
    return fail_with_box(formatted_text(format, level).c_str());
}
