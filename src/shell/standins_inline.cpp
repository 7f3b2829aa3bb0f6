// Least stand-ins for the services the inline commands call (see standins_inline.h). Every
// definition is weak: the owner's definition replaces it, and the owner deletes it here.
#include "shell/standins_inline.h"

#include <cmath>

#include "data/services.h"
#include "shell/command_table.h"

#define STANDIN __attribute__((weak))

inline_standin_record& inline_standins() {
    static inline_standin_record record;
    return record;
}

namespace {

void note(const std::string& call) {
    inline_standins().calls.push_back(call);
}

// Not built: the command reports it, unless a test hook answers as the operation would.
int unbuilt(const char* operation, int argument = 0) {
    return unbuilt_operation(get_main_window(), operation, argument);
}

}  // namespace

// ---- Data model ----------------------------------------------------------------------------------
STANDIN int zero_slice(long n) {
    note("zero_slice " + std::to_string(n));
    return unbuilt("zero_slice", static_cast<int>(n));
}
// ---- Acquisition and processing dialogs ---------------------------------------------------------
STANDIN void select_acq_SL() {
    note("select_acq_SL");
}
STANDIN void select_acq_Plane() {
    note("select_acq_Plane");
}
STANDIN int AcquisitionBox_open(HWND) {
    return unbuilt("AcquisitionBox_open");
}
STANDIN void select_proc_LB() {
    unbuilt("select_proc_LB");
}
STANDIN void select_proc_PA() {
    unbuilt("select_proc_PA");
}
STANDIN void select_proc_PB() {
    unbuilt("select_proc_PB");
}
STANDIN void select_proc_PC() {
    unbuilt("select_proc_PC");
}

// ---- Processing ---------------------------------------------------------------------------------
STANDIN void zero_diagonal(int above, int below) {
    note("zero_diagonal " + std::to_string(above) + " " + std::to_string(below));
    unbuilt("zero_diagonal");
}
STANDIN int interleave_2D_files(HWND, const char* first, const char* second) {
    note("interleave_2D_files " + std::string(first) + " " + second);
    return unbuilt("interleave_2D_files");
}
STANDIN int save_tags() {
    note("save_tags");
    return unbuilt("save_tags");
}

// ---- Analysis -----------------------------------------------------------------------------------
// Small enough to be what its owner will do.
STANDIN float clamp_threshold_percent(float percent) {
    const float magnitude = std::fabs(percent);
    if (!(magnitude >= 1e-7f)) return 1e-7f;  // NaN too
    return magnitude > 100.0f ? 100.0f : magnitude;
}
STANDIN double show_calc_dialog(HWND) {
    note("show_calc_dialog");
    return unbuilt("show_calc_dialog") ? inline_standins().calculator : 0.0;
}

// ---- Display ------------------------------------------------------------------------------------
STANDIN void leave_2D_display(HWND) {
    note("leave_2D_display");
    unbuilt("leave_2D_display");
}
STANDIN void leave_image_display(HWND) {
    note("leave_image_display");
    unbuilt("leave_image_display");
}

// ---- Mail ---------------------------------------------------------------------------------------
STANDIN int email_file(HWND, const char* path) {
    note("email_file " + std::string(path ? path : ""));
    return unbuilt("email_file");
}
