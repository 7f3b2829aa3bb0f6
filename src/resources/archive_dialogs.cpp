/*
 * Describes the archive's two dialogs, the search criteria and the display of a found record, as
 * constant control tables. Both tables take their label and field positions from the one ROWS
 * grid, with small_field adding the narrow fields that share a row. Each table is then wrapped in
 * a template with its own title and size, which is what the header exports.
 */
#include "resources/archive_dialogs.h"

#include "resources/dialog_layout.h"

namespace {

// FIELD_X is 8 + 70 + 4 = 82. The 8 is the left margin that ROWS repeats as its first value, so
// the two must change together.
constexpr int LABEL_W = 70, FIELD_X = 8 + LABEL_W + 4, FIELD_W = 150, ROW = 15;

// Shared by both dialogs: a new pitch or width here moves the rows of each, while the button
// widths and the offsets within a row are written out separately.
constexpr field_rows ROWS = {8, LABEL_W, FIELD_X, FIELD_W, 8, ROW};

// The narrow fields of a nucleus or a shift range, several to a row.
constexpr dialog_control small_field(int id, int x, int row) {
    // Only y comes from the grid; the caller gives x and must leave at least 40 before the next
    // control.
    return {CONTROL_EDIT, id, "", x, ROWS.y(row), 40, 12, 0, 0};
}

// This row holds just the two range headings; the shifts follow in rows 8 to 10.
constexpr int SHIFT_ROW = 7;

// In the shift rows the ids do not run from left to right: the plus range is shown before the
// minus range but has the higher id. Shift 2, for example, has 352, 354 and 353 at x 82, 130 and
// 178. Swapping the offsets + 2 and + 1 would put each range under the wrong heading.
constexpr dialog_control search_controls[] = {
    ROWS.label("User", 0),
    ROWS.field(SEARCH_DB_USER, 0),
    ROWS.label("Date", 1),
    ROWS.field(SEARCH_DB_DATE, 1),
    ROWS.label("File Name", 2),
    ROWS.field(SEARCH_DB_FILE_NAME, 2),
    ROWS.label("Name", 3),
    ROWS.field(SEARCH_DB_NAME, 3),
    ROWS.label("Molecular Formula", 4),
    ROWS.field(SEARCH_DB_FORMULA, 4),
    ROWS.label("Comment", 5),
    ROWS.field(SEARCH_DB_COMMENT, 5),
    ROWS.label("NMR Nucleus", 6),
    {CONTROL_STATIC, -1, "1", FIELD_X, ROWS.y(6) + 2, 6, 9, 0, 0},
    small_field(SEARCH_DB_NUCLEUS_1, FIELD_X + 8, 6),
    {CONTROL_STATIC, -1, "2", FIELD_X + 52, ROWS.y(6) + 2, 6, 9, 0, 0},
    small_field(SEARCH_DB_NUCLEUS_1 + 1, FIELD_X + 60, 6),
    {CONTROL_STATIC, -1, "3", FIELD_X + 104, ROWS.y(6) + 2, 6, 9, 0, 0},
    small_field(SEARCH_DB_NUCLEUS_1 + 2, FIELD_X + 112, 6),
    {CONTROL_STATIC, -1, "4", FIELD_X + 156, ROWS.y(6) + 2, 6, 9, 0, 0},
    small_field(SEARCH_DB_NUCLEUS_1 + 3, FIELD_X + 164, 6),
    {CONTROL_STATIC, -1, "Plus Range", FIELD_X + 48, ROWS.y(SHIFT_ROW) + 2, 44, 9, 0, 0},
    {CONTROL_STATIC, -1, "Minus Range", FIELD_X + 96, ROWS.y(SHIFT_ROW) + 2, 44, 9, 0, 0},
    ROWS.label("Shift 1 (ppm)", SHIFT_ROW + 1),
    small_field(SEARCH_DB_SHIFT_1, FIELD_X, SHIFT_ROW + 1),
    small_field(SEARCH_DB_SHIFT_1 + 2, FIELD_X + 48, SHIFT_ROW + 1),
    small_field(SEARCH_DB_SHIFT_1 + 1, FIELD_X + 96, SHIFT_ROW + 1),
    ROWS.label("Shift 2 (ppm)", SHIFT_ROW + 2),
    small_field(SEARCH_DB_SHIFT_1 + 3, FIELD_X, SHIFT_ROW + 2),
    small_field(SEARCH_DB_SHIFT_1 + 5, FIELD_X + 48, SHIFT_ROW + 2),
    small_field(SEARCH_DB_SHIFT_1 + 4, FIELD_X + 96, SHIFT_ROW + 2),
    ROWS.label("Shift 3 (ppm)", SHIFT_ROW + 3),
    small_field(SEARCH_DB_SHIFT_1 + 6, FIELD_X, SHIFT_ROW + 3),
    small_field(SEARCH_DB_SHIFT_1 + 8, FIELD_X + 48, SHIFT_ROW + 3),
    small_field(SEARCH_DB_SHIFT_1 + 7, FIELD_X + 96, SHIFT_ROW + 3),
    {CONTROL_PUSH_BUTTON, SEARCH_DB_SEARCH, "SEARCH", 8, ROWS.y(12), 60, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_DB_OKAY, "Okay", 76, ROWS.y(12), 60, 14, 0, 0},
    cancel_button(144, ROWS.y(12), 60),
};

// The nucleus fields step by 44, their width of 40 plus a gap of 4, as there are no digits between
// them here.
constexpr dialog_control result_controls[] = {
    ROWS.label("Record", 0),
    ROWS.field(SEARCH_RESULT_RECORD, 0),
    ROWS.label("User", 1),
    ROWS.field(SEARCH_RESULT_USER, 1),
    ROWS.label("Date", 2),
    ROWS.field(SEARCH_RESULT_DATE, 2),
    ROWS.label("Name 1", 3),
    ROWS.field(SEARCH_RESULT_NAME_1, 3),
    ROWS.label("Name 2", 4),
    ROWS.field(SEARCH_RESULT_NAME_1 + 1, 4),
    ROWS.label("Name 3", 5),
    ROWS.field(SEARCH_RESULT_NAME_1 + 2, 5),
    ROWS.label("Comment", 6),
    ROWS.field(SEARCH_RESULT_COMMENT, 6),
    ROWS.label("Molecular Formula", 7),
    ROWS.field(SEARCH_RESULT_FORMULA, 7),
    ROWS.label("NMR Nucleus", 8),
    small_field(SEARCH_RESULT_NUCLEUS_1, FIELD_X, 8),
    small_field(SEARCH_RESULT_NUCLEUS_1 + 1, FIELD_X + 44, 8),
    small_field(SEARCH_RESULT_NUCLEUS_1 + 2, FIELD_X + 88, 8),
    small_field(SEARCH_RESULT_NUCLEUS_1 + 3, FIELD_X + 132, 8),
    ROWS.label("File Name", 9),
    ROWS.field(SEARCH_RESULT_FILE_NAME, 9),
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_NEXT, "Next", 8, ROWS.y(11), 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_FIRST, "Back to First Hit", 62, ROWS.y(11), 80, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, SEARCH_RESULT_LOAD, "Load", 146, ROWS.y(11), 36, 14, 0, 0},
    cancel_button(186, ROWS.y(11), 46),
};

}  // namespace

// The extra 60 makes room for the fourth nucleus field, which ends at 82 + 164 + 40 = 286, past
// the ordinary fields' edge at 232; the width is 292.
const dialog_template SEARCH_DB_DIALOG =
    dialog_over("SEARCH_DB", "Search Database", FIELD_X + FIELD_W + 60, ROWS.y(13) + 6, search_controls);

// Here the fourth nucleus field ends at 254, so a width of 256 is enough.
const dialog_template SEARCH_RESULT_DIALOG =
    dialog_over("SEARCH_RESULT", "Search Result", FIELD_X + FIELD_W + 24, ROWS.y(12) + 6, result_controls);
