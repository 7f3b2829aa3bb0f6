/*
 * Simulates a two-site exchange spectrum over the current data set's frequency axis and holds it
 * for the display. The command changes the stored parameters and runs calculate, which samples the
 * line shape at each point, broadens it in the time domain and transforms it back. Parameters
 * outlive a command, so naming one of them redraws the curve with the others as they were. The
 * show flag is separate from the held points, so hiding the curve does not free it.
 */
#include "analysis/exchange.h"

#include <cfloat>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/units.h"
#include "processing/ft.h"
#include "processing/window.h"

namespace {

exchange_parameters parameters;
int show_flag = 0;
std::vector<fcomplex> spectrum;
bool have_spectrum = false;

constexpr const char* exchange_separators = " \r\n";
constexpr const char* exchange_usage = "  -- Useage: exchange <freq1> <freq2> <lifetime> <linewidth>";

// Help that was asked for counts as answered; the same text after missing words goes through
// refuse_usage and counts as a refusal.
outcome usage_reply() {
    to_command_line(exchange_usage);
    end_wait_cursor();
    return outcome::replied();
}

outcome calculate(HWND window) {
    // The old curve goes first, so after a refusal or a lack of memory the getters report none
    // rather than one made with earlier parameters.
    free_exchange_data();
    const long n = headerA.points[0];
    if (n <= 0) return refuse_reply("   Exchange: there is no data set to draw the line shape over.");
    try {
        spectrum.assign(static_cast<size_t>(n), fcomplex{});
    } catch (const std::bad_alloc&) {
        return outcome::failed("Exchange: not enough memory for the line shape.");
    }
    // Set once the allocation has succeeded, because the getters hand out the points on the
    // strength of this flag.
    have_spectrum = true;
    show_flag = 1;
    const float sw = headerA.sweep_width[0], offset = headerA.offset[0];
    const fcomplex* slice = show.cvNMRdata;
    for (long i = 0; i < n; ++i) {
        const float v = point_to_hz(static_cast<float>(i), sw, static_cast<int>(n), offset);
        // The real part is the simulated shape. The imaginary part comes from the displayed data,
        // which must hold n points, or is 0 when there is none.
        spectrum[i] = fcomplex(exchange_line_shape(parameters, v), slice ? slice[i].imag() : 0.0f);
    }
    // The order matters: the linewidth is a decay multiplied onto the time signal, which widens
    // the lines once transformed back. Applied without the inverse transform, it would scale the
    // spectrum itself from one end to the other.
    hilbert_ift(spectrum.data(), n);
    em_window(spectrum.data(), n, 0, parameters.linewidth, headerA.get_dwell_time(1), 0);
    forward_fft(static_cast<int32_t>(n), spectrum.data(), 1);
    redraw_after_command(window);
    return outcome::done();
}

// A parameter's value: a finite number of the float range; refused when it is anything else.
outcome value_word(const char* word, float& target) {
    return number_word("Exchange", word, -FLT_MAX, FLT_MAX, &target);
}

outcome refuse_usage() {
    end_wait_cursor();
    return refuse_reply(exchange_usage);
}

}  // namespace

// At v = freq1 the lifetime term of the denominator vanishes and centre is half of d, so the
// result is 4 * amp * lifetime: 320000 with the start values. The same holds at freq2.
float exchange_line_shape(const exchange_parameters& p, float v) {
    const float d = p.freq1 - p.freq2;
    const float centre = (p.freq1 + p.freq2) / 2.0f - v;
    const float denominator = centre * centre + 39.478355f * p.lifetime * p.lifetime * (p.freq1 - v) *
                                                    (p.freq1 - v) * (p.freq2 - v) * (p.freq2 - v);
    return p.amp * p.lifetime * d * d / denominator;
}

outcome exchange_command(HWND window, const char*) {
    const char* word = next_command_token(exchange_separators);
    if (is_word(word, "/?") || is_word(word, "?")) return usage_reply();
    if (!word) return refuse_usage();
    if (is_word(word, "off")) {
        // The points and parameters stay held; only the flag changes.
        show_flag = 0;
        redraw_after_command(window);
        return outcome::done();
    }
    if (is_word(word, "clear")) {
        // The amplitude keeps its value.
        parameters.freq1 = parameters.freq2 = parameters.lifetime = parameters.linewidth = 0.0f;
        redraw_after_command(window);
        return outcome::done();
    }
    if (is_word(word, "on")) {
        show_flag = 1;
        return calculate(window);
    }
    // Each name is paired with the address of its parameter, so "lifetime 0.01" changes that one
    // number and leaves the other four.
    struct named {
        const char* name;
        float* value;
    } const names[] = {{"lifetime", &parameters.lifetime},
                       {"linewidth", &parameters.linewidth},
                       {"freq1", &parameters.freq1},
                       {"freq2", &parameters.freq2},
                       {"amp", &parameters.amp}};
    for (const auto& n : names) {
        if (!is_word(word, n.name)) continue;
        const char* value = next_command_token(exchange_separators);
        if (!value) return refuse_reply("  -- exchange %s: no value follows", word);
        float v = 0.0f;
        // Read into a local first: a bad value or a surplus word returns before the stored
        // parameter is touched.
        if (const outcome read = value_word(value, v); !read) return read;
        if (const outcome more = no_word_left("Exchange", exchange_separators); !more) return more;
        *n.value = v;
        return calculate(window);
    }
    // The four numbers are taken whenever they are given, whatever the stored lifetime; a missing or
    // wrong one refuses them all.
    const char* words[4] = {word};
    // The first word is already taken and serves as freq1. A missing word is a null entry, which
    // the next loop turns into the usage.
    for (int k = 1; k < 4; ++k) words[k] = next_command_token(exchange_separators);
    float values[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (!words[k]) return refuse_usage();
        if (const outcome read = value_word(words[k], values[k]); !read) return read;
    }
    if (const outcome more = no_word_left("Exchange", exchange_separators); !more) return more;
    parameters.freq1 = values[0];
    parameters.freq2 = values[1];
    parameters.lifetime = values[2];
    parameters.linewidth = values[3];
    return calculate(window);
}

const exchange_parameters& get_exchange_parameters() {
    return parameters;
}
int get_exchange_show() {
    return show_flag;
}
const fcomplex* get_exchange_data() {
    // The pointer leads into the vector and holds until the next calculation, free or reset.
    return have_spectrum ? spectrum.data() : nullptr;
}
long get_exchange_points() {
    return have_spectrum ? static_cast<long>(spectrum.size()) : 0;
}
void free_exchange_data() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<fcomplex>().swap(spectrum);
    have_spectrum = false;
}
void reset_exchange_state() {
    free_exchange_data();
    parameters = exchange_parameters{};
    show_flag = 0;
}
