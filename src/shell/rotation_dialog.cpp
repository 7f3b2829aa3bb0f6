/*
 * Edits the data rotation settings in a modal dialog that writes straight into RD_points,
 * RD_direction and headerA. Since no pending copy of the edits exists, a snapshot taken before the
 * run is what makes Cancel possible. A button table gives each button a closing result or an
 * action, and the result decides whether the snapshot is written back.
 */
#include "shell/rotation_dialog.h"

#include <algorithm>

#include "data/dataset.h"
#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "processing/group_delay.h"
#include "resources/rotation_dialog.h"
#include "shell/dialog_values.h"

namespace {

// How the dialog ended besides OK (1) and Cancel (0).
constexpr int SAVED = 2;

// What the dialog found when it opened; Cancel puts it back.
struct rotation_settings {
    // The initializers read the live settings, so constructing the struct is what takes the
    // snapshot.
    int points = RD_points;
    int direction = RD_direction;
    int decimation = headerA.decimation;
    int firmware = headerA.dsp_firmware;

    void restore() const {
        RD_points = points;
        RD_direction = direction;
        headerA.decimation = decimation;
        headerA.dsp_firmware = firmware;
    }
};

void fill_fields(HWND dialog) {
    set_dialog_integer(dialog, ROTATION_POINTS, RD_points);
    set_dialog_integer(dialog, ROTATION_DECIMATION, headerA.decimation);
    set_dialog_integer(dialog, ROTATION_FIRMWARE, headerA.dsp_firmware);
    // Every direction other than 1 shows as left; the stored value itself changes only on a click.
    check_dialog_button(dialog, RD_direction == 1 ? ROTATION_RIGHT : ROTATION_LEFT);
    set_dialog_focus(dialog, ROTATION_POINTS, true);
}

// A changed field is stored at once; a negative number of rotations is stored as 0.
void store_field(HWND dialog, int id) {
    const int value = dialog_integer(dialog, id);
    switch (id) {
        case ROTATION_POINTS:
            RD_points = std::max(value, 0);
            break;
        case ROTATION_DECIMATION:
            headerA.decimation = value;
            break;
        case ROTATION_FIRMWARE:
            headerA.dsp_firmware = value;
            break;
        default:
            break;
    }
}

bool choose_direction(HWND, int id) {
    RD_direction = id == ROTATION_RIGHT ? 1 : 0;
    return true;
}

const dialog_button ROTATION_BUTTONS[] = {
    {DIALOG_ID_OK, 1},
    {DIALOG_ID_CANCEL, 0},
    {ROTATION_SAVE, SAVED},
    {ROTATION_RIGHT, DIALOG_STAYS_OPEN, choose_direction},
    {ROTATION_LEFT, DIALOG_STAYS_OPEN, choose_direction},
};

constexpr auto rotation_proc = fields_and_buttons_proc<fill_fields, store_field, ROTATION_BUTTONS>;

}  // namespace

int show_rotation_dialog(HWND window) {
    const rotation_settings kept;
    const int result = run_dialog(window, ROTATION_DIALOG, rotation_proc);
    if (result == 1) return 1;
    // SAVED skips the restore but still returns 0, so the caller cannot tell it from Cancel by the
    // result.
    if (result != SAVED) kept.restore();  // Cancel, or gone without an answer
    return 0;
}
