// FP: the FID made audible. The real parts of a slice become 8-bit samples (the rectified signal,
// 256 steps over the range from the smallest to the largest real part, both counted from 0),
// written as a mono PCM WAV file "fid.wav" in the temporary-file folder at 2 x SW samples per
// second, and played without waiting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Writes and plays the n points of `slice` (n = points of dimension 1). Done when the file was
// written; failed with a warning box when it could not be, or when the sweep width gives no sample
// rate.
outcome plafid(HWND window, const fcomplex* slice);
// The command FP on the current slice.
outcome play_fid_command(HWND window, const char* word);

// The samples of n points: |real / step| truncated, held at 255 (all 0 when the range is 0).
std::vector<uint8_t> fid_samples(const fcomplex* slice, long n);
// The whole WAV file of `samples` at `rate` samples per second.
std::string wav_bytes(const std::vector<uint8_t>& samples, uint32_t rate);
