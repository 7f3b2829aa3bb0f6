#include "shell/command_table_actions.h"

#include <cstdio>
#include <cstdlib>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/undo.h"
#include "platform/messages.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/command_table.h"
#include "shell/config_pending_setters.h"
#include "shell/key_dispatch.h"
#include "shell/process_type_dialog.h"
#include "shell/standins_startup.h"

namespace {

// The interpreter's own argument words end at these.
constexpr const char* WORD_SEPARATORS = " \r\n";

float read_float(const char* word) {
    return std::strtof(word, nullptr);
}

// Without a word the value is chosen in the processing dialog, and the log gets the value as it
// then stands; a word is the new value.
int processing_value(HWND window, const char* field, float (*get)(), void (*set)(float)) {
    const char* word = next_command_token(WORD_SEPARATORS);
    if (word) {
        set(read_float(word));
    } else {
        unbuilt_operation(window, field, 0);  // the processing dialog on the field
        if (get_unavailable_command()) return 0;
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(get()));
        log_command(text);
    }
    redraw_after_command(window);
    return 1;
}

float phase_A() {
    return static_cast<float>(get_default_phase().A);
}
float phase_B() {
    return static_cast<float>(get_default_phase().B);
}
float phase_C() {
    return static_cast<float>(get_default_phase().C);
}

}  // namespace

int set_two_letter_action(HWND, const char*, int on) {
    set_two_letter_mode(on);
    return 1;
}

int quick_display_action(HWND, const char*, int on) {
    quick_display = on;
    return 1;
}

int debug_messages_action(HWND, const char*, int) {
    set_debug_messages(get_debug_messages() ? 0 : 1);
    return 1;
}

int redraw_only_action(HWND, const char*, int) {
    return 1;
}

int process_type_action(HWND window, const char*, int) {
    return process_type_command(window, headerA);
}

int line_broadening_action(HWND window, const char*, int) {
    return processing_value(window, "select_proc_LB", get_LB, set_LB);
}

int default_phase_action(HWND window, const char*, int which) {
    switch (which) {
        case 0:
            return processing_value(window, "select_proc_PA", phase_A, set_default_PA);
        case 1:
            return processing_value(window, "select_proc_PB", phase_B, set_default_PB);
        default:
            return processing_value(window, "select_proc_PC", phase_C, set_default_PC);
    }
}

int IP_display_action(HWND window, const char*, int) {
    if (!is_2D_display()) return 0;
    unbuilt_operation(window, "IP_display_dialog", 0);
    return 1;
}

int peak_listing_action(HWND window, const char*, int) {
    if (!is_2D_display()) unbuilt_operation(window, "do_peak_listing", 0);
    return 1;
}

// A 1D data set gives 1 whatever the exporter answered.
int export_jcamp_action(HWND window, const char*, int) {
    const int result = unbuilt_operation(window, "export_jcamp_full", 0);
    return headerA.points[1] > 1 ? result : 1;
}

int undo_action(HWND, const char*, int on) {
    set_undo(on);
    return 1;
}

int close_window_action(HWND window, const char*, int) {
    post_message(window, MSG_CLOSE);
    return 1;
}
