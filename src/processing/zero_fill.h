// Changing the number of points of dimension 1 of the whole data set: zero filling, truncation,
// halving in either domain and zero extension at both ends. Every operation allocates the new
// vectors of the new length first and only then frees the old ones, so a short heap leaves the
// data set as it was.
#pragma once

#include <cstdint>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/data_walk.h"

// Points by which SH shortens the data and which the frequency-domain cut removes at each end
// without a count; zero or negative selects the default (half). Start value 0.
int get_shrink_points();
void set_shrink_points(int points);

// Zero-fills dimension 1: a power-of-two length doubles, any other goes up to the next power of
// two; a spectrum's axis grows on its low-frequency side. Levels 0-3. Done, or the failure.
outcome do_zero_fill();
// Keeps the first points - shrink_points points (half with halve or without a setting). Levels
// 0-4. 1 done, 0 when nothing changed.
int do_shrink(int16_t halve);
// `/2`: freq_domain_reduction(n) for a spectrum, time_domain_reduction() for a decay.
outcome do_brickwall(int n);
// Cuts k points from each end of every spectrum (k = n, else shrink_points, else points/4) and
// scales the sweep width with the length. Levels 0-3. Done, or why not, named for `command`.
outcome freq_domain_reduction(int n, const char* command);
// Halves every decay, each new point the mean of two neighbours; halves the sweep width. Levels
// 0, 1 and 3; done, or why not (another level, a decay of one point, no memory).
outcome time_domain_reduction();
// Puts zeros at both ends: points + 2n, or without a count the zero-filling length. Levels 0-3.
// Done, or why not, named for `command`.
outcome expand_data(int n, const char* command);
// Copies the first target_n points of source; 0 when the source is shorter.
int copy_points(const fcomplex* source, long source_n, fcomplex* target, long target_n);

// Which vector show.cvNMRdata points at after the rows have been replaced.
enum class new_current { at_position, first };
enum resize_result {
    RESIZE_DONE = 1,
    RESIZE_NO_MEMORY = 0,   // nothing changed
    RESIZE_BAD_LEVEL = -1,  // nothing changed
    RESIZE_NO_DATA = -2,    // no data set, or its table is missing
};
// Bit of an arrayed level in a level mask.
constexpr unsigned level_bit(int level) {
    return 1u << level;
}
constexpr unsigned LEVELS_0_TO_3 = 0xFu;
constexpr unsigned LEVELS_0_TO_4 = 0x1Fu;

// Replaces every row of the current data set by a new row of m points written by
// fill(old_row, new_row). All new rows are allocated and filled before the old table is freed
// and the new one installed; the caller sets the header's point count. The new rows come zeroed,
// or with `start` overwritten, for a fill that writes every one of the m points.
using row_fill_callback = void (*)(void* context, const fcomplex* old_row, fcomplex* new_row);
resize_result replace_rows_with(long m, unsigned levels, new_current where, row_fill_callback fill,
                                void* context, new_rows start = new_rows::zeroed);

template <class Fn>
resize_result replace_rows(long m, unsigned levels, new_current where, Fn&& fill,
                           new_rows start = new_rows::zeroed) {
    using F = std::remove_reference_t<Fn>;
    return replace_rows_with(
        m, levels, where,
        [](void* context, const fcomplex* old_row, fcomplex* new_row) {
            (*static_cast<F*>(context))(old_row, new_row);
        },
        const_cast<void*>(static_cast<const void*>(&fill)), start);
}

// Command handlers: ZF, SH/Shrink, /2/brickwall and *2/expand (S@ and its dialog are the shell's).
outcome zf_command(HWND window, const char* word);
outcome sh_command(HWND window, const char* word);
outcome brickwall_command(HWND window, const char* word);
outcome expand_command(HWND window, const char* word);
