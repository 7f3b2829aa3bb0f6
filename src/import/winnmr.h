// Bruker WinNMR data sets (codes 49 to 60 and 63): a data file (FID, series or spectrum) and one
// or two parameter files of the same name with other extensions, all in one folder. The dispatch
// opens the files of each code; these routines read them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

// The code of a WinNMR data set from the input's extension and the companions beside it (folder
// + name + extension, any letter case): 1 with `code` set, or 0.
int16_t WinNMR_test(int16_t& code, const std::string& folder, const std::string& name,
                    const std::string& ext);

// The parameters of `code` into the record: `params` is the .PAR, .DIS or .AQS file, `second` the
// .TIT title (codes 53 to 56) or the .FQS file (code 63); either may be null where it is optional.
// `frame` gives the size of the file that holds the samples and whether header dumps are on. 1, or
// 0 after a warning that says why. Here and below, values that are not numbers are added to
// `nan_values`.
int WinNMR_Parm(HWND owner, int16_t code, std::FILE* params, std::FILE* second, cdff_header& header,
                const translation_frame& frame, int64_t& nan_values);
// A text .AQS file: 1 when at least three of ##$TD, ##$AQ_mod and ##$SW_h lines were read.
int WinNMR_acqus(std::FILE* file, cdff_header& header, int64_t& nan_values);
// A text .FQS file: 1 when at least three of the first "$$", ##$TDeff and ##$SW_p lines were read.
int WinNMR_procs(std::FILE* file, cdff_header& header, int64_t& nan_values);

// The samples: 32-bit little-endian floats of `data` (and `second`, the .1I file of codes 50, 54
// and 63) into the scratch files, real parts to temp 1. A file that begins with "demo" is read
// from its fifth byte; values past the end of a file read as 0.0. 1, or 0 after a warning.
int WinNMR_Data(HWND owner, int16_t code, std::FILE* data, std::FILE* second, std::FILE* temp1,
                std::FILE* temp2, cdff_header& header, int64_t& nan_values);

// The detection step on the names beside the input.
int16_t detect_winnmr(detect_context& context);

// Translator of codes 49 to 60 and 63.
int translate_winnmr(import_job& job);
