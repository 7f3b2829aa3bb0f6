// The acquisition-parameter dialogs: "AcquisitionBox" (two dimension columns), "AcquisitionBox3D"
// (three) and "AcquisitionBox4D" (four), each titled "Data Acquisition Parameters" with OK, Cancel
// and "&UH and Exit"; and "TimeArray", the 64 entries of the delay list.
#pragma once

#include "platform/dialog.h"

// Per-dimension fields: the id of dimension d (1-4) is the first id plus d - 1, except the points.
enum : int {
    ACQ_LABEL = 693,      // column heads 693-696
    ACQ_FREQUENCY = 606,  // 606-609
    ACQ_SWEEP = 620,      // 620-623
    ACQ_DWELL = 359,      // 359-362, shown only
    ACQ_ACQ_TIME = 28,    // 28-31, shown only
    ACQ_OFFSET = 507,     // 507-510
    ACQ_DOMAIN = 317,     // 317-320
    ACQ_TYPE = 286,       // 286-289
};
// Number of Points of dimensions 1-4.
inline constexpr int ACQ_POINTS[4] = {549, 550, 552, 553};

enum : int {
    ACQ_SLICE = 613,     // current slice (1D/2D and 3D)
    ACQ_PLANE = 527,     // current plane (3D)
    ACQ_D2_INDEX = 293,  // 4D: current D2 or X index (slice)
    ACQ_D3_INDEX = 294,  // 4D: current D3 or Z index (plane)
    ACQ_D4_INDEX = 295,  // 4D: current D4 or Y index (cube)
    ACQ_COMMENT = 285,
    ACQ_USER = 703,
    ACQ_DATE = 297,
    ACQ_EXPERIMENT = 363,
    ACQ_SOLVENT = 615,  // 616 in the 4D template
    ACQ_SOLVENT_4D = 616,
    ACQ_TEMPERATURE = 626,  // 627 in 3D, 628 in 4D
    ACQ_CHANGER = 281,      // 282 in 3D, 283 in 4D
    ACQ_AVERAGES = 497,
    ACQ_PULSE_WIDTH = 554,
    ACQ_PULSE_ANGLE = 555,  // 134 in 4D
    ACQ_PULSE_ANGLE_4D = 134,
    ACQ_DELAY = 525,
    ACQ_UID = 701,   // 1D/2D only
    ACQ_TMS = 1370,  // 1D/2D only
    ACQ_UPDATE_HEADER = 32783,
};

// The template of `columns` dimensions (2, 3 or 4; anything else gives the 1D/2D one).
const dialog_template& acquisition_template(int columns);

// TimeArray: entry k (1-64) is field 628 + k.
enum : int { TIME_ARRAY_FIRST = 629 };
extern const dialog_template TIME_ARRAY_DIALOG;
