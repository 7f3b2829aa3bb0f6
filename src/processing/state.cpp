/*
 * Returns the processing commands to their start state by calling each part's own reset in turn.
 */
#include "processing/state.h"

#include "processing/auto_phase.h"
#include "processing/auto_phase_simplex.h"
#include "processing/phase_expanded.h"

void reset_processing_state() {
    reset_processing_settings();
    reset_phase_state();
    reset_autophase_state();
    reset_PE_state();
    reset_auto_phase_simplex_state();
}
