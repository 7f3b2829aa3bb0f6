#include "resources/info_dialog.h"

#include <iterator>

#include "data/tailer.h"

namespace {

constexpr int LABEL_X = 7, FIELD_X = 100, FIELD_W = 200, ROW = 15, TOP = 8;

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
    label("User", 0),
    field(INFO_USER, 0),
    label("Date - Time", 1),
    field(INFO_DATE, 1),
    label("Name 1", 2),
    field(INFO_NAME1, 2),
    label("Name 2", 3),
    field(INFO_NAME2, 3),
    label("Name 3", 4),
    field(INFO_NAME3, 4),
    label("Comment", 5),
    field(INFO_COMMENT, 5),
    label("Molecular Formula", 6),
    field(INFO_FORMULA, 6),
    label("Spectrometer / Data System", 7),
    field(INFO_SPECTROMETER, 7),
    label("NMR Nucleus 1", 8),
    field(INFO_NUCLEUS1, 8),
    label("NMR Nucleus 2", 9),
    field(INFO_NUCLEUS2, 9),
    label("NMR Nucleus 3", 10),
    field(INFO_NUCLEUS3, 10),
    label("NMR Nucleus 4", 11),
    field(INFO_NUCLEUS4, 11),
    label("Path to Spectrum", 12),
    field(INFO_PATH, 12),
    {CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", FIELD_X + FIELD_W - 110, row_y(13) + 6, 50, 14, DLG_DEFAULT, 0},
    {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", FIELD_X + FIELD_W - 50, row_y(13) + 6, 50, 14, 0, 0},
};

}  // namespace

const dialog_template INFO_DIALOG = {
    "INFO",
    "Data Set Information",
    FIELD_X + FIELD_W + 8,
    row_y(14) + 8,
    controls,
    static_cast<int>(std::size(controls)),
    8,
};
