// Before each test: the recording user services with an empty record (the library's entry points
// install their own for the length of a call), and the layers this program links as they start.
#include "support/program_state.h"

#include "data/state.h"
#include "import/state.h"
#include "importlib/state.h"
#include "platform/state.h"
#include "support/recording_services.h"

void kavo_test::reset_program_state() {
    install_recording_services();
    reset_platform_state();
    reset_data_state();
    reset_import_state();
    reset_importlib_state();
}
