// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Macro statements ---------------------------------------------------------------------------------
int get_LF_areas() {
    return not_available_yet("Calculator");
}
