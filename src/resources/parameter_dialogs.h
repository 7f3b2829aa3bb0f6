// The processing and display parameter dialogs: "ProcessBox" ("PROCESSING PARAMETERS": window
// function values, peak-picking thresholds, the phases PC applies and the totals already applied)
// and "DisplayBox" ("Viewing Parameters": the 1D layout and the axis units of dimensions 1 and 2).
#pragma once

#include "platform/dialog.h"

// ProcessBox fields.
enum : int {
    PROC_LB = 448,
    PROC_TOTAL_LB = 697,
    PROC_SINE_SHIFT = 612,  // S#
    PROC_GF = 395,
    PROC_T1 = 624,
    PROC_T2 = 625,
    PROC_MH = 366,
    PROC_RM = 503,
    PROC_PA = 522,
    PROC_PB = 523,
    PROC_PC = 524,
    PROC_TOTAL_PA = 698,  // the totals of phases A, B and C, shown only
    PROC_TOTAL_PB = 699,
    PROC_TOTAL_PC = 700,
};

// DisplayBox radio buttons: the layout, then the axis units of dimensions 1 and 2, each group in
// the order of its values 0 to 3.
inline constexpr int DISPLAY_LAYOUT_BUTTONS[4] = {24, 580, 432, 735};  // &All, &Reals, &Imaginaries, &Zoomed
inline constexpr int AXIS_1D_BUTTONS[4] = {501, 530, 404, 533};        // &None, Poin&ts, &Hertz, &PPM
inline constexpr int AXIS_2D_BUTTONS[4] = {502, 531, 405, 534};        // None, Points, Hertz, PPM

extern const dialog_template PROCESS_BOX;
extern const dialog_template DISPLAY_BOX;
