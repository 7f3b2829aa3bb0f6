/*
 * Lets the user edit the linear prediction globals in place. fill_fields shows them, store_field
 * and choose_direction write changes straight back, and show_LN_Parm copies the four values before
 * the dialog runs, so that an answer other than OK can be undone.
 */
#include "shell/ln_parm_dialog.h"

#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "processing/linear_prediction.h"
#include "resources/ln_parm_dialog.h"
#include "shell/dialog_values.h"

namespace {

// What the dialog found when it opened; Cancel puts it back.
struct LN_settings {
    // The initialisers read the globals at construction, so the object has to exist before the
    // dialog can write to them.
    int points = LNpts;
    int mdim = LNmdim;
    int nsig = LNnsig;
    int direction = LNdirection;

    void restore() const {
        LNpts = points;
        LNmdim = mdim;
        LNnsig = nsig;
        LNdirection = direction;
    }
};

void fill_fields(HWND dialog) {
    set_dialog_integer(dialog, LN_PARM_POINTS, LNpts);
    set_dialog_integer(dialog, LN_PARM_MDIM, LNmdim);
    set_dialog_integer(dialog, LN_PARM_NSIG, LNnsig);
    // A direction other than 1 shows as backward, which choose_direction stores as 0.
    check_dialog_button(dialog, LNdirection == 1 ? LN_PARM_FORWARD : LN_PARM_BACKWARD);
    set_dialog_focus(dialog, LN_PARM_POINTS, true);
}

void store_field(HWND dialog, int id) {
    switch (id) {
        case LN_PARM_POINTS:
            LNpts = dialog_integer(dialog, id);
            break;
        case LN_PARM_MDIM:
            LNmdim = dialog_integer(dialog, id);
            break;
        case LN_PARM_NSIG:
            LNnsig = dialog_integer(dialog, id);
            break;
        default:
            break;
    }
}

bool choose_direction(HWND, int id) {
    LNdirection = id == LN_PARM_FORWARD ? 1 : 0;
    return true;
}

const dialog_button LN_BUTTONS[] = {
    {DIALOG_ID_OK, 1},
    {DIALOG_ID_CANCEL, 0},
    {LN_PARM_FORWARD, DIALOG_STAYS_OPEN, choose_direction},
    {LN_PARM_BACKWARD, DIALOG_STAYS_OPEN, choose_direction},
};

constexpr auto LN_Parm_proc = fields_and_buttons_proc<fill_fields, store_field, LN_BUTTONS>;

}  // namespace

int show_LN_Parm(HWND window) {
    const LN_settings kept;
    // 1 is the result in the OK row of LN_BUTTONS; Cancel's 0 and other results fall through to
    // restore.
    if (run_dialog(window, LN_PARM_DIALOG, LN_Parm_proc) == 1) return 1;
    kept.restore();
    return 0;
}
