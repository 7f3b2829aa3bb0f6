#include "resources/new_file_dialog.h"

#include <iterator>

#include "data/new_file.h"

namespace {

constexpr int LABEL_X = 12, FIELD_X = 90, FIELD_W = 120, ROW = 16, TOP = 18;

constexpr int row_y(int row) {
    return TOP + row * ROW;
}

constexpr dialog_control label(const char* text, int row) {
    return {CONTROL_STATIC, -1, text, LABEL_X, row_y(row) + 2, FIELD_X - LABEL_X - 4, 9, DLG_RIGHT, 0};
}

constexpr dialog_control field(int id, int row) {
    return {CONTROL_EDIT, id, "", FIELD_X, row_y(row), FIELD_W, 12, 0, 0};
}

constexpr dialog_control controls[] = {
    {CONTROL_GROUP_BOX, -1, "Data Acquisition Parameters", 5, 5, FIELD_X + FIELD_W + 2, row_y(7), 0, 0},
    label("Comment", 0),
    field(NEW_FILE_COMMENT, 0),
    label("User", 1),
    field(NEW_FILE_USER, 1),
    label("Date", 2),
    field(NEW_FILE_DATE, 2),
    label("Frequency (MHz)", 3),
    field(NEW_FILE_FREQUENCY, 3),
    label("Sweep Width", 4),
    field(NEW_FILE_SWEEP_WIDTH, 4),
    label("Offset Frequency", 5),
    field(NEW_FILE_OFFSET, 5),
    label("Number of Points", 6),
    field(NEW_FILE_POINTS, 6),
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", FIELD_X + FIELD_W - 108, row_y(7) + 10, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", FIELD_X + FIELD_W - 50, row_y(7) + 10, 50, 14, 0, 0},
};

}  // namespace

const dialog_template FILENEWBOX = {
    "FILENEWBOX",
    "New Data Set",
    FIELD_X + FIELD_W + 12,
    row_y(8) + 12,
    controls,
    static_cast<int>(std::size(controls)),
    8,
};
