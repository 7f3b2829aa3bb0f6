/*
 * Runs two dialogs that edit live settings: one for processing parameters, one for the display
 * layout and axis types. On opening, each shows the current values and keeps a copy of those it
 * can change. Edits and clicks are written to the settings as they happen, so OK has nothing left
 * to store and Cancel writes the copy back. The select_proc functions set flags beforehand that
 * decide which field of the processing dialog gets the focus when it opens.
 */
#include "shell/parameter_dialogs.h"

#include <cstdio>
#include <iterator>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "resources/parameter_dialogs.h"
#include "shell/dialog_values.h"

namespace {

// ---- Pending focus ----------------------------------------------------------------------------------

enum focus_flag : int { F_SN, F_LB, F_GF, F_PA, F_PB, F_PC, F_MH, F_RM, F_TP, F_T1, F_T2, FLAGS };
// Set by the select_proc functions and cleared by focus_process, so a request lasts until the
// processing dialog next opens or reset_parameter_dialogs drops it.
int32_t pending_focus[FLAGS] = {};

struct focus_step {
    focus_flag flag;
    int id;
};
// The order the flags are taken in when the dialog opens; the last one set wins. LB is taken first.
constexpr focus_step FOCUS_ORDER[] = {
    {F_SN, PROC_SINE_SHIFT}, {F_GF, PROC_GF}, {F_PA, PROC_PA},       {F_PB, PROC_PB}, {F_PC, PROC_PC},
    {F_MH, PROC_MH},         {F_RM, PROC_RM}, {F_TP, PROC_TOTAL_PA}, {F_T1, PROC_T1}, {F_T2, PROC_T2},
};

// ---- ProcessBox -------------------------------------------------------------------------------------

// What the dialog found when it opened; Cancel puts it back, OK compares the LB total with it.
struct process_values {
    float sine_shift, gf, lb, total_lb, pa, pb, pc, rm, mh;
    int t1, t2;
};
// One copy for the whole program, overwritten at each opening, so it serves one open processing
// dialog at a time.
process_values kept_process;

// The values are listed by position and must follow the field order of process_values: RM comes
// before MH, and a swap of two floats would compile unnoticed.
process_values current_process() {
    const phase_triple phases = get_default_phase();
    return {get_sine_shift(),
            get_GF(),
            get_LB(),
            headerA.total_lb[0],
            float(phases.A),
            float(phases.B),
            float(phases.C),
            RM,
            MH,
            get_T1(),
            get_T2()};
}

// Must cover each setting store_process can write, or Cancel would leave that edit in place. The
// phase totals are missing because the dialog does not change them.
void put_back(const process_values& v) {
    set_sine_shift(v.sine_shift);
    set_GF(v.gf);
    set_LB(v.lb);
    headerA.total_lb[0] = v.total_lb;
    set_default_PA(v.pa);
    set_default_PB(v.pb);
    set_default_PC(v.pc);
    set_T1(v.t1);
    set_T2(v.t2);
    RM = v.rm;
    MH = v.mh;
}

// Fields are read from their first 79 characters; text that is no number reads as 0.
constexpr int FIELD_CHARS = 79;

float field_float(HWND dialog, int id) {
    return dialog_float(dialog, id, FIELD_CHARS);
}

// The field shows a rounded value: 0.26 with "%5.1f" appears as 0.3, padded on the left to five
// characters.
void show_float(HWND dialog, int id, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    set_dialog_text(dialog, id, text);
}

// S# acts between 0 and 90 degrees (a value that is no number counts as 0).
float sine_shift_within(float degrees) {
    // The negated test also catches NaN, which compares false with everything. So -5 and NaN give
    // 0, 120 gives 90, and 45 passes unchanged.
    if (!(degrees > 0.0f)) return 0.0f;
    return degrees > 90.0f ? 90.0f : degrees;
}

// The phase totals come straight from the header, since process_values holds only what the dialog
// can change.
void fill_process(HWND dialog) {
    const process_values v = current_process();
    show_float(dialog, PROC_LB, "%5.1f", v.lb);
    show_float(dialog, PROC_TOTAL_LB, "%5.1f", v.total_lb);
    show_float(dialog, PROC_SINE_SHIFT, "%5.1f", v.sine_shift);
    show_float(dialog, PROC_GF, "%5.2f", v.gf);
    set_dialog_integer(dialog, PROC_T1, v.t1);
    set_dialog_integer(dialog, PROC_T2, v.t2);
    show_float(dialog, PROC_MH, "%9.4f", v.mh);
    show_float(dialog, PROC_RM, "%9.4f", v.rm);
    show_float(dialog, PROC_PA, "%5.1f", v.pa);
    show_float(dialog, PROC_PB, "%5.1f", v.pb);
    show_float(dialog, PROC_PC, "%5.1f", v.pc);
    show_float(dialog, PROC_TOTAL_PA, "%5.1f", headerA.phase_A[0]);
    show_float(dialog, PROC_TOTAL_PB, "%5.1f", headerA.phase_B[0]);
    show_float(dialog, PROC_TOTAL_PC, "%5.1f", headerA.phase_C[0]);
}

void focus_process(HWND dialog) {
    // LB gets the focus even without a request, which makes it the default field; its flag only
    // needs clearing.
    set_dialog_focus(dialog, PROC_LB, true);
    pending_focus[F_LB] = 0;
    // With GF and TP both requested, the focus goes to LB, then GF, then the total PA field, where
    // it stays. Clearing each flag makes the next opening start at LB again.
    for (const focus_step& step : FOCUS_ORDER) {
        if (!pending_focus[step.flag]) continue;
        set_dialog_focus(dialog, step.id, true);
        pending_focus[step.flag] = 0;
    }
}

// An edited field is stored at once; the phase totals are only shown.
void store_process(HWND dialog, int id) {
    // Runs on each change of a field, so an emptied field stores 0 until a number is typed. The
    // field's text is not rewritten here: a sine shift of 120 is stored as 90 while the field
    // still reads 120.
    switch (id) {
        case PROC_LB:
            set_LB(field_float(dialog, id));
            break;
        case PROC_TOTAL_LB:
            headerA.total_lb[0] = field_float(dialog, id);
            break;
        case PROC_SINE_SHIFT:
            set_sine_shift(sine_shift_within(field_float(dialog, id)));
            break;
        case PROC_GF:
            set_GF(field_float(dialog, id));
            break;
        case PROC_T1:
            set_T1(dialog_integer(dialog, id));
            break;
        case PROC_T2:
            set_T2(dialog_integer(dialog, id));
            break;
        case PROC_MH:
            // Limited before it is stored, unlike RM, which is taken as typed.
            MH = clamp_threshold_percent(field_float(dialog, id));
            break;
        case PROC_RM:
            RM = field_float(dialog, id);
            break;
        case PROC_PA:
            set_default_PA(field_float(dialog, id));
            break;
        case PROC_PB:
            set_default_PB(field_float(dialog, id));
            break;
        case PROC_PC:
            set_default_PC(field_float(dialog, id));
            break;
        default:
            // The phase total fields end up here, so changing their text stores nothing.
            break;
    }
}

// ---- DisplayBox -------------------------------------------------------------------------------------

struct display_values {
    int layout;
    int16_t axis_1, axis_2;
};
// Filled when the display dialog opens and written back by its Cancel.
display_values kept_display;

// The value 0-3 a button of `group` stands for, else -1.
int value_of(const int (&group)[4], int id) {
    for (int v = 0; v < 4; ++v)
        if (group[v] == id) return v;
    return -1;
}

// A value outside 0-3 (such as 4, mm) marks no button of its group.
void mark(HWND dialog, const int (&group)[4], int value) {
    if (value >= 0 && value < 4) check_dialog_button(dialog, group[value], true);
}

// A click takes effect at once. The Hertz and PPM buttons also re-arm the axis drawing's warning
// about a missing sweep width.
void click_display(HWND dialog, int id) {
    // Looks for the button in the three groups in turn; an id found in none of them changes
    // nothing. A layout button returns early because it has no bearing on the axis warning.
    int v;
    if ((v = value_of(DISPLAY_LAYOUT_BUTTONS, id)) >= 0) {
        show.display_layout = v;
        check_dialog_button(dialog, id, true);
        return;
    }
    if ((v = value_of(AXIS_1D_BUTTONS, id)) >= 0) {
        headerA.axis_type[0] = static_cast<int16_t>(v);
        if (v == 3) headerA.axis_type[1] = 3;  // ppm goes for both dimensions; the 2D marks stay
    } else if ((v = value_of(AXIS_2D_BUTTONS, id)) >= 0) {
        headerA.axis_type[1] = static_cast<int16_t>(v);
    } else {
        return;
    }
    check_dialog_button(dialog, id, true);
    // The third 1D button, for example, gives v = 2: axis_type[0] becomes 2 and the warning can
    // appear again. Values 0 and 1 leave the warning's state alone.
    if (v >= 2) set_axis_warning_shown(0);
}

}  // namespace

// Like the other select_proc functions, only notes the request; the focus moves when the
// processing dialog is next initialised. Several requests may be pending together, and FOCUS_ORDER
// then decides.
void select_proc_SN() {
    pending_focus[F_SN] = 1;
}
void select_proc_LB() {
    pending_focus[F_LB] = 1;
}
void select_proc_GF() {
    pending_focus[F_GF] = 1;
}
void select_proc_PA() {
    pending_focus[F_PA] = 1;
}
void select_proc_PB() {
    pending_focus[F_PB] = 1;
}
void select_proc_PC() {
    pending_focus[F_PC] = 1;
}
void select_proc_MH() {
    pending_focus[F_MH] = 1;
}
void select_proc_RM() {
    pending_focus[F_RM] = 1;
}
void select_proc_T1() {
    pending_focus[F_T1] = 1;
}
void select_proc_T2() {
    pending_focus[F_T2] = 1;
}
void select_proc_TP() {
    pending_focus[F_TP] = 1;
}

void ProcessBox_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            fill_process(dialog);
            kept_process = current_process();
            focus_process(dialog);
            break;
        case DIALOG_EDIT_CHANGED:
            store_process(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The new total is already in the header and stays there; the box only warns.
                // Typing the old number back before OK avoids the warning.
                if (headerA.total_lb[0] != kept_process.total_lb)
                    warning_box(
                        "You have changed the Total LB Done value!\nYou should NEVER need to do this!\nDo so "
                        "at your own risk. ");
                end_dialog(dialog, 0);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // Undoes the edits store_process has already written to the settings.
                put_back(kept_process);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

void DisplayBox_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            mark(dialog, DISPLAY_LAYOUT_BUTTONS, show.display_layout);
            mark(dialog, AXIS_1D_BUTTONS, headerA.axis_type[0]);
            mark(dialog, AXIS_2D_BUTTONS, headerA.axis_type[1]);
            kept_display = {show.display_layout, headerA.axis_type[0], headerA.axis_type[1]};
            // The layout is used as an array index here, so a value outside 0-3 must skip the
            // call.
            if (show.display_layout >= 0 && show.display_layout < 4)
                set_dialog_focus(dialog, DISPLAY_LAYOUT_BUTTONS[show.display_layout], false);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 0);
            } else if (event.id == DIALOG_ID_CANCEL) {
                show.display_layout = kept_display.layout;
                headerA.axis_type[0] = kept_display.axis_1;
                // Needed even when no 2D button was clicked, since choosing ppm for 1D also
                // changes the second axis type.
                headerA.axis_type[1] = kept_display.axis_2;
                end_dialog(dialog, 0);
            } else {
                click_display(dialog, event.id);
            }
            break;
        default:
            break;
    }
}

int open_ProcessBox(HWND window) {
    run_dialog(window, PROCESS_BOX, ProcessBox_proc);
    return 0;
}

int open_DisplayBox(HWND window) {
    run_dialog(window, DISPLAY_BOX, DisplayBox_proc);
    return 0;
}

int open_ProcessBox_on_phases(HWND window) {
    // The flag must be set before the dialog opens, because focus_process reads it during
    // initialisation.
    select_proc_TP();
    open_ProcessBox(window);
    return 1;
}

// Drops focus requests that no dialog has used yet. The kept copies need no reset, as each opening
// fills them anew.
void reset_parameter_dialogs() {
    for (int32_t& flag : pending_focus) flag = 0;
}
