// MO_HELPER: the modeless helper of the Meta Objects sub-routine. Each lettered button stands for
// the key it names, with its meaning beside it; the field holds the font factor of recorded views.
#pragma once

#include "platform/dialog.h"

enum : int {
    MO_HELPER_ADD_VIEW = 301,
    MO_HELPER_CLIPBOARD,
    MO_HELPER_DELETE,
    MO_HELPER_METAFILE,
    MO_HELPER_NEXT,
    MO_HELPER_PREVIOUS,
    MO_HELPER_HELP,
    MO_HELPER_EXIT,
    MO_HELPER_FONT_SCALE,
};

extern const dialog_template MO_HELPER_DIALOG;
