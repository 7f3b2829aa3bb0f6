// Bruker Unix data sets (codes 23 to 26 and 80: raw FIDs of one to three dimensions, also with
// the 24-bit words of SGI systems; code 65: a processed 1r with its 1i): the Bruker folder layout
// with text parameter files, whatever their first line says.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/bruker_params.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "platform/window_handle.h"

// What the parameter files say about the sample words of one translation; every translation
// starts from these values.
struct bruu_words : bruker_acquisition_words {
    int sgi = 0;  // 24-bit SGI words (##ORIGIN= UXNMR/P, or the SGI codes)
    bruker_word_format format() const { return {byte_order != 0, sgi != 0, doubles}; }
};

// data_folder := the folder of `path`; path := `path` cut by two components, with a trailing
// separator (the parent folder). 0 when the path has too few levels.
int16_t BRUU_data_folder(std::string& path, std::string& data_folder);
// The acquisition files of a data set, opened for reading, or null: see bruker_unix.cpp.
std::FILE* BRUU_find_acqus(const std::string& parent, const std::string& data_folder);
std::FILE* BRUU_find_acqu2s(const std::string& parent, const std::string& data_folder);
std::FILE* BRUU_find_acqu3s(const std::string& parent, const std::string& data_folder);
// data folder + "procs", then data folder + "pdata/procs".
std::FILE* BRUU_find_procs(const std::string& data_folder);

// Detection of a ser file: with acqu2s in `folder`, `code` := 28 when it holds X32 records, else
// 80 when acqu3s is there too, else 24; 1 when a code was chosen, else 0.
int BRUU_ser_test(HWND owner, const std::string& folder, int16_t& code);

// The parameter readers; 0 when the file has no first line. Here and in the sample readers below,
// values that are not numbers are added to `nan_values`, the translation's count.
int BRUU_acqus(HWND owner, std::FILE* file, cdff_header& header, bruu_words& words, int64_t& nan_values);
// `dump`: the header dumps are on.
int BRUU_acqu2s(HWND owner, std::FILE* file, cdff_header& header, bool dump, int64_t& nan_values);
int BRUU_acqu3s(HWND owner, std::FILE* file, cdff_header& header, bool dump, int64_t& nan_values);
// OFFSET of dimension `dimension` (1, 2 or 3: procs, proc2s, proc3s) and the title of procs.
void BRUU_procs(HWND owner, std::FILE* file, cdff_header& header, int dimension, int64_t& nan_values);

// The samples: raw (real, imaginary) pairs, and a 1r with its 1i (imaginary parts 0 without one).
// Given `held`, the rows go there instead of the scratch files. A file holding more than the
// counts describe is named (`data_path`) and read as they say.
int BRUUData(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
             cdff_header& header, const bruu_words& words, const std::string& data_path, int64_t& nan_values);
int16_t BRUU_1R_Data(HWND owner, std::FILE* real, std::FILE* imaginary, std::FILE* temp1, std::FILE* temp2,
                     cdff_header& header, const bruu_words& words, int64_t& nan_values);

// The name steps of the detection: a fid beside acqus (27 with X32 records, else 23), a 1r beside
// acqus or procs (65), a ser beside acqu2s (BRUU_ser_test).
int16_t detect_bruker_fid(detect_context& context);
int16_t detect_bruker_1r(detect_context& context);
int16_t detect_bruker_ser(detect_context& context);

// Translators of codes 23 to 26 and 80, and of code 65.
int translate_bruker_unix(import_job& job);
int translate_bruker_1r(import_job& job);
