// PPM lines of the 2D display: the list, its drawing, hit test and highlight, the sub-routine and
// the PPMLine dialog.
#include "display/ppm_lines.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/dialog_fields.h"
#include "display/display_2d.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/readout.h"
#include "display/view_context.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "resources/ppm_line_dialog.h"

namespace {

std::vector<PPM_line> lines;
// Index into lines of the line that edit, flash and delete act on; -1 when there is none. Whatever
// shortens the list must move it too.
int current = -1;
int line_mode = 0;
// Position for the next added line: entry 0 serves vertical lines, entry 1 horizontal ones.
double cursor_ppm[2] = {};

int pen_style_of(int style) {
    switch (style) {
        case 1:
            return PS_DASH;
        case 2:
            return PS_DOT;
        case 3:
            return PS_DASHDOT;
        default:
            return PS_SOLID;
    }
}

// The caller owns the pen and must delete it, after selecting another one into the DC.
HPEN pen_of(const PPM_line& line) {
    return create_pen(pen_style_of(line.pen_style), line.pen_width, line.colour);
}

// The ppm at the two edges of the shown range of dimension d, lowest first.
void shown_ppm(int d, double& low, double& high) {
    const index_range r = d == 0 ? shown_2D_points() : shown_2D_slices();
    const auto ppm_at = [d](long index) { return point_to_ppm_d(headerA, d, static_cast<double>(index)); };
    // Sorted because ppm may fall as the index rises: edges at 9.5 and 0.5 ppm give low 0.5 and
    // high 9.5.
    low = std::min(ppm_at(r.first), ppm_at(r.last));
    high = std::max(ppm_at(r.first), ppm_at(r.last));
}

double line_point(const PPM_line& line, int d) {
    // The line is stored in ppm and converted at each use, so it keeps its place when the view or
    // the scaling changes.
    return PPM_line_ppm_to_point(line.ppm, headerA.frequency[d], headerA.sweep_width[d], headerA.points[d],
                                 headerA.offset[d]);
}

// Draws one line when its ppm lies strictly inside the shown range; the pixels are kept.
void draw_line(DC& dc, PPM_line& line, const dc_rect& plot) {
    const int d = line.vertical ? 0 : 1;
    double low = 0, high = 0;
    shown_ppm(d, low, high);
    if (!(line.ppm > low && line.ppm < high)) return;
    if (line.vertical) {
        const int x = point_to_xpixel_rect_f(line_point(line, 0) - 0.5f, plot);
        // drawn holds the two ends as x, y, x, y. A vertical line has the same x twice and spans
        // the plot from top to bottom; find_PPM_line_at and flash_PPM_line use these pixels later.
        line.drawn[0] = line.drawn[2] = x;
        line.drawn[1] = plot.top;
        line.drawn[3] = plot.bottom;
    } else {
        // The cast drops the fraction, so a position of 12.9 is drawn at slice 12.
        const int y = point_to_ypixel_rect(static_cast<long>(line_point(line, 1)), plot);
        line.drawn[1] = line.drawn[3] = y;
        line.drawn[0] = plot.left;
        line.drawn[2] = plot.right;
    }
    dc.move_to(line.drawn[0], line.drawn[1]);
    dc.line_to(line.drawn[2], line.drawn[3]);
}

void draw_all(const view_context& view, DC& dc) {
    if (lines.empty() || !is_2D_display()) return;
    const dc_rect plot = view.plot_2D;
    HPEN kept = nullptr;
    for (PPM_line& line : lines) {
        HPEN pen = pen_of(line);
        HPEN before = dc.select_object(pen);
        // Remembers the pen the DC had before the first line, which is put back after each one.
        if (!kept) kept = before;
        draw_line(dc, line, plot);
        // The line's pen has to leave the DC before it is deleted, since GDI does not free a pen
        // that is still selected.
        dc.select_object(kept);
        delete_object(pen);
    }
}

// ---- The dialog ------------------------------------------------------------------------------------------

struct pen_values {
    int width, width_copy, style;
    COLORREF colour;
};
// The line's values as the dialog opened. Width and style are changed in the line while typing, so
// Cancel needs these to undo them.
pen_values at_opening{};
// Kept outside the procedure because each event is a separate call; they reach the line only on
// OK.
int components[3] = {};  // red, green, blue as typed
const int COMPONENT_IDS[3] = {PPM_RED, PPM_GREEN, PPM_BLUE};

void ppm_line_proc(HWND dialog, const dialog_event& event) {
    // Needs a valid current line. edit_PPM_line checks that before it opens the dialog.
    PPM_line& line = lines[static_cast<size_t>(current)];
    switch (event.kind) {
        case DIALOG_INIT:
            at_opening = {line.pen_width, line.width_copy, line.pen_style, line.colour};
            // Red is the lowest byte of a COLORREF: 0x00800000 splits into 0, 0 and 128, a
            // half-bright blue.
            components[0] = static_cast<int>(line.colour & 0xff);
            components[1] = static_cast<int>((line.colour >> 8) & 0xff);
            components[2] = static_cast<int>((line.colour >> 16) & 0xff);
            set_field_int(dialog, PPM_PEN_WIDTH, line.pen_width);
            set_field_int(dialog, PPM_PEN_STYLE, line.pen_style);
            for (int k = 0; k < 3; ++k) set_field_int(dialog, COMPONENT_IDS[k], components[k]);
            set_dialog_focus(dialog, PPM_PEN_WIDTH, true);
            break;
        case DIALOG_EDIT_CHANGED: {
            // Text that is no number reads as 0, which gives width 1, style 0 (solid) or a colour
            // part of 0. A field emptied while retyping is therefore harmless.
            const int typed = std::atoi(get_field_text(dialog, event.id).c_str());
            if (event.id == PPM_PEN_WIDTH) {
                line.pen_width = line.width_copy = typed <= 0 ? 1 : typed;
            } else if (event.id == PPM_PEN_STYLE) {
                // Held to the styles pen_style_of knows: 7 becomes 3 and -1 becomes 0.
                line.pen_style = std::clamp(typed, 0, 3);
            } else {
                for (int k = 0; k < 3; ++k)
                    if (event.id == COMPONENT_IDS[k]) components[k] = std::clamp(typed, 0, 255);
            }
            break;
        }
        case DIALOG_COMMAND:
            if (event.id == PPM_GUI_COLOR) {
                // The answer 2 makes edit_PPM_line run the colour chooser and open this dialog
                // again; 1 means accepted and 0 cancelled.
                end_dialog(dialog, 2);
            } else if (event.id == DIALOG_ID_OK) {
                line.colour = RGB(components[0], components[1], components[2]);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                line.pen_width = at_opening.width;
                line.width_copy = at_opening.width_copy;
                line.pen_style = at_opening.style;
                line.colour = at_opening.colour;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---- The list ------------------------------------------------------------------------------------------

const std::vector<PPM_line>& get_PPM_lines() {
    return lines;
}
int get_current_PPM_line() {
    return current;
}
int has_PPM_lines() {
    return lines.empty() ? 0 : 1;
}

void set_PPM_line_cursor(double ppm1, double ppm2) {
    cursor_ppm[0] = ppm1;
    cursor_ppm[1] = ppm2;
}

void add_PPM_line(int vertical) {
    PPM_line line;
    line.vertical = vertical ? 1 : 0;
    // Takes the place last stored by set_PPM_line_cursor, so the cursor must be tracked before a
    // line is added.
    line.ppm = vertical ? cursor_ppm[0] : cursor_ppm[1];
    lines.push_back(line);
    current = static_cast<int>(lines.size()) - 1;
}

void delete_all_PPM_lines() {
    lines.clear();
    current = -1;
}

void delete_last_PPM_line() {
    if (lines.empty()) return;
    lines.pop_back();
    // The new last line becomes current, whichever was current before; an emptied list gives -1.
    current = static_cast<int>(lines.size()) - 1;
}

outcome delete_current_PPM_line() {
    if (lines.empty() || current < 0)
        return outcome::refused("There is no current line to delete.", told_by::status);
    lines.erase(lines.begin() + current);
    // The line before the deleted one becomes current. Deleting the first keeps index 0, now the
    // next line, or gives -1 when none is left. With three lines, deleting index 2 leaves 1
    // current.
    if (current == 0)
        current = lines.empty() ? -1 : 0;
    else
        --current;
    return outcome::done();
}

// ---- The sub-routine -------------------------------------------------------------------------------------

outcome PPM_lines_command(HWND window, const char*) {
    // The command takes no words, so any word is answered with the usage.
    if (next_command_token(ARG_SEPARATORS)) {
        return refuse_reply("%s", "  Usage: PPMLines or LL");
    }
    // Its keys and its mouse act on the 2D display alone: elsewhere the mode would only hold the
    // next line's keys.
    if (!is_2D_display())
        return refuse_reply("%s", "  LL: PPM lines are edited on the 2D display (IP or CP) only.");
    enter_PPM_lines(window);
    redraw_after_command(window);
    return outcome::done();
}

int is_PPM_line_mode() {
    // The lines are edited on the 2D display only: the mode ends with it (whose leaving puts the
    // title and the menu back).
    if (line_mode && !is_2D_display()) line_mode = 0;
    return line_mode;
}

void enter_PPM_lines(HWND window) {
    line_mode = 1;
    set_mode_menu(window, MODE_MENU_PPM_LINES);
    show_subroutine_title("Edit PPM Line List");
}

void leave_PPM_lines(HWND window) {
    line_mode = 0;
    show_base_title();
    restore_main_menu(window);
    // The window's own cursor is reset where there is a window, and the cursor on screen is
    // changed as well.
    if (window) set_window_cursor(window, CURSOR_ARROW);
    set_cursor(CURSOR_ARROW);
}

// ---- Drawing and the mouse
// ---------------------------------------------------------------------------------

void draw_PPM_lines(const view_context& view, DC& dc, int, int) {
    draw_all(view, dc);
}

void draw_PPM_lines(HWND window) {
    // Tested here too, so no DC is fetched when nothing would be drawn.
    if (lines.empty() || !is_2D_display()) return;
    if (std::unique_ptr<DC> dc = get_drawing_dc(window)) draw_all(view(), *dc);
}

int find_PPM_line_at(int x, int y) {
    int found = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const PPM_line& line = lines[k];
        // Measured across the line only, in the pixels of its last drawing. A distance of 4 is a
        // hit and 5 is not.
        const int distance = line.vertical ? std::abs(line.drawn[0] - x) : std::abs(line.drawn[1] - y);
        if (distance < 5) {
            // The search goes on after a hit, so of several lines close together the one added
            // last becomes current. A miss leaves current as it was.
            current = static_cast<int>(k);
            found = 1;
        }
    }
    return found;
}

void flash_PPM_line(HWND window) {
    if (current < 0) return;
    std::unique_ptr<DC> dc = get_drawing_dc(window);
    if (!dc) return;
    const PPM_line& line = lines[static_cast<size_t>(current)];
    HPEN pen = pen_of(line);
    HPEN kept = dc->select_object(pen);
    // In this mode drawing the same line twice restores the pixels beneath it, so the two passes
    // flash the line without a repaint. Both must use the same pen and ends.
    dc->set_rop2(R2_NOTXORPEN);
    for (int pass = 0; pass < 2; ++pass) {
        dc->move_to(line.drawn[0], line.drawn[1]);
        dc->line_to(line.drawn[2], line.drawn[3]);
        // The pause keeps the first pass visible; without a screen it is skipped.
        if (pass == 0 && !headless::is_headless()) sleep_milliseconds(100);
    }
    dc->set_rop2(R2_COPYPEN);
    dc->select_object(kept);
    delete_object(pen);
}

void track_PPM_line_cursor(int x, int y) {
    const dc_rect plot = view().plot_2D;
    const double hz1 = readout_2D_hz(x, plot);
    const float s = ypixel_to_slice_f(y, plot);
    // The vertical position goes from pixel to slice to Hz and then to ppm, using the scaling of
    // the second dimension.
    const double hz2 = point_to_hz_d(s, headerA.sweep_width[1], headerA.points[1], headerA.offset[1]);
    set_PPM_line_cursor(readout_hz_to_ppm(hz1, 0, 0.0f), readout_hz_to_ppm(hz2, 1, -1.0f));
}

outcome edit_PPM_line(HWND window) {
    if (current < 0 || current >= static_cast<int>(lines.size()))
        return outcome::refused("There is no current line to edit.", told_by::status);
    int answer = 0;
    // Each round through the colour chooser ends in the dialog again, until OK or Cancel gives
    // another answer.
    while ((answer = run_dialog(window, PPM_LINE_DIALOG, ppm_line_proc)) == 2) {
        PPM_line& line = lines[static_cast<size_t>(current)];
        // Cancelling the chooser returns the same colour, so the line is unchanged.
        line.colour = choose_color(window, line.colour);
    }
    redraw_after_command(window);
    return answer == 1 ? outcome::done() : outcome::cancelled("The line was kept as it was.");
}

void reset_PPM_lines_state() {
    delete_all_PPM_lines();
    line_mode = 0;
    cursor_ppm[0] = cursor_ppm[1] = 0.0f;
}
