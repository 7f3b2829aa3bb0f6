/*
 * Lays out the data set's descriptive texts as thirteen labelled fields, one to a row, with OK and
 * Cancel below. A single field_rows object gives each label and field its place from a row number,
 * and the same object positions the buttons and sets the dialog's height.
 */
#include "resources/info_dialog.h"

#include "data/tailer.h"
#include "resources/dialog_layout.h"

namespace {

// Fields run from 100 to 300; the labels get 100 - 7 - 4 = 89 units before them.
constexpr int LABEL_X = 7, FIELD_X = 100, FIELD_W = 200, ROW = 15, TOP = 8;

constexpr field_rows ROWS = {LABEL_X, FIELD_X - LABEL_X - 4, FIELD_X, FIELD_W, TOP, ROW};

// Rows are numbered by hand, so a label and its field must carry the same number. A new text takes
// row 13, and the rows used for the buttons and the height then move up by one.
constexpr dialog_control controls[] = {
    ROWS.label("User", 0),
    ROWS.field(INFO_USER, 0),
    ROWS.label("Date - Time", 1),
    ROWS.field(INFO_DATE, 1),
    ROWS.label("Name 1", 2),
    ROWS.field(INFO_NAME1, 2),
    ROWS.label("Name 2", 3),
    ROWS.field(INFO_NAME2, 3),
    ROWS.label("Name 3", 4),
    ROWS.field(INFO_NAME3, 4),
    ROWS.label("Comment", 5),
    ROWS.field(INFO_COMMENT, 5),
    ROWS.label("Molecular Formula", 6),
    ROWS.field(INFO_FORMULA, 6),
    ROWS.label("Spectrometer / Data System", 7),
    ROWS.field(INFO_SPECTROMETER, 7),
    ROWS.label("NMR Nucleus 1", 8),
    ROWS.field(INFO_NUCLEUS1, 8),
    ROWS.label("NMR Nucleus 2", 9),
    ROWS.field(INFO_NUCLEUS2, 9),
    ROWS.label("NMR Nucleus 3", 10),
    ROWS.field(INFO_NUCLEUS3, 10),
    ROWS.label("NMR Nucleus 4", 11),
    ROWS.field(INFO_NUCLEUS4, 11),
    ROWS.label("Path to Spectrum", 12),
    ROWS.field(INFO_PATH, 12),
    ok_button(FIELD_X + FIELD_W - 110, ROWS.y(13) + 6),
    cancel_button(FIELD_X + FIELD_W - 50, ROWS.y(13) + 6),
};

}  // namespace

// Row 14 lies at 218, so the height is 226, just below the buttons that end at 223.
const dialog_template INFO_DIALOG =
    dialog_over("INFO", "Data Set Information", FIELD_X + FIELD_W + 8, ROWS.y(14) + 8, controls);
