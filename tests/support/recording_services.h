// Recording user services, so core tests run without the shell or Qt, and the recording stand-ins
// of the shell calls that core code still makes.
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
    std::string typed_line = ">";  // the line get_command_line gives, prompt first
    int command_logged = 0;        // set by set_command_logged
    std::string status[6];
    int redraws = 0;
    int wait_cursor_depth = 0;
    int wait_cursor_begins = 0;
    int abort_polls_until_abort = -1;  // abort_key_pressed() answers true after this many polls
    std::string window_title;          // the last title set_window_title was given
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
    // The sub-routine services: calls of exit_all_subroutines (which then runs the hook, so a
    // test can leave its own mode there), the menus put up (mode_menu values, -1 for
    // restore_main_menu) and the tool-bar hides and restores.
    int exit_all_subroutines_calls = 0;
    std::function<void()> on_exit_all_subroutines;
    std::vector<int> menus;
    int toolbar_hides = 0;
    int toolbar_restores = 0;
    int links_ended = 0;               // calls of end_link (which also clears link_running)
    int link_pass = 0;                 // what get_link_pass answers
    int16_t macro_named_A = 0;         // what macro_named_fileA answers
    int16_t macro_named_B = 0;         // what macro_named_fileB answers

    void reset();
    // The texts of every box shown, in order.
    std::vector<std::string> box_texts() const;
};

service_record& services();
// services().reset().
void reset_recording_services();
// Installs the recording services (data/user_services.h) with an empty record; the core test
// programs do before every test.
void install_recording_services();

}  // namespace kavo_test
