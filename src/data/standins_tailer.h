// Stand-ins for the services of other subsystems that the tailer and File C use and that are not
// built yet: the tailer forms of the peak-list and integral readers (analysis). Each goes when
// its owner lands.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/window_handle.h"

// Analysis: the tailer sections, each called with the stream after its first line and reading
// up to its end line.
int read_peak_list_file(HWND window, std::FILE* stream);
int read_INTEGRALS_section(std::FILE* stream);
