// Stand-ins for the services of other subsystems that the tailer and File C use and that are not
// built yet: the shared save dialog (opening files), the tailer forms of
// the peak-list and integral readers (analysis). Each goes when its owner lands. The record lets
// tests answer the save dialog.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_handle.h"

// The shared save dialog: `path` holds the proposed name on entry and the chosen one on return;
// `name` receives the chosen name without its folder. Non-zero when a name was chosen.
int save_file_dialog(HWND window, char* path, char* name);
// Analysis: the tailer sections, each called with the stream after its first line and reading
// up to its end line.
int read_peak_list_file(HWND window, std::FILE* stream);
int read_INTEGRALS_section(std::FILE* stream);
void set_show_integrals(int on);

struct tailer_standin_record {
    // Answers of the save dialog, first first: a path, or "" for Cancel; none left: Cancel.
    std::deque<std::string> save_answers;
    // What the save dialog proposed, in order.
    std::vector<std::string> save_proposals;
    int show_integrals = -1;  // the last set_show_integrals value
};

tailer_standin_record& tailer_standins();
