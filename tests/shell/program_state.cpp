// Before each test: every layer as the program starts, and the program's own user services and
// shell hooks, as its start-up installs them.
#include "support/program_state.h"

#include "analysis/state.h"
#include "data/state.h"
#include "display/state.h"
#include "import/state.h"
#include "platform/headless.h"
#include "platform/state.h"
#include "processing/state.h"
#include "shell/services.h"
#include "shell/state.h"
#include "simulation/state.h"

void kavo_test::reset_program_state() {
    reset_platform_state();
    headless::reset();
    reset_data_state();
    reset_processing_state();
    reset_import_state();
    reset_analysis_state();
    reset_simulation_state();
    reset_display_state();
    reset_shell_state();
    install_shell_services();
}
