/*
 * Lays out the dialog for a new data set as one constant table: seven captioned entry fields
 * inside a frame, with OK and Cancel beneath.
 */
#include "resources/new_file_dialog.h"

#include "data/new_file.h"
#include "resources/dialog_layout.h"

namespace {

constexpr int LABEL_X = 12, FIELD_X = 90, FIELD_W = 120, ROW = 16, TOP = 18;

constexpr field_rows ROWS = {LABEL_X, FIELD_X - LABEL_X - 4, FIELD_X, FIELD_W, TOP, ROW};

// The frame starts at y 5 and is ROWS.y(7) high, so it ends 5 units past that row and 5 above the
// buttons. Its right edge is 5 + 212 = 217, which leaves 5 of the box's 222 units.
constexpr dialog_control controls[] = {
    {CONTROL_GROUP_BOX, -1, "Data Acquisition Parameters", 5, 5, FIELD_X + FIELD_W + 2, ROWS.y(7), 0, 0},
    ROWS.label("Comment", 0),
    ROWS.field(NEW_FILE_COMMENT, 0),
    ROWS.label("User", 1),
    ROWS.field(NEW_FILE_USER, 1),
    ROWS.label("Date", 2),
    ROWS.field(NEW_FILE_DATE, 2),
    ROWS.label("Frequency (MHz)", 3),
    ROWS.field(NEW_FILE_FREQUENCY, 3),
    ROWS.label("Sweep Width", 4),
    ROWS.field(NEW_FILE_SWEEP_WIDTH, 4),
    ROWS.label("Offset Frequency", 5),
    ROWS.field(NEW_FILE_OFFSET, 5),
    ROWS.label("Number of Points", 6),
    ROWS.field(NEW_FILE_POINTS, 6),
    ok_button(FIELD_X + FIELD_W - 108, ROWS.y(7) + 10),
    cancel_button(FIELD_X + FIELD_W - 50, ROWS.y(7) + 10),
};

}  // namespace

const dialog_template FILENEWBOX =
    dialog_over("FILENEWBOX", "New Data Set", FIELD_X + FIELD_W + 12, ROWS.y(8) + 12, controls);
