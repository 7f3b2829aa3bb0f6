// The one-line question box of the macro statement ASK ("Input_Box": the prompt, an entry field,
// OK and Cancel), the one-line text editor "EDIT_BOX", and the virtual spectrometer's acquisition
// dialog "FS_PARAMETERS".
#pragma once

#include "platform/dialog.h"

// Input_Box
constexpr int INPUT_BOX_PROMPT = 434;  // read-only, several lines
constexpr int INPUT_BOX_ANSWER = 433;
extern const dialog_template INPUT_BOX_DIALOG;

// EDIT_BOX
constexpr int EDIT_BOX_TEXT = 1359;
extern const dialog_template EDIT_BOX_DIALOG;

// FS_PARAMETERS
enum : int {
    FS_USER = 703,
    FS_DATE = 297,
    FS_EXPERIMENT = 363,  // list
    FS_SCANS = 496,
    FS_PULSE_WIDTH = 554,
    FS_RECYCLE_DELAY = 525,
    FS_RECEIVER_GAIN = 588,
    FS_SWEEP_WIDTH = 620,
    FS_OFFSET = 507,
    FS_DATA_SIZE = 549,
    FS_SIZE_UNIT = 296,
    FS_FIRST_POINT_DELAY = 312,
    FS_DWELL_TIME = 359,          // read-only
    FS_ACQUISITION_TIME = 28,     // read-only
    FS_DIGITAL_RESOLUTION = 406,  // read-only
    FS_SIMULTANEOUS = 611,        // radio
    FS_SEQUENTIAL = 604,          // radio
    FS_HELP = 705,
};
extern const dialog_template FS_PARAMETERS_DIALOG;
