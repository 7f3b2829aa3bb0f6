/*
 * Lays out four search rows, each with a label, a query text and its own button, above a choice of
 * nucleus. There is no OK button: each search has its own push button, and Cancel is the only
 * standard one.
 */
#include "resources/shift_search_dialog.h"

#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_W = 40, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 140, ROW = 18, TOP = 24;
constexpr int BUTTON_X = FIELD_X + FIELD_W + 8, BUTTON_W = 68;

// Expands to three array elements: label, edit and push button. Both ids are plain ints, so
// swapping field and button would still compile. For row 3 the edit is at 24 + 54 = 78, the label
// 2 lower and the button, which is 14 high against 12, 1 higher.
#define QUERY_ROW(field, button, label, button_text, row)                                           \
    {CONTROL_STATIC, -1, label, 8, TOP + (row)*ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},                  \
        {CONTROL_EDIT, field, "", FIELD_X, TOP + (row)*ROW, FIELD_W, 12, 0, 0}, {                   \
        CONTROL_PUSH_BUTTON, button, button_text, BUTTON_X, TOP + (row)*ROW - 1, BUTTON_W, 14, 0, 0 \
    }

// The nucleus box takes the place of a fifth row, at 24 + 72 = 96, and ends at 122. Both radio
// buttons carry group number 1, which makes them one choice.
constexpr dialog_control controls[] = {
    {CONTROL_STATIC, -1, "Carbon NMR Search Routines", 8, 6, BUTTON_X + BUTTON_W - 8, 10, DLG_CENTER, 0},
    QUERY_ROW(CSEARCH_PATTERN, CSEARCH_SEARCH_PATTERN, "Pattern", "Search Pattern", 0),
    QUERY_ROW(CSEARCH_RANGE, CSEARCH_SEARCH_RANGE, "Range", "Search Range", 1),
    QUERY_ROW(CSEARCH_NAME, CSEARCH_SEARCH_NAME, "Name", "Search Name", 2),
    QUERY_ROW(CSEARCH_REFERENCE, CSEARCH_SEARCH_REFERENCE, "Reference", "Search Reference", 3),
    {CONTROL_GROUP_BOX, -1, "&Type", FIELD_X, TOP + 4 * ROW, 90, 26, 0, 0},
    {CONTROL_RADIO_BUTTON, CSEARCH_CARBON, "13&C", FIELD_X + 8, TOP + 4 * ROW + 11, 34, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, CSEARCH_PROTON, "1&H", FIELD_X + 48, TOP + 4 * ROW + 11, 34, 10, 0, 1},
    cancel_button(BUTTON_X, TOP + 4 * ROW + 8, BUTTON_W),
};

#undef QUERY_ROW

}  // namespace

// The template has no caption of its own; its heading says what it is.
const dialog_template CSEARCH_DIALOG =
    dialog_over("CSearch", "", BUTTON_X + BUTTON_W + 8, TOP + 4 * ROW + 34, controls);
