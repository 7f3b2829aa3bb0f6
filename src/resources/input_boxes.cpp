#include "resources/input_boxes.h"

#include <iterator>

namespace {

constexpr dialog_control input_box_controls[] = {
    {CONTROL_EDIT, INPUT_BOX_PROMPT, "", 8, 8, 204, 36, DLG_MULTI_LINE | DLG_READ_ONLY, 0},
    {CONTROL_EDIT, INPUT_BOX_ANSWER, "", 8, 50, 204, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 104, 70, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 162, 70, 50, 14, 0, 0},
};

constexpr dialog_control edit_box_controls[] = {
    {CONTROL_EDIT, EDIT_BOX_TEXT, "", 8, 8, 284, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", 184, 28, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", 242, 28, 50, 14, 0, 0},
};

// FS_PARAMETERS: a label and a field per row, two columns.
constexpr int LABEL_W = 92, FIELD_W = 60, ROW = 15, TOP = 8, LEFT_X = 6, RIGHT_X = 170;

constexpr int row_y(int row) {
    return TOP + row * ROW;
}
constexpr dialog_control label(const char* text, int column_x, int row) {
    return {CONTROL_STATIC, -1, text, column_x, row_y(row) + 2, LABEL_W, 9, DLG_RIGHT, 0};
}
constexpr dialog_control field(int id, int column_x, int row, unsigned style = 0) {
    return {CONTROL_EDIT, id, "", column_x + LABEL_W + 4, row_y(row), FIELD_W, 12, style, 0};
}

constexpr dialog_control fs_controls[] = {
    label("User", LEFT_X, 0),
    {CONTROL_EDIT, FS_USER, "", LEFT_X + LABEL_W + 4, row_y(0), 224, 12, 0, 0},
    label("Date", LEFT_X, 1),
    {CONTROL_EDIT, FS_DATE, "", LEFT_X + LABEL_W + 4, row_y(1), 224, 12, 0, 0},
    label("Experiment", LEFT_X, 2),
    {CONTROL_LIST_BOX, FS_EXPERIMENT, "", LEFT_X + LABEL_W + 4, row_y(2), 224, 24, 0, 0},
    label("Scans to do", LEFT_X, 4),
    field(FS_SCANS, LEFT_X, 4),
    label("Pulse Width (usec)", LEFT_X, 5),
    field(FS_PULSE_WIDTH, LEFT_X, 5),
    label("Recycle Delay (sec)", LEFT_X, 6),
    field(FS_RECYCLE_DELAY, LEFT_X, 6),
    label("Receiver Gain", LEFT_X, 7),
    field(FS_RECEIVER_GAIN, LEFT_X, 7),
    label("Sweep Width", LEFT_X, 8),
    field(FS_SWEEP_WIDTH, LEFT_X, 8),
    label("Offset Frequency", LEFT_X, 9),
    field(FS_OFFSET, LEFT_X, 9),
    label("Data Size", RIGHT_X, 4),
    field(FS_DATA_SIZE, RIGHT_X, 4),
    {CONTROL_STATIC, FS_SIZE_UNIT, "Complex pts", RIGHT_X + LABEL_W + FIELD_W + 6, row_y(4) + 2, 44, 9, 0, 0},
    label("Delay for 1st pt. (usec)", RIGHT_X, 5),
    field(FS_FIRST_POINT_DELAY, RIGHT_X, 5),
    label("Dwell Time (usec)", RIGHT_X, 6),
    field(FS_DWELL_TIME, RIGHT_X, 6, DLG_READ_ONLY),
    label("Acquisition Time (sec)", RIGHT_X, 7),
    field(FS_ACQUISITION_TIME, RIGHT_X, 7, DLG_READ_ONLY),
    label("Digital Resolution (Hz/pt)", RIGHT_X, 8),
    field(FS_DIGITAL_RESOLUTION, RIGHT_X, 8, DLG_READ_ONLY),
    {CONTROL_RADIO_BUTTON, FS_SIMULTANEOUS, "Simultaneous Acq.", RIGHT_X, row_y(10), 100, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, FS_SEQUENTIAL, "Bruker Sequential Acq.", RIGHT_X, row_y(11), 110, 10, 0, 1},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", LEFT_X, row_y(12) + 6, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", LEFT_X + 58, row_y(12) + 6, 50, 14, 0, 0},
    {CONTROL_PUSH_BUTTON, FS_HELP, "Help", LEFT_X + 116, row_y(12) + 6, 50, 14, 0, 0},
};

}  // namespace

const dialog_template INPUT_BOX_DIALOG = {
    "Input_Box", "Get An Input", 220, 92, input_box_controls, static_cast<int>(std::size(input_box_controls)),
    8,
};

const dialog_template EDIT_BOX_DIALOG = {
    "EDIT_BOX", "Edit Dialog", 300, 50, edit_box_controls, static_cast<int>(std::size(edit_box_controls)), 8,
};

const dialog_template FS_PARAMETERS_DIALOG = {
    "FS_PARAMETERS",
    "Virtual Spectrometer Acquisition Parameters",
    RIGHT_X + LABEL_W + FIELD_W + 56,
    row_y(13) + 8,
    fs_controls,
    static_cast<int>(std::size(fs_controls)),
    8,
};
