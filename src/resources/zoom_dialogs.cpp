/*
 * Builds two dialog templates from constant tables of controls. The first is a grid written out by
 * hand, its places computed from a few column and row constants. The second repeats one line ten
 * times, so the helpers label and row compute each control from its line number. Both tables are
 * evaluated by the compiler and passed to dialog_over at the end.
 */
#include "resources/zoom_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

// ---- ZoomFBox ---------------------------------------------------------------------------------------
// Two column pairs (start, end) for the horizontal and the vertical dimension; one row per unit.
constexpr int LABEL_X = 7, LABEL_W = 52, COL_W = 50, GAP = 4, TOP = 34, ROW = 16;
constexpr int H_X = LABEL_X + LABEL_W + 4;         // horizontal start column
// A column pair takes 2 * (50 + 4) = 108, and 12 more separates the two dimensions: H_X is 63, so
// V_X is 183 and RIGHT is 295.
constexpr int V_X = H_X + 2 * (COL_W + GAP) + 12;  // vertical start column
constexpr int RIGHT = V_X + 2 * (COL_W + GAP) + 4;
// The totals sit 6 below the three unit rows, at 34 + 48 + 6 = 88; the vertical scale takes the
// row after that and the buttons follow at 112.
constexpr int BOTTOM_ROW = TOP + 3 * ROW + 6;
constexpr int PUSH_Y = BOTTOM_ROW + ROW + 8;

constexpr dialog_control zoomf_controls[] = {
    {CONTROL_STATIC, -1, "ZOOM OFFSET INFORMATION", LABEL_X, 4, RIGHT - LABEL_X, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Horizontal Dimension", H_X, 14, 2 * COL_W + GAP, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Vertical Dimension", V_X, 14, 2 * COL_W + GAP, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Start of Zoom", H_X, 24, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "End of Zoom", H_X + COL_W + GAP, 24, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Start of Zoom", V_X, 24, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "End of Zoom", V_X + COL_W + GAP, 24, COL_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Point", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_POINT_X0, "", H_X, TOP, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_POINT_X1, "", H_X + COL_W + GAP, TOP, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_SLICE_Y0, "", V_X, TOP, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_SLICE_Y1, "", V_X + COL_W + GAP, TOP, COL_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Hertz", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_HZ_X0, "", H_X, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_HZ_X1, "", H_X + COL_W + GAP, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_HZ_Y0, "", V_X, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_HZ_Y1, "", V_X + COL_W + GAP, TOP + ROW, COL_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "PPM", LABEL_X, TOP + 2 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_PPM_X0, "", H_X, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_PPM_X1, "", H_X + COL_W + GAP, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_PPM_Y0, "", V_X, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_EDIT, ZOOMF_PPM_Y1, "", V_X + COL_W + GAP, TOP + 2 * ROW, COL_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Total Points", LABEL_X, BOTTOM_ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_TOTAL_POINTS, "", H_X, BOTTOM_ROW, COL_W, 12, DLG_DISABLED, 0},
    {CONTROL_STATIC, -1, "Total Slices", H_X + COL_W + GAP, BOTTOM_ROW + 2, COL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_TOTAL_SLICES, "", V_X, BOTTOM_ROW, COL_W, 12, DLG_DISABLED, 0},
    {CONTROL_STATIC, -1, "Vertical Scale", LABEL_X, BOTTOM_ROW + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, ZOOMF_VSCALE, "", H_X, BOTTOM_ROW + ROW, COL_W, 12, 0, 0},
    ok_button(RIGHT - 110, PUSH_Y),
    cancel_button(RIGHT - 54, PUSH_Y),
};

// ---- ZOOMREGIONS --------------------------------------------------------------------------------------
constexpr int R_LABEL_X = 7, R_START_X = 24, R_W = 50, R_TOP = 30, R_ROW = 14;
// The 10 is the number of region lines. It has to agree with the lines listed in regions_controls,
// or the buttons overlap the last line or leave a gap.
constexpr int R_END_X = R_START_X + R_W + 6, R_RIGHT = R_END_X + R_W + 8, R_PUSH_Y = R_TOP + 10 * R_ROW + 6;

// Gives the edit field for one end of region n, counted from 0. For example, row(3, true) has the
// id 710 + 3 = 713 and stands at x = 80, y = 30 + 3 * 14 = 72.
constexpr dialog_control row(int n, bool end) {
    return {CONTROL_EDIT,
            (end ? ZOOMREGIONS_END : ZOOMREGIONS_START) + n,
            "",
            end ? R_END_X : R_START_X,
            R_TOP + n * R_ROW,
            R_W,
            12,
            0,
            0};
}
// Gives the number in front of region n, set 2 lower than its fields to line up with their text. n
// has to be 0 to 9; since regions_controls is constexpr, a larger n there stops the build instead
// of reading past digits.
constexpr dialog_control label(int n) {
    constexpr dialog_text digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return {CONTROL_STATIC, -1, digits[n], R_LABEL_X, R_TOP + n * R_ROW + 2, 12, 9, DLG_RIGHT, 0};
}

constexpr dialog_control regions_controls[] = {
    {CONTROL_STATIC, -1, "Zoom Regions in PPM", R_LABEL_X, 4, R_RIGHT - R_LABEL_X, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Start", R_START_X, 18, R_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "End", R_END_X, 18, R_W, 9, DLG_CENTER, 0},
    label(0),
    row(0, false),
    row(0, true),
    label(1),
    row(1, false),
    row(1, true),
    label(2),
    row(2, false),
    row(2, true),
    label(3),
    row(3, false),
    row(3, true),
    label(4),
    row(4, false),
    row(4, true),
    label(5),
    row(5, false),
    row(5, true),
    label(6),
    row(6, false),
    row(6, true),
    label(7),
    row(7, false),
    row(7, true),
    label(8),
    row(8, false),
    row(8, true),
    label(9),
    row(9, false),
    row(9, true),
    ok_button(R_START_X, R_PUSH_Y),
    cancel_button(R_END_X, R_PUSH_Y),
};

}  // namespace

const dialog_template ZOOMF_DIALOG = dialog_over("ZoomFBox", "", RIGHT + 4, PUSH_Y + 22, zoomf_controls);

const dialog_template ZOOMREGIONS_DIALOG =
    dialog_over("ZOOMREGIONS", "", R_RIGHT, R_PUSH_Y + 22, regions_controls);
