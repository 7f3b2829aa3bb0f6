// Stand-ins for the services of another subsystem that the save commands call and that are not
// built yet: the line fit's calculated spectrum (analysis). Each definition (standins_save.cpp) is
// weak and goes when its owner lands; the record lets tests give the answers.
#pragma once

#include <cstdint>
#include <vector>

#include "data/memory.h"

// Fills the line fit's calculated spectrum (one point per data point): 0 when there is none.
int fill_LF_calc_spectrum();
// The calculated spectrum, or null.
fcomplex* get_LF_calc_spectrum();

struct save_standin_record {
    std::vector<fcomplex> LF_spectrum;  // empty: no calculated spectrum
    int LF_fills = 0;                   // fill_LF_calc_spectrum calls

    void reset() { *this = save_standin_record{}; }
};
save_standin_record& save_standins();
