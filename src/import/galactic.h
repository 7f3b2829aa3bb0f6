// Galactic SPC files (code 37), the first trace of a file: the old format (version byte "M"), the
// new little-endian format ("K", with or without a log block) and the new big-endian format ("L").
// NMR values travel in spare header fields (an experiment code, the spectrometer frequency in Hz),
// in the log text (kind 3), and for phased spectra in a companion file of the same name with the
// extension ".img" that holds the imaginary parts and the phase ramp to undo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

// What one translation knows of its file, from the test to the data reader; every translation
// starts from the start values.
struct galactic_state {
    int kind = 0;  // 0 none, 1 old "M", 2 "K" without log block, 3 "K" with one, 4 "L"
    unsigned char header[512] = {};
    unsigned char companion[512] = {};
    int64_t file_size = 0;
    int real_reverse = 0;
    int imaginary_reverse = 0;
    // What a kind-3 log said: SW_HZ given, the offset it gave (Hz), and a FID to be conjugated.
    int log_sweep_width = 0;
    double log_offset = 0;
    int conjugate = 0;
    // Why the translation was refused.
    std::string reason;

    bool operator==(const galactic_state&) const = default;
};

// True for the first bytes of a zip archive, whose second byte "K" is no SPC version.
bool is_zip_archive(const unsigned char* bytes, size_t n);
// 1 for an SPC file: sets the kind and keeps the main header.
int GALACTIC_test(HWND window, std::FILE* file, galactic_state& galactic);
// Fills the header; 1, or 0 (kind 0, or a refusal with its reason in a warning).
int GALACTIC_parm(HWND window, std::FILE* file, cdff_header& header, galactic_state& galactic);
// The first trace into the scratch files; `folder` and `name` (without extension) find the
// companion. 1, or 0.
int GALACTIC_data(HWND window, std::FILE* file, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                  const std::string& folder, const std::string& name, galactic_state& galactic);

void GALACTIC_experiment_code(float code, cdff_header& header, galactic_state& galactic);
// The log text of a kind-3 file: 1, or 0 when it cannot be read.
int GALACTIC_params(std::FILE* file, cdff_header& header, galactic_state& galactic);
// `date` from the new header's packed date.
void GALACTIC_date(cdff_header& header, galactic_state& galactic);
// The companion's header; 1, or 0 for an unknown version byte or a short file.
int read_new_header(std::FILE* companion, galactic_state& galactic);
// word x 2^exponent / 2^32.
double GALACTIC_scale(int32_t word, int exponent);
// The old format's words: the two 16-bit halves exchanged, as a signed integer.
double GALACTIC_swap_halves(uint32_t word);
// Undoes the companion's phase ramp (layout 1 old, 2 new) on n points.
void GALACTIC_rephase(int layout, int32_t n, float* reals, float* imaginaries, galactic_state& galactic);

// The translator of code 37 and its step in the detection chain.
int translate_galactic(import_job& job);
int16_t detect_galactic(detect_context& context);
