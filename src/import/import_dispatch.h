// The per-format dispatch: what a translator is given for one import, and the road from a format
// code to its new output name, its companion files and the translator that handles it, as the
// format's registration record (import/format_record.h) gives them.
#pragma once

#include <any>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_files.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "platform/window_handle.h"

// The most companions one format needs beside its input.
constexpr int MAX_FORMAT_COMPANIONS = 4;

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
    // Where a translator may put its samples as complex rows instead of in temp files 1 and 2;
    // null when its driver takes them from the scratch files alone.
    import_sample_rows* rows = nullptr;
    cdff_header* header = nullptr;  // the record this translation fills, its driver's own
    translation_frame frame;        // what the translation knows beside the record
    std::string keyword;
    char* message = nullptr;  // the caller's message buffer (IMPORT_MESSAGE_SIZE)
    std::string companion;    // a header companion found by the detection
    std::vector<std::FILE*> companions;
    // The companions the dispatch opened for the format, in the order of its companion row; null
    // for an optional one that is not there.
    std::FILE* format_files[MAX_FORMAT_COMPANIONS] = {};

    // What this translation keeps of its file from the format's test to its data reader: one
    // record of each type the translator asks for, made at its start values on first use and gone
    // with the job. Nothing of one translation reaches the next, in this thread or another.
    std::deque<std::any> records;

    // Opens `name` in the input's folder (in any letter case) and keeps it for the clean-up.
    std::FILE* open_companion(const std::string& file_name, const char* mode);
    // Closes the input (a format that reads only its companions).
    void close_input();
    // This translation's record of type `Record`.
    template <class Record>
    Record& record() {
        for (std::any& kept : records)
            if (Record* found = std::any_cast<Record>(&kept)) return *found;
        return std::any_cast<Record&>(records.emplace_back(std::in_place_type<Record>));
    }
};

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

// Gives the output a new file name in the output's own folder; false, nothing changed, when the
// path would not fit the caller's buffer.
bool rename_output(import_job& job, const std::string& file_name);
// The new output names of data sets kept in folders: "$" + the name and extension of the folder
// `levels` above the input (1 or 2), or of the input itself (0). False when the input path has
// too few levels.
bool rename_output_after_folder(import_job& job, int levels);

// Prepares and runs the translation of `job.code`: the new output name and the companions of the
// format, then its translator. Codes that have nothing to be translated into are refused with a
// text in the message buffer; a code without a translator in this build fails with a warning.
int run_translator(import_job& job);
