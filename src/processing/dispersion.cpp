#include "processing/dispersion.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"

int ed_center = 0;
int ed_half_width = 0;
float ed_scale = 0.0f;
fcomplex* ed_vector = nullptr;
long ed_points = 0;
float ed_position = 0.0f;
float ed_width = 0.0f;
float ed_amplitude = 0.0f;

namespace {

constexpr float DEFAULT_WIDTH = 10.0f;

// L(x) with u = (X0 - x) ed_scale. At u = 0 the antisymmetric line is 0, which the quotient would
// not give once (1/W)^2 has run out of range (a very wide line).
float line_at(float x, float position, float width, float amplitude) {
    const float u = (position - x) * ed_scale;
    if (u == 0.0f) return 0.0f;
    const float inverse = 1.0f / width;
    const float denominator = inverse * inverse + u * u;
    return denominator > 0.0f ? amplitude * u / denominator : 0.0f;
}

// The real part at point i, 0 outside the vector (a vector too short to reach past its centre).
float real_at(long i) {
    return i >= 0 && i < ed_points ? ed_vector[i].real() : 0.0f;
}

float misfit_of(float position, float width, float amplitude) {
    const long c = ed_center;
    float sum = 0.0f;
    for (long i = 0; i < ed_half_width; ++i) {
        const float x = static_cast<float>(i);
        if (c - i >= 1) sum += std::fabs(ed_vector[c - i].real() - line_at(-x, position, width, amplitude));
        if (i > 0 && c + i < ed_points)
            sum += std::fabs(ed_vector[c + i].real() - line_at(x, position, width, amplitude));
    }
    return sum;
}

// Subtracts the fitted line from points 1 .. N-1. i runs to N/2 so that the last point of an odd
// count is reached too; for an even count that step touches nothing.
void subtract_line() {
    const long c = ed_center;
    for (long i = 0; i <= ed_points / 2; ++i) {
        const float x = static_cast<float>(i);
        if (c - i > 0) ed_vector[c - i] -= line_at(-x, ed_position, ed_width, ed_amplitude);
        if (i > 0 && c + i < ed_points) ed_vector[c + i] -= line_at(x, ed_position, ed_width, ed_amplitude);
    }
}

// What subtracting the fitted line would change in the summed squares of the real parts of the
// points it touches: below 0 when the line takes away more than it puts in.
double change_of_squares() {
    const long c = ed_center;
    double change = 0.0;
    auto at = [&](long k, float x) {
        const double l = line_at(x, ed_position, ed_width, ed_amplitude), v = ed_vector[k].real();
        change += l * l - 2.0 * v * l;
    };
    for (long i = 0; i <= ed_points / 2; ++i) {
        const float x = static_cast<float>(i);
        if (c - i > 0) at(c - i, -x);
        if (i > 0 && c + i < ed_points) at(c + i, x);
    }
    return change;
}

// The fit window and scale of the current data set; refused unless the zoom region holds the
// centre and the sweep width gives a scale.
outcome set_fit_window() {
    const long n = headerA.points[0];
    ed_center = static_cast<int>(n / 2);
    if (show.zoom_x0 > ed_center || ed_center > show.zoom_x1)
        return refuse_with_box("Zoom region not set around center of spectrum.\nCorrect and repeat.");
    const float sw = headerA.sweep_width[0];
    if (sw == 0.0f || !std::isfinite(sw))
        return refuse_with_box("The sweep width of the 1st dimension is not set.\nCorrect and repeat.");
    ed_half_width = std::max(show.zoom_x1 - ed_center, ed_center - show.zoom_x0);
    ed_scale = static_cast<float>(n) / sw;
    return outcome::done();
}

}  // namespace

float dispersion_line_1(float x, const float* p) {
    return line_at(x, 0.0f, ed_width, p[0]);
}
float dispersion_line_2(float x, const float* p) {
    return line_at(x, 0.0f, p[0], p[1]);
}
float dispersion_line_3(float x, const float* p) {
    return line_at(x, p[0], p[1], p[2]);
}

float dispersion_misfit_1(float* p) {
    return misfit_of(0.0f, ed_width, p[0]);
}
float dispersion_misfit_2(float* p) {
    return misfit_of(0.0f, p[0], p[1]);
}
float dispersion_misfit_3(float* p) {
    return misfit_of(p[0], p[1], p[2]);
}

int fit_dispersion_amplitude(dispersion_minimiser minimiser) {
    float x[1] = {real_at(ed_center + 1)};
    const float x_alt[1] = {real_at(ed_center)};
    if (!minimiser(1, x, x_alt, dispersion_misfit_1)) return 0;
    ed_amplitude = x[0];
    return 1;
}

int fit_dispersion_width(dispersion_minimiser minimiser) {
    const float a = real_at(ed_center + 1);
    float x[2] = {10.0f, a};
    const float x_alt[2] = {5.0f, a / 2.0f};
    if (!minimiser(2, x, x_alt, dispersion_misfit_2)) return 0;
    ed_width = x[0];
    ed_amplitude = x[1];
    return 1;
}

int fit_dispersion_line(dispersion_minimiser minimiser) {
    const float a = real_at(ed_center + 1);
    float x[3] = {0.0f, 10.0f, a};
    const float x_alt[3] = {2.0f, 5.0f, a / 2.0f};
    if (!minimiser(3, x, x_alt, dispersion_misfit_3)) return 0;
    ed_position = x[0];
    ed_width = x[1];
    ed_amplitude = x[2];
    return 1;
}

int remove_dispersion_line(int mode, float width, dispersion_minimiser minimiser) {
    if (!ed_vector || ed_points < 1 || !minimiser) return 0;
    ed_position = 0.0f;
    ed_width = width;
    int fitted = 0;
    if (mode == 1)
        fitted = fit_dispersion_amplitude(minimiser);
    else if (mode == 2)
        fitted = fit_dispersion_width(minimiser);
    else if (mode == 3)
        fitted = fit_dispersion_line(minimiser);
    if (!fitted) return 0;
    // The simplex ends where its start led it, which need not be near the line (a line off the
    // centre, a width far from the start's): a line that would leave the spectrum further from
    // zero than it was is not subtracted.
    if (!(change_of_squares() < 0.0)) return ED_WORSE;
    subtract_line();
    return 1;
}

outcome eliminate_dispersion(int mode, float width, dispersion_minimiser minimiser) {
    const wait_cursor_guard busy;
    if (const outcome window = set_fit_window(); !window) return window;
    ed_points = headerA.points[0];
    bool failed = false;
    long worse = 0;
    const long rows = for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
        if (failed) return;
        ed_vector = row;
        const int done = remove_dispersion_line(mode, width, minimiser);
        failed = done == 0;
        if (done == ED_WORSE) ++worse;
    });
    ed_vector = nullptr;
    if (rows > 0 && worse > 0) {
        const std::string text =
            rows == 1
                ? std::string("The dispersion fit would leave the spectrum worse.\nThe data are unchanged.")
                : formatted_text(
                      "The dispersion fit would leave %ld of %ld spectra worse.\nThose are unchanged.", worse,
                      rows);
        if (worse == rows) return fail_with_box(text.c_str());
        warning_box(text.c_str());
    }
    if (rows <= 0) return outcome::failed("ED: there is no data set to correct.", told_by::status);
    if (failed) return outcome::failed("ED: the dispersion line could not be fitted.", told_by::status);
    return outcome::done();
}

outcome do_eliminate_dispersion(HWND window, const char*, dispersion_minimiser minimiser) {
    int mode = 1;
    double width = DEFAULT_WIDTH;
    if (const char* word = next_command_token(ARG_SEPARATORS)) {
        if (const outcome read = integer_word("ED", word, LONG_MIN, LONG_MAX, &mode); !read) return read;
        if (mode < 1 || mode > 3) return refuse_reply("   ED %s: the mode must be 1, 2 or 3.", word);
        const char* width_word = mode == 1 ? next_command_token(ARG_SEPARATORS) : nullptr;
        // A width no float holds would put infinities into the data.
        if (width_word && !finite_argument(width_word, &width))
            return refuse_reply("   ED %s %s: the width is not a finite number.", word, width_word);
        if (const outcome more = no_word_left("ED"); !more) return more;
    }
    if (const outcome done = eliminate_dispersion(mode, static_cast<float>(width), minimiser); !done)
        return done;
    data_modified = 1;  // else the corrected data could be dropped without the save question
    redraw_after_command(window);
    return outcome::done();
}

void complex_exp_sum(int n, double T, int m, const ComplexD* poles, const ComplexD* amplitudes, double* out) {
    for (int j = 0; j < n; ++j) {
        const double t = static_cast<double>(j) * T / static_cast<double>(n);
        double sum = 0.0;
        for (int k = 0; k < m; ++k) {
            const double f = poles[k].re, s = poles[k].im;
            if (f <= -1e-8) continue;
            const double decay = std::exp(s * t);
            sum += std::fabs(f) < 1e-8 ? decay * amplitudes[k].im : 2.0 * decay * std::sin(f * t);
        }
        out[j] = sum;
    }
}
