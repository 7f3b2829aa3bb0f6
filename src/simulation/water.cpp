/*
 * Simulates the three-line water spectrum as a time signal, transforms it and fits its settings to
 * the real parts of the data. Everything works on water_state: water_command writes the settings,
 * recompute_water sizes the buffer and fills it through water_model and the transform, and the
 * fits store their results back as settings. Each cost evaluation of a fit overwrites that same
 * buffer, so recompute_water must have run for the present number of points beforehand; without
 * that the cost is 0 whatever the parameters.
 */
#include "simulation/water.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "analysis/simplex.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/decimal_word.h"
#include "data/services.h"
#include "processing/ft.h"

water_state_t water_state;

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;

bool is_number(const char* word) {
    double ignored = 0;
    return decimal_word(word, &ignored);
}

// The cost's simulation: over the data's points, into water_data, with its sum of squares.
float cost_of(float freq, float amp, float lifetime, float linewidth) {
    const fcomplex* data = show.cvNMRdata;
    long first = 0, last = 0;
    // Water_region sets both limits only when it returns true, so they may be used only past this
    // test.
    if (!current_water_data() || !data || !water_region(&first, &last)) return 0.0f;
    fcomplex* sim = water_state.data.data();
    const long n = static_cast<long>(water_state.data.size());
    water_model(sim, n, freq, exchange_split(water_state.coupling, lifetime), linewidth, amp);
    forward_fft(static_cast<int32_t>(n), sim, 1);
    float cost = 0.0f;
    for (long k = first; k <= last; ++k) {
        const float d = data[k].real() - sim[k].real();
        cost += d * d;
    }
    const long count = last - first + 1;
    // Dividing by count - 1 matches water_deviation; a single point would divide by 0 and so reads
    // 0.
    water_state.standard_deviation = count > 1 ? std::sqrt(cost / static_cast<float>(count - 1)) : 0.0f;
    return cost;
}

int fit(int ndim) {
    begin_wait_cursor();
    water_state_t& w = water_state;
    float x[4] = {w.freq, w.amp, w.lifetime, w.linewidth};
    // The second starting value of each parameter must differ from the first, or the search has no
    // extent in that direction. Scaling by 1.1 does nothing at 0, so small values take a fixed
    // step instead: a lifetime of 0.01 gives 0.011, while 0 gives 0.01.
    float alt[4] = {
        std::fabs(w.freq) >= 10.0f ? w.freq * 1.1f : w.freq - 10.0f,
        w.amp > 5.0f ? w.amp * 1.1f : w.amp + 10.0f,
        w.lifetime >= 0.0001f ? w.lifetime * 1.1f : w.lifetime + 0.01f,
        w.linewidth >= 0.05f ? w.linewidth * 1.1f : w.linewidth + 0.5f,
    };
    // With three parameters x[3] goes unused, because water_cost3 reads the linewidth from
    // water_state, which stays fixed during the search.
    const int ran = simplex_optimize(ndim, x, alt, ndim == 3 ? water_cost3 : water_cost4);
    if (ran) {
        w.freq = x[0];
        w.amp = x[1];
        w.lifetime = x[2];
        if (ndim == 4) w.linewidth = x[3];
    }
    end_wait_cursor();
    return ran;
}

}  // namespace

void reset_water_state() {
    water_state = water_state_t{};
}

// Clearing alone would keep the vector's capacity; shrink_to_fit asks for the memory back.
// Pointers from current_water_data are invalid afterwards.
void free_water_data() {
    water_state.data.clear();
    water_state.data.shrink_to_fit();
}

// A coupling of 90 and a lifetime of 0.01 give 8100 / (90 + 100), about 42.6. A lifetime of 0
// makes 1 / lifetime infinite, and the split becomes 0 for a finite coupling.
float exchange_split(float coupling, float lifetime) {
    return coupling * coupling / (coupling + 1.0f / lifetime);
}

void water_model(fcomplex* v, long n, float freq, float split, float linewidth, float amp) {
    for (long k = 0; k < n; ++k) v[k] = fcomplex(0.0f, 0.0f);
    float sw = std::fabs(headerA.sweep_width[0]);
    if (sw == 0.0f) sw = 1.0f;
    // Acquisition mode 0 spaces its points half as far apart as the other modes: at 1000 Hz,
    // 0.0005 s instead of 0.001 s.
    const float dt = headerA.acquisition_mode[0] != 0 ? 1.0f / sw : 1.0f / (2.0f * sw);
    const float o1 = headerA.offset[0];
    const float half = headerA.sweep_width[0] / 2.0f;
    const float nu0 = o1 - freq;
    const struct { float nu, weight; } lines[] = {{nu0 - split, 1.0f}, {nu0, 2.0f}, {nu0 + split, 1.0f}};
    for (const auto& line : lines) {
        // Lines at or beyond the window's edge are dropped whole. With a 1000 Hz sweep, freq 480
        // and split 30, the line at o1 - 510 goes and those at o1 - 480 and o1 - 450 stay. The
        // negated form also drops a frequency that is not a number.
        if (!(line.nu > o1 - std::fabs(half) && line.nu < o1 + std::fabs(half))) continue;
        const float step = TWO_PI * line.nu * dt;
        const float a = line.weight * amp;
        for (long k = 0; k < n; ++k) {
            const float phase = step * static_cast<float>(k);
            v[k] += fcomplex(a * std::cos(phase), a * std::sin(phase));
        }
    }
    // The three lines share one width, so a single decay over their sum is enough. For 10 Hz and a
    // dt of 0.001 s, point 100 is scaled by exp(-pi), about 0.043.
    const float decay = -PI * dt * linewidth;
    for (long k = 0; k < n; ++k) v[k] *= std::exp(decay * static_cast<float>(k));
}

const fcomplex* current_water_data() {
    const long n = headerA.points[0];
    // Only the length is compared, so another data set with equally many points still matches.
    if (water_state.data.empty() || static_cast<long>(water_state.data.size()) != n) return nullptr;
    return water_state.data.data();
}

bool water_region(long* first, long* last) {
    const long n = headerA.points[0];
    if (n < 1) return false;
    long a = 0, b = n - 1;
    if (show.display_layout == 3) {
        // Both ends are inclusive and clamped to the data: with 1024 points, a zoom from -5 to
        // 2000 becomes 0 to 1023. A zoom wholly outside leaves a > b and is rejected below.
        a = std::max(0L, static_cast<long>(show.zoom_x0));
        b = std::min(n - 1, static_cast<long>(show.zoom_x1));
    }
    if (a > b) return false;
    *first = a;
    *last = b;
    return true;
}

float water_deviation() {
    const fcomplex* sim = current_water_data();
    long first = 0, last = 0;
    if (!sim || !show.cvNMRdata || !water_region(&first, &last) || last - first + 1 < 2) return 0.0f;
    double sum = 0.0;
    for (long k = first; k <= last; ++k) {
        const double d = static_cast<double>(sim[k].real()) - show.cvNMRdata[k].real();
        sum += d * d;
    }
    // Here last - first is the number of points less one, so differences of 3 and 4 over two
    // points give 5.
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

int recompute_water() {
    // The old buffer goes first, so a failure below leaves no outdated simulation behind.
    free_water_data();
    const long n = headerA.points[0];
    if (n < 1) {
        water_state.show = 0;
        return 0;
    }
    try {
        water_state.data.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        water_state.show = 0;
        return 0;
    }
    water_state_t& w = water_state;
    w.show = 1;
    water_model(w.data.data(), n, w.freq, exchange_split(w.coupling, w.lifetime), w.linewidth, w.amp);
    forward_fft(static_cast<int32_t>(n), w.data.data(), 1);
    w.standard_deviation = water_deviation();
    return 1;
}

float water_cost3(float* p) {
    return cost_of(p[0], p[1], p[2], water_state.linewidth);
}
float water_cost4(float* p) {
    return cost_of(p[0], p[1], p[2], p[3]);
}

int water_fit3() {
    return fit(3);
}
int water_fit4() {
    return fit(4);
}

namespace {

// recompute_water as the command's outcome.
outcome recomputed() {
    if (recompute_water()) return outcome::done();
    // Recompute_water returns 0 for both failures, so the point count is checked again to choose
    // the message.
    return outcome::failed(headerA.points[0] < 1 ? "water: there is no data set to model the line shape over."
                                                 : "water: there is no memory for the line shape.",
                           told_by::status);
}

}  // namespace

namespace {

// The codes from WATER_LIFETIME on index the targets array in water_command, so their order must
// match it.
enum water_word_code {
    WATER_USAGE,
    WATER_OFF,
    WATER_ON,
    WATER_FIT3,
    WATER_FIT4,
    WATER_CLEAR,
    WATER_LIFETIME,
    WATER_RATE,
    WATER_LINEWIDTH,
    WATER_FREQ,
    WATER_AMP,
    WATER_DC_OFFSET,
    WATER_COUPLING,
};

using enum sub_word_takes;
constexpr sub_word WATER_SUB_WORDS[] = {
    {{"?", "/?"}, WATER_USAGE, nothing, ""},
    {{"off"}, WATER_OFF, nothing, ""},
    {{"on"}, WATER_ON, nothing, ""},
    {{"fit", "fit3"}, WATER_FIT3, nothing, ""},
    {{"fit4"}, WATER_FIT4, nothing, ""},
    {{"clear"}, WATER_CLEAR, nothing, ""},
    {{"lifetime", "LT"}, WATER_LIFETIME, numbers, "0.01"},
    {{"RATE", "R"}, WATER_RATE, numbers, "100"},
    {{"linewidth", "LW"}, WATER_LINEWIDTH, numbers, "10"},
    {{"freq", "F"}, WATER_FREQ, numbers, "0"},
    {{"amp", "A"}, WATER_AMP, numbers, "1000"},
    {{"DCoffset", "DC"}, WATER_DC_OFFSET, numbers, "0"},
    {{"Coupling", "J"}, WATER_COUPLING, numbers, "90"},
};

}  // namespace

std::span<const sub_word> water_sub_words() {
    return WATER_SUB_WORDS;
}

outcome water_command(const char* word, const char* value, const char* value2, const char* value3,
                      int* redraw) {
    *redraw = 0;
    if (!word || !word[0]) return outcome::replied();
    water_state_t& w = water_state;
    if (is_number(word)) {
        // The plain form: the numbers typed are taken once each is a finite number.
        float typed[3] = {w.freq, w.lifetime, w.linewidth};
        const char* words[3] = {word, value, value2};
        for (int k = 0; k < 3; ++k)
            if (words[k]) {
                if (const outcome read = number_word("water", words[k], -FLT_MAX, FLT_MAX, &typed[k]); !read)
                    return read;
            }
        if (value3) return refuse_extra_word("water", value3);
        w.freq = typed[0];
        if (value) w.lifetime = typed[1];
        if (value && value2) w.linewidth = typed[2];
        *redraw = 1;
        return recomputed();
    }
    const sub_word* s = find_sub_word(WATER_SUB_WORDS, word);
    if (!s)
        return refuse_reply(
            "   water %s: not a setting (lifetime, rate, linewidth, freq, amp, DCoffset or Coupling).", word);
    // A refusal names the command and its sub-word.
    const std::string label = sub_word_label("water", *s);
    if (s->takes == nothing && value) return refuse_extra_word(label.c_str(), value);
    switch (s->code) {
        case WATER_USAGE:
            return outcome::replied();
        case WATER_OFF:
            w.show = 0;
            *redraw = 1;
            return outcome::done();
        case WATER_ON:
            *redraw = 1;
            return recomputed();
        case WATER_FIT3:
        case WATER_FIT4:
            s->code == WATER_FIT4 ? water_fit4() : water_fit3();
            *redraw = 1;
            return outcome::done();
        case WATER_CLEAR:
            // The amplitude, DC offset, coupling and stored simulation are kept.
            w.linewidth = w.lifetime = w.freq = 0.0f;
            *redraw = 1;
            return outcome::done();
        default:
            break;
    }
    // Rate and lifetime share one target because a rate is stored as its reciprocal: "rate 100"
    // sets a lifetime of 0.01.
    float* const targets[] = {&w.lifetime, &w.lifetime,  &w.linewidth, &w.freq,
                              &w.amp,      &w.dc_offset, &w.coupling};
    float* target = targets[s->code - WATER_LIFETIME];
    const bool rate = s->code == WATER_RATE;
    if (!value) return refuse_reply("   water %s: no value follows.", word);
    float v = 0.0f;
    if (const outcome read = number_word(label.c_str(), value, -FLT_MAX, FLT_MAX, &v); !read) return read;
    if (rate && v == 0.0f)
        return refuse_reply("   water %s %s: a rate of 0 leaves no lifetime.", word, value);
    // This check comes before the assignment, so a refused command changes no setting.
    if (value2) return refuse_extra_word(label.c_str(), value2);
    *target = rate ? 1.0f / v : v;
    *redraw = 1;
    // A successful recompute also turns the display on, even after "off". The new value stays set
    // if it fails.
    return recomputed();
}
