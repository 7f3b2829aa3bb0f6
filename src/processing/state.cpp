#include "processing/state.h"

#include "processing/auto_phase.h"

void reset_processing_state() {
    reset_processing_settings();
    reset_phase_state();
    reset_autophase_state();
}
