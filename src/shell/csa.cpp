// The CSA powder pattern (see csa.h).
#include "shell/csa.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"

namespace {

// Display switch, separate from the buffer: "off" clears it and keeps the pattern, while free_CSA
// drops the pattern and leaves the switch alone.
int CSA_on = 0;
// Owned here: allocated in compute_and_show, released by free_CSA, and CSA_points long.
fcomplex* CSA_pattern = nullptr;
long CSA_points = 0;
// Used when the next pattern is computed; changing them does not alter one already made. reset_CSA
// repeats these start values, so the two places must agree.
float sigma_xx = 3.0f, sigma_yy = 0.0f, sigma_zz = -55.0f;
float CSA_width = 40.0f;
// No sub-word sets this; it scales the weight of every line in calc_CSA.
float CSA_amplitude = 1000.0f;

constexpr const char* SEPARATORS = " \r\n";
// The angle steps as single-precision values, the angles themselves in double precision.
constexpr double THETA_STEP = static_cast<double>(0.01f);
// With these steps theta takes 315 values below pi and phi takes 63 below 2 pi, so calc_CSA adds
// 19845 lines to every point. Halving both steps would about quadruple the work.
constexpr double PHI_STEP = static_cast<double>(0.1f);
constexpr float PI_F = 3.14159265358979f;

constexpr const char* CSA_USAGE = "  -- Useage: csa <sigma_xx> <sigma_yy> <sigma_zz> <width>";

// The usage asked for with "?".
outcome usage() {
    to_command_line(CSA_USAGE);
    end_wait_cursor();
    return outcome::replied();
}

// The usage after words that do not make a command.
outcome refuse_usage() {
    end_wait_cursor();
    return refuse_reply("%s", CSA_USAGE);
}

// A new pattern for the data set as it is now, shown at the next paint. 0 when memory is short.
outcome compute_and_show(HWND window) {
    // The old pattern goes first, so the two are not held at once and a failure below leaves none.
    free_CSA();
    const long n = headerA.points[0];
    // Null covers both an empty data set and a failed allocation; n tells them apart in the reply.
    CSA_pattern = n > 0 ? alloc_cvector(n) : nullptr;
    if (!CSA_pattern)
        return n > 0 ? outcome::failed("CSA: not enough memory for the pattern.")
                     : refuse_reply("   CSA: there is no data set to draw the pattern over.");
    CSA_points = n;
    CSA_on = 1;
    // calc_CSA adds to the real parts it finds, so the new buffer has to start at zero.
    for (long i = 0; i < n; ++i) CSA_pattern[i] = fcomplex(0, 0);
    calc_CSA(sigma_xx, sigma_yy, sigma_zz, CSA_amplitude, CSA_width, CSA_pattern, n);
    redraw_after_command(window);
    return outcome::done();
}

// One parameter from the next word: refused when it is missing or no finite number.
outcome set_named(float* parameter) {
    const char* value = next_command_token(SEPARATORS);
    if (!value) return refuse_usage();
    // The limits admit the whole finite float range, negative values included.
    return number_word("CSA", value, -FLT_MAX, FLT_MAX, parameter);
}

// A named parameter: its value and no word after it, kept only when both are so.
outcome set_one(const sub_word& s, float* parameter) {
    // The value is read into a local and stored only after the check for surplus words, so "csa
    // width 20 30" leaves the width as it was. Nothing is recomputed here; the new value shows
    // after the next "csa on".
    const std::string label = sub_word_label("CSA", s);
    const char* word = next_command_token(SEPARATORS);
    if (!word) return refuse_usage();
    float value = 0;
    if (const outcome read = number_word(label.c_str(), word, -FLT_MAX, FLT_MAX, &value); !read) return read;
    if (const outcome more = no_word_left(label.c_str(), SEPARATORS); !more) return more;
    *parameter = value;
    return outcome::done();
}

enum CSA_sub_word_code {
    CSA_USAGE_WORD,
    CSA_OFF,
    CSA_ON,
    CSA_CLEAR,
    CSA_SIGMA_XX,
    CSA_SIGMA_YY,
    CSA_SIGMA_ZZ,
    CSA_WIDTH
};

using enum sub_word_takes;
// The takes mark decides who checks for surplus words: do_csa does it for the words marked
// nothing, set_one for those marked numbers.
constexpr sub_word CSA_SUB_WORDS[] = {
    {{"?", "/?"}, CSA_USAGE_WORD, nothing, ""},
    {{"off"}, CSA_OFF, nothing, ""},
    {{"on"}, CSA_ON, nothing, ""},
    {{"clear"}, CSA_CLEAR, nothing, ""},
    {{"sigma_xx"}, CSA_SIGMA_XX, numbers, "10"},
    {{"sigma_yy"}, CSA_SIGMA_YY, numbers, "10"},
    {{"sigma_zz"}, CSA_SIGMA_ZZ, numbers, "-10"},
    {{"width"}, CSA_WIDTH, numbers, "20"},
};

// Adds one orientation's line (centre c, weight w) to every point: the hot loop, written so that
// the compiler can work on several points at once.
void add_line(float* real_parts, const float* hz, long n, float w, float width2, float c) {
    // A Lorentzian: w / width2 at the centre and half of that where the distance equals the width.
    // With a width of 40 the divisor is 1600 at the centre and 3200 at 40 away, so the width is
    // the half width at half height.
    for (long i = 0; i < n; ++i) {
        const float d = hz[i] - c;
        real_parts[i] += w / (width2 + d * d);
    }
}

}  // namespace

// Sums one Lorentzian line per orientation over a grid of theta and phi. The result is added to
// the real parts of the pattern, and the imaginary parts are kept. Frequency, sweep width and
// offset come from headerA, so the pattern fits the data set loaded at the time of the call.
void calc_CSA(float sxx, float syy, float szz, float amplitude, float width, fcomplex* pattern, long n) {
    if (!pattern || n <= 0) return;
    const float F = headerA.frequency[0];
    std::vector<float> hz(static_cast<size_t>(n)), sum(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        // The position of each point is the same for all orientations, so it is worked out once
        // before the loops.
        hz[size_t(i)] = point_to_hz(static_cast<float>(i), headerA.sweep_width[0], static_cast<int>(n),
                                    headerA.offset[0]);
        // The real parts are gathered into a plain float array, so that add_line runs over
        // adjacent values; the last loop writes them back.
        sum[size_t(i)] = pattern[i].real();
    }
    const float width2 = width * width;
    for (double theta = 0; theta < M_PI; theta += THETA_STEP) {
        const float s = static_cast<float>(std::sin(theta));
        const float ct = static_cast<float>(std::cos(theta));
        // The factor sin(theta) weighs each orientation by the area it stands for on the sphere:
        // rings near the poles are small, and at theta 0 the weight is zero.
        const float w = s / PI_F * amplitude;
        const float zz = ct * ct * szz;
        const float s2 = s * s;
        for (double phi = 0; phi < 2 * M_PI; phi += PHI_STEP) {
            const float cp = static_cast<float>(std::cos(phi));
            const float sp = static_cast<float>(std::sin(phi));
            const float xx = cp * cp * sxx * s2;
            const float yy = sp * sp * syy * s2;
            // The shielding along this direction is xx + yy + zz. At theta = pi/2 and phi = 0 only
            // sigma_xx counts: with 3 the centre is -F * (1 - 3) = 2F, or 200 for an F of 100.
            const float c = -F * (1.0f - xx - yy - zz);
            add_line(sum.data(), hz.data(), n, w, width2, c);
        }
    }
    for (long i = 0; i < n; ++i) pattern[i] = fcomplex(sum[size_t(i)], pattern[i].imag());
}

outcome do_csa(HWND window, const char*) {
    const char* word = next_command_token(SEPARATORS);
    if (!word) return refuse_usage();
    // Sub-words are tried first; any other word must be the first number of the positional form.
    if (const sub_word* s = find_sub_word(CSA_SUB_WORDS, word)) {
        if (s->takes == nothing)
            if (const outcome more = no_word_after("CSA", *s, SEPARATORS); !more) return more;
        switch (s->code) {
            case CSA_USAGE_WORD:
                return usage();
            case CSA_OFF:
                // The pattern stays in memory, but "csa on" computes a new one instead of showing
                // it again.
                CSA_on = 0;
                return outcome::done();
            case CSA_ON:
                return compute_and_show(window);
            case CSA_CLEAR:
                // Only the three sigmas are zeroed; the width, the amplitude and a pattern already
                // drawn stay.
                sigma_xx = sigma_yy = sigma_zz = 0;
                return outcome::done();
            case CSA_SIGMA_XX:
                return set_one(*s, &sigma_xx);
            case CSA_SIGMA_YY:
                return set_one(*s, &sigma_yy);
            case CSA_SIGMA_ZZ:
                return set_one(*s, &sigma_zz);
            case CSA_WIDTH:
                return set_one(*s, &CSA_width);
        }
    }
    // The positional form: each value is kept as soon as it is read.
    if (const outcome read = number_word("CSA", word, -FLT_MAX, FLT_MAX, &sigma_xx); !read) return read;
    // The order is that of the usage text, after sigma_xx: "csa 3 0 -55 40". With "csa 3 0" the
    // first two values are already stored when the missing third brings the usage reply.
    for (float* parameter : {&sigma_yy, &sigma_zz, &CSA_width})
        if (const outcome read = set_named(parameter); !read) return read;
    if (const outcome more = no_word_left("CSA", SEPARATORS); !more) return more;
    return compute_and_show(window);
}

std::span<const sub_word> CSA_sub_words() {
    return CSA_SUB_WORDS;
}

void paint_CSA(const view_context& view, DC& dc, int width, int height) {
    // Tested before the pattern, so that a display switched off neither draws nor warns.
    if (!CSA_on) return;
    // Reached when the pattern was released while the display was still on.
    if (!CSA_pattern) {
        warning_box("No CSA Data to be displayed.");
        return;
    }
    if (show.display_layout == 0) return;
    // The previous pen is put back at the end; the early returns all come before this line.
    const HPEN kept = dc.select_object(ImagPen);
    const int p = get_plot_height(height);
    const float range = get_display_range();
    // Brings data values to pixels: height 500, range 1000 and vscale 2 give 1 pixel per unit. A
    // zero range gives scale 0 instead of a division by zero.
    const float scale = (range != 0 ? static_cast<float>(p) / range : 0.0f) * show.vscale;
    const int base = p / 10;
    long first = 0, last = headerA.points[0] - 1;
    // In this layout only the zoomed points are drawn, otherwise the whole data set. The range is
    // then cut to both the data set and the pattern, whose lengths can differ once other data are
    // loaded.
    if (show.display_layout == 3) {
        first = show.zoom_x0;
        last = show.zoom_x1;
    }
    if (first < 0) first = 0;
    if (last > headerA.points[0] - 1) last = headerA.points[0] - 1;
    if (last > CSA_points - 1) last = CSA_points - 1;  // a pattern made for fewer points ends there
    // A line needs at least two points.
    if (first < last)
        draw_spectrum_polyline(view, dc, width, height, first, last, p, base, scale, CSA_pattern);
    dc.set_text_align(TA_LEFT | TA_TOP);
    char text[96];
    const struct {
        const char* format;
        float value;
    } lines[] = {{"Sigma_XX = %f", sigma_xx},
                 {"Sigma_YY = %f", sigma_yy},
                 {"Sigma_ZZ = %f", sigma_zz},
                 {"LineWidth = %f", CSA_width},
                 {"Amplitude = %f", CSA_amplitude}};
    dc.text_out(caps_width, caps_width, "CSA Data Display");
    int y = caps_width;
    for (const auto& line : lines) {
        // Advances before drawing, so the first value stands one line below the heading: with
        // caps_width 10 and line_height 16 at 26, then 42.
        y += line_height;
        // The largest float takes 47 characters in "%f" with its sign, so each label and value fit
        // in the 96.
        std::snprintf(text, sizeof text, line.format, double(line.value));
        dc.text_out(caps_width, y, text);
    }
    dc.select_object(kept);
}

// Clearing the pointer and the length together makes a second call harmless and keeps
// get_CSA_pattern consistent.
void free_CSA() {
    if (CSA_pattern) free_cvector(&CSA_pattern);
    CSA_pattern = nullptr;
    CSA_points = 0;
}

int is_CSA_on() {
    return CSA_on;
}
// The pattern still belongs to this module: the pointer ends with the next computation or
// free_CSA. The length is optional.
const fcomplex* get_CSA_pattern(long* n) {
    if (n) *n = CSA_points;
    return CSA_pattern;
}

void reset_CSA() {
    free_CSA();
    CSA_on = 0;
    sigma_xx = 3.0f;
    sigma_yy = 0.0f;
    sigma_zz = -55.0f;
    CSA_width = 40.0f;
    CSA_amplitude = 1000.0f;
}
