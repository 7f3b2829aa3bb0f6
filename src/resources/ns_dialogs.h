// The NS sub-routine's dialogs: the spin system's shifts and settings (SIMDATA_1), its couplings
// (SIMDATA_J), line width and scale (NSAMPLB) and the virtual-sample values (VS_BOX).
#pragma once

#include "platform/dialog.h"

enum : int {
    // SIMDATA_1
    SIM_SWEEP_WIDTH = 3,
    SIM_UNITS_HZ = 4,
    SIM_ACCEPT = 5,
    SIM_RECALCULATE = 8,
    SIM_COUPLINGS = 14,
    SIM_OFFSET = 198,
    SIM_THRESHOLD = 1273,
    SIM_LINE_WIDTH = 1340,
    SIM_SPINS = 1341,
    SIM_SCALE = 1342,
    SIM_NUCLEI = 1343,
    SIM_UNITS_PPM = 1344,
    SIM_MHZ = 1345,
    SIM_SHIFT_1 = 1346,  // to 1357, spin 1 to 12
    SIM_QL = 1368,
    SIM_JACOBI = 1369,
    SIM_UNITS_GROUP = 1370,  // the frames around the two pairs of radio buttons
    SIM_METHOD_GROUP = 1371,
    // SIMDATA_J
    SIMJ_SHIFTS = 9,
    SIMJ_FIRST_PAIR = 1274,  // to 1339
    // NSAMPLB
    NSAMP_SCALE = 504,
    NSAMP_LINE_WIDTH = 505,
    // VS_BOX
    VS_CONCENTRATION = 115,
    VS_SENSITIVITY = 133,
    VS_NAME = 168,
    VS_PW90 = 178,
    VS_SAVE = 186,
};

// The field of the coupling between spins i < j (1 to 12): pairs among spins 1 to 9 in row order
// from 1274, then (i,10), (i,11), (i,12) for i = 1 to 9 from 1310, then (10,11), (10,12), (11,12).
constexpr int pair_field(int i, int j) {
    if (j <= 9) {
        int offset = 0;
        for (int r = 1; r < i; ++r) offset += 9 - r;
        return SIMJ_FIRST_PAIR + offset + (j - i - 1);
    }
    if (i <= 9) return 1310 + 3 * (i - 1) + (j - 10);
    return i == 10 ? 1326 + j : 1339;
}

extern const dialog_template SIMDATA_1_DIALOG;
extern const dialog_template SIMDATA_J_DIALOG;
extern const dialog_template NSAMPLB_DIALOG;
extern const dialog_template VS_BOX_DIALOG;
