// Varian experiment folders (code 22): a fid of one or two dimensions, or a processed spectrum
// (phasefile), with the parameter list procpar and the title file text beside it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"
#include "import/import_files.h"

// The headers of one translation's file: the parameter stage reads the file header, the data stage
// the block headers.
struct varian_file_header {
    int32_t blocks = 0;
    int32_t traces = 0;
    int32_t values = 0;  // a trace's values, real and imaginary counted apart
    int32_t value_bytes = 0;
    int32_t trace_bytes = 0;
    int32_t block_bytes = 0;
    int16_t version = 0;
    int16_t status = 0;
    int32_t headers_per_block = 0;
};

struct varian_block_header {
    int16_t scale = 0;
    int16_t status = 0;
    int16_t index = 0;
    int16_t mode = 0;
    int32_t scans = 0;
    float left_phase = 0, right_phase = 0, level = 0, tilt = 0;
};

struct varian_state {
    varian_file_header file;
    varian_block_header block;
    bool indirect = false;  // procpar gives the increments (ni above 1) of an indirect dimension
};

// The parameter stage: the file header of `input` (whose path is `path`), then procpar, then the
// title from `text` (null: none). 0 on failure, with the reason in `why`. Here and in the other
// stages, values that are not numbers are added to `nan_values`.
int VARU_Parm(std::FILE* input, std::FILE* procpar, std::FILE* text, cdff_header& header,
              const std::string& path, std::string& why, varian_state& varian, int64_t& nan_values);
// Reads procpar into the record: 1, or 0 with the reason in `why`. `indirect` (when given) says
// whether procpar gives an indirect dimension's increments (ni above 1).
int VARU_procpar(std::FILE* procpar, cdff_header& header, std::string& why, int64_t& nan_values,
                 bool* indirect = nullptr);
// The title: up to 16 lines of `text` joined, at most 80 characters. 0 when it has no first line.
int VARU_text(std::FILE* text, cdff_header& header);
// Reads the header(s) of the block at the file's position; 0 when the file ends first.
int VARU_block_header(std::FILE* input, varian_state& varian, int64_t& nan_values);
// The data stage: the values of every block into `held` as rows of complex points, or into the
// scratch files when `held` is null (or the file does not hold its first trace whole). A file that
// ends early keeps its complete traces, with a warning. 0 on failure, with the reason in `why`
// unless a warning has given it.
int VARUData(std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
             cdff_header& header, const std::string& path, std::string& why, varian_state& varian,
             int64_t& nan_values);

// Translator of code 22.
int translate_varian(import_job& job);
