#include "simulation/shim_model.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "data/numbers.h"
#include "data/sine_table.h"
#include "data/subroutine_state.h"
#include "platform/fft.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/vector_units.h"

shim_model_record shim_model;
shim_model_record magnet_gradients;
fcomplex* QEL_FID = nullptr;
fcomplex* QEL_spectrum = nullptr;
int32_t term_changed[SHIM_ORDERS] = {};
int32_t QEL_display_type = 0;
shim_challenge QEL_challenge;
shim_references QEL_references;

namespace {

float order_term[SHIM_ORDERS][MAX_SAMPLE_POINTS];
float sample_profile[MAX_SAMPLE_POINTS];
int sample_count = 0;
int32_t parked_Z1 = 0;
int16_t Z1_profile_on = 0;

constexpr int32_t PROFILE_STEP = 10000;  // the Z1 gradient of a profile
constexpr int32_t FULL_TURN = 360000;    // millidegrees

// Half the sample's point count: sample_length / 2 x minisamples, at most 250.
int half_count() {
    const float h = shim_model.sample_length / 2.0f * static_cast<float>(shim_model.minisamples);
    if (!(h > 0.0f)) return 0;
    if (h >= static_cast<float>(MAX_SAMPLE_HALF)) return MAX_SAMPLE_HALF;
    return static_cast<int>(h);
}

void build_term(int n, int h) {
    const int64_t total = int64_t{shim_model.setting[n]} + int64_t{magnet_gradients.setting[n]};
    const float v = static_cast<float>(total) * shim_model.coefficient[n];
    float* term = order_term[n];
    if (n == 0) {
        std::fill(term, term + 2 * h + 1, v);
        return;
    }
    const float step = 1.0f / static_cast<float>(shim_model.minisamples);
    float z = h > 0 ? -static_cast<float>(h) * step : 0.0f;
    for (int i = 0; i <= h; ++i, z += step) {
        float power = 1.0f;
        for (int k = 0; k < n; ++k) power *= z;
        term[i] = v * power;
        if (i < h) term[2 * h - i] = (n % 2) ? -term[i] : term[i];
    }
}

fcomplex* make_buffer(int32_t n) {
    return alloc_cvector(n);
}

}  // namespace

int is_QEL_active() {
    return shim_sim_active;
}
int is_shim_sim_active() {
    return shim_sim_active;
}

int32_t truncated_to_int32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void reset_shim_model_state() {
    free_QEL_buffers();
    shim_model = shim_model_record{};
    magnet_gradients = shim_model_record{};
    std::fill(std::begin(term_changed), std::end(term_changed), 0);
    QEL_display_type = 0;
    QEL_challenge = shim_challenge{};
    QEL_references = shim_references{};
    sample_count = 0;
    parked_Z1 = 0;
    Z1_profile_on = 0;
}

// ---- Building and recomputing -------------------------------------------------------------------

int QEL_model_defaults() {
    static constexpr float COEFFICIENTS[SHIM_ORDERS] = {0.03f,    0.001f,   0.003f,    0.0008f,  0.0002f,
                                                        0.00008f, 0.00001f, 0.000008f, 0.000001f};
    shim_model_record& m = shim_model;
    for (int n = 0; n < SHIM_ORDERS; ++n) {
        m.setting[n] = 0;
        m.increment[n] = 5;
        m.coefficient[n] = COEFFICIENTS[n];
    }
    m.sensitivity = 1;
    m.line_width = 1.0f;
    m.sample_length = 8.0f;
    m.sweep_width = 100.0f;
    m.minisamples = 16;
    m.points = 256;
    m.level = 4;
    m.scale_position = 0;
    m.vertical_scale = 1.0f;
    magnet_gradients.level = 4;
    QEL_display_type = 1;
    return 1;
}

int QEL_model_built() {
    return QEL_FID && QEL_spectrum ? 1 : 0;
}

int QEL_first_build() {
    QEL_model_defaults();
    free_QEL_buffers();
    QEL_FID = make_buffer(shim_model.points);
    QEL_spectrum = make_buffer(shim_model.points);
    if (!QEL_model_built()) {
        free_QEL_buffers();
        return 0;
    }
    mark_all_terms_changed();
    make_field_profile();
    QEL_FFT();
    measure_QEL_FID(1);
    freeze_spectrum_reference();
    return 1;
}

int make_field_profile() {
    const int h = half_count();
    for (int n = 0; n < SHIM_ORDERS; ++n) {
        if (!term_changed[n]) continue;
        term_changed[n] = 0;
        build_term(n, h);
    }
    sample_count = 2 * h + 1;
    for (int i = 0; i < sample_count; ++i) {
        float f = order_term[0][i];
        for (int n = 1; n < SHIM_ORDERS; ++n) f += order_term[n][i];
        sample_profile[i] = f;
    }
    const int used = make_QEL_FID(sample_count);
    const double k = static_cast<double>((1.0f / shim_model.sweep_width) * 3.1415927f) *
                     static_cast<double>(shim_model.line_width);
    broaden_QEL_FID(k);
    return used;
}

namespace {

// isin_mdeg / a of every angle from 0 to 179999 millidegrees, made again only when the amplitude
// divisor a changes. Every other angle's value follows from these exactly: isin_mdeg is odd and
// changes sign over a half turn, and a quotient's sign is its dividend's. The half turn (720 KB)
// stays in the processor's cache, where a table of every angle (3.2 MB) does not: the look-ups of
// the FID synthesis, two per sample point and FID point, are the bulk of a repaint.
constexpr int32_t HALF_TURN = FULL_TURN / 2, QUARTER_TURN = FULL_TURN / 4;
const float* half_turn_parts(float a) {
    static std::vector<float> table;
    static float table_divisor = 0.0f;
    if (table.empty() || std::bit_cast<uint32_t>(table_divisor) != std::bit_cast<uint32_t>(a)) {
        table.resize(static_cast<size_t>(HALF_TURN));
        for (int32_t angle = 0; angle < HALF_TURN; ++angle)
            table[static_cast<size_t>(angle)] = static_cast<float>(isin_mdeg(angle)) / a;
        table_divisor = a;
    }
    return table.data();
}

int32_t phase_step(float f, float r) {
    return static_cast<int32_t>(f * r * 180000.0f);
}

// Sample points one after another with the same phase step (those outside the window between them
// add nothing): they add the same phasors one after another (a nearly uniform field has long runs).
struct phasor_run {
    int32_t step;  // millidegrees per FID point
    int32_t times;
};

template <int Width>
struct lanes {
    typedef float floats __attribute__((vector_size(4 * Width)));
    typedef int32_t ints __attribute__((vector_size(4 * Width)));
};

[[gnu::target("avx2")]] inline void gather_8(const float* half, const lanes<8>::ints& at,
                                             lanes<8>::ints& bits) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer does not see into a gather: each look-up is read once more for it.
    for (int lane = 0; lane < 8; ++lane)
        static_cast<void>(*static_cast<const volatile float*>(half + at[lane]));
#endif
    bits = reinterpret_cast<lanes<8>::ints>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(half), reinterpret_cast<__m256i>(at), 4));
}

// isin_mdeg(c) / a for -360000 < c < 360000. (Vectors go by reference: these are inlined into
// callers of either width.)
template <int Width>
[[gnu::always_inline]] inline void look_up(const float* half, const typename lanes<Width>::ints& angle,
                                           typename lanes<Width>::floats& value) {
    using ints = typename lanes<Width>::ints;
    ints c = angle;
    const ints negative = c < 0;
    c = negative ? -c : c;
    const ints beyond = c >= HALF_TURN;
    c -= beyond & HALF_TURN;
    ints bits;
    if constexpr (Width == 8)
        gather_8(half, c, bits);
    else
        for (int lane = 0; lane < Width; ++lane) bits[lane] = std::bit_cast<int32_t>(half[c[lane]]);
    bits ^= (negative ^ beyond) & int32_t(0x80000000u);
    std::memcpy(&value, &bits, sizeof value);
}

template <int Width>
[[gnu::always_inline]] inline void within_turn(typename lanes<Width>::ints& angle) {
    angle -= (angle >= FULL_TURN) & FULL_TURN;
    angle += (angle <= -FULL_TURN) & FULL_TURN;
}

// The angles k x s of Width FID points at a time, each within one turn with the sign of k x s
// (k x s itself overflows int32 for long FIDs; isin_mdeg and icos_mdeg give the same values for
// both), looked up in the half turn: an angle is folded into 0 ... 179999 as isin_mdeg folds it
// and the sign of its value flipped for each fold that changes it. The sums take the phasors in
// the order of the sample points, as one point after another would; a sum that starts at +0 takes
// the same values whatever the sign of a zero added to it.
template <int Width>
[[gnu::always_inline]] inline void add_runs(const float* half, const phasor_run* runs, int count, int32_t n,
                                            float* re, float* im) {
    using ints = typename lanes<Width>::ints;
    using floats = typename lanes<Width>::floats;
    for (int r = 0; r < count; ++r) {
        const int32_t s = runs[r].step;
        const int times = runs[r].times;
        ints angle;
        int32_t a = 0;
        for (int lane = 0; lane < Width; ++lane) {
            angle[lane] = a;
            a += s;
            a -= a >= FULL_TURN ? FULL_TURN : 0;
            a += a <= -FULL_TURN ? FULL_TURN : 0;
        }
        const ints step = ints{} + static_cast<int32_t>((int64_t{Width} * s) % FULL_TURN);
        int32_t k = 0;
        for (; k + Width <= n; k += Width) {
            ints quarter_on = angle + QUARTER_TURN;  // icos_mdeg
            within_turn<Width>(quarter_on);
            floats c, v;
            look_up<Width>(half, quarter_on, c);
            look_up<Width>(half, angle, v);
            floats x, y;
            std::memcpy(&x, re + k, sizeof x);
            std::memcpy(&y, im + k, sizeof y);
            for (int j = 0; j < times; ++j) {
                x += c;
                y += v;
            }
            std::memcpy(re + k, &x, sizeof x);
            std::memcpy(im + k, &y, sizeof y);
            angle += step;
            within_turn<Width>(angle);
        }
        // The last points, fewer than the lanes.
        if (k < n) {
            ints quarter_on = angle + QUARTER_TURN;
            within_turn<Width>(quarter_on);
            floats c, v;
            look_up<Width>(half, quarter_on, c);
            look_up<Width>(half, angle, v);
            for (int lane = 0; k + lane < n; ++lane)
                for (int j = 0; j < times; ++j) {
                    re[k + lane] += c[lane];
                    im[k + lane] += v[lane];
                }
        }
    }
}

void add_runs_4(const float* half, const phasor_run* runs, int count, int32_t n, float* re, float* im) {
    add_runs<4>(half, runs, count, n, re, im);
}

// Eight at a time where the processor gathers eight look-ups in one instruction.
[[gnu::target("avx2")]] void add_runs_8(const float* half, const phasor_run* runs, int count, int32_t n,
                                        float* re, float* im) {
    add_runs<8>(half, runs, count, n, re, im);
}

// The sums of the last syntheses, each with the runs, point count and table divisor it came from
// (everything a synthesis depends on). Automatic shimming comes back to settings it has tried (the
// best so far, the apex, the start of each search of the shims below), and the same runs give the
// same sums: a repeated synthesis costs a copy. At most 128 of them and 1 MB, the oldest replaced.
class recent_syntheses {
   public:
    // The sums kept for these runs, or null.
    const float* find(const phasor_run* runs, int count, int32_t n, float a) const {
        const uint64_t key = hash(runs, count, n, a);
        for (const entry& e : entries_)
            if (e.key == key && e.n == n && std::bit_cast<uint32_t>(e.a) == std::bit_cast<uint32_t>(a) &&
                e.runs.size() == static_cast<size_t>(count) &&
                std::equal(runs, runs + count, e.runs.begin(),
                           [](phasor_run x, phasor_run y) { return x.step == y.step && x.times == y.times; }))
                return e.sums.data();
        return nullptr;
    }
    void keep(const phasor_run* runs, int count, int32_t n, float a, const float* sums) {
        const size_t bytes = 2 * sizeof(float) * static_cast<size_t>(n) + sizeof(phasor_run) * count;
        const size_t most = std::clamp<size_t>((size_t{1} << 20) / bytes, 1, 128);
        if (entries_.size() > most) {  // the point count has grown
            entries_.clear();
            oldest_ = 0;
        }
        entry* e = nullptr;
        if (entries_.size() < most) {
            e = &entries_.emplace_back();
        } else {
            e = &entries_[oldest_];
            oldest_ = (oldest_ + 1) % entries_.size();
        }
        e->key = hash(runs, count, n, a);
        e->n = n;
        e->a = a;
        e->runs.assign(runs, runs + count);
        e->sums.assign(sums, sums + 2 * static_cast<size_t>(n));
    }
    void clear() {
        entries_ = {};
        oldest_ = 0;
    }

   private:
    struct entry {
        uint64_t key = 0;
        int32_t n = 0;
        float a = 0.0f;
        std::vector<phasor_run> runs;
        std::vector<float> sums;
    };
    static uint64_t hash(const phasor_run* runs, int count, int32_t n, float a) {
        uint64_t h = (uint64_t{static_cast<uint32_t>(n)} << 32) ^ std::bit_cast<uint32_t>(a);
        for (int r = 0; r < count; ++r) {
            h ^= (uint64_t{static_cast<uint32_t>(runs[r].step)} << 32) | static_cast<uint32_t>(runs[r].times);
            h *= 0x9E3779B97F4A7C15u;
            h ^= h >> 29;
        }
        return h;
    }
    std::vector<entry> entries_;
    size_t oldest_ = 0;
};

recent_syntheses syntheses;

}  // namespace

int make_QEL_FID(int count) {
    const int32_t n = shim_model.points;
    if (!QEL_FID) return 0;
    const float sw = shim_model.sweep_width;
    const float r = 1.0f / sw;
    auto inside = [sw](float f) { return -sw < f && f < sw; };
    static phasor_run runs[MAX_SAMPLE_POINTS];
    int run_count = 0, used = 0;
    for (int i = 0; i < count; ++i) {
        const float f = sample_profile[i];
        if (!inside(f)) continue;
        const int32_t s = phase_step(f, r);
        ++used;
        if (run_count > 0 && runs[run_count - 1].step == s)
            ++runs[run_count - 1].times;
        else
            runs[run_count++] = {s, 1};
    }
    // The real and imaginary sums apart, each a row of n values.
    const float a = 0.8f * sw;
    const float* sums = syntheses.find(runs, run_count, n, a);
    if (!sums) {
        static std::vector<float> made;
        made.assign(2 * static_cast<size_t>(n), 0.0f);
        if (run_count > 0) {
            const float* half = half_turn_parts(a);
            if (eight_float_lanes())
                add_runs_8(half, runs, run_count, n, made.data(), made.data() + n);
            else
                add_runs_4(half, runs, run_count, n, made.data(), made.data() + n);
        }
        syntheses.keep(runs, run_count, n, a, made.data());
        sums = made.data();
    }
    for (int32_t k = 0; k < n; ++k) QEL_FID[k] = fcomplex(sums[k], sums[n + k]);
    return used;
}

void broaden_QEL_FID(double k) {
    if (!QEL_FID || !std::isfinite(k)) return;
    // The factors change only with the line width, the sweep width or the point count.
    static std::vector<double> factors;
    static double factors_k = 0.0;
    const auto n = static_cast<size_t>(shim_model.points);
    if (factors.size() != n || factors_k != k) {
        factors.resize(n);
        for (size_t i = 0; i < n; ++i) factors[i] = std::exp(-static_cast<double>(i) * k);
        factors_k = k;
    }
    for (size_t i = 0; i < n; ++i) {
        const double e = factors[i];
        QEL_FID[i] =
            fcomplex(static_cast<float>(QEL_FID[i].real() * e), static_cast<float>(QEL_FID[i].imag() * e));
    }
}

void QEL_FFT() {
    const int32_t n = shim_model.points;
    if (!QEL_FID || !QEL_spectrum || n < 1) return;
    std::copy(QEL_FID, QEL_FID + n, QEL_spectrum);
    QEL_spectrum[0] = fcomplex((QEL_spectrum[0].real() + QEL_spectrum[n - 1].real()) / 2.0f,
                               (QEL_spectrum[0].imag() + QEL_spectrum[n - 1].imag()) / 2.0f);
    if (!float_fft_4_2(QEL_spectrum, n, -1)) return;
    std::swap_ranges(QEL_spectrum, QEL_spectrum + n / 2, QEL_spectrum + n / 2);
}

namespace {

// A figure of merit from its raw value: with `reference` the raw value becomes the mark of 10000,
// else the figure is the raw value on that scale and the old figure becomes the previous one.
void scale_figure(int reference, float raw, float& mark, int32_t& figure, int32_t& previous) {
    if (reference) {
        mark = raw;
        previous = figure = 10000;
    } else {
        previous = figure;
        figure = truncated_to_int32(10000.0f / mark * raw);
    }
}

}  // namespace

void measure_QEL_FID(int reference) {
    shim_model_record& m = shim_model;
    if (!QEL_FID || !QEL_spectrum) return;
    // The area under the FID's envelope: the sum of the moduli, which the best shim makes largest.
    // The sum of |real| + |imag| does not rank the shim: a signal that turns is worth up to sqrt(2)
    // more than one that keeps its phase, so a mis-shimmed magnet would score above the best.
    float area = 0.0f;
    for (int32_t i = 0; i < m.points; ++i) area += std::abs(QEL_FID[i]);
    float lock = 0.0f;
    for (int32_t i = 0; i < m.points; ++i) lock = std::max(lock, QEL_spectrum[i].real());
    scale_figure(reference, area, QEL_references.FID_area, m.fid_area, m.previous_fid_area);
    scale_figure(reference, lock, QEL_references.lock_maximum, m.lock_level, m.previous_lock_level);
}

void find_spectrum_maximum() {
    float top = 0.0f;
    if (QEL_spectrum)
        for (int32_t i = 0; i < shim_model.points; ++i) top = std::max(top, QEL_spectrum[i].real());
    shim_model.spectrum_maximum = top;
}

void freeze_spectrum_reference() {
    find_spectrum_maximum();
    QEL_references.spectrum = shim_model.spectrum_maximum;
    QEL_references.spectrum_frozen = 1;
}

float spectrum_normaliser() {
    return QEL_references.spectrum_frozen ? QEL_references.spectrum : shim_model.spectrum_maximum;
}

void recompute_shim_model() {
    make_field_profile();
    QEL_FFT();
    measure_QEL_FID(0);
}

int32_t QEL_metric() {
    return QEL_display_type == 2 ? shim_model.fid_area : shim_model.lock_level;
}

int QEL_sample_count() {
    return sample_count;
}
const float* QEL_sample_profile() {
    return sample_profile;
}

// ---- Settings ------------------------------------------------------------------------------------

void shim_step(shim_model_record& record, int n, int up) {
    if (n < 0 || n >= SHIM_ORDERS) return;
    int64_t step = int64_t{record.increment[n]} * int64_t{record.sensitivity};
    if (step == 0) step = 1;
    const int64_t moved = int64_t{record.setting[n]} + (up ? step : -step);
    record.setting[n] = static_cast<int32_t>(
        std::clamp<int64_t>(moved, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void mark_all_terms_changed() {
    std::fill(std::begin(term_changed), std::end(term_changed), 1);
}

void adjust_shim_by_key(int key) {
    static constexpr char LOWER[] = ")!@#$%^&*";
    int n = -1, up = 0;
    if (key >= '0' && key <= '8') {
        n = key - '0';
        up = 1;
    } else if (key > 0 && key < 128) {
        if (const char* at = std::strchr(LOWER, key)) n = static_cast<int>(at - LOWER);
    }
    if (n < 0) return;
    shim_step(shim_model, n, up);
    term_changed[n] = 1;
}

void increase_shim_sensitivity() {
    if (shim_model.sensitivity < 10) ++shim_model.sensitivity;
}

void decrease_shim_sensitivity() {
    if (shim_model.sensitivity > 1) --shim_model.sensitivity;
}

int set_QEL_points(int32_t typed) {
    const int32_t n = next_power_of_two(typed);
    if (n < 1 || n > MAX_QEL_POINTS) return 0;
    fcomplex* fid = make_buffer(n);
    fcomplex* spectrum = make_buffer(n);
    if (!fid || !spectrum) {
        free_cvector(&fid);
        free_cvector(&spectrum);
        return 0;
    }
    free_QEL_buffers();
    QEL_FID = fid;
    QEL_spectrum = spectrum;
    shim_model.points = n;
    return 1;
}

void set_QEL_vertical_scale(int position) {
    shim_model.scale_position = -position;
    shim_model.vertical_scale = static_cast<float>(std::pow(2.0, shim_model.scale_position / 100.0));
}

void set_shim_sim_display_type(int type) {
    if (type == 1 || type == 2) QEL_display_type = type;
}

// ---- The Z1 profile --------------------------------------------------------------------------------

void begin_Z1_profile() {
    parked_Z1 = shim_model.setting[1];
    Z1_profile_on = 1;
}

void end_Z1_profile() {
    shim_model.setting[1] = parked_Z1;
    Z1_profile_on = 0;
}

namespace {
void set_Z1_profile(int32_t offset) {
    shim_model.setting[1] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{parked_Z1} + offset,
                                                                     std::numeric_limits<int32_t>::min(),
                                                                     std::numeric_limits<int32_t>::max()));
    term_changed[1] = 1;
}
}  // namespace

void negative_Z1_profile() {
    set_Z1_profile(-PROFILE_STEP);
}

void positive_Z1_profile() {
    set_Z1_profile(PROFILE_STEP);
}

void remove_Z1_profile() {
    shim_model.setting[1] = parked_Z1;
    parked_Z1 = 0;
    term_changed[1] = 1;
}

int is_Z1_profile_active() {
    return Z1_profile_on;
}

void clear_Z1_profile() {
    parked_Z1 = 0;
    Z1_profile_on = 0;
}

// ---- The challenge ---------------------------------------------------------------------------------

void zero_magnet_gradients() {
    std::fill(std::begin(magnet_gradients.setting), std::end(magnet_gradients.setting), 0);
    mark_all_terms_changed();
}

void randomize_shim() {
    zero_magnet_gradients();
    std::fill(std::begin(shim_model.setting), std::end(shim_model.setting), 0);
    mark_all_terms_changed();
    clear_Z1_profile();
    set_shim_sim_answer_display(0);
    recompute_shim_model();
    QEL_challenge.start_lock_level = shim_model.lock_level;
    randomize_shims(magnet_gradients);
    for (int n = 1; n < SHIM_ORDERS; ++n) term_changed[n] = 1;
    QEL_challenge.start_time = current_time();
}

void randomize_shims(shim_model_record& record) {
    const utc_time t = current_utc_time();
    seed_random(static_cast<uint32_t>(t.hour) * static_cast<uint32_t>(t.minute) *
                static_cast<uint32_t>(t.second) * static_cast<uint32_t>(t.millisecond));
    const int magnitude = QEL_challenge.random_magnitude;
    record.setting[0] = 0;
    for (int n = 1; n < SHIM_ORDERS; ++n) {
        if (n > record.level || magnitude <= 0) {
            record.setting[n] = 0;
        } else if (next_random() % 100 <= 50) {
            record.setting[n] = -(next_random() % magnitude) / n;
        } else {
            record.setting[n] = (next_random() % magnitude) / n;
        }
    }
}

void set_shim_sim_answer_display(int on) {
    QEL_challenge.answer_display = on ? 1 : 0;
    if (on && QEL_challenge.start_time != 0) stop_QEL_clock();
}

int get_shim_sim_answer_display() {
    return QEL_challenge.answer_display;
}

int32_t stop_QEL_clock() {
    shim_challenge& c = QEL_challenge;
    const std::time_t elapsed = current_time() - c.start_time;
    c.elapsed_seconds = static_cast<int32_t>(std::clamp<std::time_t>(
        elapsed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    c.stop_lock_level = shim_model.lock_level;
    c.start_time = 0;
    return c.elapsed_seconds;
}

float lock_recovery() {
    shim_challenge& c = QEL_challenge;
    // Before the first challenge there is no lock level to recover to.
    c.lock_recovery_ratio = c.start_lock_level != 0 ? static_cast<float>(c.stop_lock_level) /
                                                          static_cast<float>(c.start_lock_level)
                                                    : 0.0f;
    return c.lock_recovery_ratio;
}

int32_t QEL_score() {
    const float r = QEL_challenge.lock_recovery_ratio;
    const int32_t t = QEL_challenge.elapsed_seconds;
    if (t <= 0) return 0;
    const float seconds = static_cast<float>(t);
    const float s = (r * 100.0f) * (r * 1000.0f) - seconds * (seconds / 15.0f);
    if (!(s > 0.0f)) return 0;
    return truncated_to_int32(s);
}

void free_QEL_buffers() {
    free_cvector(&QEL_FID);
    free_cvector(&QEL_spectrum);
    syntheses.clear();
}
