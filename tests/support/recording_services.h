// Recording stand-in for the shell services, so core tests link without the shell or Qt.
// Message boxes answer from a script (first queued answer first); with an empty script a box
// gets its default answer (OK, or Yes for questions) unless the test asked to fail on it.
#pragma once

#include <deque>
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
    int wait_cursor_depth = 0;
    int wait_cursor_begins = 0;
    int abort_polls_until_abort = -1;  // abort_key_pressed() answers true after this many polls

    void reset();
    // The texts of every box shown, in order.
    std::vector<std::string> box_texts() const;
};

service_record& services();
// services().reset(); every TempDirTest calls it when the recording services are linked.
void reset_recording_services();

}  // namespace kavo_test
