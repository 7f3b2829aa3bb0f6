// Services of other subsystems that links and the macro runner call, whose owners have not landed
// yet. Each definition (standins_macro.cpp) is weak and does the least its caller needs; an owner
// that lands deletes its entries here and in the .cpp, and the callers include the owner's header
// instead. The record lets tests see the calls and set the answers.
#pragma once

#include <string>
#include <vector>

#include "data/cdff_header.h"  // PATH_SIZE
#include "platform/window_handle.h"

// ---- Data model: file names and file stepping ------------------------------------------------------
// Steps the number in a file name by n in place; 1 or 0.
int increment_file_name(char* name, int n);

// ---- Display and analysis ----------------------------------------------------------------------------
// Integrals recomputed for the current data.
void recalc_integrals();
// The peak-pick labels' draw flag of the worksheet view.
void set_PP_draw_flag(int flag);

// ---- What the stand-ins saw and answer ----------------------------------------------------------------
struct macro_standin_record {
    // In order: "increment_file_name <name> <n>", "recalc_integrals",
    // "set_PP_draw_flag <flag>".
    std::vector<std::string> calls;
    // increment_file_name succeeds (leaving the name as it is) this many times, then fails.
    int increments_left = 0;

    void reset() { *this = macro_standin_record{}; }
    std::vector<std::string> calls_starting(const std::string& prefix) const;
};
macro_standin_record& macro_standins();
