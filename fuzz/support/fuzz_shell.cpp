/*
 * Gives each input a newly made main window over reset layers, without a visible screen. The
 * application starts once per process; every later call first destroys the window of the call
 * before, then resets the layers, installs the shell's services and builds the frame, status bar
 * and idle hook again.
 */
#include "support/fuzz_shell.h"

#include <unistd.h>

#include <cstdlib>

#include "analysis/state.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/state.h"
#include "display/state.h"
#include "import/state.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/state.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "processing/state.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "simulation/state.h"
#include "support/fuzz_files.h"

namespace kavo_fuzz {

namespace {

// Character messages end here and never reach the default procedure; the rest pass through
// unchanged.
msg_result swallow_keys(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    if (message == MSG_CHAR) return 0;
    return def_window_proc(window, message, wparam, lparam);
}

}  // namespace

HWND fresh_shell() {
    static HWND window = [] {
        // Qt reads this variable when the application object is made, so it is set before the
        // start.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        headless::start_application();
        return HWND{};
    }();
    if (window) destroy_window(window);
    reset_platform_state();
    headless::reset();
    headless::echo_unscripted_boxes(std::getenv("KAVO_FUZZ_VERBOSE") != nullptr);
    reset_data_state();
    reset_processing_state();
    reset_import_state();
    reset_analysis_state();
    reset_simulation_state();
    reset_display_state();
    reset_shell_state();
    install_shell_services();
    set_data_set_limit(int64_t{1} << 30);  // as prepare_reader_process does
    // Relative file names now resolve inside the scratch folder, which this call also clears of
    // the last input's files.
    if (chdir(fresh_folder().c_str()) != 0) std::abort();
    main_window_params params;
    params.title = "Kavo";
    params.proc = swallow_keys;
    window = create_frame_window(params);
    hWndMain = window;
    hWndStatus = create_status_bar(window, STATUS_BAR_ID, "Ready");
    headless::attach(window);
    set_idle_hook(idle_step, window, [] { return is_macro_or_link_running() != 0; });
    return window;
}

}  // namespace kavo_fuzz
