// The per-format dispatch: what a translator is given for one import, and the table that leads
// from a format code to the translator that handles it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_probe.h"
#include "platform/window_handle.h"

// One import as a translator sees it. Every stream it opens through `open_companion` is closed
// by the driver's clean-up.
struct import_job {
    HWND owner = nullptr;
    int16_t code = 0;            // a translator may refine it (the result of the import)
    std::FILE* input = nullptr;  // may be closed, or replaced by a companion that takes its place
    import_probe* probe = nullptr;
    std::string path;               // the full input path
    std::string folder, name, ext;  // its parts: folder with separator, name, extension with dot
    char* out_path = nullptr;       // the caller's output path (IMPORT_PATH_SIZE); may be renamed
    std::string temp_path;          // the temporary-file path; its folder holds the scratch files
    std::FILE* temp1 = nullptr;
    std::FILE* temp2 = nullptr;
    std::FILE* scratch = nullptr;
    cdff_header* header = nullptr;
    std::string keyword;
    char* message = nullptr;  // the caller's message buffer (IMPORT_MESSAGE_SIZE)
    std::string companion;    // a header companion found by the detection
    std::vector<std::FILE*> companions;

    // Opens `name` in the input's folder (in any letter case) and keeps it for the clean-up.
    std::FILE* open_companion(const std::string& file_name, const char* mode);
};

// A translator: reads the parameters into `job.header` and the samples into the scratch files.
// Nonzero on success; on failure it has reported the reason itself.
using translate_fn = int (*)(import_job& job);

struct translator_entry {
    int16_t first_code, last_code;
    translate_fn translate;
};

// Test seam: a format that tests supply. While set, `code` runs `translate`, and a file that no
// test of the detection chain accepts is taken as `code` instead of being refused. {0, null}
// switches it off.
struct test_format {
    int16_t code = 0;
    translate_fn translate = nullptr;
};
void set_test_format(test_format format);
const test_format& get_test_format();

// Gives the output a new file name in the output's own folder; false, nothing changed, when the
// path would not fit the caller's buffer.
bool rename_output(import_job& job, const std::string& file_name);
// The new output names of data sets kept in folders: "$" + the name and extension of the folder
// `levels` above the input (1 or 2), or of the input itself (0). False when the input path has
// too few levels.
bool rename_output_after_folder(import_job& job, int levels);

// Runs the translator of `job.code`. A code without a translator in this build fails with a
// warning.
int run_translator(import_job& job);
