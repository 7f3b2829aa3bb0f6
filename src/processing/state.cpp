#include "processing/state.h"

void reset_processing_state() {
    reset_processing_settings();
    reset_phase_state();
}
