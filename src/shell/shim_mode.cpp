/*
 * Switches the main window into and out of the shimming simulator by trading state that both
 * share: scroll positions, the first dimension's domain, title, menu and tool bar. Entering stores
 * the main window's scroll positions and domain before overwriting them, and leaving puts them
 * back only when entering had stored them. shim_sim_active guards both ways, so a second entry
 * just redraws and a second exit does nothing.
 */
#include "shell/shim_mode.h"

#include "data/dataset.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/subroutine_state.h"
#include "display/pens.h"
#include "platform/scrollbar.h"
#include "shell/scroll.h"
#include "simulation/shim_model.h"

namespace {

// The main window's scroll positions while the sub-routine runs, the sub-routine's own while it
// rests, and the data set's dimension-1 domain, which the pictures' plot height reads as 1.
int main_vscroll = 0, main_hscroll = 0;
int own_vscroll = 0, own_hscroll = 0;
int16_t kept_domain = 0;
int entered = 0;  // the flag was set by enter_QEL_mode, which kept what leaving puts back

// Overwrites the live positions without saving them, so callers must copy the old ones out first.
void swap_scroll_positions(HWND window, int vertical, int horizontal) {
    vscroll_pos = vertical;
    hscroll_pos = horizontal;
    set_scroll_pos(window, SCROLL_BAR_VERTICAL, vscroll_pos, true);
    set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, hscroll_pos, true);
}

}  // namespace

void reset_shim_mode_state() {
    main_vscroll = main_hscroll = own_vscroll = own_hscroll = 0;
    kept_domain = 0;
    entered = 0;
}

outcome enter_QEL_mode(HWND window) {
    if (shim_sim_active) {
        redraw_after_command(window);
        return outcome::done();
    }
    // Comes before any state is changed, so a failed build leaves the window as it was.
    if (!QEL_model_built()) {
        if (!QEL_first_build()) return outcome::failed("SM: there is no memory for the shimming model.");
        create_pens(!is_display_mono());
    }
    shim_sim_active = 1;
    clear_Z1_profile();
    set_mode_menu(window, MODE_MENU_SHIM_SIM);
    show_subroutine_title("Shimming");
    main_vscroll = vscroll_pos;
    main_hscroll = hscroll_pos;
    swap_scroll_positions(window, own_vscroll, own_hscroll);
    kept_domain = headerA.domain[0];
    headerA.domain[0] = 1;
    hide_toolbar_for_subroutine();
    subroutine_depth(1);
    entered = 1;
    redraw_after_command(window);
    return outcome::done();
}

void exit_shim_sim_mode(HWND window) {
    if (!shim_sim_active) return;
    shim_sim_active = 0;
    show_base_title();
    restore_main_menu(window);
    if (entered) {
        entered = 0;
        headerA.domain[0] = kept_domain;
        // With the main window at 40 and the simulator scrolled to 25, 25 is kept for the next
        // entry and 40 returns.
        own_vscroll = vscroll_pos;
        own_hscroll = hscroll_pos;
        swap_scroll_positions(window, main_vscroll, main_hscroll);
        restore_toolbar_after_subroutine(window);
        subroutine_depth(-1);
    }
    redraw_after_command(window);
}
