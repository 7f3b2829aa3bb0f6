// See pending.h.
#include "processing/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Shut-down: none of these exists yet, so there is nothing to release -------------------------
int free_DF_buffer() {
    return 0;
}
