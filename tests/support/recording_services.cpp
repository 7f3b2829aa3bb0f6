/*
 * Keeps one record for the whole process of what the code under test asks of the shell, and
 * supplies hook functions that write into it. Installing the hooks also sets the shell variables
 * core code reads, but leaves the record alone, so emptying it is a separate step.
 */
#include "support/recording_services.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "data/cmdlog.h"
#include "data/command_line.h"
#include "data/services.h"
#include "data/shell_hooks.h"

namespace kavo_test {

// Assigning a new record also drops queued answers and both callbacks, so a test must set them
// after the reset.
void service_record::reset() {
    *this = service_record{};
}

std::vector<std::string> service_record::box_texts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

// Built at the first call; a reset assigns into this same object, so references held across it
// stay valid.
service_record& services() {
    static service_record record;
    return record;
}

void reset_recording_services() {
    services().reset();
}

namespace {

void end_link_recorded(HWND) {
    ++services().links_ended;
    link_running = 0;
}

void exit_all_subroutines_recorded(HWND) {
    auto& rec = services();
    ++rec.exit_all_subroutines_calls;
    // The count has already gone up when the callback runs, so the callback sees its own call
    // included.
    if (rec.on_exit_all_subroutines) rec.on_exit_all_subroutines();
}

int set_mode_menu_recorded(HWND, mode_menu menu) {
    services().menus.push_back(menu);
    return 1;
}

int restore_main_menu_recorded(HWND) {
    services().menus.push_back(-1);
    return 1;
}

int open_phase_dialog_recorded(HWND) {
    ++services().phase_dialogs;
    return 1;
}

}  // namespace

void install_recording_shell_hooks() {
    shell_hooks hooks;
    hooks.end_link = end_link_recorded;
    hooks.exit_all_subroutines = exit_all_subroutines_recorded;
    hooks.set_mode_menu = set_mode_menu_recorded;
    hooks.restore_main_menu = restore_main_menu_recorded;
    hooks.open_phase_dialog = open_phase_dialog_recorded;
    install_shell_hooks(hooks);
    // The shell's state that core code reads, as a program starts with it.
    set_command_line(">");
    command_logged = 0;
    link_pass = 0;
    macro_named_A = macro_named_B = 0;
}

}  // namespace kavo_test
