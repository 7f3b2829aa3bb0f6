/*
 * Runs the calculator dialog and the calculation-type dialog, and places a register's value as a
 * note on the display. Both dialogs change global state while they are open and keep a copy for
 * Cancel. A calculator button that computes closes its dialog with the result 2, and
 * show_calc_dialog opens it again so that the fields are filled from the new values.
 */
#include "display/calculator_display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/calculator.h"
#include "analysis/settings.h"
#include "data/services.h"
#include "display/dialog_fields.h"
#include "display/mapping.h"
#include "display/notes.h"
#include "platform/dialog.h"
#include "resources/calc_dialog.h"

namespace {

// What an opening of CALC may have to put back on Cancel.
struct calc_opening {
    // A whole copy of the calculator, so decimals, note name and note position are put back as
    // well as the numbers.
    calculator_state saved;
};

// Maps a field to the number behind it by its distance from the first id of its group. The ids
// within a group must therefore be consecutive. Other ids give null, and calc_proc then tries
// decimals and comment.
double* value_of_field(int id) {
    if (id >= CALC_FIRST_REGISTER && id < CALC_FIRST_REGISTER + CALC_REGISTER_COUNT)
        return &calculator.registers[id - CALC_FIRST_REGISTER];
    if (id >= CALC_FIRST_MEMORY && id < CALC_FIRST_MEMORY + 10)
        return &calculator.memory[id - CALC_FIRST_MEMORY];
    if (id >= CALC_FIRST_INTEGRAL && id < CALC_FIRST_INTEGRAL + CALC_INTEGRAL_COUNT)
        return &calculator.integrals[id - CALC_FIRST_INTEGRAL];
    return nullptr;
}

void fill_calc_fields(HWND dialog) {
    // One loop serves all three groups, so each array must hold at least ten values.
    for (int k = 0; k < 10; ++k) {
        set_dialog_text(dialog, CALC_FIRST_REGISTER + k, calc_value_text(calculator.registers[k]).c_str());
        set_dialog_text(dialog, CALC_FIRST_MEMORY + k, calc_value_text(calculator.memory[k]).c_str());
        set_dialog_text(dialog, CALC_FIRST_INTEGRAL + k, calc_value_text(calculator.integrals[k]).c_str());
    }
    set_field_int(dialog, CALC_DECIMALS, calculator.decimals);
    set_dialog_text(dialog, CALC_COMMENT, calculator.note_name.c_str());
}

// The buttons that compute and then close the dialog so that it reopens with fresh values.
bool compute(int id) {
    switch (id) {
        case CALC_ENTER:
            return enter_register(0.0);
        case CALC_ADD:
            return calc_add();
        case CALC_SUBTRACT:
            return calc_subtract();
        case CALC_MULTIPLY:
            return calc_multiply();
        case CALC_DIVIDE:
            return calc_divide();
        case CALC_CLEAR_ALL:
            clear_registers();
            return true;
        case CALC_SWAP:
            return swap_registers();
        case CALC_POWER:
            return calc_power();
        case CALC_RECIPROCAL:
            return calc_reciprocal();
        case CALC_LN:
            return calc_ln();
        case CALC_LOG10:
            return calc_log10();
        case CALC_EXP:
            return calc_exp();
        case CALC_ZOOM_INTEGRALS:
            get_integral_values();
            // Returned in any case, so the fields are refilled with whatever the integrals now
            // are.
            return true;
        default:
            return false;
    }
}

void calc_proc(HWND dialog, const dialog_event& event) {
    auto* opening = static_cast<calc_opening*>(dialog_param(dialog));
    if (!opening) return;
    switch (event.kind) {
        case DIALOG_INIT:
            // Taken at every opening, including the one after a computing button, so Cancel
            // returns to the values with which the present opening began.
            opening->saved = calculator;
            fill_calc_fields(dialog);
            set_dialog_focus(dialog, CALC_FIRST_REGISTER, true);
            break;
        case DIALOG_EDIT_CHANGED: {
            char text[80];
            get_dialog_text(dialog, event.id, text, sizeof text);
            // Edits reach the calculator at once, so a button pressed next computes with what was
            // typed. atof gives 0 for text that does not start with a number.
            if (double* value = value_of_field(event.id)) {
                *value = std::atof(text);
            } else if (event.id == CALC_DECIMALS) {
                set_calc_decimals(std::atoi(text));
            } else if (event.id == CALC_COMMENT) {
                set_calc_note_name(get_dialog_text(dialog, CALC_COMMENT).c_str());
            }
            break;
        }
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                calculator = opening->saved;
                // The restored number of decimals also goes through its setter, the same path a
                // typed value takes.
                set_calc_decimals(calculator.decimals);
                end_dialog(dialog, 0);
            } else if (event.id == CALC_ANSWER_TO_NOTE) {
                show_register_note(0, calculator.note_x, calculator.note_y);
                // Moves the next note by 5 percent each way so that repeated answers do not cover
                // each other. show_register_note wraps the growing numbers, so 105 lands at 5.
                calculator.note_x += 5;
                calculator.note_y += 5;
            } else if (compute(event.id)) {
                end_dialog(dialog, 2);
            }
            break;
        default:
            break;
    }
}

struct calculation_opening {
    int saved = 0;
};

void calculation_proc(HWND dialog, const dialog_event& event) {
    auto* opening = static_cast<calculation_opening*>(dialog_param(dialog));
    if (!opening) return;
    switch (event.kind) {
        case DIALOG_INIT: {
            opening->saved = calculation_type;
            // Only 1 selects the native button; any other stored value shows as WIN32.
            const int selected = calculation_type == 1 ? CALCULATION_NATIVE : CALCULATION_WIN32;
            check_dialog_button(dialog, selected, true);
            set_dialog_focus(dialog, selected, false);
            break;
        }
        case DIALOG_COMMAND:
            if (event.id == CALCULATION_NATIVE) {
                // The choice takes effect on the click and not on OK, which is why Cancel needs
                // the saved value.
                calculation_type = 1;
            } else if (event.id == CALCULATION_WIN32) {
                calculation_type = 0;
            } else if (event.id == DIALOG_ID_OK) {
                // Both types compute alike; the setting goes back to WIN32 as it always has.
                calculation_type = 0;
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                calculation_type = opening->saved;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// x and y are percentages of the display. The sign is dropped and values above 100 wrap: -30
// becomes 30 and 250 becomes 50, while 100 itself stays. An n outside the registers adds nothing.
void show_register_note(int n, int x, int y) {
    if (n < 0 || n >= CALC_REGISTER_COUNT) return;
    long px = std::labs(static_cast<long>(x)), py = std::labs(static_cast<long>(y));
    if (px > 100) px %= 100;
    if (py > 100) py %= 100;
    const std::string text = register_note_text(n);
    // The two positions use different units: x is converted from percent to a point of the
    // spectrum, y to a fraction from 0 to 1.
    add_note(get_main_window(), text.c_str(), 0, NOTE_ORDINARY, 0, nullptr, 0,
             percent_to_point(static_cast<int>(px)), static_cast<float>(py) / 100.0f);
    // Turns the display of notes on, so that the new one is not left hidden.
    set_note_show(1);
}

double show_calc_dialog(HWND window) {
    calc_opening opening;
    // The work is all in the condition: 2 means a button has computed and the dialog opens again,
    // and anything else ends the loop.
    while (run_dialog(window, CALC_DIALOG, calc_proc, &opening) == 2) {
    }
    redraw_after_command(window);
    // Register 0 is returned after Cancel too, then with its restored value.
    return get_register(0);
}

outcome show_calculation_dialog(HWND window) {
    calculation_opening opening;
    // Cancel has already put the old type back, so only OK needs a redraw.
    if (run_dialog(window, CALCULATION_DIALOG, calculation_proc, &opening) == 1) redraw_after_command(window);
    return outcome::done();
}
