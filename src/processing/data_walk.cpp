#include "processing/data_walk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/decimal_word.h"
#include "platform/vector_units.h"
#include "processing/largest_in_row.h"

namespace {

// Entries of a null-terminated table, counting at most `limit`.
template <typename T>
long entries(T* const* table, long limit) {
    long k = 0;
    while (table && k < limit && table[k]) ++k;
    return k;
}

long pairs_present(cvpair* const* pairs, long limit) {
    long k = 0;
    while (pairs && k < limit && pairs[k] && pairs[k]->A && pairs[k]->B) ++k;
    return k;
}

// Shortest row count over the planes, at most `limit`.
long rows_in_planes(fcomplex** const* planes, long count, long limit) {
    long rows = limit;
    for (long p = 0; p < count; ++p) rows = std::min(rows, entries(planes[p], rows));
    return rows;
}

// Lines are gathered this many point indices at a time: 8 points of a row are one cache line.
constexpr long LINE_BLOCK = 8;

// The row pointers of one line group and the work vectors of a block of lines, with a spare
// block of the same size behind them.
struct line_work {
    fcomplex** rows = nullptr;
    fcomplex* lines = nullptr;
    fcomplex* spare = nullptr;

    bool get(long m) {
        rows = static_cast<fcomplex**>(alloc_mem(sizeof(fcomplex*) * size_t(m)));
        lines = alloc_cvector(2 * LINE_BLOCK * m);
        spare = lines ? lines + LINE_BLOCK * m : nullptr;
        return rows && lines;
    }
    ~line_work() {
        free_mem(rows);
        free_cvector(&lines);
    }
};

static_assert(sizeof(point_pair) == 2 * sizeof(fcomplex));

// The points k0 .. k0 + b - 1 of the rows into lines of m points (point k0 + c of row j at
// lines[c m + j]), with the points of odd j negated when asked for. A whole block of an even
// count of rows goes two rows and two points at a time: the 2 x 2 tiles are turned in registers,
// and every store is of two points.
void gather_block(const line_work& w, long m, long k0, long b, bool negate_odd) {
    // The tables in locals: the stores into the lines cannot then be taken to change them.
    fcomplex* const* const rows = w.rows;
    fcomplex* const lines = w.lines;
    if (b == LINE_BLOCK && m % 2 == 0) {
        // The sign bits of the second point of a pair.
        const point_pair sign = {0, negate_odd ? 0x8000000080000000u : 0};
        for (long j = 0; j < m; j += 2) {
            const fcomplex* upper = rows[j] + k0;
            const fcomplex* lower = rows[j + 1] + k0;
            for (long c = 0; c < LINE_BLOCK; c += 2) {
                const point_pair u = load_pair(upper + c), l = load_pair(lower + c);
                store_pair(lines + c * m + j, __builtin_shufflevector(u, l, 0, 2) ^ sign);
                store_pair(lines + (c + 1) * m + j, __builtin_shufflevector(u, l, 1, 3) ^ sign);
            }
        }
        return;
    }
    for (long j = 0; j < m; ++j) {
        const fcomplex* src = rows[j] + k0;
        const bool negate = negate_odd && j % 2;
        for (long c = 0; c < b; ++c) lines[c * m + j] = negate ? -src[c] : src[c];
    }
}

// The block of lines `from` back into the rows, as they are.
void scatter_block(const line_work& w, const fcomplex* from, long m, long k0, long b) {
    fcomplex* const* const rows = w.rows;
    if (b == LINE_BLOCK && m % 2 == 0) {
        for (long j = 0; j < m; j += 2) {
            fcomplex* upper = rows[j] + k0;
            fcomplex* lower = rows[j + 1] + k0;
            for (long c = 0; c < LINE_BLOCK; c += 2) {
                const point_pair x = load_pair(from + c * m + j), y = load_pair(from + (c + 1) * m + j);
                store_pair(upper + c, __builtin_shufflevector(x, y, 0, 2));
                store_pair(lower + c, __builtin_shufflevector(x, y, 1, 3));
            }
        }
        return;
    }
    for (long j = 0; j < m; ++j) {
        fcomplex* dst = rows[j] + k0;
        for (long c = 0; c < b; ++c) dst[c] = from[c * m + j];
    }
}

// Every point index of dimension 1 of the group rows[0..m) runs through fn as one line of a block.
void run_group(line_work& w, long m, long n, line_block_callback fn, void* context, bool negate_odd) {
    for (long k0 = 0; k0 < n; k0 += LINE_BLOCK) {
        const long b = std::min(LINE_BLOCK, n - k0);
        gather_block(w, m, k0, b, negate_odd);
        // The next block's points are asked for while fn works: the first of them share the
        // cache line that holds the last of this block, so the line of their last is asked for.
        if (k0 + b < n) {
            const long last = std::min(k0 + 2 * LINE_BLOCK, n) - 1;
            for (long j = 0; j < m; ++j) __builtin_prefetch(w.rows[j] + last, 1);
        }
        scatter_block(w, fn(context, w.lines, w.spare, m, b), m, k0, b);
    }
}

bool level_has_dimension(int level, int d) {
    switch (d) {
        case 2:
            return level >= LEVEL_COMPLEX && level <= LEVEL_4D;
        case 3:
            return level == LEVEL_3D || level == LEVEL_4D;
        case 4:
            return level == LEVEL_4D;
        default:
            return false;
    }
}

long count_along(const data_shape& s, int d) {
    return d == 2 ? s.slices : d == 3 ? s.planes : s.cubes;
}

}  // namespace

data_shape shape_of(const level_tables& t, int level) {
    data_shape s;
    const long n2 = std::max(0L, dimension_points(2));
    const long n3 = std::max(0L, dimension_points(3));
    const long n4 = std::max(0L, dimension_points(4));
    switch (level) {
        case LEVEL_NONE:
            s.slices = t.current ? 1 : 0;
            break;
        case LEVEL_COMPLEX:
            s.slices = entries(t.slices, n2);
            break;
        case LEVEL_PAIRWISE:
            s.slices = pairs_present(t.pairs, n2);
            s.halves = 2;
            break;
        case LEVEL_3D:
            s.planes = entries(t.planes, n3);
            s.slices = rows_in_planes(t.planes, s.planes, n2);
            break;
        case LEVEL_4D: {
            s.cubes = entries(t.cubes, n4);
            s.planes = n3;
            for (long c = 0; c < s.cubes; ++c) s.planes = std::min(s.planes, entries(t.cubes[c], s.planes));
            s.slices = n2;
            for (long c = 0; c < s.cubes; ++c) s.slices = rows_in_planes(t.cubes[c], s.planes, s.slices);
            break;
        }
        default:
            s.slices = 0;
    }
    if (s.rows() == 0) s = data_shape{0, 0, 0, s.halves};
    return s;
}

line_walk_result walk_lines(int d, line_callback fn, void* context) {
    struct per_line {
        line_callback fn;
        void* context;
    } each{fn, context};
    return walk_line_blocks(
        d,
        [](void* c, fcomplex* lines, fcomplex*, long m, long count) -> const fcomplex* {
            auto* e = static_cast<per_line*>(c);
            for (long i = 0; i < count; ++i) e->fn(e->context, lines + i * m, m);
            return lines;
        },
        &each);
}

line_walk_result walk_line_blocks(int d, line_block_callback fn, void* context, bool negate_odd) {
    const long m = dimension_points(d);
    const long n = dimension_points(1);
    if (m < 1 || n < 1) return LINES_BAD_SHAPE;
    line_work w;
    if (!w.get(m)) return LINES_NO_MEMORY;
    const int level = get_arrayed_level();
    if (!level_has_dimension(level, d)) return LINES_BAD_LEVEL;
    const level_tables t = current_tables();
    const data_shape s = shape_of(t, level);
    if (count_along(s, d) != m) return LINES_BAD_SHAPE;
    // The two indices other than d (and the half at level 2) select one group of m rows.
    if (d == 2) {
        for (long c = 0; c < s.cubes; ++c)
            for (long p = 0; p < s.planes; ++p)
                for (long h = 0; h < s.halves; ++h) {
                    for (long j = 0; j < m; ++j) w.rows[j] = row_at(t, level, c, p, j, h);
                    run_group(w, m, n, fn, context, negate_odd);
                }
    } else if (d == 3) {
        for (long c = 0; c < s.cubes; ++c)
            for (long j = 0; j < s.slices; ++j) {
                for (long p = 0; p < m; ++p) w.rows[p] = row_at(t, level, c, p, j, 0);
                run_group(w, m, n, fn, context, negate_odd);
            }
    } else {
        for (long p = 0; p < s.planes; ++p)
            for (long j = 0; j < s.slices; ++j) {
                for (long c = 0; c < m; ++c) w.rows[c] = row_at(t, level, c, p, j, 0);
                run_group(w, m, n, fn, context, negate_odd);
            }
    }
    return LINES_DONE;
}

const char* dimension_ordinal(int d) {
    static const char* const ORDINAL[] = {"2nd", "3rd", "4th"};
    return d >= 2 && d <= 4 ? ORDINAL[d - 2] : "";
}

outcome line_walk_done(line_walk_result r, int d, const char* what, const char* function) {
    switch (r) {
        case LINES_DONE:
            return outcome::done();
        case LINES_NO_MEMORY:
            return fail_with_box(
                formatted_text("Memory alloction failure for cvdata in %s function.", function).c_str());
        case LINES_BAD_LEVEL:
            return fail_with_box(formatted_text("%s in %s dimension not supported in Arrayed mode level %d",
                                                what, dimension_ordinal(d), get_arrayed_level())
                                     .c_str());
        default:
            return outcome::failed(std::string(what) +
                                       ": the data set does not hold the header's count of points in the " +
                                       dimension_ordinal(d) + " dimension.",
                                   told_by::status);
    }
}

namespace {

void point_at(long c, long p, long j) {
    const int level = get_arrayed_level();
    const level_tables t = current_tables();
    if (level == LEVEL_NONE) return;
    const data_shape s = shape_of(t, level);
    if (s.rows() == 0) {
        show.cvNMRdata = nullptr;
        return;
    }
    c = std::clamp(c, 0L, s.cubes - 1);
    p = std::clamp(p, 0L, s.planes - 1);
    j = std::clamp(j, 0L, s.slices - 1);
    show.cvNMRdata = row_at(t, level, c, p, j, 0);
}

}  // namespace

void point_at_current_vector() {
    point_at(cube_index, plane_index, slice_index);
}
void point_at_first_vector() {
    point_at(0, 0, 0);
}

bool finite_argument(const char* word, double* value) {
    double v = 0.0;
    const bool read = decimal_word(word, &v);
    *value = v;
    return read && std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

outcome refuse_argument(const char* command, const char* word, const char* reason, const char* usage) {
    const outcome why =
        refuse_with_box(formatted_text("%s %s\n%s\n%s", command, word ? word : "", reason, usage).c_str());
    to_command_line(usage);
    return why;
}

long nonfinite_points_in_set() {
    const long n = dimension_points(1);
    long bad = 0;
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { bad += nonfinite_in_row(row, n); });
    return bad;
}

outcome refuse_nonfinite_in_set(const char* command) {
    return refuse_nonfinite_count(nonfinite_points_in_set(), command);
}

outcome keep_points_finite(const char* command, const std::function<outcome()>& work) {
    const cdff_header header = headerA;
    const long n = dimension_points(1);
    std::vector<fcomplex> kept;
    for_each_row(LEVEL_4D,
                 [&](fcomplex* row, const row_position&) { kept.insert(kept.end(), row, row + n); });
    const outcome done = work();
    if (!done) return done;
    const long bad = nonfinite_points_in_set();
    if (bad == 0) return done;
    // The work kept the shape of the set: each row goes back where it was read.
    headerA = header;
    size_t at = 0;
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
        if (at + size_t(n) > kept.size()) return;
        std::copy(kept.begin() + long(at), kept.begin() + long(at + size_t(n)), row);
        at += size_t(n);
    });
    return outcome::failed(formatted_text("%s: the result would hold %ld points that are not finite numbers "
                                          "(a sum beyond the float range): the data are as they were.",
                                          command, bad),
                           told_by::status);
}

namespace {

// largest_component reads the rows four at a time, a piece of this many points of each in turn:
// four streams of reads keep more of the memory's requests in flight than one row after another
// (each new page of a row would wait for its first lines).
constexpr long ROWS_READ_TOGETHER = 4;
constexpr long POINTS_A_PIECE = 128;

}  // namespace

double largest_component() {
    const long n = dimension_points(1);
    float largest = 0.0f;
    bool nan = false;
    const auto take = [&](const fcomplex* row, long points) {
        const float r = largest_in_row(row, points);
        nan = nan || std::isnan(r);
        largest = std::max(largest, r);
    };
    const fcomplex* rows[ROWS_READ_TOGETHER];
    long held = 0;
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
        rows[held++] = row;
        if (held < ROWS_READ_TOGETHER) return;
        for (long at = 0; at < n; at += POINTS_A_PIECE)
            for (const fcomplex* r : rows) take(r + at, std::min(POINTS_A_PIECE, n - at));
        held = 0;
    });
    for (long i = 0; i < held; ++i) take(rows[i], n);
    return nan ? std::nan("") : double(largest);
}
