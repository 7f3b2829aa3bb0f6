#include "resources/buffers_dialog.h"

#include <iterator>

namespace {

constexpr int LABEL_W = 96, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 70;
constexpr int COLUMN2 = FIELD_X + FIELD_W + 12, FIELD2_X = COLUMN2 + 64 + 4, FIELD2_W = 90;
constexpr int WIDTH = FIELD2_X + FIELD2_W + 8;

constexpr int row(int n) {
    return 26 + 16 * n;
}

constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Comment", 8, 10, 40, 9, 0, 0},
    {CONTROL_EDIT, BUFFER_COMMENT, "", 52, 8, WIDTH - 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "Amplitude", 8, row(0) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_AMPLITUDE, "", FIELD_X, row(0), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Fraction screen height", 8, row(1) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_DC, "", FIELD_X, row(1), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hide Buffer", 8, row(2) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_SHOW, "", FIELD_X, row(2), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Comment Label transparent", 8, row(3) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_TRANSPARENT, "", FIELD_X, row(3), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Comment Label Y Offset", 8, row(4) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_LABEL_OFFSET, "", FIELD_X, row(4), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Pen Width Screen", 8, row(5) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_PEN_SCREEN, "", FIELD_X, row(5), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Pen Width Printer", 8, row(6) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_PEN_PRINTER, "", FIELD_X, row(6), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Pen Style", 8, row(7) + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_PEN_STYLE, "", FIELD_X, row(7), FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "SF", COLUMN2, row(0) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_SF, "", FIELD2_X, row(0), FIELD2_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_STATIC, -1, "Pts", COLUMN2, row(1) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_PTS, "", FIELD2_X, row(1), FIELD2_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_STATIC, -1, "Start PPM", COLUMN2, row(2) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_START_PPM, "", FIELD2_X, row(2), FIELD2_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_STATIC, -1, "End PPM", COLUMN2, row(3) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_END_PPM, "", FIELD2_X, row(3), FIELD2_W, 12, DLG_READ_ONLY, 0},
    {CONTROL_STATIC, -1, "Red", COLUMN2, row(4) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_RED, "", FIELD2_X, row(4), FIELD2_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Green", COLUMN2, row(5) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_GREEN, "", FIELD2_X, row(5), FIELD2_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Blue", COLUMN2, row(6) + 2, 64, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, BUFFER_BLUE, "", FIELD2_X, row(6), FIELD2_W, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, BUFFER_COLOUR_CHOOSER, "GUI Color Editing", FIELD2_X, row(7), FIELD2_W, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 8, row(9), 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 66, row(9), 50, 14, 0, 0},
};

}  // namespace

const dialog_template BUFFERS_DIALOG = {
    "BUFFERS", "Buffer", WIDTH, row(9) + 22, controls, static_cast<int>(std::size(controls)), 8,
};
