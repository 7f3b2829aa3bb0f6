/*
 * Lays out a small grid of numbers for the 2D display: four rows for the edges, with an amplitude
 * and a margin field in each. A note on the unit of the margins and the buttons follow below, at
 * heights counted from the last row, so that another row would push them down.
 */
#include "resources/ip_display_dialog.h"

#include "resources/dialog_layout.h"

namespace {

// The amplitude column starts at 8 + 36 + 4 = 48.
constexpr int LABEL_X = 8, LABEL_W = 36, FIELD_W = 50, AMP_X = LABEL_X + LABEL_W + 4;
// The margin column starts at 48 + 50 + 12 = 110, which makes the dialog 170 wide.
constexpr int MARGIN_X = AMP_X + FIELD_W + 12, TOP = 22, ROW = 16, WIDTH = MARGIN_X + FIELD_W + 10;
// The note starts at 22 + 64 + 6 = 92. Its second line ends at 111, and the buttons follow at 116.
constexpr int NOTE_Y = TOP + 4 * ROW + 6, PUSH_Y = NOTE_Y + 24;

// The ids follow no row order (447, 439, 441, 446 down the amplitudes), so each field names its
// own instead of computing it from the row. As the note says, margins are fractions: 0.1 stands
// for a tenth of the height or width, not ten units.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Amplitudes", AMP_X, 8, FIELD_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Margins", MARGIN_X, 8, FIELD_W, 9, DLG_CENTER, 0},
    {CONTROL_STATIC, -1, "Top", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, IP_AMPLITUDE_TOP, "", AMP_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_EDIT, IP_MARGIN_TOP, "", MARGIN_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Bottom", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, IP_AMPLITUDE_BOTTOM, "", AMP_X, TOP + ROW, FIELD_W, 12, 0, 0},
    {CONTROL_EDIT, IP_MARGIN_BOTTOM, "", MARGIN_X, TOP + ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Left", LABEL_X, TOP + 2 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, IP_AMPLITUDE_LEFT, "", AMP_X, TOP + 2 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_EDIT, IP_MARGIN_LEFT, "", MARGIN_X, TOP + 2 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Right", LABEL_X, TOP + 3 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, IP_AMPLITUDE_RIGHT, "", AMP_X, TOP + 3 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_EDIT, IP_MARGIN_RIGHT, "", MARGIN_X, TOP + 3 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Margins are entered as a fraction of", 8, NOTE_Y, WIDTH - 16, 9, 0, 0},
    {CONTROL_STATIC, -1, "total display height or width", 8, NOTE_Y + 10, WIDTH - 16, 9, 0, 0},
    ok_button(8, PUSH_Y),
    cancel_button(66, PUSH_Y),
};

}  // namespace

const dialog_template IP_DISPLAY_DIALOG =
    dialog_over("IP_DISPLAY", "Intensity and Contour Display Parameters", WIDTH, PUSH_Y + 22, controls);
