// Small edits of the current slice: the test lines of 21 and 2L, DIVIDE and MULTIPLY, the signed
// square root of RO and the zeroing of imaginary, real or negative parts.
#include <cfloat>
#include <cmath>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/text_util.h"
#include "processing/data_walk.h"
#include "shell/inline_commands.h"
#include "shell/inline_commands_internal.h"

using namespace inline_words;

namespace {

// While a link runs the question is not asked.
bool confirmed(HWND window, const char* caption, const char* question) {
    return link_running || ask_yes_no(window, caption, question) == ID_YES;
}

void fill(std::span<fcomplex> points, fcomplex value) {
    for (fcomplex& p : points) p = value;
}

// Level 1: every slice of the table; level 2: every pair, alternating in sign from point to point.
void fill_arrayed_test_lines() {
    const long rows = headerA.points[1];
    const long n = headerA.points[0];
    if (n <= 0) return;
    if (get_arrayed_level() == LEVEL_COMPLEX) {
        for (long s = 0; cvmxSlices && s < rows; ++s)
            if (cvmxSlices[s]) fill({cvmxSlices[s], static_cast<size_t>(n)}, {1.0f, 2.0f});
        return;
    }
    for (long s = 0; cvmxPairs && s < rows; ++s) {
        if (!cvmxPairs[s] || !cvmxPairs[s]->A || !cvmxPairs[s]->B) continue;
        const cvpair& pair = *cvmxPairs[s];
        for (long i = 0; i < n; ++i) {
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            pair.A[i] = {sign * 1.0f, sign * 2.0f};
            pair.B[i] = {sign * 3.0f, sign * 4.0f};
        }
    }
}

// The largest magnitude of a real or imaginary part of the slice.
double largest_part(std::span<const fcomplex> points) {
    double largest = 0;
    for (const fcomplex& p : points)
        largest = std::fmax(largest, std::fmax(std::fabs(p.real()), std::fabs(p.imag())));
    return largest;
}

// Scales the slice by v (divide: by 1 / v). Refused, with the data unchanged, for a factor that is
// no finite number, for division by zero and for a factor that would take any point beyond the
// float range: each would leave infinities or NaN in the data.
outcome scale_slice(const char* word, bool divide) {
    const char* name = divide ? "DIVIDE" : "MULTIPLY";
    const char* usage = divide ? "  - USAGE:  DIVIDE <value>" : "  - USAGE:  MULTIPLY <value>";
    if (!word) return refuse_reply("%s", usage);
    // A word that is no number is refused as every command refuses it.
    double typed = 0;
    if (const outcome read = number_word(name, word, -FLT_MAX, FLT_MAX, &typed); !read) return read;
    const float v = static_cast<float>(typed);
    if (divide && v == 0.0f)
        return refuse_argument(name, word, "Dividing by 0 would make the data infinite.", usage);
    const std::span<fcomplex> points = current_slice();
    const double factor =
        divide ? 1.0 / std::fabs(static_cast<double>(v)) : std::fabs(static_cast<double>(v));
    if (largest_part(points) * factor > FLT_MAX)
        return refuse_argument(name, word, "The result would lie beyond the range of floats.", usage);
    if (const outcome more = no_word_left(name, inline_words::SEPARATORS); !more) return more;
    for (fcomplex& p : points) p = divide ? p / v : p * v;
    return outcome::done();
}

float signed_root(float x) {
    return x >= 0 ? std::sqrt(x) : -std::sqrt(-x);
}

}  // namespace

outcome test_line_1_command(HWND window, const char*) {
    if (!confirmed(window, "Convert To Line", "Convert current data to DC offset line with value 1.0?"))
        return outcome::cancelled("Convert To Line: not done.");
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) {
        fill(current_slice(), {1.0f, 1.0f});
    } else if (level == LEVEL_COMPLEX || level == LEVEL_PAIRWISE) {
        fill_arrayed_test_lines();
    } else {
        return inline_words::refuse_level("21 command not supported in Arrayed mode level %d", level);
    }
    data_modified = 1;
    return redraw(window);
}

outcome test_line_4096_command(HWND window, const char*) {
    if (!confirmed(window, "Convert To Line", "Convert current data to DC offset line with value 4096.0?"))
        return outcome::cancelled("Convert To Line: not done.");
    fill(current_slice(), {4096.0f, 4096.0f});
    return redraw(window);
}

outcome divide_command(HWND, const char*) {
    return scale_slice(next_word(), true);
}

outcome multiply_command(HWND, const char*) {
    return scale_slice(next_word(), false);
}

outcome square_root_command(HWND window, const char*) {
    if (!confirmed(window, "Convert To Square Root",
                   "Convert current data to Square Root of absolute value of current data?"))
        return outcome::cancelled("Convert To Square Root: not done.");
    for (fcomplex& p : current_slice()) p = {signed_root(p.real()), signed_root(p.imag())};
    return redraw(window);
}

outcome zero_imaginaries_command(HWND window, const char*) {
    if (!confirmed(window, "Zero Imaginaries", "Zero imaginary points in the current data set?"))
        return outcome::cancelled("Zero Imaginaries: not done.");
    for (fcomplex& p : current_slice()) p.imag(0.0f);
    data_modified = 1;
    return redraw(window);
}

outcome zero_reals_command(HWND window, const char*) {
    if (!confirmed(window, "Zero Reals", "Zero real points in the current data set?"))
        return outcome::cancelled("Zero Reals: not done.");
    for (fcomplex& p : current_slice()) p.real(0.0f);
    data_modified = 1;
    return redraw(window);
}

outcome zero_negatives_command(HWND window, const char*) {
    if (!confirmed(window, "Zero Negatives ??", "Zero all negative values of current data?"))
        return outcome::cancelled("Zero Negatives: not done.");
    for (fcomplex& p : current_slice()) {
        if (p.real() < 0) p.real(0.0f);
        if (p.imag() < 0) p.imag(0.0f);
    }
    return redraw(window);
}
