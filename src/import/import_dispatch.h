// The per-format dispatch: the road from a format code to its new output name, its companion files
// and the translator that handles it, as the format's registration record (import/format_record.h)
// gives them. What a translator is given is the job (import/import_job.h).
#pragma once

#include <cstdint>

#include "import/import_job.h"

// What a driver hands to a translator besides the code: the input's full path and its parts and
// the header companion that the detection kept (from `context`), the open input's probe and the
// scratch files.
void hand_over_input(import_job& job, const detect_context& context, import_probe& probe,
                     const import_scratch_files& scratch);

// A translator: reads the parameters into `job.header` and the samples into the scratch files.
// Nonzero on success; on failure it has reported the reason itself.
using translate_fn = int (*)(import_job& job);

// Test seam: a format that tests supply. While set, the codes `code` to `last_code` (just `code`
// when 0) run `translate` and count as available to the detection. {} switches it off.
struct test_format {
    int16_t code = 0;
    translate_fn translate = nullptr;
    int16_t last_code = 0;
};
void set_test_format(test_format format);

// True when this build can import `code`: it has a translator, or the driver converts it as a
// native file. The detection gives no code that it cannot import.
bool format_available(int code);

// Prepares and runs the translation of `job.code`: the new output name and the companions of the
// format, then its translator. Codes that have nothing to be translated into are refused with a
// text in the message buffer; a code without a translator in this build fails with a warning.
int run_translator(import_job& job);
