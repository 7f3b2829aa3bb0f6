// The parameter block at the foot of a printed page: three text lines in eight columns, ruled,
// with the data set's title, user, date and acquisition parameters. Every text keeps to its cell
// and the block to the page: where the parameter font is too large for the columns of the page,
// the block is drawn in a smaller copy of it, and free texts (the title, the pulse program, the
// file title) are cut to the room they have.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "display/fonts.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"

namespace {

// One text of the block: where it starts (or ends, when right-aligned), how much width it may
// take, and whether it is cut to that width rather than made smaller.
struct cell {
    int x = 0, y = 0;
    int room = 0;
    bool right = false;
    bool free_text = false;
    std::string text;
};

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The width of a text without the blanks that pad it on the right (they show nothing).
int shown_width(const DC& dc, const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? 0 : dc.get_text_extent(std::string_view(text).substr(0, end + 1)).cx;
}

// The columns of a page W wide: column k begins at x[k]; x[8] is the page's right edge.
struct block_layout {
    int W = 0, H = 0, L = 0, cw = 0, d = 0;
    int x[9] = {};
    int row[4] = {};  // the top of the text of rows 1 to 3

    block_layout(int width, int height) : W(width), H(height), L(line_height), cw(char_width) {
        const int c = W / 8;
        d = L / 6;
        for (int k = 0; k < 6; ++k) x[k] = k * c;
        x[6] = 6 * c - W / 32;
        x[7] = 7 * c - W / 64;
        x[8] = W;
        row[1] = H - 3 * L + d;
        row[2] = H - 2 * L + d;
        row[3] = H - L + d;
    }
    int start(int k) const { return k == 0 ? cw : x[k] + cw / 2; }
    // A text in column k reaching to the rule at column `to`, half a character clear of it.
    cell in(int r, int k, int to, std::string text, bool free_text = false) const {
        return cell{start(k), row[r], x[to] - cw / 2 - start(k), false, free_text, std::move(text)};
    }
};

// The texts of rows 2 and 3 and the file title, as the header gives them.
std::vector<cell> parameter_cells(const block_layout& b, const cdff_header& h) {
    std::vector<cell> cells;
    const bool two_d = h.points[1] > 1;
    cells.push_back(b.in(2, 0, 1, formatted("F1: %-7.3f", static_cast<double>(h.frequency[0]))));
    if (h.frequency[1] > 0)
        cells.push_back(b.in(2, 1, 2, formatted("F2: %-7.3f", static_cast<double>(h.frequency[1]))));
    cells.push_back(b.in(2, 2, 3, formatted("SW1: %-6.0f", static_cast<double>(h.sweep_width[0]))));
    if (two_d)
        cells.push_back(b.in(2, 3, 4, formatted("SW2: %-6.0f", static_cast<double>(h.sweep_width[1]))));
    cells.push_back(b.in(2, 4, 5, formatted("OF1: %-8.1f", static_cast<double>(h.offset[0]))));
    if (two_d) cells.push_back(b.in(2, 5, 6, formatted("OF2: %-8.1f", static_cast<double>(h.offset[1]))));
    if (h.td[0] > 1)
        cells.push_back(b.in(
            2, 6, 7,
            formatted("PTS1d: %-8ld, %8ld", static_cast<long>(h.td[0]), static_cast<long>(h.points[0]))));
    else
        cells.push_back(b.in(2, 6, 7, formatted("PTS1d: %-8ld", static_cast<long>(h.points[0]))));
    if (two_d)
        cells.push_back(b.in(
            2, 7, 8,
            formatted("PTS2d: %-8ld, %8ld", static_cast<long>(h.td[1]), static_cast<long>(h.points[1]))));

    // Row 3 has no rule at columns 1 and 7.
    cells.push_back(b.in(3, 0, 2, formatted("EX: %.*s", TEXT_SIZE, h.pulse_program), true));
    if (h.pulse_length >= 0 && h.pulse_angle > 0)
        cells.push_back(b.in(3, 2, 3,
                             formatted("PW: %-4.1fus, %4.0fdeg", static_cast<double>(h.pulse_length),
                                       static_cast<double>(h.pulse_angle))));
    else if (h.pulse_length >= 0)
        cells.push_back(b.in(3, 2, 3, formatted("PW: %-4.1f us", static_cast<double>(h.pulse_length))));
    else
        cells.push_back(b.in(3, 2, 3, "PW: ? usec"));
    if (h.delay >= 0)
        cells.push_back(b.in(3, 3, 4, formatted("PD: %-5.1f sec", static_cast<double>(h.delay))));
    else
        cells.push_back(b.in(3, 3, 4, "PD: ? sec"));
    cells.push_back(b.in(3, 4, 5, formatted("NA: %-6.0ld", static_cast<long>(h.averages))));
    cells.push_back(b.in(3, 5, 6, formatted("LB: %-8.1f", static_cast<double>(h.total_lb[0]))));
    if (fileA_title[0])
        cells.push_back(cell{b.W - b.cw / 2, b.row[3], b.W - b.cw - b.x[6], true, true,
                             formatted("%s - %s  ", PROGRAM_CAPTION, fileA_title)});
    return cells;
}

// How much smaller than the parameter font the block must be drawn: every parameter fits its
// cell, and a text line fits between its row's top and the next rule (the last one the page's
// edge). 1 when the font fits as it is.
float fitting_scale(const DC& dc, const block_layout& b, const std::vector<cell>& cells) {
    float scale = 1.0f;
    for (const cell& c : cells) {
        if (c.free_text) continue;
        const int w = shown_width(dc, c.text);
        if (w > c.room)
            scale = std::min(scale, static_cast<float>(std::max(c.room, 1)) / static_cast<float>(w));
    }
    const int text_height = dc.get_text_extent("Xg").cy;
    if (b.d + text_height > b.L && text_height > 0)
        scale = std::min(scale, static_cast<float>(std::max(b.L - b.d, 1)) / static_cast<float>(text_height));
    return scale;
}

// A copy of the selected font `scale` times as large (never below one unit), or null when none
// is needed or none can be made.
HFONT scaled_font(const DC& dc, float scale) {
    log_font font;
    if (scale >= 1.0f || !get_object(dc.current_font(), &font)) return nullptr;
    const auto shrink = [scale](int v) {
        if (v == 0) return 0;
        const int s = static_cast<int>(static_cast<float>(v) * scale);
        return s != 0 ? s : (v < 0 ? -1 : 1);
    };
    font.height = shrink(font.height);
    font.width = shrink(font.width);
    return create_font_indirect(font);
}

// The text of a cell cut at its end until it fits the cell's room. Blanks that pad a left-aligned
// text count for nothing; those that end a right-aligned one move it left and stay.
std::string fitted_text(const DC& dc, const cell& c) {
    if (!c.right) {
        std::string text = c.text;
        while (!text.empty() && shown_width(dc, text) > c.room) text.pop_back();
        return text;
    }
    const size_t end = c.text.find_last_not_of(' ') + 1;
    std::string body = c.text.substr(0, end);
    const std::string blanks = c.text.substr(end);
    while (!body.empty() && dc.get_text_extent(body + blanks).cx > c.room) body.pop_back();
    return body.empty() ? std::string() : body + blanks;
}

void draw_rules(DC& dc, const block_layout& b) {
    const HBRUSH kept_brush = dc.select_object(get_stock_brush(NULL_BRUSH));
    dc.select_object(BlackPen);
    for (const int y : {b.H - 2 * b.L, b.H - b.L}) {
        dc.move_to(0, y);
        dc.line_to(b.W, y);
    }
    for (const int k : {1, 7}) {
        dc.move_to(b.x[k], b.H - 2 * b.L);
        dc.line_to(b.x[k], b.H - b.L);
    }
    for (const int k : {2, 3, 4, 5, 6}) {
        dc.move_to(b.x[k], b.H - 2 * b.L);
        dc.line_to(b.x[k], b.H);
    }
    if (kept_brush) dc.select_object(kept_brush);
}

}  // namespace

void print_header(DC& dc, int width, int height) {
    const HPEN kept_pen = dc.select_object(BlackPen);
    select_parm_font(dc);
    dc.set_bk_mode(TRANSPARENT);
    const block_layout b(width, height);
    const cdff_header& h = headerA;

    std::vector<cell> cells = parameter_cells(b, h);
    const HFONT parm_font = dc.current_font();
    const HFONT smaller = scaled_font(dc, fitting_scale(dc, b, cells));
    if (smaller) dc.select_object(smaller);

    // Row 1: the user and date at the right, the title in what they leave.
    cell user{b.W,  b.row[1], b.W - b.cw,
              true, true,     formatted("USER: %.15s -- DATE: %.52s   ", h.user, h.date)};
    user.text = fitted_text(dc, user);
    const int user_width = user.text.empty() ? 0 : dc.get_text_extent(user.text).cx;
    cells.insert(cells.begin(), user);
    cells.push_back(cell{b.start(0), b.row[1], b.W - user_width - b.cw - b.start(0), false, true,
                         formatted("%.75s", h.comment)});

    const unsigned kept_align = dc.get_text_align();
    for (const bool right : {true, false}) {
        dc.set_text_align(right ? TA_RIGHT | TA_TOP : TA_LEFT | TA_TOP);
        for (const cell& c : cells) {
            if (c.right != right) continue;
            const std::string text = c.free_text ? fitted_text(dc, c) : c.text;
            if (!text.empty()) dc.text_out(c.x, c.y, text);
        }
    }
    dc.set_text_align(kept_align);
    if (smaller) {
        if (parm_font) dc.select_object(parm_font);
        delete_object(smaller);
    }
    draw_rules(dc, b);
    if (kept_pen) dc.select_object(kept_pen);
}
