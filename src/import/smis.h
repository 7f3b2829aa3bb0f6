// SMIS data files (code 21, keyword SMIS; known by the extension ".MRD"): a 512-byte header,
// complex float samples, and a text tail of colon keywords after them.
#pragma once

#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

constexpr int SMIS_HEADER_BYTES = 512;

int SMIS_Parm(HWND owner, std::FILE* input, cdff_header& header);
// Leaves the input right after the last sample read, where the tail begins.
int SMISData(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
             int64_t& nan_values);
// Reads the tail from where the input stands; 0 when there is none or ":VAR_ARRAY" runs out of
// values at the end of the file.
int SMIS_Tail(HWND owner, std::FILE* input, cdff_header& header);

int translate_smis(import_job& job);
