// CSearch, the shift searches' dialog: the four query texts, the nucleus and one button for each
// kind of search.
#pragma once

#include "platform/dialog.h"

enum : int {
    CSEARCH_SEARCH_NAME = 15,
    CSEARCH_SEARCH_PATTERN = 16,
    CSEARCH_SEARCH_RANGE = 17,
    CSEARCH_SEARCH_REFERENCE = 18,
    CSEARCH_NAME = 284,
    CSEARCH_PATTERN = 290,
    CSEARCH_RANGE = 291,
    CSEARCH_REFERENCE = 292,
    CSEARCH_CARBON = 592,
    CSEARCH_PROTON = 593,
};

extern const dialog_template CSEARCH_DIALOG;
