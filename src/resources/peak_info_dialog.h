// DPINFOBOX: one peak's numbers, its label text and the switches of its label.
#pragma once

#include "platform/dialog.h"

enum : int {
    DPI_ABS_AREA = 321,
    DPI_ABS_INTENSITY = 322,
    DPI_HZ_1 = 323,
    DPI_HZ_2 = 324,
    DPI_PEAK_NUMBER = 325,
    DPI_LABEL = 326,
    DPI_PPM_1 = 327,
    DPI_PPM_2 = 328,
    DPI_POINT = 329,
    DPI_SLICE = 330,
    DPI_REL_AREA = 331,
    DPI_REL_INTENSITY = 332,
    DPI_X_OFFSET = 333,
    DPI_LABEL_SHIFT = 334,
    DPI_PREVENT_OVERLAP = 124,
    DPI_INFO_ONLY = 125,
    DPI_FIRST_ARG_ONLY = 126,
    DPI_AT_TOP = 127,
    DPI_VERTICAL = 128,
    DPI_LINE_TO_PEAK = 129,
};

extern const dialog_template PEAK_INFO_DIALOG;
