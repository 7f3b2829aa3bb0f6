// The forwarding of the shell actions that core code calls (data/shell_hooks.h).
#include "data/shell_hooks.h"

#include "data/services.h"

namespace {
// Every pointer starts null, so each forwarder tests its own before calling; a shell may install
// only some.
shell_hooks installed;
}  // namespace

void install_shell_hooks(const shell_hooks& hooks) {
    // The whole set is replaced: a pointer left null in `hooks` drops the action installed before.
    installed = hooks;
}

void end_link(HWND window) {
    // Without an installed action only link_running is cleared; link_pass keeps its count.
    if (installed.end_link)
        installed.end_link(window);
    else
        link_running = 0;
}

void exit_all_subroutines(HWND window) {
    if (installed.exit_all_subroutines) installed.exit_all_subroutines(window);
}

int set_mode_menu(HWND window, mode_menu menu) {
    return installed.set_mode_menu ? installed.set_mode_menu(window, menu) : 0;
}

int restore_main_menu(HWND window) {
    return installed.restore_main_menu ? installed.restore_main_menu(window) : 0;
}

int open_phase_dialog(HWND window) {
    return installed.open_phase_dialog ? installed.open_phase_dialog(window) : 0;
}

void hide_toolbar_for_subroutine() {
    if (installed.hide_toolbar) installed.hide_toolbar();
}

void restore_toolbar_after_subroutine(HWND window) {
    if (installed.restore_toolbar) installed.restore_toolbar(window);
}

void note_in_batch(const char* text) {
    // A null text stops here, so the installed action never receives one.
    if (installed.note_in_batch && text) installed.note_in_batch(text);
}
