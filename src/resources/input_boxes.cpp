/*
 * Lays out three dialogs: a question box, a one-line text editor and the acquisition parameters of
 * the virtual spectrometer. The first two use fixed positions. The third places its controls on
 * two field_rows columns that share one row grid, with wide fields across the top rows and the
 * paired columns beneath them.
 */
#include "resources/input_boxes.h"

#include "resources/dialog_layout.h"

namespace {

// The prompt is a read-only edit field rather than a static, several lines high (8 to 44), and the
// answer field follows at 50.
constexpr dialog_control input_box_controls[] = {
    {CONTROL_EDIT, INPUT_BOX_PROMPT, "", 8, 8, 204, 36, DLG_MULTI_LINE | DLG_READ_ONLY, 0},
    {CONTROL_EDIT, INPUT_BOX_ANSWER, "", 8, 50, 204, 12, 0, 0},
    ok_button(104, 70),
    cancel_button(162, 70),
};

// Cancel ends at 292, flush with the right edge of the text field.
constexpr dialog_control edit_box_controls[] = {
    {CONTROL_EDIT, EDIT_BOX_TEXT, "", 8, 8, 284, 12, 0, 0},
    ok_button(184, 28),
    cancel_button(242, 28),
};

// FS_PARAMETERS: a label and a field per row, two columns.
constexpr int LABEL_W = 92, FIELD_W = 60, ROW = 15, TOP = 8, LEFT_X = 6, RIGHT_X = 170;

// The fields of this column run from 102 to 162, which leaves 8 units before the right column's
// labels at 170.
constexpr field_rows LEFT_COLUMN = {LEFT_X, LABEL_W, LEFT_X + LABEL_W + 4, FIELD_W, TOP, ROW};
// Same TOP and ROW as the left column, so equal row numbers stand on one line. Its fields run from
// 266 to 326.
constexpr field_rows RIGHT_COLUMN = {RIGHT_X, LABEL_W, RIGHT_X + LABEL_W + 4, FIELD_W, TOP, ROW};

// Height of a row for controls written out by hand. It asks the left column but holds for both, as
// long as they share TOP and ROW.
constexpr int row_y(int row) {
    return LEFT_COLUMN.y(row);
}

// User, date and experiment are 224 wide, reaching 326 across both columns, so the right column
// starts at row 4. Row 3 is left empty because the list is 24 high: from y 38 it reaches 62, past
// row 3 at 53 but short of row 4 at 68.
constexpr dialog_control fs_controls[] = {
    LEFT_COLUMN.label("User", 0),
    {CONTROL_EDIT, FS_USER, "", LEFT_X + LABEL_W + 4, row_y(0), 224, 12, 0, 0},
    LEFT_COLUMN.label("Date", 1),
    {CONTROL_EDIT, FS_DATE, "", LEFT_X + LABEL_W + 4, row_y(1), 224, 12, 0, 0},
    LEFT_COLUMN.label("Experiment", 2),
    {CONTROL_LIST_BOX, FS_EXPERIMENT, "", LEFT_X + LABEL_W + 4, row_y(2), 224, 24, 0, 0},
    LEFT_COLUMN.label("Scans to do", 4),
    LEFT_COLUMN.field(FS_SCANS, 4),
    LEFT_COLUMN.label("Pulse Width (usec)", 5),
    LEFT_COLUMN.field(FS_PULSE_WIDTH, 5),
    LEFT_COLUMN.label("Recycle Delay (sec)", 6),
    LEFT_COLUMN.field(FS_RECYCLE_DELAY, 6),
    LEFT_COLUMN.label("Receiver Gain", 7),
    LEFT_COLUMN.field(FS_RECEIVER_GAIN, 7),
    LEFT_COLUMN.label("Sweep Width", 8),
    LEFT_COLUMN.field(FS_SWEEP_WIDTH, 8),
    LEFT_COLUMN.label("Offset Frequency", 9),
    LEFT_COLUMN.field(FS_OFFSET, 9),
    RIGHT_COLUMN.label("Data Size", 4),
    RIGHT_COLUMN.field(FS_DATA_SIZE, 4),
    {CONTROL_STATIC, FS_SIZE_UNIT, "Complex pts", RIGHT_X + LABEL_W + FIELD_W + 6, row_y(4) + 2, 44, 9, 0, 0},
    RIGHT_COLUMN.label("Delay for 1st pt. (usec)", 5),
    RIGHT_COLUMN.field(FS_FIRST_POINT_DELAY, 5),
    RIGHT_COLUMN.label("Dwell Time (usec)", 6),
    RIGHT_COLUMN.field(FS_DWELL_TIME, 6, DLG_READ_ONLY),
    RIGHT_COLUMN.label("Acquisition Time (sec)", 7),
    RIGHT_COLUMN.field(FS_ACQUISITION_TIME, 7, DLG_READ_ONLY),
    RIGHT_COLUMN.label("Digital Resolution (Hz/pt)", 8),
    RIGHT_COLUMN.field(FS_DIGITAL_RESOLUTION, 8, DLG_READ_ONLY),
    {CONTROL_RADIO_BUTTON, FS_SIMULTANEOUS, "Simultaneous Acq.", RIGHT_X, row_y(10), 100, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, FS_SEQUENTIAL, "Bruker Sequential Acq.", RIGHT_X, row_y(11), 110, 10, 0, 1},
    ok_button(LEFT_X, row_y(12) + 6),
    cancel_button(LEFT_X + 58, row_y(12) + 6),
    {CONTROL_PUSH_BUTTON, FS_HELP, "Help", LEFT_X + 116, row_y(12) + 6, 50, 14, 0, 0},
};

}  // namespace

const dialog_template INPUT_BOX_DIALOG =
    dialog_over("Input_Box", "Get An Input", 220, 92, input_box_controls);

const dialog_template EDIT_BOX_DIALOG = dialog_over("EDIT_BOX", "Edit Dialog", 300, 50, edit_box_controls);

// The unit text "Complex pts" reaches furthest right, 328 + 44 = 372, and the width of 378 is
// there to hold it.
const dialog_template FS_PARAMETERS_DIALOG =
    dialog_over("FS_PARAMETERS", "Virtual Spectrometer Acquisition Parameters",
                RIGHT_X + LABEL_W + FIELD_W + 56, row_y(13) + 8, fs_controls);
