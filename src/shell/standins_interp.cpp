// Least stand-ins for the services the key road and the interpreter call (see standins_interp.h).
// Every definition is weak: the owner's definition replaces it, and the owner deletes it here.
#include "shell/standins_interp.h"

#include <cstdio>

#include "data/services.h"
#include "shell/standins_startup.h"

#define STANDIN __attribute__((weak))

interp_standin_record& interp_standins() {
    static interp_standin_record record;
    return record;
}

namespace {

void note(const std::string& call) {
    interp_standins().calls.push_back(call);
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// ---- Zoom -------------------------------------------------------------------------------------------
STANDIN int zoom_dragging = 0;

// ---- Display --------------------------------------------------------------------------------------
STANDIN int get_show_parameters() {
    return interp_standins().show_parameters;
}
STANDIN void set_show_parameters(int on) {
    interp_standins().show_parameters = on;
    note("show_parameters " + std::to_string(on));
}
STANDIN int get_note_show() {
    return interp_standins().note_show;
}
STANDIN void set_note_show(int on) {
    interp_standins().note_show = on;
    note("note_show " + std::to_string(on));
}
STANDIN int copy_LOOK_to_clipboard(HWND) {
    note("copy_LOOK");
    return interp_standins().copy_LOOK_result;
}
STANDIN int is_printing() {
    return interp_standins().printing ? 1 : 0;
}
// Until the display's fonts exist the command line is drawn in the default font.

// ---- Analysis and simulation ----------------------------------------------------------------------
STANDIN int get_show_integrals() {
    return interp_standins().show_integrals;
}
STANDIN void set_show_integrals(int on) {
    interp_standins().show_integrals = on;
}
STANDIN int get_peak_labels_on() {
    return interp_standins().peak_labels;
}
STANDIN void set_peak_labels_on(int on) {
    interp_standins().peak_labels = on;
}
STANDIN int is_BU_active() {
    return interp_standins().BU_active ? 1 : 0;
}
STANDIN void scale_current_buffer(HWND, float factor) {
    note("scale_buffer " + number(factor));
}
STANDIN int is_shim_sim_active() {
    return interp_standins().shim_sim_active ? 1 : 0;
}
STANDIN void decrease_shim_sensitivity() {
    note("shim_sensitivity -1");
}
STANDIN void increase_shim_sensitivity() {
    note("shim_sensitivity +1");
}
