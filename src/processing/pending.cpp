// See pending.h.
#include "processing/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Sub-routine modes of the processing --------------------------------------------------------------
// PE two-region phasing
void exit_PE(HWND) {
    PE_active = 0;
}
void set_PE_region(int, int, int) {
    not_available_yet("PE");
}

// ---- Shut-down: none of these exists yet, so there is nothing to release -------------------------
int free_DF_buffer() {
    return 0;
}

// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void paint_PE(DC&, int, int) {}
