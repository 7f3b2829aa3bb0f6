// Before each test: the recording user services with an empty record.
#include "support/program_state.h"
#include "support/recording_services.h"

void kavo_test::reset_program_state() {
    install_recording_services();
}
