#include "resources/archive_dialogs.h"

#include <iterator>

namespace {

constexpr int LABEL_W = 70, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 150, ROW = 15;

#define LABELLED(id, text, row)                                                   \
    {CONTROL_STATIC, -1, text, 8, 8 + (row)*ROW + 2, LABEL_W, 9, DLG_RIGHT, 0}, { \
        CONTROL_EDIT, id, "", FIELD_X, 8 + (row)*ROW, FIELD_W, 12, 0, 0           \
    }

#define SMALL(id, x, row) \
    { CONTROL_EDIT, id, "", x, 8 + (row)*ROW, 40, 12, 0, 0 }

constexpr int SHIFT_ROW = 7;

constexpr dialog_control search_controls[] = {
    LABELLED(SEARCH_DB_USER, "User", 0),
    LABELLED(SEARCH_DB_DATE, "Date", 1),
    LABELLED(SEARCH_DB_FILE_NAME, "File Name", 2),
    LABELLED(SEARCH_DB_NAME, "Name", 3),
    LABELLED(SEARCH_DB_FORMULA, "Molecular Formula", 4),
    LABELLED(SEARCH_DB_COMMENT, "Comment", 5),
    {CONTROL_STATIC, -1, "NMR Nucleus", 8, 8 + 6 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    {CONTROL_STATIC, -1, "1", FIELD_X, 8 + 6 * ROW + 2, 6, 9, 0, 0},
    SMALL(SEARCH_DB_NUCLEUS_1, FIELD_X + 8, 6),
    {CONTROL_STATIC, -1, "2", FIELD_X + 52, 8 + 6 * ROW + 2, 6, 9, 0, 0},
    SMALL(SEARCH_DB_NUCLEUS_1 + 1, FIELD_X + 60, 6),
    {CONTROL_STATIC, -1, "3", FIELD_X + 104, 8 + 6 * ROW + 2, 6, 9, 0, 0},
    SMALL(SEARCH_DB_NUCLEUS_1 + 2, FIELD_X + 112, 6),
    {CONTROL_STATIC, -1, "4", FIELD_X + 156, 8 + 6 * ROW + 2, 6, 9, 0, 0},
    SMALL(SEARCH_DB_NUCLEUS_1 + 3, FIELD_X + 164, 6),
    {CONTROL_STATIC, -1, "Plus Range", FIELD_X + 48, 8 + SHIFT_ROW* ROW + 2, 44, 9, 0, 0},
    {CONTROL_STATIC, -1, "Minus Range", FIELD_X + 96, 8 + SHIFT_ROW* ROW + 2, 44, 9, 0, 0},
    {CONTROL_STATIC, -1, "Shift 1 (ppm)", 8, 8 + (SHIFT_ROW + 1) * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    SMALL(SEARCH_DB_SHIFT_1, FIELD_X, SHIFT_ROW + 1),
    SMALL(SEARCH_DB_SHIFT_1 + 2, FIELD_X + 48, SHIFT_ROW + 1),
    SMALL(SEARCH_DB_SHIFT_1 + 1, FIELD_X + 96, SHIFT_ROW + 1),
    {CONTROL_STATIC, -1, "Shift 2 (ppm)", 8, 8 + (SHIFT_ROW + 2) * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    SMALL(SEARCH_DB_SHIFT_1 + 3, FIELD_X, SHIFT_ROW + 2),
    SMALL(SEARCH_DB_SHIFT_1 + 5, FIELD_X + 48, SHIFT_ROW + 2),
    SMALL(SEARCH_DB_SHIFT_1 + 4, FIELD_X + 96, SHIFT_ROW + 2),
    {CONTROL_STATIC, -1, "Shift 3 (ppm)", 8, 8 + (SHIFT_ROW + 3) * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    SMALL(SEARCH_DB_SHIFT_1 + 6, FIELD_X, SHIFT_ROW + 3),
    SMALL(SEARCH_DB_SHIFT_1 + 8, FIELD_X + 48, SHIFT_ROW + 3),
    SMALL(SEARCH_DB_SHIFT_1 + 7, FIELD_X + 96, SHIFT_ROW + 3),
    {CONTROL_PUSH_BUTTON, SEARCH_DB_SEARCH, "SEARCH", 8, 8 + 12 * ROW, 60, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_DB_OKAY, "Okay", 76, 8 + 12 * ROW, 60, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 144, 8 + 12 * ROW, 60, 14, 0, 0},
};

constexpr dialog_control result_controls[] = {
    LABELLED(SEARCH_RESULT_RECORD, "Record", 0),
    LABELLED(SEARCH_RESULT_USER, "User", 1),
    LABELLED(SEARCH_RESULT_DATE, "Date", 2),
    LABELLED(SEARCH_RESULT_NAME_1, "Name 1", 3),
    LABELLED(SEARCH_RESULT_NAME_1 + 1, "Name 2", 4),
    LABELLED(SEARCH_RESULT_NAME_1 + 2, "Name 3", 5),
    LABELLED(SEARCH_RESULT_COMMENT, "Comment", 6),
    LABELLED(SEARCH_RESULT_FORMULA, "Molecular Formula", 7),
    {CONTROL_STATIC, -1, "NMR Nucleus", 8, 8 + 8 * ROW + 2, LABEL_W, 9, DLG_RIGHT, 0},
    SMALL(SEARCH_RESULT_NUCLEUS_1, FIELD_X, 8),
    SMALL(SEARCH_RESULT_NUCLEUS_1 + 1, FIELD_X + 44, 8),
    SMALL(SEARCH_RESULT_NUCLEUS_1 + 2, FIELD_X + 88, 8),
    SMALL(SEARCH_RESULT_NUCLEUS_1 + 3, FIELD_X + 132, 8),
    LABELLED(SEARCH_RESULT_FILE_NAME, "File Name", 9),
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_NEXT, "Next", 8, 8 + 11 * ROW, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_FIRST, "Back to First Hit", 62, 8 + 11 * ROW, 70, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_LOAD, "Load", 136, 8 + 11 * ROW, 40, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 180, 8 + 11 * ROW, 50, 14, 0, 0},
};

#undef LABELLED
#undef SMALL

}  // namespace

const dialog_template SEARCH_DB_DIALOG = {
    "SEARCH_DB",
    "Search Database",
    FIELD_X + FIELD_W + 60,
    8 + 13 * ROW + 6,
    search_controls,
    static_cast<int>(std::size(search_controls)),
    8,
};

const dialog_template SEARCH_RESULT_DIALOG = {
    "SEARCH_RESULT",
    "Search Result",
    FIELD_X + FIELD_W + 10,
    8 + 12 * ROW + 6,
    result_controls,
    static_cast<int>(std::size(result_controls)),
    8,
};
