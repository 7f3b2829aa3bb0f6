// A step a benchmark times must do its work: a timing of a command that refused or failed would be
// the timing of nothing. A failure ends the benchmark program with its reason.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/outcome.h"

inline void must(const outcome& o) {
    if (o) return;
    std::fprintf(stderr, "kavo bench: a timed step did not do its work: %s\n", o.reason().c_str());
    std::abort();
}

// A writer that answers 1 or 0 (the metafile writers): 0 ends the program, naming the file.
inline void must_write(int written, const std::string& file) {
    if (written) return;
    std::fprintf(stderr, "kavo bench: a timed step did not write %s\n", file.c_str());
    std::abort();
}
