// The import library's detection chain: the format of an input given without a keyword (or with
// "SR0" or "SR1"), found in three stages that the driver runs in turn while no code is set: a test
// on the input path before it is made full, tests on the names of the input and its companions,
// and the ordered tests of the open input's content. The library runs the formats' own steps in
// their places, as the program does, with the differences the records flag, and answers in its
// own codes.
#pragma once

#include <cstdint>
#include <vector>

#include "import/import_detect.h"

// Each sets `context.code` to a library code when its stage recognises the input. 1 lets the
// import go on (with or without a code); 0 ends it, the reason reported (the content stage, which
// must end with a code, reports why it found none).
int library_detect_by_path(detect_context& context);
int library_detect_by_names(detect_context& context);
int library_detect_by_content(detect_context& context);
// The steps of each stage of the library's chain in the order they run.
std::vector<detect_step> library_detect_steps(detect_stage stage);
