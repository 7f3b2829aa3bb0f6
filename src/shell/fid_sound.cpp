// The FID as sound (see fid_sound.h).
#include "shell/fid_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/dataset.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "platform/system.h"

namespace {

// The low byte goes first because WAV fields are little-endian; shifting makes the result
// independent of the machine's byte order.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

bool write_wav(const char* path, const std::string& bytes) {
    replacing_file out(path, false);
    std::FILE* f = out.open();
    if (!f) return false;
    // A short write returns before commit(), so an incomplete file is reported as a failure and
    // never committed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
    return out.commit() != 0;
}

}  // namespace

std::vector<uint8_t> fid_samples(const fcomplex* slice, long n) {
    // Both extremes start at 0, so 0 is always inside the range: for an all-positive slice the
    // minimum stays 0 and the step is max / 256.
    float max = 0, min = 0;
    for (long i = 0; i < n; ++i) {
        max = std::max(max, slice[i].real());
        min = std::min(min, slice[i].real());
    }
    // With real parts from -1 to 3 the step is 4 / 256 = 0.015625, so 3 becomes sample 192 and -1
    // becomes 64.
    const float step = (max - min) / 256.0f;
    std::vector<uint8_t> samples(static_cast<size_t>(n), 0);
    // An all-zero slice would divide by 0 below, and a range that is not finite gives no usable
    // step; both return the zero samples.
    if (step == 0 || !std::isfinite(step)) return samples;
    for (long i = 0; i < n; ++i) {
        // The loudest point reaches 256 steps: held at the top sample rather than wrapped to 0.
        const float level = std::fabs(slice[i].real() / step);
        samples[size_t(i)] = static_cast<uint8_t>(level >= 255.0f ? 255 : static_cast<int>(level));
    }
    return samples;
}

std::string wav_bytes(const std::vector<uint8_t>& samples, uint32_t rate) {
    const auto data_size = static_cast<uint32_t>(samples.size());
    std::string out;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. The last byte is for padding.
    out.reserve(44 + samples.size() + 1);
    out += "RIFF";
    // This size counts everything after itself, including the pad byte, while the data chunk's own
    // size leaves the pad out. Five samples give 4 + 24 + 8 + 5 + 1 = 42 here and 5 there.
    put32(out, 4 + 24 + 8 + data_size + (data_size & 1));
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1);     // PCM
    put16(out, 1);     // mono
    put32(out, rate);  // samples per second
    put32(out, rate);  // bytes per second
    put16(out, 1);     // block alignment
    put16(out, 8);     // bits per sample
    out += "data";
    put32(out, data_size);
    out.append(reinterpret_cast<const char*>(samples.data()), samples.size());
    if (data_size & 1) out += '\0';  // chunks are padded to an even length
    return out;
}

outcome plafid(HWND, const fcomplex* slice) {
    const long n = headerA.points[0];
    if (!slice || n <= 0) return outcome::failed("FP: there is no FID to play.", told_by::status);
    const double rate = 2.0 * static_cast<double>(headerA.sweep_width[0]);
    // Written as a negation so that a NaN sweep width is refused too. The upper bound is the
    // largest uint32_t, because the rate is cast to that type below.
    if (!(rate >= 1.0) || rate > 4294967295.0) {
        return fail_with_box(
            formatted_text("A sweep width of %g Hz gives no sample rate:\nthe FID is not played.",
                           double(headerA.sweep_width[0]))
                .c_str());
    }
    char folder[PATH_SIZE], path[PATH_SIZE];
    split_path(path_now(temp_file_path), folder, nullptr, nullptr);
    if (const outcome composed = compose_command_path(path, {folder, "fid.wav"}); !composed) return composed;
    const bool written = write_wav(path, wav_bytes(fid_samples(slice, n), static_cast<uint32_t>(rate)));
    const outcome played =
        written ? outcome::done() : fail_with_box("Cannot open WAVE file in plafid function of SOUND module");
    play_wav_file(path);
    return played;
}

outcome play_fid_command(HWND window, const char*) {
    return plafid(window, show.cvNMRdata);
}
