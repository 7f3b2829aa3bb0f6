#include "display/contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "data/numeric.h"
#include "data/services.h"
#include "display/display.h"
#include "display/view_context.h"

namespace {

int last_dot_x = 0, last_dot_y = 0;

constexpr int NONE = -1;

struct pixel {
    int x = NONE;
    int y = NONE;
    bool found() const { return x >= 0; }
};

// The threshold of one pass and which side of it counts as "above": the positive pass takes the
// values over the threshold, the negative pass those at or under it.
struct pass_rule {
    float threshold;
    bool positive;
    bool above(float v) const { return positive ? v > threshold : v <= threshold; }
};

// Where the level crosses the edge from p to q, whose ends lie on different sides. On a
// horizontal edge the y is p's, on a vertical edge the x.
enum class edge { horizontal, vertical, diagonal };
pixel crossing(const contour_node& p, const contour_node& q, float threshold, edge kind) {
    const float t = q.value == p.value ? 0.0f : (threshold - p.value) / (q.value - p.value);
    pixel c;
    c.x = trunc_to_int(kind == edge::vertical ? p.x : p.x + t * (q.x - p.x));
    c.y = trunc_to_int(kind == edge::horizontal ? p.y : p.y + t * (q.y - p.y));
    return c;
}

// The points one triangle collects; a segment is drawn only between exactly two.
struct triangle_points {
    pixel p[3];
    int count = 0;
    void add(pixel c) {
        if (count < 3) p[count++] = c;
    }
    void draw(DC& dc, COLORREF colour) {
        if (count == 2) draw_contour_segment(dc, colour, p[0].x, p[0].y, p[1].x, p[1].y);
        count = 0;
    }
};

// The segments of one cell for one threshold: the lower-left triangle A-B-C, then the upper-right
// triangle B-D-C, split by the diagonal from B to C.
inline void contour_cell(DC& dc, const contour_node& A, const contour_node& B, const contour_node& C,
                         const contour_node& D, pass_rule rule, COLORREF colour) {
    const float T = rule.threshold;
    const bool a = rule.above(A.value), b = rule.above(B.value);
    const bool c = rule.above(C.value), d = rule.above(D.value);
    triangle_points t;
    if (a != b) t.add(crossing(A, B, T, edge::horizontal));
    if (a != c) t.add(crossing(C, A, T, edge::vertical));
    const pixel diagonal = b != c ? crossing(C, B, T, edge::diagonal) : pixel{};
    if (diagonal.found()) t.add(diagonal);
    t.draw(dc, colour);
    if (c != d) t.add(crossing(C, D, T, edge::horizontal));
    if (b != d) t.add(crossing(D, B, T, edge::vertical));
    if (diagonal.found()) t.add(diagonal);
    t.draw(dc, colour);
}

// One level at one sign over the whole grid: every cell whose corners do not all lie on one side
// of the threshold. A crossing on an edge two cells share is worked out from the same two nodes
// in the same order by both, so the segments of a line meet at the same pixels.
void contour_pass(DC& dc, const contour_node* grid, int points, int rows, pass_rule rule, COLORREF colour) {
    const float T = rule.threshold;
    for (int j = 0; j + 1 < rows; ++j) {
        const contour_node* low = grid + static_cast<long>(j) * points;
        const contour_node* high = low + points;
        for (int k = 0; k + 1 < points; ++k) {
            const contour_node& A = low[k];
            const contour_node& B = low[k + 1];
            const contour_node& C = high[k];
            const contour_node& D = high[k + 1];
            if ((A.value < T && B.value < T && C.value < T && D.value < T) ||
                (A.value > T && B.value > T && C.value > T && D.value > T))
                continue;
            contour_cell(dc, A, B, C, D, rule, colour);
        }
    }
}

// A cell that some level crosses, with the levels that cross it at each sign: levels lo .. hi
// (none where lo > hi).
struct crossed_cell {
    int cell;
    uint8_t plus_lo, plus_hi, minus_lo, minus_hi;
};

// Levels 1 .. count - 1 ascending and none undefined: the levels a cell meets are then one run,
// found from its smallest and largest corner.
bool ascending_levels(const contour_levels& levels) {
    if (levels.count - 1 > 255) return false;
    for (int l = 1; l < levels.count; ++l) {
        const float T = levels.threshold[l];
        if (T != T || (l > 1 && T < levels.threshold[l - 1])) return false;
    }
    return true;
}

// The levels l in 1 .. count - 1 with lo <= threshold[l] <= hi.
void levels_between(const float* threshold, int count, float lo, float hi, uint8_t* first, uint8_t* last) {
    const float* begin = threshold + 1;
    const float* end = threshold + count;
    *first = static_cast<uint8_t>(std::lower_bound(begin, end, lo) - threshold);
    *last = static_cast<uint8_t>(std::upper_bound(begin, end, hi) - threshold - 1);
}

// One sweep over the grid finds every cell that any level of either sign crosses (a cell holding
// an undefined value is crossed by all of them, as each pass would take it), in the order of the
// grid.
void find_crossed_cells(const contour_node* grid, int points, int rows, const contour_levels& levels,
                        std::vector<crossed_cell>& out) {
    const float* T = levels.threshold;
    const int n = levels.count;
    const float lowest = T[1], highest = T[n - 1];
    const bool plus = levels.sign >= 0, minus = levels.sign <= 0;
    const uint8_t all_hi = static_cast<uint8_t>(n - 1), none_lo = static_cast<uint8_t>(n), none_hi = 0;
    for (int j = 0; j + 1 < rows; ++j) {
        const contour_node* low = grid + static_cast<long>(j) * points;
        const contour_node* high = low + points;
        float left_min = std::min(low[0].value, high[0].value);
        float left_max = std::max(low[0].value, high[0].value);
        bool left_undefined = low[0].value != low[0].value || high[0].value != high[0].value;
        for (int k = 0; k + 1 < points; ++k) {
            const float b = low[k + 1].value, d = high[k + 1].value;
            const float right_min = std::min(b, d), right_max = std::max(b, d);
            const bool right_undefined = b != b || d != d;
            const float mn = std::min(left_min, right_min), mx = std::max(left_max, right_max);
            const bool undefined = left_undefined || right_undefined;
            left_min = right_min;
            left_max = right_max;
            left_undefined = right_undefined;
            const bool plus_met = plus && mx >= lowest && mn <= highest;
            const bool minus_met = minus && -mn >= lowest && -mx <= highest;
            if (!plus_met && !minus_met && !undefined) continue;
            crossed_cell cell{j * points + k, none_lo, none_hi, none_lo, none_hi};
            if (undefined) {
                if (plus) cell.plus_lo = 1, cell.plus_hi = all_hi;
                if (minus) cell.minus_lo = 1, cell.minus_hi = all_hi;
            } else {
                if (plus_met) levels_between(T, n, mn, mx, &cell.plus_lo, &cell.plus_hi);
                if (minus_met) levels_between(T, n, -mx, -mn, &cell.minus_lo, &cell.minus_hi);
                if (cell.plus_lo > cell.plus_hi && cell.minus_lo > cell.minus_hi) continue;
            }
            out.push_back(cell);
        }
    }
}

// One level at one sign over the cells it crosses.
void contour_cells(DC& dc, const contour_node* grid, int points, const std::vector<crossed_cell>& cells,
                   int level, bool positive, pass_rule rule, COLORREF colour) {
    for (const crossed_cell& cell : cells) {
        const int lo = positive ? cell.plus_lo : cell.minus_lo, hi = positive ? cell.plus_hi : cell.minus_hi;
        if (level < lo || level > hi) continue;
        const contour_node* low = grid + cell.cell;
        const contour_node* high = low + points;
        contour_cell(dc, low[0], low[1], high[0], high[1], rule, colour);
    }
}

}  // namespace

int draw_contours(DC& dc, const contour_node* grid, int points, int rows, const contour_levels& levels) {
    if (!grid || points < 2 || rows < 2) return 1;
    // The cells any level crosses are found in one sweep; the levels are then drawn one by one
    // over those cells only. Levels out of order are swept one by one over the whole grid.
    std::vector<crossed_cell> crossed;
    try {
        crossed.reserve(static_cast<size_t>(points) * 2);
    } catch (const std::bad_alloc&) {
        warning_box("Memory error for LastTopX in draw_contours");
        return 0;
    }
    bool sorted = levels.count > 1 && ascending_levels(levels);
    if (sorted) {
        try {
            find_crossed_cells(grid, points, rows, levels, crossed);
        } catch (const std::bad_alloc&) {
            sorted = false;
        }
    }
    HPEN kept = nullptr;
    bool selected = false;
    const auto use_pen = [&](HPEN pen) {
        if (!pen) return;
        HPEN previous = dc.select_object(pen);
        if (!selected && previous) {
            kept = previous;
            selected = true;
        }
    };
    for (int level = 1; level < levels.count; ++level) {
        if (abort_key_pressed()) break;
        const float T = levels.threshold[level];
        if (levels.sign >= 0) {
            use_pen(levels.pen ? levels.pen[level] : nullptr);
            const pass_rule rule{T, true};
            if (sorted)
                contour_cells(dc, grid, points, crossed, level, true, rule, levels.colour[level]);
            else
                contour_pass(dc, grid, points, rows, rule, levels.colour[level]);
        }
        if (levels.sign <= 0) {
            use_pen(levels.pen_minus ? levels.pen_minus[level] : nullptr);
            const pass_rule rule{-T, false};
            if (sorted)
                contour_cells(dc, grid, points, crossed, level, false, rule, levels.colour_minus[level]);
            else
                contour_pass(dc, grid, points, rows, rule, levels.colour_minus[level]);
        }
    }
    if (kept) dc.select_object(kept);
    return 1;
}

double contour_ink(const contour_node* grid, int points, int rows, const contour_levels& levels) {
    if (!grid || points < 2 || rows < 2 || levels.count < 2 || !ascending_levels(levels)) return 0.0;
    std::vector<crossed_cell> crossed;
    try {
        find_crossed_cells(grid, points, rows, levels, crossed);
    } catch (const std::bad_alloc&) {
        return 0.0;
    }
    long lines = 0;
    for (const crossed_cell& c : crossed) {
        if (c.plus_lo <= c.plus_hi) lines += c.plus_hi - c.plus_lo + 1;
        if (c.minus_lo <= c.minus_hi) lines += c.minus_hi - c.minus_lo + 1;
    }
    const float width = (grid[points - 1].x - grid[0].x) / static_cast<float>(points - 1);
    const float height =
        (grid[0].y - grid[static_cast<long>(rows - 1) * points].y) / static_cast<float>(rows - 1);
    return static_cast<double>(lines) * 0.5 * (std::fabs(width) + std::fabs(height));
}

void draw_contour_segment(DC& dc, COLORREF colour, int x0, int y0, int x1, int y1) {
    if (x0 != x1 || y0 != y1) {
        move_to(dc, x0, y0);
        line_to(dc, x1, y1);
        set_pixel(dc, x1, y1, colour);
        return;
    }
    if (x1 == last_dot_x && y1 == last_dot_y) return;
    set_pixel(dc, x1, y1, colour);
    last_dot_x = x1;
    last_dot_y = y1;
}

void reset_contour_dot() {
    last_dot_x = last_dot_y = 0;
}
