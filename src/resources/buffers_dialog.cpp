/*
 * Lays out the buffer dialog as one constant control table: the comment across the top, then two
 * columns of labelled fields placed by the LEFT and RIGHT grids, then the buttons. The template at
 * the end wraps that table for the header.
 */
#include "resources/buffers_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_W = 96, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 70;
// COLUMN2 is 190 and FIELD2_X 258. The 64 is the right-hand label width, repeated in RIGHT.
constexpr int COLUMN2 = FIELD_X + FIELD_W + 12, FIELD2_X = COLUMN2 + 64 + 4, FIELD2_W = 90;
constexpr int WIDTH = FIELD2_X + FIELD2_W + 8;

// The settings on the left, what the buffer holds (and its colour) on the right.
constexpr field_rows LEFT = {8, LABEL_W, FIELD_X, FIELD_W, 26, 16};
// The last two values must equal those of LEFT, or the columns no longer line up.
constexpr field_rows RIGHT = {COLUMN2, 64, FIELD2_X, FIELD2_W, 26, 16};

// Places the buttons on the same grid: the colour button in row 7 sits level with Pen Style.
constexpr int row(int n) {
    return LEFT.y(n);
}

// The comment field runs from 52 to 348, the right edge of the second column.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Comment", 8, 10, 40, 9, 0, 0},
    {CONTROL_EDIT, BUFFER_COMMENT, "", 52, 8, WIDTH - 60, 12, 0, 0},
    LEFT.label("Amplitude", 0),
    LEFT.field(BUFFER_AMPLITUDE, 0),
    LEFT.label("Fraction screen height", 1),
    LEFT.field(BUFFER_DC, 1),
    LEFT.label("Hide Buffer", 2),
    LEFT.field(BUFFER_SHOW, 2),
    LEFT.label("Comment Label transparent", 3),
    LEFT.field(BUFFER_TRANSPARENT, 3),
    LEFT.label("Comment Label Y Offset", 4),
    LEFT.field(BUFFER_LABEL_OFFSET, 4),
    LEFT.label("Pen Width Screen", 5),
    LEFT.field(BUFFER_PEN_SCREEN, 5),
    LEFT.label("Pen Width Printer", 6),
    LEFT.field(BUFFER_PEN_PRINTER, 6),
    LEFT.label("Pen Style", 7),
    LEFT.field(BUFFER_PEN_STYLE, 7),
    RIGHT.label("SF", 0),
    RIGHT.field(BUFFER_SF, 0, DLG_READ_ONLY),
    RIGHT.label("Pts", 1),
    RIGHT.field(BUFFER_PTS, 1, DLG_READ_ONLY),
    RIGHT.label("Start PPM", 2),
    RIGHT.field(BUFFER_START_PPM, 2, DLG_READ_ONLY),
    RIGHT.label("End PPM", 3),
    RIGHT.field(BUFFER_END_PPM, 3, DLG_READ_ONLY),
    RIGHT.label("Red", 4),
    RIGHT.field(BUFFER_RED, 4),
    RIGHT.label("Green", 5),
    RIGHT.field(BUFFER_GREEN, 5),
    RIGHT.label("Blue", 6),
    RIGHT.field(BUFFER_BLUE, 6),
    {CONTROL_PUSH_BUTTON, BUFFER_COLOUR_CHOOSER, "GUI Color Editing", FIELD2_X, row(7), FIELD2_W, 14, 0, 0},
    ok_button(8, row(9)),
    cancel_button(66, row(9)),
};

}  // namespace

const dialog_template BUFFERS_DIALOG = dialog_over("BUFFERS", "Buffer", WIDTH, row(9) + 22, controls);
