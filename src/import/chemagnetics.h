// Chemagnetics data: type 3 experiment folders (code 36), a data file beside the text files proc,
// acq and, optionally, acq_2; and type 2 (code 35), a data file d beside the text file pb.
#pragma once

#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"

// What the parameter stage of one translation leaves for its data stage.
struct chemagnetics_state {
    bool float_samples = false;     // 32-bit floats, else 32-bit integers
    bool newer_parameters = false;  // pb names its channel with ch and sf (type 2)
    // The words that choose float_samples as their files give them (type 3 proc's datatype, type
    // 2 pb's stat), for the check once the file is read.
    std::string datatype, stat;
    bool datatype_seen = false, stat_seen = false;
};

// The parameter stages: 1, or 0 with the reason in `why` (empty when a warning gave it). The
// type-3 stage sets the order of the parts (`ri_order`). Here and in the data stages, values
// that are not numbers are added to `nan_values`.
int CHEMAG3_Parm(std::FILE* proc, std::FILE* acq, std::FILE* acq_2, cdff_header& header, std::string& why,
                 chemagnetics_state& chem, int16_t& ri_order, int64_t& nan_values);
int CHEMAG_Parm(std::FILE* pb, cdff_header& header, std::string& why, chemagnetics_state& chem,
                int64_t& nan_values);
// The data stages: the samples into the scratch files; values the file does not hold read as 0,
// with a warning that names `path`. 1, or 0 after a warning.
int CHEMAG3_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
                 const std::string& path, chemagnetics_state& chem, int64_t& nan_values);
int CHEMAG_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, const cdff_header& header,
                const std::string& path, chemagnetics_state& chem, int64_t& nan_values);

// Translators of codes 36 and 35.
int translate_chemagnetics3(import_job& job);
int translate_chemagnetics2(import_job& job);
