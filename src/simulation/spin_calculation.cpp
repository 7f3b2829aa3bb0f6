// The transitions of a spin system. The basis states of n spins are the integers 0 .. 2^n - 1,
// spin k being bit n-1-k (clear: alpha, m = +1/2; set: beta, m = -1/2). The Hamiltonian does not
// mix states of different numbers of set bits, so it is built and diagonalised block by block, b
// = 0 to n set bits, and the transitions are those between each block and the one before it,
// connected by a single spin flip.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "analysis/simplex.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/wait_cursor.h"
#include "data/window_state.h"
#include "data/window_text.h"
#include "simulation/eigen_solvers.h"
#include "simulation/spin_system.h"

namespace {

// Rows of the amplitude matrix formed in one pass over the flip products.
constexpr int AMPLITUDE_ROWS = 4;

// One block: its basis states by falling value, eigenvalues and eigenvectors (column e is
// eigenvector e; row c belongs to the c-th listed state).
struct block {
    int* states = nullptr;
    int size = 0;
    float* energies = nullptr;
    float** vectors = nullptr;
};

// The work memory of one calculation, every matrix sized for the largest block.
struct calculation_memory {
    block current, previous;
    float** hamiltonian = nullptr;
    float** flipped = nullptr;     // previous states x current eigenstates: the flip step's sums
    float** amplitudes = nullptr;  // AMPLITUDE_ROWS x current eigenstates
    float* off_diagonal = nullptr;
    int* state_index = nullptr;  // position of a state in the current block's list
    int (*pairs)[2] = nullptr;
    // A full list is merged to make room while merging pays; what still finds no room is lost, and
    // its intensity is counted so that the calculation can say how much.
    bool merge_pays = true;
    double lost_intensity = 0.0;

    bool obtain(int spins, int largest) {
        const long n = largest;
        const long basis = 1L << spins;
        current.states = static_cast<int*>(alloc_mem(sizeof(int) * n));
        previous.states = static_cast<int*>(alloc_mem(sizeof(int) * n));
        current.energies = static_cast<float*>(alloc_mem(sizeof(float) * n));
        previous.energies = static_cast<float*>(alloc_mem(sizeof(float) * n));
        current.vectors = alloc_fmatrix(n, n);
        previous.vectors = alloc_fmatrix(n, n);
        hamiltonian = alloc_fmatrix(n, n);
        flipped = alloc_fmatrix(n, n);
        amplitudes = alloc_fmatrix(AMPLITUDE_ROWS, n);
        off_diagonal = static_cast<float*>(alloc_mem(sizeof(float) * (n + 1)));
        state_index = static_cast<int*>(alloc_mem(sizeof(int) * basis));
        pairs = static_cast<int(*)[2]>(alloc_mem(sizeof(int[2]) * BI_MAX));
        return current.states && previous.states && current.energies && previous.energies &&
               current.vectors && previous.vectors && hamiltonian && flipped && amplitudes && off_diagonal &&
               state_index && pairs;
    }
    ~calculation_memory() {
        for (block* b : {&current, &previous}) {
            free_mem(b->states);
            free_mem(b->energies);
            free_fmatrix(b->vectors);
        }
        free_fmatrix(hamiltonian);
        free_fmatrix(flipped);
        free_fmatrix(amplitudes);
        free_mem(off_diagonal);
        free_mem(state_index);
        free_mem(pairs);
    }
};

int largest_block(int spins) {
    long size = 1;  // binomial(spins, spins / 2)
    for (int k = 1; k <= spins / 2; ++k) size = size * (spins - k + 1) / k;
    return static_cast<int>(size);
}

void list_block_states(int spins, int set_bits, block& b, int* state_index) {
    b.size = 0;
    for (int state = (1 << spins) - 1; state >= 0; --state) {
        if (std::popcount(static_cast<unsigned>(state)) != set_bits) continue;
        state_index[state] = b.size;
        b.states[b.size++] = state;
    }
}

float spin_m(int state, int spin, int spins) {
    return (state >> (spins - 1 - spin)) & 1 ? -0.5f : 0.5f;
}

void build_block_hamiltonian(const spin_system& s, const block& b, float** h) {
    const int n = s.spins;
    for (int r = 0; r < b.size; ++r) std::memset(h[r], 0, sizeof(float) * static_cast<size_t>(b.size));
    for (int r = 0; r < b.size; ++r) {
        const int state = b.states[r];
        float energy = 0.0f;
        for (int k = 0; k < n; ++k) energy += spin_m(state, k, n) * (s.spectrometer_mhz * s.shift_ppm[k]);
        for (int k = 0; k < n; ++k)
            for (int l = k + 1; l < n; ++l)
                energy += spin_m(state, k, n) * spin_m(state, l, n) * s.coupling_hz[k][l];
        h[r][r] = energy;
        for (int c = r + 1; c < b.size; ++c) {
            const unsigned differ = static_cast<unsigned>(state ^ b.states[c]);
            if (std::popcount(differ) != 2) continue;
            // Bit n-1-k belongs to spin k: the higher bit is the lower spin.
            const int k = n - 1 - (31 - std::countl_zero(differ));
            const int l = n - 1 - std::countr_zero(differ);
            h[r][c] = h[c][r] = s.nuclei[k] == s.nuclei[l] ? s.coupling_hz[k][l] / 2.0f : 0.0f;
        }
    }
}

int16_t diagonalise(HWND window, calculation_memory& w) {
    block& b = w.current;
    if (get_NS_solver() == 0) {
        int rotations = 0;
        return JACOBI(window, w.hamiltonian, b.size, b.energies, b.vectors, &rotations);
    }
    for (int r = 0; r < b.size; ++r)
        std::memcpy(b.vectors[r], w.hamiltonian[r], sizeof(float) * static_cast<size_t>(b.size));
    tridiagonalize(b.vectors, b.size, b.energies, w.off_diagonal);
    return TridiagonalQL(b.energies, w.off_diagonal, b.size, b.vectors);
}

// The previous and current states one spin flip apart; 0 after the message when there are more
// than BI_MAX of them.
int connect_states(int spins, calculation_memory& w, int* count) {
    *count = 0;
    for (int p = w.previous.size - 1; p >= 0; --p) {
        for (int bit = 0; bit < spins; ++bit) {
            const int state = w.previous.states[p];
            if (state & (1 << bit)) continue;
            if (*count == BI_MAX) {
                std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                              "numIdx = %d which is larger than BI_MAX = %d,  Aborting calculation.",
                              *count + 1, BI_MAX);
                warning_box(message_buffer);
                return 0;
            }
            w.pairs[*count][0] = p;
            w.pairs[*count][1] = w.state_index[state | (1 << bit)];
            ++*count;
        }
    }
    return 1;
}

// flipped[p][e] = the sum of current eigenvector e's components over the states that p flips to.
void flip_step(calculation_memory& w, int pair_count) {
    const int columns = w.current.size;
    for (int p = 0; p < w.previous.size; ++p)
        std::memset(w.flipped[p], 0, sizeof(float) * static_cast<size_t>(columns));
    for (int i = 0; i < pair_count; ++i) {
        float* to = w.flipped[w.pairs[i][0]];
        const float* from = w.current.vectors[w.pairs[i][1]];
        for (int e = 0; e < columns; ++e) to[e] += from[e];
    }
}

// Amplitude rows of previous eigenstates first - r (r < rows): sum over previous states p of
// U_p[p][a] x flipped[p][e].
void amplitude_rows(calculation_memory& w, int first, int rows) {
    const int columns = w.current.size;
    for (int r = 0; r < rows; ++r)
        std::memset(w.amplitudes[r], 0, sizeof(float) * static_cast<size_t>(columns));
    for (int p = 0; p < w.previous.size; ++p) {
        const float* f = w.flipped[p];
        const float* u = w.previous.vectors[p];
        for (int r = 0; r < rows; ++r) {
            const float weight = u[first - r];
            if (weight == 0.0f) continue;
            float* out = w.amplitudes[r];
            for (int e = 0; e < columns; ++e) out[e] += weight * f[e];
        }
    }
}

// A merge that frees less than this part of the list is not tried again: it would run for every
// further line.
constexpr int MERGE_GAIN = BI_MAX / 16;

void add_transition(spin_system& s, calculation_memory& w, float hz, float intensity) {
    if (intensity >= s.threshold && s.transition_count >= BI_MAX && w.merge_pays) {
        sort_merge_transitions(s);
        w.merge_pays = BI_MAX - s.transition_count >= MERGE_GAIN;
    }
    if (intensity < s.threshold) {
        ++s.rejected_count;
    } else if (s.transition_count >= BI_MAX) {
        ++s.overflow_count;
        w.lost_intensity += intensity;
    } else {
        s.transition_hz[s.transition_count] = hz;
        s.transition_intensity[s.transition_count] = intensity;
        ++s.transition_count;
    }
}

// The transitions between the previous block and the current one, previous eigenstates from the
// last to the first; 0 when there are too many connected pairs or the abort key stopped it.
int collect_block_transitions(spin_system& s, calculation_memory& w) {
    int pair_count = 0;
    if (!connect_states(s.spins, w, &pair_count)) return 0;
    flip_step(w, pair_count);
    for (int a = w.previous.size - 1; a >= 0; a -= AMPLITUDE_ROWS) {
        const int rows = std::min(AMPLITUDE_ROWS, a + 1);
        amplitude_rows(w, a, rows);
        for (int r = 0; r < rows; ++r) {
            const float* amplitude = w.amplitudes[r];
            const float upper = w.previous.energies[a - r];
            for (int e = w.current.size - 1; e >= 0; --e)
                add_transition(s, w, upper - w.current.energies[e], amplitude[e] * amplitude[e]);
            if (is_Q_key_down()) return 0;
        }
    }
    return 1;
}

}  // namespace

// Falling frequency, then lines closer than a tenth of the line width become one, at the higher
// frequency, carrying both intensities. Lines of equal frequency keep their order.
void sort_merge_transitions(spin_system& s) {
    const int count = s.transition_count;
    if (count <= 0) return;
    static thread_local std::vector<std::pair<float, float>> lines;
    lines.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines[i] = {s.transition_hz[i], s.transition_intensity[i]};
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    const float closest = s.line_width / 10.0f;
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        if (kept > 0 && std::fabs(s.transition_hz[kept - 1] - lines[j].first) < closest) {
            s.transition_intensity[kept - 1] += lines[j].second;
            continue;
        }
        s.transition_hz[kept] = lines[j].first;
        s.transition_intensity[kept] = lines[j].second;
        ++kept;
    }
    s.transition_count = kept;
}

namespace {

// "Spin #" for the empty block, then the number of set bits of each block done, one line each.
void show_block_progress(window_readout& readout, int set_bits) {
    char text[16];
    if (set_bits == 0)
        std::snprintf(text, sizeof text, "Spin #");
    else
        std::snprintf(text, sizeof text, "  % 2d", set_bits);
    readout.text_in_cell(1, set_bits, text, toolbar_height);
}

void clear_results(spin_system& s) {
    s.transition_count = 0;
    s.overflow_count = 0;
    s.rejected_count = 0;
    s.block_size = 0;
    s.previous_block_size = 0;
    std::fill(s.transition_intensity, s.transition_intensity + BI_MAX, 0.0f);
}

// Blocks of 0 to `spins` set bits, each diagonalised and joined to the one before; 0 when a
// diagonalisation failed or the collection stopped.
int calculate_blocks(HWND window, spin_system& s, calculation_memory& w) {
    window_readout readout(window, readout_font::command_line);
    for (int set_bits = 0; set_bits <= s.spins; ++set_bits) {
        std::swap(w.previous, w.current);
        s.previous_block_size = w.previous.size;
        list_block_states(s.spins, set_bits, w.current, w.state_index);
        s.block_size = w.current.size;
        build_block_hamiltonian(s, w.current, w.hamiltonian);
        if (!diagonalise(window, w)) return 0;
        if (set_bits > 0 && !collect_block_transitions(s, w)) return 0;
        sort_merge_transitions(s);
        show_block_progress(readout, set_bits);
    }
    return 1;
}

}  // namespace

namespace {

// Lines the list had no room for are never dropped without a word: the spectrum, the FID, a fit
// and a sample file made from the rest would lack their intensity. The calculation fails with the
// count and the share of the intensity lost, of the n 2^(n-1) that the lines of n spins carry.
outcome refuse_lost_lines(const spin_system& s, double lost) {
    const double total = double(s.spins) * double(1L << (s.spins - 1));
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d lines (%.2f %% of the intensity) found no room in the list of %d lines.\n"
                  "The spectrum is not made: raise the threshold or take fewer spins.",
                  s.overflow_count, 100.0 * lost / total, BI_MAX);
    return refuse_with_box(text);
}

}  // namespace

outcome NS_calculate(HWND window) {
    spin_system* record = get_spin_system();
    if (!record) return outcome::failed("NS: there is no spin system to calculate.", told_by::status);
    spin_system& s = *record;
    if (s.spins < MIN_SPINS || s.spins > MAX_SPINS) {
        return fail_with_box(formatted_text("2-%d Spins allowed", MAX_SPINS).c_str());
    }
    wait_cursor_guard cursor;
    clear_results(s);
    calculation_memory w;
    if (!w.obtain(s.spins, largest_block(s.spins)))
        return fail_with_box("Memory Allocation error in NS calculate.");
    w.current.size = 0;
    // A diagonalisation or a list that failed has told why in its box; the abort key stops it too.
    if (!calculate_blocks(window, s, w)) {
        if (is_Q_key_down()) return outcome::cancelled("NS: the calculation was stopped.");
        return outcome::failed("NS: the spectrum of the spin system was not calculated.", told_by::status);
    }
    if (s.overflow_count > 0) return refuse_lost_lines(s, w.lost_intensity);
    digitize_NS_spectrum();
    return outcome::done();
}
