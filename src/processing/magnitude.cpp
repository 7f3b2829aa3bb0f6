#include "processing/magnitude.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/reply.h"
#include "data/services.h"
#include "platform/fft.h"
#include "processing/data_walk.h"

void magnitude_vector(fcomplex* v, long n, int take_root) {
    for (long i = 0; i < n; ++i) {
        const float re = v[i].real(), im = v[i].imag();
        const float s = float(re * re) + float(im * im);
        v[i].real(take_root ? std::sqrt(s) : s);
    }
}

outcome calc_magnitude_1D(int take_root) {
    const long n = headerA.points[0];
    if (for_each_row(LEVEL_4D,
                     [&](fcomplex* row, const row_position&) { magnitude_vector(row, n, take_root); }) >= 0)
        return outcome::done();
    return refuse_level("MC not supported in Arrayed Mode level %d", get_arrayed_level());
}

namespace {

outcome magnitude_along(int d, int take_root) {
    static const char* const FUNCTION[] = {"", "", "calc_magnitude_2D", "calc_magnitude_3D", "complex_ft_4D"};
    const line_walk_result r =
        for_each_line(d, [&](fcomplex* line, long m) { magnitude_vector(line, m, take_root); });
    if (const outcome walked =
            line_walk_done(r, d, take_root ? "Magnitude Calculation" : "Power Spectrum", FUNCTION[d]);
        !walked)
        return walked;
    data_modified = 1;
    return outcome::done();
}

}  // namespace

outcome calc_magnitude_2D(int take_root) {
    return magnitude_along(2, take_root);
}
outcome calc_magnitude_3D(int take_root) {
    return magnitude_along(3, take_root);
}
outcome calc_magnitude_4D(int take_root) {
    return magnitude_along(4, take_root);
}

namespace {

bool power_of_two_count(long n) {
    return n >= 1 && (n & (n - 1)) == 0;
}

// The segment average of CPOWSPEC and POWSPEC; point(i) is input point i as a complex value. Null
// after a warning, which `failure` (when given) then holds.
template <class Point>
float* segment_power(const char* name, bool has_data, long n, long m, const float* window, Point point,
                     outcome* failure = nullptr) {
    outcome ignored;
    outcome& failed = failure ? *failure : ignored;
    if (!has_data) {
        failed = fail_with_box(formatted_text("No data when entering %s function", name).c_str());
        return nullptr;
    }
    const long segments = m > 0 ? n / m : 0;
    if (segments <= 0) {
        failed =
            fail_with_box(formatted_text("Wrong window function when entering %s function", name).c_str());
        return nullptr;
    }
    // The transform serves only powers of two; any other length would leave FQ untransformed.
    if (!power_of_two_count(m)) {
        failed = fail_with_box(formatted_text("Segment length must be a power of 2 in %s", name).c_str());
        return nullptr;
    }
    fcomplex* fq = alloc_cvector(m);
    if (!fq) {
        failed = fail_with_box(formatted_text("Error allocating memory for FQ in %s", name).c_str());
        return nullptr;
    }
    float* pw = static_cast<float*>(alloc_mem(sizeof(float) * size_t(m)));
    if (!pw) {
        failed = fail_with_box("Error allocating memory for PW in POWSPEC");
        free_cvector(&fq);
        return nullptr;
    }
    double w2 = double(m);
    if (window) {
        w2 = 0;
        for (long r = 0; r < m; ++r) w2 += double(window[r]) * double(window[r]);
    }
    const double scale = 1.0 / double(segments * m) / w2;
    for (long s = 0; s < segments; ++s) {
        for (long r = 0; r < m; ++r) fq[r] = window ? point(s * m + r) * window[r] : point(s * m + r);
        fftrad2(fq, int32_t(m), -1);
        for (long r = 0; r < m; ++r) {
            const double re = fq[r].real(), im = fq[r].imag();
            pw[r] += float((re * re + im * im) * scale);
        }
    }
    free_cvector(&fq);
    return pw;
}

}  // namespace

float* CPOWSPEC(const fcomplex* data, long n, long m, const float* window) {
    return segment_power("CPOWSPEC", data != nullptr, n, m, window, [data](long i) { return data[i]; });
}

float* POWSPEC(const float* data, long n, long m, const float* window) {
    return segment_power("POWSPEC", data != nullptr, n, m, window,
                         [data](long i) { return fcomplex(data[i], 0.0f); });
}

outcome power_spectrum_fid(fcomplex* v, long n) {
    outcome failure;
    float* pw = segment_power(
        "CPOWSPEC", v != nullptr, n, n, nullptr, [v](long i) { return v[i]; }, &failure);
    if (!pw) {
        warning_box("Cpowspec failed in POWSPEC");
        return failure;
    }
    const long h = n / 2;
    for (long i = 0; i < h; ++i) {
        v[i].real(pw[h + i]);
        v[h + i].real(pw[i]);
    }
    free_mem(pw);
    return outcome::done();
}

namespace {

outcome magnitude_in(int d, int take_root) {
    switch (d) {
        case 1:
            return calc_magnitude_1D(take_root);
        case 2:
            return calc_magnitude_2D(take_root);
        case 3:
            return calc_magnitude_3D(take_root);
        default:
            return calc_magnitude_4D(take_root);
    }
}

// The word after MC or M2: "?" the usage, 1D .. 4D the worker of that dimension (no redraw),
// anything else refused. Nothing when there is no word.
std::optional<outcome> dimension_form(const char* command, const char* usage, int take_root) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) return std::nullopt;
    if (is_word(word, "?") || is_word(word, "/?")) return reply(usage);
    const int d = dimension_word(word);
    if (!d) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "  Illegal argument found - %s", word);
        return refuse_reply("%s", message_buffer);
    }
    if (const outcome more = no_word_left(command); !more) return more;
    // The workers along dimension 1 leave the flag to their caller. A power spectrum squares: a
    // part beyond the float's root overflows, and the set is then kept as it was. A set that holds
    // a NaN or an infinity already is refused with their count, as M2 without a dimension does.
    if (!take_root)
        if (const outcome finite = refuse_nonfinite_in_set(command); !finite) return finite;
    const outcome done = take_root ? magnitude_in(d, take_root)
                                   : keep_points_finite(command, [&] { return magnitude_in(d, 0); });
    if (done && d == 1) data_modified = 1;
    return done;
}

}  // namespace

outcome mc_command(HWND window, const char*) {
    if (const std::optional<outcome> form = dimension_form("MC", "  USAGE: MC [1D / 2D / 3D / 4D]", 1))
        return *form;
    if (const outcome done = calc_magnitude_1D(1); !done) return done;
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome m2_command(HWND window, const char*) {
    if (const std::optional<outcome> form = dimension_form("M2", "  USAGE: M2 [1D / 2D / 3D / 4D]", 0))
        return *form;
    // The power spectrum transforms: a NaN would fill its row.
    if (const outcome finite = refuse_nonfinite_in_set("M2"); !finite) return finite;
    const outcome squared = keep_points_finite("M2", [] {
        if (headerA.domain[0] != 0) return calc_magnitude_1D(0);
        // A decay: its power spectrum, which makes the current slice a spectrum.
        if (const outcome done = power_spectrum_fid(show.cvNMRdata, headerA.points[0]); !done) return done;
        headerA.domain[0] = 1;
        return outcome::done();
    });
    if (!squared) return squared;
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}
