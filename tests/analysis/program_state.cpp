// Before each test: the recording user services with an empty record, and no injected allocation
// failure left over.
#include "support/program_state.h"

#include "data/memory.h"
#include "support/recording_services.h"

void kavo_test::reset_program_state() {
    install_recording_services();
    set_alloc_failure_countdown(0);
}
