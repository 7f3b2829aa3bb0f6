/*
 * Puts shell state back by delegation: reset_shell_state calls the resets that other parts supply
 * for their own state, while two local helpers assign settings and scroll globals directly. A new
 * global needs its start value set in one of these places, or a value from one test case carries
 * into the next.
 */
#include "shell/state.h"

#include <algorithm>
#include <iterator>

#include "data/path_util.h"
#include "shell/config.h"
#include "shell/contour_scale_convert.h"
#include "shell/csa.h"
#include "shell/fs_dialog.h"
#include "shell/help.h"
#include "shell/link_dialogs.h"
#include "shell/macro_statements.h"
#include "shell/nucleus.h"
#include "shell/parameter_dialogs.h"
#include "shell/scroll.h"
#include "shell/shim_mode.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "shell/window_view.h"

namespace {

void reset_settings() {
    // The path may still be kept aside for its first use, so it is dropped as well as the buffer
    // cleared; otherwise a later read could bring the old path back.
    drop_deferred_path(ini_path);
    std::fill(std::begin(ini_path), std::end(ini_path), '\0');
    X0_START = Y0_START = XW_START = YW_START = -1;
    use_html_help = 0;
    window_size_x = window_size_y = 0;
    do_pp_with_m = 0;
    sleep_time = 0;
    std::fill(std::begin(last_query_value), std::end(last_query_value), '\0');
    toolbar_shown = toolbar_wanted = 1;
    drop_deferred_path(help_file);
    std::fill(std::begin(help_file), std::end(help_file), '\0');
    helper_windows = 1;
}

void reset_scrolling() {
    vscroll_pos = 0;
    vscroll_min = -5000;
    vscroll_max = 5000;
    // An empty range of 0 to 0 has to go with horizontal_scroll_bars being 0, set below.
    hscroll_pos = hscroll_min = hscroll_max = 0;
    last_hscroll_pos = 0;
    horizontal_scroll_bars = 0;
}

}  // namespace

void reset_shell_state() {
    reset_key_dispatch_state();
    reset_shim_mode_state();
    reset_macro_state();
    reset_link_state();
    reset_mouse_state();
    reset_main_window_state();
    reset_settings();
    reset_scrolling();
    reset_parameter_dialogs();
    reset_link_dialogs();
    reset_contour_scale_convert();
    reset_CSA();
    reset_window_view();
    reset_FS_dialog_state();
}
