// Services of other subsystems that the inline commands call, whose owners have not landed yet.
// Each definition (standins_inline.cpp) is weak; most answer through unbuilt_operation
// (shell/command_table.h), so the command reports that it is not available yet and a test hook can
// answer as the operation would. An owner that lands deletes its entries here and in the .cpp, and
// the inline commands include the owner's header instead. The record lets tests see the calls.
#pragma once

#include <string>
#include <vector>

#include "data/memory.h"
#include "platform/window_handle.h"

// ---- Data model ----------------------------------------------------------------------------------
// Zeroes slice n (1-based) at arrayed level 1; 1 or 0.
int zero_slice(long n);

// ---- Acquisition and processing dialogs ---------------------------------------------------------
void select_acq_SL();
void select_acq_Plane();
// Opens the acquisition dialog fitting the data's dimensions; 1 OK, 0 Cancel.
int AcquisitionBox_open(HWND window);
// Field selectors of the processing dialog ("ProcessBox", opened by open_ProcessBox; MH's is
// with the sub-routines' stand-ins).
void select_proc_LB();
void select_proc_PA();
void select_proc_PB();
void select_proc_PC();

// ---- Processing ---------------------------------------------------------------------------------
// Zeroes the band of a 2D data set within `above` and `below` points of the diagonal.
void zero_diagonal(int above, int below);
// Interleaves the slices of two 2D files of equal size into a new file; non-zero when done.
int interleave_2D_files(HWND window, const char* first, const char* second);
// ST: the tag set replaces the data (levels 1 and 3) or goes to File C (level 0); non-zero done.
int save_tags();

// ---- Analysis -----------------------------------------------------------------------------------
// The absolute value of a percentage, kept within 1e-7 ... 100.
float clamp_threshold_percent(float percent);
// The calculator dialog; its first memory value.
double show_calc_dialog(HWND window);

// ---- Display ------------------------------------------------------------------------------------
// Leaving the 2D display and the image display: each restores the 1D display of the current slice.
void leave_2D_display(HWND window);
void leave_image_display(HWND window);

// ---- Mail ---------------------------------------------------------------------------------------
// Hands the file to the mail library: 1 sent, 0 not sent or no library, -1 entry missing.
int email_file(HWND window, const char* path);

// ---- What the stand-ins saw ----------------------------------------------------------------------
struct inline_standin_record {
    // In order: "zero_slice <n>", "select_acq_SL", "select_acq_Plane",
    // "zero_diagonal <above> <below>", "interleave_2D_files <first> <second>", "save_tags",
    // "show_calc_dialog", "email_file <path>",
    // "leave_2D_display", "leave_image_display".
    std::vector<std::string> calls;
    double calculator = 0;      // what show_calc_dialog answers likewise
    void reset() { *this = inline_standin_record{}; }
};
inline_standin_record& inline_standins();
