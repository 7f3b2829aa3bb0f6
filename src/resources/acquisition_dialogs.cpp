/*
 * Lays out the acquisition-parameter dialogs and the delay-list dialog as tables of controls. The
 * acquisition tables are computed at run time from the number of dimension columns: build makes
 * the control list, built_template keeps it next to the template that points into it, and
 * acquisition_template hands out one of three such objects. The time array has a fixed shape, so
 * its table is computed at compile time and wrapped in a constant template.
 */
#include "resources/acquisition_dialogs.h"

#include <vector>

#include "resources/dialog_layout.h"

namespace {

// COLUMN_X comes to 6 + 96 + 4 = 106, and columns step by COLUMN_W + 4 = 68, so they start at 106,
// 174, 242 and 310.
constexpr int LABEL_X = 6, LABEL_W = 96, COLUMN_X = LABEL_X + LABEL_W + 4, COLUMN_W = 64, ROW = 14;
constexpr int TOP = 22, FIELD_H = 12, BUTTON_W = 60, BUTTON_H = 14;

// The order must match first_ids in build, index by index: the loops there run to this array's
// size, so a row added here needs an id there too.
constexpr dialog_text DIMENSION_ROWS[] = {"Frequency (MHz) F1, F2, F3",
                                          "Sweep Width W1, W2, W3",
                                          "Dwell Time (usec)",
                                          "Acquisition Time (sec)",
                                          "Offset Frequency O1, O2, O3",
                                          "Number of Points",
                                          "Domain",
                                          "Type"};

struct single_field {
    dialog_text caption;
    int id;
};

// columns may be at most 4, because it bounds the index into ACQ_POINTS.
std::vector<dialog_control> build(int columns) {
    std::vector<dialog_control> c;
    const int group_w = LABEL_W + 8 + columns * (COLUMN_W + 4);
    c.push_back({CONTROL_STATIC, -1, "Data Acquisition Parameters", LABEL_X, 6, group_w, 9, DLG_CENTER, 0});
    const int group_y = TOP - 4;
    const int rows = 1 + static_cast<int>(std::size(DIMENSION_ROWS));
    c.push_back({CONTROL_GROUP_BOX, -1, "", LABEL_X - 2, group_y, group_w, rows * ROW + 10, 0, 0});
    // The 0 marks Number of Points, whose ids have a gap (550, then 552) and so are looked up in
    // ACQ_POINTS instead of counted up from a first id.
    const int first_ids[] = {ACQ_FREQUENCY, ACQ_SWEEP, ACQ_DWELL,  ACQ_ACQ_TIME,
                             ACQ_OFFSET,    0,         ACQ_DOMAIN, ACQ_TYPE};
    for (int d = 0; d < columns; ++d) {
        const int x = COLUMN_X + d * (COLUMN_W + 4);
        c.push_back({CONTROL_EDIT, ACQ_LABEL + d, "", x, TOP, COLUMN_W, FIELD_H, 0, 0});
        for (int r = 0; r < static_cast<int>(std::size(DIMENSION_ROWS)); ++r) {
            const int id = first_ids[r] ? first_ids[r] + d : ACQ_POINTS[d];
            // The test is on the row's first id, not on id, which has already moved on by d, so
            // dwell and acquisition time are read-only in each column.
            const unsigned style =
                (first_ids[r] == ACQ_DWELL || first_ids[r] == ACQ_ACQ_TIME) ? unsigned{DLG_READ_ONLY} : 0u;
            c.push_back({CONTROL_EDIT, id, "", x, TOP + (r + 1) * ROW, COLUMN_W, FIELD_H, style, 0});
        }
    }
    for (int r = 0; r < static_cast<int>(std::size(DIMENSION_ROWS)); ++r)
        c.push_back({CONTROL_STATIC, -1, DIMENSION_ROWS[r], LABEL_X, TOP + (r + 1) * ROW + 2, LABEL_W, 9,
                     DLG_RIGHT, 0});

    std::vector<single_field> singles = {{"COmment", ACQ_COMMENT},
                                         {"USer", ACQ_USER},
                                         {"DAte", ACQ_DATE},
                                         {"pulse EXperiment", ACQ_EXPERIMENT}};
    const bool four = columns == 4, three = columns == 3;
    singles.push_back(
        {four ? dialog_text("Solvent") : dialog_text("SolVent"), four ? ACQ_SOLVENT_4D : ACQ_SOLVENT});
    // The id moves up by one per template: 626, 627 in 3D, 628 in 4D. Code that reads the field
    // has to apply the same shift.
    singles.push_back({"Temperature", ACQ_TEMPERATURE + (four ? 2 : three ? 1 : 0)});
    singles.push_back({"Changer Slot", ACQ_CHANGER + (four ? 2 : three ? 1 : 0)});
    singles.push_back({"Number of Acquisitions", ACQ_AVERAGES});
    singles.push_back({"Pulse Width (usec)", ACQ_PULSE_WIDTH});
    singles.push_back({"Pulse Angle (degrees)", four ? ACQ_PULSE_ANGLE_4D : ACQ_PULSE_ANGLE});
    singles.push_back({"Recycle Delay (sec)", ACQ_DELAY});
    // The tail differs in length, giving 14 single rows for two columns, 13 for three and 14 for
    // four; y below follows the list, so nothing else needs adjusting.
    if (four) {
        singles.push_back({"Current D2 or X Index", ACQ_D2_INDEX});
        singles.push_back({"Current D3 or Z Index", ACQ_D3_INDEX});
        singles.push_back({"Current D4 or Y Index", ACQ_D4_INDEX});
    } else {
        singles.push_back({"Current Slice number", ACQ_SLICE});
        if (three)
            singles.push_back({"Current Plane number", ACQ_PLANE});
        else {
            singles.push_back({"Unique ID", ACQ_UID});
            singles.push_back({"1H TMS Frequency (MHz)", ACQ_TMS});
        }
    }
    // With 9 rows this is 18 + 126 + 16 = 160, 6 below the bottom edge of the group box at 154.
    int y = group_y + rows * ROW + 16;
    const int wide = group_w - LABEL_W - 8;
    for (const single_field& s : singles) {
        c.push_back({CONTROL_STATIC, -1, s.caption, LABEL_X, y + 2, LABEL_W, 9, DLG_RIGHT, 0});
        c.push_back({CONTROL_EDIT, s.id, "", COLUMN_X, y, wide, FIELD_H, 0, 0});
        y += ROW;
    }
    y += 4;
    c.push_back({CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", LABEL_X, y, BUTTON_W, BUTTON_H, DLG_DEFAULT, 0});
    c.push_back({CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", LABEL_X + BUTTON_W + 8, y, BUTTON_W,
                 BUTTON_H, 0, 0});
    c.push_back({CONTROL_PUSH_BUTTON, ACQ_UPDATE_HEADER, "&UH and Exit", LABEL_X + 2 * (BUTTON_W + 8), y,
                 BUTTON_W, BUTTON_H, 0, 0});
    return c;
}

// tmpl points into controls, so the vector must not grow afterwards and the object must not be
// copied: a copy's tmpl would still point at the first object's controls.
struct built_template {
    std::vector<dialog_control> controls;
    dialog_template tmpl;
    built_template(const char* name, int columns) : controls(build(columns)) {
        const int width = LABEL_W + 16 + columns * (COLUMN_W + 4);
        // The last control must be one of the bottom buttons, as its y sets the height. For two
        // columns that is 360 + 14 + 8 = 382.
        const int height = controls.back().y + BUTTON_H + 8;
        tmpl = {name, "", width, height, controls.data(), static_cast<int>(controls.size()), 8};
    }
};

// The capacity is the exact count: 1 title, 10 digits, 7 row labels, 64 fields and 2 buttons make
// 84.
constexpr control_table<84> time_array_controls() {
    control_table<84> c;
    constexpr int FIELD_W = 40, FIRST_X = 40;
    constexpr dialog_text ROW_LABELS[] = {"1 - 9",   "10 - 19", "20 - 29", "30 - 39",
                                          "40 - 49", "50 - 59", "60 - 64"};
    constexpr dialog_text DIGITS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    c.add({CONTROL_STATIC, -1, "Time Array Data", 6, 4, 10 * (FIELD_W + 2) + FIRST_X, 9, DLG_CENTER, 0});
    for (int col = 0; col < 10; ++col)
        c.add(
            {CONTROL_STATIC, -1, DIGITS[col], FIRST_X + col * (FIELD_W + 2), 16, FIELD_W, 9, DLG_CENTER, 0});
    for (int row = 0; row < 7; ++row)
        c.add({CONTROL_STATIC, -1, ROW_LABELS[row], 4, 28 + row * ROW + 2, FIRST_X - 6, 9, DLG_RIGHT, 0});
    for (int k = 1; k <= 64; ++k) {
        // Tens pick the row and units the column: entry 37 goes to row 3, column 7 with id 665.
        // Entries start at 1, so the cell under "0" in the first row stays empty.
        const int row = k / 10, col = k % 10;
        c.add({CONTROL_EDIT, TIME_ARRAY_FIRST + k - 1, "", FIRST_X + col * (FIELD_W + 2), 28 + row * ROW,
               FIELD_W, FIELD_H, 0, 0});
    }
    const int y = 28 + 7 * ROW + 6;
    c.add({CONTROL_PUSH_BUTTON, DIALOG_ID_OK, "OK", FIRST_X, y, BUTTON_W, BUTTON_H, DLG_DEFAULT, 0});
    c.add({CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "Cancel", FIRST_X + BUTTON_W + 8, y, BUTTON_W, BUTTON_H, 0,
           0});
    return c;
}

constexpr control_table TIME_ARRAY = time_array_controls();

}  // namespace

// The first call builds all three, whichever is asked for; the references stay valid until the
// program ends.
const dialog_template& acquisition_template(int columns) {
    static const built_template two("AcquisitionBox", 2);
    static const built_template three("AcquisitionBox3D", 3);
    static const built_template four("AcquisitionBox4D", 4);
    if (columns == 3) return three.tmpl;
    if (columns == 4) return four.tmpl;
    return two.tmpl;
}

// These sums repeat FIELD_W + 2, ROW and BUTTON_H as plain numbers, so a change to one of those
// must be made here as well. They give 468 by 154.
constinit const dialog_template TIME_ARRAY_DIALOG =
    dialog_over("TimeArray", "", 10 * 42 + 48, 28 + 7 * 14 + 6 + 14 + 8, TIME_ARRAY);
