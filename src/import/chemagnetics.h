// Chemagnetics data: type 3 experiment folders (code 36), a data file beside the text files proc,
// acq and, optionally, acq_2; and type 2 (code 35), a data file d beside the text file pb.
#pragma once

#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"

// The parameter stages: 1, or 0 with the reason in `why` (empty when a warning gave it).
int CHEMAG3_Parm(std::FILE* proc, std::FILE* acq, std::FILE* acq_2, cdff_header& header, std::string& why);
int CHEMAG_Parm(std::FILE* pb, cdff_header& header, std::string& why);
// The data stages: the samples into the scratch files; values the file does not hold read as 0,
// with a warning that names `path`. 1, or 0 after a warning.
int CHEMAG3_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
                 const std::string& path);
int CHEMAG_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
                const std::string& path);

// Translators of codes 36 and 35.
int translate_chemagnetics3(import_job& job);
int translate_chemagnetics2(import_job& job);
