// Before each test: the recording user services with an empty record, and the layers this program
// links as the program starts.
#include "support/program_state.h"

#include "analysis/state.h"
#include "data/state.h"
#include "display/state.h"
#include "platform/headless.h"
#include "platform/state.h"
#include "processing/state.h"
#include "simulation/state.h"
#include "support/recording_services.h"

void kavo_test::reset_program_state() {
    install_recording_services();
    reset_platform_state();
    headless::reset();
    reset_data_state();
    reset_processing_state();
    reset_analysis_state();
    reset_simulation_state();
    reset_display_state();
}
