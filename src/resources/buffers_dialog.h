// BUFFERS: the look of one buffer of the list (its comment, amplitude, baseline height, label,
// pens and colour) with what it was taken from shown beside.
#pragma once

#include "platform/dialog.h"

enum : int {
    BUFFER_COMMENT = 82,
    BUFFER_AMPLITUDE = 68,
    BUFFER_DC = 93,
    BUFFER_SHOW = 232,
    BUFFER_TRANSPARENT = 234,
    BUFFER_LABEL_OFFSET = 224,
    BUFFER_SF = 231,
    BUFFER_PTS = 229,
    BUFFER_START_PPM = 233,
    BUFFER_END_PPM = 222,
    BUFFER_PEN_SCREEN = 228,
    BUFFER_PEN_PRINTER = 227,
    BUFFER_PEN_STYLE = 225,
    BUFFER_RED = 230,
    BUFFER_GREEN = 223,
    BUFFER_BLUE = 80,
    BUFFER_COLOUR_CHOOSER = 81,  // "GUI Color Editing"
};

extern const dialog_template BUFFERS_DIALOG;
