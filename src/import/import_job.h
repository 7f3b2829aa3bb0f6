// One import as a translator sees it: the input, its parts and companions, the scratch files, the
// record it fills and the output's name, which the translator may change.
#pragma once

#include <cstdint>
#include <cstdio>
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
    char* out_path = nullptr;       // the output path (IMPORT_PATH_SIZE); the translator may rename it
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

    // Opens `name` in the input's folder (in any letter case) and keeps it for the clean-up.
    std::FILE* open_companion(const std::string& file_name, const char* mode);
    // Closes the input (a format that reads only its companions).
    void close_input();
};

// Gives the output a new file name in the output's own folder; false, nothing changed, when the
// path would not fit the caller's buffer.
bool rename_output(import_job& job, const std::string& file_name);
// The new output names of data sets kept in folders: "$" + the name and extension of the folder
// `levels` above the input (1 or 2), or of the input itself (0). False when the input path has
// too few levels.
bool rename_output_after_folder(import_job& job, int levels);
