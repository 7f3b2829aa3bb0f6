#include "display/contours.h"

#include <new>
#include <vector>

#include "data/numeric.h"
#include "data/services.h"
#include "display/display.h"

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

// One level at one sign over the whole grid. `top` holds, per column, the crossing on the top
// edge of the cell just visited in that column, for the cell above it.
void contour_pass(DC& dc, const contour_node* grid, int points, int rows, pass_rule rule, COLORREF colour,
                  std::vector<pixel>& top) {
    const float T = rule.threshold;
    for (int j = 0; j + 1 < rows; ++j) {
        const contour_node* low = grid + static_cast<long>(j) * points;
        const contour_node* high = low + points;
        pixel right;     // the right-edge crossing of the previous cell of this row
        pixel diagonal;  // the diagonal crossing of the current cell
        for (int k = 0; k + 1 < points; ++k) {
            const contour_node& A = low[k];
            const contour_node& B = low[k + 1];
            const contour_node& C = high[k];
            const contour_node& D = high[k + 1];
            if ((A.value < T && B.value < T && C.value < T && D.value < T) ||
                (A.value > T && B.value > T && C.value > T && D.value > T)) {
                right = diagonal = top[k] = pixel{};
                continue;
            }
            const bool a = rule.above(A.value), b = rule.above(B.value);
            const bool c = rule.above(C.value), d = rule.above(D.value);
            triangle_points t;
            // Lower-left triangle A-B-C.
            if (j >= 1 && top[k].found())
                t.add(top[k]);
            else if (a != b)
                t.add(crossing(A, B, T, edge::horizontal));
            if (k >= 1 && right.found())
                t.add(right);
            else if (a != c)
                t.add(crossing(C, A, T, edge::vertical));
            diagonal = b != c ? crossing(C, B, T, edge::diagonal) : pixel{};
            if (diagonal.found()) t.add(diagonal);
            t.draw(dc, colour);
            // Upper-right triangle B-D-C.
            top[k] = c != d ? crossing(C, D, T, edge::horizontal) : pixel{};
            if (top[k].found()) t.add(top[k]);
            right = b != d ? crossing(D, B, T, edge::vertical) : pixel{};
            if (right.found()) t.add(right);
            if (diagonal.found()) t.add(diagonal);
            t.draw(dc, colour);
        }
    }
}

}  // namespace

int draw_contours(DC& dc, const contour_node* grid, int points, int rows, const contour_levels& levels) {
    if (!grid || points < 2 || rows < 2) return 1;
    std::vector<pixel> top;
    try {
        top.assign(static_cast<size_t>(points), pixel{});
    } catch (const std::bad_alloc&) {
        warning_box("Memory error for LastTopX in draw_contours");
        return 0;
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
            contour_pass(dc, grid, points, rows, pass_rule{T, true}, levels.colour[level], top);
        }
        if (levels.sign <= 0) {
            use_pen(levels.pen_minus ? levels.pen_minus[level] : nullptr);
            contour_pass(dc, grid, points, rows, pass_rule{-T, false}, levels.colour_minus[level], top);
        }
    }
    if (kept) dc.select_object(kept);
    return 1;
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
