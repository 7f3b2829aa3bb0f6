/*
 * Lays out the settings of an insert: a framed set of axis choices on the left, three labelled
 * numbers with hints beside two of them, and two action buttons below. Positions derive from a few
 * column and row constants, so the dialog's size follows when these change. The radio buttons
 * inside the frame are the exception and keep a step of their own.
 */
#include "resources/insert_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int AXIS_GROUP = 1;
// Each column starts 4 units after the one before it ends: labels at 80, fields at 148, hints at
// 196.
constexpr int LABEL_X = 80, LABEL_W = 64, FIELD_X = LABEL_X + LABEL_W + 4, FIELD_W = 44,
              HINT_X = FIELD_X + FIELD_W + 4;
// Four rows of 18 put OK and Cancel at 8 + 72 + 8 = 88.
constexpr int TOP = 8, ROW = 18, WIDTH = HINT_X + 70, BUTTON_Y = TOP + 4 * ROW + 8;

// The axis buttons stand 14 apart, not ROW, at 16, 30, 44 and 58 inside a frame from 4 to 74.
// Their ids run against the order shown, from 438 for PPM at the top to 435 for None, so the place
// in the list does not give the id.
constexpr dialog_control controls[] = {
    {CONTROL_GROUP_BOX, -1, "A&xis", 6, TOP - 4, 64, 4 * ROW - 2, 0, 0},
    {CONTROL_RADIO_BUTTON, INSERT_AXIS_PPM, "&PPM", 12, TOP + 8, 50, 10, 0, AXIS_GROUP},
    {CONTROL_RADIO_BUTTON, INSERT_AXIS_HZ, "&Hertz", 12, TOP + 8 + 14, 50, 10, 0, AXIS_GROUP},
    {CONTROL_RADIO_BUTTON, INSERT_AXIS_POINTS, "Poin&ts", 12, TOP + 8 + 28, 50, 10, 0, AXIS_GROUP},
    {CONTROL_RADIO_BUTTON, INSERT_AXIS_NONE, "&None", 12, TOP + 8 + 42, 50, 10, 0, AXIS_GROUP},
    {CONTROL_STATIC, -1, "Axis Tick Density", LABEL_X, TOP + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, INSERT_TICK_DENSITY, "", FIELD_X, TOP, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Printer Fudge", LABEL_X, TOP + ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, INSERT_PRINTER_FUDGE, "", FIELD_X, TOP + ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Percent error in printer", HINT_X, TOP + ROW + 2, 66, 9, 0, 0},
    {CONTROL_STATIC, -1, "Hz/cm on plot", LABEL_X, TOP + 2 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, INSERT_HZ_PER_CM, "", FIELD_X, TOP + 2 * ROW, FIELD_W, 12, 0, 0},
    {CONTROL_STATIC, -1, "Zero is arbitrary", HINT_X, TOP + 2 * ROW + 2, 66, 9, 0, 0},
    {CONTROL_PUSH_BUTTON, INSERT_DELETE, "Delete Insert", LABEL_X, TOP + 3 * ROW, 64, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, INSERT_CHOOSE_FONT, "Choose Font", FIELD_X, TOP + 3 * ROW, 64, 14, 0, 0},
    ok_button(6, BUTTON_Y),
    cancel_button(62, BUTTON_Y),
};

}  // namespace

const dialog_template INSERT_DIALOG = dialog_over("INSERT", "Insert", WIDTH, BUTTON_Y + 22, controls);
