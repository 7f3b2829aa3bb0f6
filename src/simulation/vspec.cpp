#include "simulation/vspec.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/services.h"
#include "platform/random.h"
#include "platform/system.h"
#include "simulation/simulation_file.h"

namespace {

constexpr const char* DEFAULT_SAMPLE = "sample.fs";
constexpr double DECAY = 0.4 * std::numbers::pi;  // per second: a Lorentzian 0.4 Hz wide
constexpr float NOISE_DIVISOR = 13000.0f;
// The lines' phasors are computed afresh this often, so that stepping them by one complex product
// per point never drifts from the direct formula by more than a few units of double rounding.
constexpr long RESYNC_POINTS = 1024;
// Points stepped side by side, each by the fourth power of the per-point step, so that the
// products do not wait on one another.
constexpr int LANES = 4;

fcomplex* vspec_fid = nullptr;
long vspec_points = 0;
bool vspec_reload = true;
char vspec_file_path[PATH_SIZE] = "sample.fs";
int32_t noise_seed = 0;

// A decaying complex signal: amplitude x exp((-DECAY + i 2 pi delta) t), evaluated directly.
struct phasor {
    double re, im;
};
phasor signal_at(double amplitude, double delta, double t) {
    const double magnitude = amplitude * std::exp(-DECAY * t);
    const double phase = 2.0 * std::numbers::pi * delta * t;
    return {magnitude * std::cos(phase), magnitude * std::sin(phase)};
}
// exp((-DECAY + i 2 pi delta) h): the factor that moves the signal on by h seconds.
phasor step_of(double delta, double h) {
    return signal_at(1.0, delta, h);
}
inline phasor times(phasor a, phasor b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Adds the signal at t0 + i h (i = 0..n-1) to the values `out` points apart, both parts through
// `re_sign` and `im_sign`, and at t0 + i h + shift to the imaginary parts when `shift` is not 0
// (then the real parts take the unshifted samples). `out` is the FID as floats, real part first.
struct line_sampling {
    double amplitude, delta, t0, h;
    double shift;  // sequential acquisition: the imaginary part's delay after the real part
};

void add_block(float* out, long first, long count, const line_sampling& s) {
    const phasor advance = step_of(s.delta, s.h * LANES);
    const phasor later = step_of(s.delta, s.shift);
    double re[LANES], im[LANES];
    for (int j = 0; j < LANES; ++j) {
        const phasor z = signal_at(s.amplitude, s.delta, s.t0 + static_cast<double>(first + j) * s.h);
        re[j] = z.re;
        im[j] = z.im;
    }
    const bool sequential = s.shift != 0.0;
    float* p = out + 2 * first;
    long i = 0;
    for (; i + LANES <= count; i += LANES, p += 2 * LANES) {
        for (int j = 0; j < LANES; ++j) {
            p[2 * j] += static_cast<float>(re[j]);
            // The sine half a dwell later, negated.
            p[2 * j + 1] += sequential ? static_cast<float>(-(re[j] * later.im + im[j] * later.re))
                                       : static_cast<float>(im[j]);
        }
        for (int j = 0; j < LANES; ++j) {
            const phasor z = times({re[j], im[j]}, advance);
            re[j] = z.re;
            im[j] = z.im;
        }
    }
    for (int j = 0; i < count; ++i, ++j, p += 2) {
        p[0] += static_cast<float>(re[j]);
        p[1] += sequential ? static_cast<float>(-(re[j] * later.im + im[j] * later.re))
                           : static_cast<float>(im[j]);
    }
}

// One part of a scan as the digitiser gives it: held within its range; a value that is no number
// (lines of opposite infinite amplitude) reads 0.
float digitised(float v) {
    if (v > VSPEC_CLIP) return VSPEC_CLIP;
    if (v < -VSPEC_CLIP) return -VSPEC_CLIP;
    return v == v ? v : 0.0f;
}

outcome report_unusable_sample(const char* path) {
    return fail_with_file_box(
        nullptr, "Sample file %s gives no signal: PW90 and Intensity_per_spin must not be 0.", path);
}

}  // namespace

vspec_acquisition vspec_acquisition_of(const cdff_header& header, float offset) {
    vspec_acquisition a;
    a.points = header.points[0];
    a.sweep_width = header.sweep_width[0];
    a.mode = header.acquisition_mode[0];
    a.offset = offset;
    a.first_point_delay = header.first_point_delay;
    a.gain = header.receiver_gain;
    return a;
}

void add_vspec_line(fcomplex* fid, const vspec_acquisition& acquisition, double hz, double amplitude) {
    if (!fid || acquisition.points <= 0 || acquisition.mode == 0) return;
    double dt = 1.0 / (acquisition.sweep_width == 0 ? 1.0 : std::fabs(acquisition.sweep_width));
    line_sampling s{};
    s.amplitude = amplitude * acquisition.gain;
    s.delta = acquisition.offset - hz;
    if (acquisition.mode == 2) {
        dt /= 2.0;
        s.h = 2.0 * dt;
        s.shift = dt;
    } else {
        s.h = dt;
        s.shift = 0.0;
    }
    s.t0 = acquisition.first_point_delay - 0.7 * dt;
    float* out = reinterpret_cast<float*>(fid);
    for (long first = 0; first < acquisition.points; first += RESYNC_POINTS)
        add_block(out, first, std::min(RESYNC_POINTS, acquisition.points - first), s);
}

outcome read_vspec_sample(fcomplex* fid, cdff_header& header, float offset) {
    std::vector<std::pair<float, float>> transitions;
    vspec_sample_header values;
    const outcome read =
        read_vspec_sample_file(vspec_file_path, header, values,
                               [&](float hz, float intensity) { transitions.emplace_back(hz, intensity); });
    if (!read) return read;
    const float a = values.ebsensitivity * 0.095f * values.concentration / values.intensity_per_spin;
    const float theta = std::numbers::pi_v<float> / 2.0f * header.pulse_length / values.pw90;
    const float b = std::sin(theta) * a;
    if (!std::isfinite(b)) return report_unusable_sample(vspec_file_path);
    const vspec_acquisition acquisition = vspec_acquisition_of(header, offset);
    bool skipped = false;
    for (const auto& [hz, intensity] : transitions) {
        const float amplitude = intensity * b;
        if (std::isfinite(hz) && std::isfinite(amplitude))
            add_vspec_line(fid, acquisition, hz, amplitude);
        else
            skipped = true;
    }
    if (skipped)
        file_warning_box(nullptr, "Sample file %s: transitions that are not finite numbers were skipped.",
                         vspec_file_path);
    return outcome::done();
}

int32_t seed_vspec_noise() {
    const auto seconds = static_cast<uint32_t>(current_utc_time().second);
    uint32_t seed = noise_seed != 0 ? seconds * static_cast<uint32_t>(noise_seed) : seconds;
    while (seed > static_cast<uint32_t>(RANDOM_MAX)) seed /= 3u;
    noise_seed = static_cast<int32_t>(seed);
    return noise_seed;
}

void add_vspec_noise(fcomplex* scan, long n, int32_t gain) {
    seed_random(static_cast<uint32_t>(seed_vspec_noise()));
    const float g = static_cast<float>(gain);
    float v = 1.0f;
    uint32_t last = 100;
    constexpr int SHOWN = 10;
    float shown[SHOWN][2] = {};
    auto draw = [&] {
        const int r = next_random();
        const float size = static_cast<float>(next_random()) * g / NOISE_DIVISOR;
        v = (r & 1) ? size : -size;
        return v;
    };
    for (long i = 0; i < n; ++i) {
        // The whole part of 100 v, wrapped to 32 bits as the seed's product is.
        last = static_cast<uint32_t>(static_cast<int64_t>(100.0f * v));
        const float re = draw();
        const float im = draw();
        scan[i] += fcomplex(re, im);
        if (i < SHOWN) {
            shown[i][0] = re;
            shown[i][1] = im;
        }
    }
    if (get_debug_messages()) {
        std::string text(64, '\0');
        text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "seed = %d\n", noise_seed)));
        char row[96];
        for (long i = 0; i < std::min<long>(n, SHOWN); ++i) {
            std::snprintf(row, sizeof row, "% 2d % 5.3f   % 2d % 5.3f\n", static_cast<int>(i + 1),
                          static_cast<double>(shown[i][0]), static_cast<int>(i + 1),
                          static_cast<double>(shown[i][1]));
            text += row;
        }
        warning_box(text.c_str());
    }
    const uint32_t a = static_cast<uint32_t>(next_random());
    const uint32_t b = static_cast<uint32_t>(next_random());
    noise_seed = static_cast<int32_t>(last * a * b);
}

void add_vspec_scan(fcomplex* data, fcomplex* scan, const fcomplex* fid, long n, int32_t gain) {
    std::copy(fid, fid + n, scan);
    add_vspec_noise(scan, n, gain);
    for (long i = 0; i < n; ++i) data[i] += fcomplex(digitised(scan[i].real()), digitised(scan[i].imag()));
}

bool wait_ms(int milliseconds) {
    clear_Q_key();
    const int64_t start = monotonic_milliseconds();
    for (;;) {
        const int64_t left = milliseconds - (monotonic_milliseconds() - start);
        if (left <= 0) return false;
        // In short steps, so that the abort key ends a long recycle delay.
        wait_milliseconds(static_cast<int>(std::min<int64_t>(left, 50)));
        if (is_Q_key_down()) return true;
    }
}

bool wait_seconds(float seconds) {
    const float whole = std::trunc(seconds);
    int milliseconds = 0;
    if (whole >= static_cast<float>(INT_MAX / 1000))
        milliseconds = INT_MAX;
    else if (whole > 0)
        milliseconds = static_cast<int>(whole) * 1000;
    return wait_ms(milliseconds);
}

void zero_cvector(fcomplex* vector, long n) {
    if (vector && n > 0) std::fill(vector, vector + n, fcomplex(0.0f, 0.0f));
}

fcomplex* vspec_sample_for(long n) {
    if (vspec_fid && vspec_points != n) vspec_reload = true;
    if (vspec_reload || !vspec_fid) {
        free_vspec_sample();
        vspec_reload = true;
        vspec_fid = alloc_cvector(n);
        if (!vspec_fid) {
            warning_box("Could not allocate memory for  FID!");
            return nullptr;
        }
        vspec_points = n;
    }
    return vspec_fid;
}

outcome build_vspec_sample(cdff_header& header, float offset) {
    if (!vspec_fid) return outcome::failed("The sample FID has no memory.", told_by::status);
    zero_cvector(vspec_fid, vspec_points);
    if (header.points[0] == vspec_points)
        if (const outcome read = read_vspec_sample(vspec_fid, header, offset); !read) return read;
    vspec_reload = false;
    return outcome::done();
}

void set_vspec_reload() {
    vspec_reload = true;
}
bool vspec_reload_pending() {
    return vspec_reload;
}

const char* get_vspec_file_path() {
    return vspec_file_path;
}
void set_vspec_file_path(const char* path) {
    std::snprintf(vspec_file_path, sizeof vspec_file_path, "%s", path ? path : "");
}

int get_vspec_sample(HWND window) {
    char kept[PATH_SIZE];
    std::memcpy(kept, vspec_file_path, sizeof kept);
    char name[PATH_SIZE] = "SAMPLE.FS";
    if (!open_file_dialog(window, vspec_file_path, name)) {
        std::memcpy(vspec_file_path, kept, sizeof kept);
        return 0;
    }
    if (strcasecmp(kept, vspec_file_path) != 0) vspec_reload = true;
    return 1;
}

void free_vspec_sample() {
    if (vspec_fid) free_cvector(&vspec_fid);
    vspec_fid = nullptr;
    vspec_points = 0;
}

void reset_vspec_state() {
    free_vspec_sample();
    vspec_reload = true;
    set_vspec_file_path(DEFAULT_SAMPLE);
    noise_seed = 0;
}
