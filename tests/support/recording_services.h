// Recording user services and shell hooks, so core tests run without the shell or Qt.
// Message boxes answer from a script (first queued answer first); with an empty script a box
// gets its default answer (OK, or Yes for questions) unless the test asked to fail on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kavo_test {

struct recorded_box {
    std::string text;
    std::string caption;
    unsigned style = 0;
    int answer = 0;
};

struct service_record {
    std::vector<recorded_box> boxes;
    std::deque<int> answers;          // scripted results of the next boxes
    bool fail_on_unscripted = false;  // an unscripted box then fails the running test
    int beeps = 0;
    std::string command_line;  // everything appended by to_command_line
    std::string status[6];
    int redraws = 0;
    std::function<void()> on_redraw;  // runs at every redraw request
    int wait_cursor_depth = 0;
    int wait_cursor_begins = 0;
    bool shift_down = false, control_down = false;  // the keys key_down() reports held
    int abort_polls_until_abort = -1;               // abort_key_pressed() answers true after this many polls
    std::string window_title;                       // the last title set_window_title was given
    struct transient_text {
        std::string text;
        int milliseconds = 0;
    };
    std::vector<transient_text> transient_texts;  // what show_transient_text drew (no pause)

    // File dialogs shown, and the scripted answers of the next ones (first first): a full path,
    // or an empty path for Cancel, or a platform failure code. Unscripted dialogs are cancelled.
    struct file_dialog {
        bool save = false;
        std::string title, folder, start;  // start: the path the dialog was opened with
        unsigned flags = 0;
    };
    struct file_dialog_answer {
        std::string path;
        int error = 0;
    };
    std::vector<file_dialog> file_dialogs;
    std::deque<file_dialog_answer> file_dialog_answers;
    // The shell hooks: calls of exit_all_subroutines (which then runs the hook, so a test can
    // leave its own mode there), the menus put up (mode_menu values, -1 for restore_main_menu)
    // and the calls of end_link (which also clears link_running).
    int exit_all_subroutines_calls = 0;
    std::function<void()> on_exit_all_subroutines;
    std::vector<int> menus;
    int links_ended = 0;
    int phase_dialogs = 0;  // calls of open_phase_dialog (each one shown: 1)

    void reset();
    // The texts of every box shown, in order.
    std::vector<std::string> box_texts() const;
};

service_record& services();
// services().reset().
void reset_recording_services();
// Installs the recording services (data/user_services.h) with an empty record and the recording
// shell hooks (data/shell_hooks.h), and puts the shell's state that core code reads (command
// line, logged flag, link pass, macro-named flags) at its start values; the core test programs do
// before every test.
void install_recording_services();
void install_recording_shell_hooks();

}  // namespace kavo_test
