// Before each test: the recording user services with an empty record, and the layers this program
// links as the program starts.
#include "support/program_state.h"

#include "data/state.h"
#include "platform/state.h"
#include "simulation/state.h"
#include "support/recording_services.h"

void kavo_test::reset_program_state() {
    install_recording_services();
    reset_platform_state();
    reset_data_state();
    reset_simulation_state();
}
