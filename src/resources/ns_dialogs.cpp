/*
 * Builds the four dialogs of the spin simulation as constant data. The two large ones come from
 * constexpr functions that append rows through a running index n, and the two small ones are plain
 * tables. The array sizes are written by hand: a row too many stops the build, while a row too few
 * leaves an empty control at the end. The twelve shift fields and the 66 coupling fields get
 * computed ids, so their number is tied to the id ranges in the header.
 */
#include "resources/ns_dialogs.h"

#include <array>

#include "resources/dialog_layout.h"

namespace {

// ---- SIMDATA_1 ------------------------------------------------------------------------------------
constexpr int L = 8, LW = 52, FX = L + LW + 4, FW = 48, ROW = 16;
// The second column starts at 64 + 48 + 12 = 124 and its fields at 180.
constexpr int COL2 = FX + FW + 12, COL2_F = COL2 + LW + 4;
constexpr int SHIFT_Y = 8 + 5 * ROW + 8, SHIFT_W = 44;

// The 51 rows are eight captioned fields (16), two frames with two radio buttons each (6), the
// shift heading (1), twelve numbered shift fields (24) and four push buttons.
constexpr std::array<dialog_control, 51> simdata_1_controls() {
    std::array<dialog_control, 51> c{};
    int n = 0;
    // Captions sit 2 units lower than the fields they share a y with, to line up the text.
    auto label = [&](dialog_text text, int x, int y) {
        c[n++] = {CONTROL_STATIC, -1, text, x, y + 2, LW, 9, DLG_RIGHT, 0};
    };
    auto field = [&](int id, int x, int y, unsigned style = 0) {
        c[n++] = {CONTROL_EDIT, id, "", x, y, FW, 12, style, 0};
    };
    label("# of spins", L, 8);
    field(SIM_SPINS, FX, 8);
    label("Nuclei", COL2, 8);
    field(SIM_NUCLEI, COL2_F, 8);
    label("Scale", L, 8 + ROW);
    field(SIM_SCALE, FX, 8 + ROW);
    label("Spect.Freq.", COL2, 8 + ROW);
    field(SIM_MHZ, COL2_F, 8 + ROW);
    label("Swp Width", L, 8 + 2 * ROW);
    // Sweep width and offset are shown but cannot be edited in this dialog.
    field(SIM_SWEEP_WIDTH, FX, 8 + 2 * ROW, DLG_READ_ONLY);
    label("Offset", COL2, 8 + 2 * ROW);
    field(SIM_OFFSET, COL2_F, 8 + 2 * ROW, DLG_READ_ONLY);
    label("Line Width", L, 8 + 3 * ROW);
    field(SIM_LINE_WIDTH, FX, 8 + 3 * ROW);
    label("Threshold", COL2, 8 + 3 * ROW);
    field(SIM_THRESHOLD, COL2_F, 8 + 3 * ROW);
    c[n++] = {CONTROL_GROUP_BOX, SIM_UNITS_GROUP, "Chemical Shift Units", L, 8 + 4 * ROW - 2, 110, 20, 0, 0};
    // The units use radio group 1 and the method below uses group 2, so the two choices do not
    // disturb each other.
    c[n++] = {CONTROL_RADIO_BUTTON, SIM_UNITS_HZ, "Hz", L + 8, 8 + 4 * ROW + 6, 40, 10, 0, 1};
    c[n++] = {CONTROL_RADIO_BUTTON, SIM_UNITS_PPM, "ppm", L + 56, 8 + 4 * ROW + 6, 40, 10, 0, 1};
    c[n++] = {
        CONTROL_GROUP_BOX, SIM_METHOD_GROUP, "Calculation Method", COL2, 8 + 4 * ROW - 2, 110, 20, 0, 0};
    c[n++] = {CONTROL_RADIO_BUTTON, SIM_QL, "QL", COL2 + 8, 8 + 4 * ROW + 6, 40, 10, 0, 2};
    c[n++] = {CONTROL_RADIO_BUTTON, SIM_JACOBI, "Jacobi", COL2 + 56, 8 + 4 * ROW + 6, 48, 10, 0, 2};
    c[n++] = {CONTROL_STATIC, -1, "Chemical Shifts", L, SHIFT_Y, 120, 9, 0, 0};
    constexpr dialog_text numbers[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // Spins run across and then down, odd ones left and even ones right: i = 3 is spin 4, at x 124
    // and y 124, with id 1349.
    for (int i = 0; i < 12; ++i) {
        const int x = i % 2 ? COL2 : L;
        const int y = SHIFT_Y + 12 + (i / 2) * ROW;
        c[n++] = {CONTROL_STATIC, -1, numbers[i], x, y + 2, 12, 9, DLG_RIGHT, 0};
        c[n++] = {CONTROL_EDIT, SIM_SHIFT_1 + i, "", x + 16, y, SHIFT_W + 16, 12, 0, 0};
    }
    // Six rows of shifts end at 96 + 12 + 96 = 204, and the buttons start 8 units lower, at 212.
    constexpr int BY = SHIFT_Y + 12 + 6 * ROW + 8;
    // The doubled && shows as a single & by the Windows caption convention.
    c[n++] = {CONTROL_PUSH_BUTTON, SIM_RECALCULATE, "Accept && ReCalculate", L, BY, 100, 14, DLG_DEFAULT, 0};
    c[n++] = {CONTROL_PUSH_BUTTON, SIM_COUPLINGS, "Enter Coupling Values", L + 108, BY, 100, 14, 0, 0};
    c[n++] = {CONTROL_PUSH_BUTTON,
              SIM_ACCEPT,
              "Accept Changes, Exit but do NOT ReCalculate",
              L,
              BY + 18,
              208,
              14,
              0,
              0};
    c[n++] = {CONTROL_PUSH_BUTTON, DIALOG_ID_CANCEL, "CANCEL", L, BY + 36, 60, 14, 0, 0};
    return c;
}
constexpr auto SIMDATA_1_CONTROLS = simdata_1_controls();
// Repeats the sum behind BY and adds 56: two button steps of 18, a button 14 high and a margin of
// 6. It has to follow any change to BY.
constexpr int SIMDATA_1_HEIGHT = SHIFT_Y + 12 + 6 * ROW + 8 + 56;

// ---- SIMDATA_J: one field per pair, spin i's row, spin j's column ---------------------------------
constexpr int JX = 20, JW = 34, JROW = 14;
constexpr int PAIR_COUNT = 66;
// Twelve spins give 12 * 11 / 2 = 66 pairs; eleven column heads, eleven row heads and three
// buttons bring the table to 91 rows.
constexpr std::array<dialog_control, PAIR_COUNT + 11 + 11 + 3> simdata_j_controls() {
    std::array<dialog_control, PAIR_COUNT + 25> c{};
    constexpr dialog_text numbers[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    int n = 0;
    // Columns stand for spins 2 to 12 and rows for spins 1 to 11, so the column heads run one
    // number ahead of the row heads.
    for (int k = 0; k < 11; ++k) {
        c[n++] = {CONTROL_STATIC, -1, numbers[k + 1], JX + k * (JW + 2), 6, JW, 9, DLG_CENTER, 0};
        c[n++] = {CONTROL_STATIC, -1, numbers[k], 4, 18 + k * JROW + 2, 12, 9, DLG_RIGHT, 0};
    }
    // Only pairs with i < j get a field, which leaves the lower triangle of the grid blank. The
    // pair (3,5) lands at x 20 + 3 * 36 = 128 and y 18 + 2 * 14 = 46, with id 1290. Ids do not
    // follow this loop's order, since pair_field jumps from 1281 for (1,9) to 1310 for (1,10).
    for (int i = 1; i <= 11; ++i)
        for (int j = i + 1; j <= 12; ++j)
            c[n++] = {CONTROL_EDIT,
                      pair_field(i, j),
                      "",
                      JX + (j - 2) * (JW + 2),
                      18 + (i - 1) * JROW,
                      JW,
                      12,
                      0,
                      0};
    constexpr int BY = 18 + 11 * JROW + 8;
    c[n++] = ok_button(JX, BY);
    c[n++] = {
        CONTROL_PUSH_BUTTON, SIMJ_SHIFTS, "Accept and Return to Chemical Shifts", JX + 58, BY, 150, 14, 0, 0};
    c[n++] = cancel_button(JX + 216, BY);
    return c;
}
constexpr auto SIMDATA_J_CONTROLS = simdata_j_controls();

// ---- NSAMPLB and VS_BOX ---------------------------------------------------------------------------
constexpr dialog_control NSAMPLB_CONTROLS[] = {
    {CONTROL_STATIC, -1, "Simulation Linewidth", 8, 10, 80, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, NSAMP_LINE_WIDTH, "", 92, 8, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "Simulation Scale", 8, 28, 80, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, NSAMP_SCALE, "", 92, 26, 60, 12, 0, 0},
    ok_button(8, 48),
    cancel_button(66, 48),
};

// The sample name takes a field of 120, twice the others, and so sets the box's width: 132 + 120 +
// 12 = 264.
constexpr dialog_control VS_BOX_CONTROLS[] = {
    {CONTROL_STATIC, -1, "Concentration (mM)", 8, 10, 120, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, VS_CONCENTRATION, "", 132, 8, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "Sensitivity on 0.1% ethyl benzene", 8, 28, 120, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, VS_SENSITIVITY, "", 132, 26, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "90 deg Pulse Width", 8, 46, 120, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, VS_PW90, "", 132, 44, 60, 12, 0, 0},
    {CONTROL_STATIC, -1, "Sample name (optional)", 8, 64, 120, 9, DLG_RIGHT, 0},
    {CONTROL_EDIT, VS_NAME, "", 132, 62, 120, 12, 0, 0},
    {CONTROL_PUSH_BUTTON, VS_SAVE, "Save File", 8, 84, 60, 14, 0, 0},
    ok_button(76, 84),
    cancel_button(134, 84),
};

}  // namespace

const dialog_template SIMDATA_1_DIALOG =
    dialog_over("SIMDATA_1", "Simulation Data Entry", COL2_F + FW + 12, SIMDATA_1_HEIGHT, SIMDATA_1_CONTROLS);
// The width covers eleven columns of 36 from x 20, plus 8: 424. The height leaves 32 units under
// the grid for the buttons.
const dialog_template SIMDATA_J_DIALOG =
    dialog_over("SIMDATA_J", "Simulation Data Coupling Constant Entry", JX + 11 * (JW + 2) + 8,
                18 + 11 * JROW + 32, SIMDATA_J_CONTROLS);
const dialog_template NSAMPLB_DIALOG =
    dialog_over("NSAMPLB", "NMR Simulation Parameters", 164, 70, NSAMPLB_CONTROLS);
const dialog_template VS_BOX_DIALOG =
    dialog_over("VS_BOX", "Create \"Virtual Sample\" file", 264, 106, VS_BOX_CONTROLS);
