// Bruker XWinNMR and TopSpin data sets (codes 70 and 71): raw fid and ser, processed 1r + 1i
// and 2rr, with the text parameter files of their folder tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "import/import_detect.h"
#include "import/import_dispatch.h"

// What the path of a data file says about its data set.
struct xwin_set {
    bool processed = false;  // 1r, 1i, 2rr (else fid, ser)
    bool two_d = false;      // ser, 2rr
    std::string experiment;  // the experiment folder's name
    std::string processing;  // "." + the processing folder's name, empty for raw data
};

// 0 not this format; 1 XWIN-NMR parameter files; 2 TopSpin parameter files. Fills `found` (when
// given) with what the path says. Opens nothing that stays open.
int XWIN_test(const char* path, xwin_set* found = nullptr);
// The version check on the first line of an open parameter file: 0, 1 or 2 as above.
int XWIN_version(std::FILE* file);

// The detection step on the input path: 70 or 71, else 0.
int16_t detect_xwin(detect_context& context);

// Translator of codes 70 and 71.
int translate_xwin(import_job& job);
