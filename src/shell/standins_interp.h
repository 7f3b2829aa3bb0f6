// Services of other subsystems that the key road, the interpreter and the command table call,
// whose owners have not landed yet. Each definition (standins_interp.cpp) is weak and does the
// least its caller needs; an owner that lands deletes its entries here and in the .cpp, and the
// callers include the owner's header instead. The record lets tests see the calls and set the
// answers.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Zoom -------------------------------------------------------------------------------------------
extern int zoom_dragging;  // a zoom box is being dragged

// ---- Display --------------------------------------------------------------------------------------
int get_show_parameters();
void set_show_parameters(int on);
int get_note_show();
void set_note_show(int on);
int copy_LOOK_to_clipboard(HWND window);
int is_printing();

// ---- Analysis and simulation ----------------------------------------------------------------------
int get_show_integrals();
void set_show_integrals(int on);
int get_peak_labels_on();
void set_peak_labels_on(int on);
int is_BU_active();
void scale_current_buffer(HWND window, float factor);
int is_shim_sim_active();
void decrease_shim_sensitivity();
void increase_shim_sensitivity();

// ---- What the stand-ins saw and answer ------------------------------------------------------------
struct interp_standin_record {
    // In order: "show_parameters <0/1>", "note_show <0/1>", "copy_LOOK",
    // "scale_buffer <factor>", "shim_sensitivity <-1/+1>".
    std::vector<std::string> calls;
    // Answers.
    int copy_LOOK_result = 1;
    bool printing = false;
    bool BU_active = false;
    bool shim_sim_active = false;
    // Flags the stand-ins keep.
    int show_parameters = 0, note_show = 0;
    int show_integrals = 0, peak_labels = 0;

    void reset() { *this = interp_standin_record{}; }
};
interp_standin_record& interp_standins();
