/*
 * Edits the data set by moving or exchanging values in place, or by replacing every row with one
 * of another length. The command functions read their words, hand the work to a worker and return
 * its outcome. The workers reach the data through shared walks over rows, lines or PairWise pairs,
 * and a negative result of the row walk becomes a refusal of the level. Checks that can refuse
 * come before the first value is changed. The commands share headerA for the point count,
 * ab_switched for the state of the A/B exchange and data_modified.
 */
#include "processing/reorder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/array.h"
#include "data/byte_order.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/point_swaps.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"
#include "processing/zero_fill.h"

// Toggled by switch_AB_full alone; the exchanges of single parts leave it as it is, so "SwitchAB
// zero" can undo a whole exchange but not a partial one.
int ab_switched = 0;

namespace {

long points_1D() {
    return dimension_points(1);
}

// ---- Shifts -----------------------------------------------------------------------------------------

// One move of n points equals n single-point shifts.
void move_left(fcomplex* v, long N, long n) {
    // Source and destination overlap, and copying from the front is right because the destination
    // starts first. With N = 5 and n = 2, a b c d e becomes c d e 0 0.
    std::copy(v + n, v + N, v);
    std::fill(v + N - n, v + N, fcomplex(0.0f, 0.0f));
}
void move_right(fcomplex* v, long N, long n) {
    // Copied from the end, because the destination lies to the right: a copy from the front would
    // overwrite points still to be read. With N = 5 and n = 2, a b c d e becomes 0 0 a b c.
    std::copy_backward(v, v + N - n, v + N);
    std::fill(v, v + n, fcomplex(0.0f, 0.0f));
}

// Every vector of levels 0-3 moved by n (1..N-1) points; another level is refused once.
outcome shift_all(long n, void (*move)(fcomplex*, long, long), const char* refusal) {
    const long N = points_1D();
    // A count outside 1..N-1 counts as done and moves nothing. The test comes before the walk, so
    // such a count is not refused even at a level the walk would refuse.
    if (n < 1 || n >= N) return outcome::done();
    if (for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) { move(row, N, n); }) < 0)
        return refuse_level(refusal, get_arrayed_level());
    return outcome::done();
}

// The %d of both texts is filled with the current arrayed level by way of refuse_level.
constexpr const char* LEFT_REFUSAL = "Left Shift not supported in Arrayed mode level %d";
constexpr const char* RIGHT_REFUSAL = "Right Shift not supported in Arrayed mode level %d";

// What differs between LS and RS, so that shift_command can serve both: the name goes to the check
// for surplus words, the usage to the command line and the last text to the refusal.
struct shift_texts {
    const char* name;
    const char* usage;
    const char* illegal;
};

// LS and RS: no word one point, "?" the usage, else a count in 1..N-1.
outcome shift_command(HWND window, const shift_texts& texts, outcome (*shift)(long)) {
    const char* word = next_command_token(" \r\n");
    // Stays 1 when no word follows. This default skips the range test below, so on a vector of one
    // point it reaches shift_all, which then does nothing.
    long n = 1;
    if (word) {
        if (is_word(word, "?") || is_word(word, "/?")) {
            to_command_line(texts.usage);
            return outcome::replied();
        }
        char* end = nullptr;
        n = std::strtol(word, &end, 10);
        // The whole word must be a number: "3x" stops at the x and is refused, and a word without
        // digits leaves end at its start. With 8 points, 1 to 7 are accepted.
        if (end == word || *end != '\0' || n <= 0 || n >= points_1D())
            return refuse_reply("%s", texts.illegal);
        // A surplus word ends the command here, before any point has moved.
        if (const outcome more = no_word_left(texts.name, " \r\n"); !more) return more;
    }
    const outcome shifted = shift(n);
    data_modified = 1;
    if (!shifted) return shifted;
    redraw_after_command(window);
    return outcome::done();
}

// ---- Interleaving -----------------------------------------------------------------------------------

// Replaces every row by m points filled from the old row; the header's points become m and the
// acquisition mode `mode`, and the first vector becomes current (the position follows it).
template <class Fill>
int replace_all_rows(long m, int16_t mode, Fill&& fill) {
    wait_cursor_guard busy;
    // The new length is stored as a 32-bit integer in the header, hence the upper bound. The lower
    // one stops an empty set, and the unshuffling of a single point, where 1 / 2 gives 0.
    if (m < 1 || m > INT32_MAX) return 0;
    // The header is written only after the rows have been replaced; on failure it must go on
    // describing the old rows.
    if (replace_rows(m, LEVELS_0_TO_4, new_current::first, fill) != RESIZE_DONE) return 0;
    headerA.points[0] = int32_t(m);
    headerA.acquisition_mode[0] = mode;
    // The first vector has become current, so the indices must point at it too. At level 0 they
    // are left alone.
    if (get_arrayed_level() != LEVEL_NONE) slice_index = plane_index = cube_index = 0;
    return 1;
}

// shuffle and unshuffle: any word after the command gives the usage.
outcome interleave_command(const char* usage, int (*operation)()) {
    if (next_command_token(" -=\t\r\n")) return refuse_reply("%s", usage);
    // Checked before the operation, because replacing the rows cannot be taken back from here.
    if (const outcome finite = refuse_nonfinite_in_set("The interleaving"); !finite) return finite;
    if (operation()) return outcome::done();
    return outcome::failed(show.cvNMRdata ? "There is no memory to interleave the data set."
                                          : "There is no data set to interleave.",
                           told_by::status);
}

// ---- Reversal -------------------------------------------------------------------------------------

// Reversal along dimension d (2 to 4) at the levels that have it.
outcome reverse_dimension(int d, bool level_served, const char* refusal, const char* no_memory) {
    // The caller decides whether the level has dimension d, since the levels that serve it differ
    // from one dimension to the next.
    if (!level_served) return refuse_level(refusal, get_arrayed_level());
    const line_walk_result walked = for_each_line(d, [](fcomplex* line, long m) { reverse_points(line, m); });
    if (walked == LINES_NO_MEMORY) warning_box(no_memory);
    // The rows of dimension 2 reversed take their delays with them (the pairs of a pairwise set
    // reversed as pairs).
    if (d == 2 && walked == LINES_DONE)
        reverse_row_values(headerA, headerA.points[1] * slices_per_entry_of_dimension_2(),
                           slices_per_entry_of_dimension_2());
    return outcome::done();
}

// ---- PairWise exchanges ------------------------------------------------------------------------------

// Calls fn(A, B, n) for every pair of cvmxPairs; false when there are none.
template <class Fn>
bool for_each_pair(Fn&& fn) {
    // The test is on the table itself, not on the arrayed level, so callers learn from false that
    // nothing was exchanged.
    if (!cvmxPairs) return false;
    level_tables t;
    t.pairs = cvmxPairs;
    // The number of pairs comes from a table set up with cvmxPairs alone, read as the PairWise
    // level whatever level is current.
    const long pairs = shape_of(t, LEVEL_PAIRWISE).slices;
    const long n = points_1D();
    for (long j = 0; j < pairs; ++j) fn(cvmxPairs[j]->A, cvmxPairs[j]->B, n);
    return true;
}

// Exchanges part `a` (0 real, 1 imaginary) of every point of A with part `b` of the point of B.
int switch_parts(int a, int b) {
    // Treats each point as two neighbouring floats, the real part first, so that a and b serve as
    // indices. With a = 0 and b = 1, A = (1, 2) and B = (3, 4) become A = (4, 2) and B = (3, 1).
    return for_each_pair([&](fcomplex* A, fcomplex* B, long n) {
        for (long i = 0; i < n; ++i)
            std::swap(reinterpret_cast<float*>(A + i)[a], reinterpret_cast<float*>(B + i)[b]);
    });
}

// ---- Byte order ------------------------------------------------------------------------------------

float byte_reversed(float v) {
    // bit_cast hands over the bit pattern of the float; a plain conversion would hand over its
    // rounded value instead.
    return swap_float(std::bit_cast<uint32_t>(v));
}

// The value truncated to a 32-bit integer, held within the int32 range; NaN gives 0.
int32_t truncated(float v) {
    // NaN must go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(v)) return 0;
    // The bound is 2^31, because INT32_MAX itself has no exact float. Values from there on would
    // overflow the cast.
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

// Works on the number, not on the bits of the float: 1.0 becomes the integer 1, its halves
// exchanged give 65536, and 65536.0 is returned. A result that needs more than 24 significant bits
// is rounded on the way back to float.
float halves_exchanged(float v) {
    return float(std::bit_cast<int32_t>(swap_halves(std::bit_cast<uint32_t>(truncated(v)))));
}

}  // namespace

// The sign of d gives the direction and its size the distance. register_vector passes peak minus
// reference: a peak at 12 with the reference at 10 gives d = 2, a move to the left that brings it
// to 10.
void shift_vector(fcomplex* v, long N, long d) {
    if (d == 0 || N < 1) return;
    // Held to N so that the moves stay inside the vector. With N = 4 and d = -9, n becomes 4:
    // nothing is copied and all four points are zeroed.
    const long n = std::min(d > 0 ? d : -d, N);
    (d > 0 ? move_left : move_right)(v, N, n);
}

outcome left_shift(long n) {
    return shift_all(n, move_left, LEFT_REFUSAL);
}
outcome right_shift(long n) {
    return shift_all(n, move_right, RIGHT_REFUSAL);
}

outcome swap_re_im_all() {
    const long n = points_1D();
    if (for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) { swap_re_im(row, n); }) < 0)
        return refuse_level("Swap Reals and Imags not supported in Arrayed mode level %d",
                            get_arrayed_level());
    return outcome::done();
}

// The destination needs room for 2n points and must not be the source, since the first step
// already writes point 1 before it has been read. (1, 2) (3, 4) becomes (1, 0) (2, 0) (3, 0) (4,
// 0).
int interleave_re_im(const fcomplex* source, long n, fcomplex* destination) {
    for (long k = 0; k < n; ++k) {
        destination[2 * k] = fcomplex(source[k].real(), 0.0f);
        destination[2 * k + 1] = fcomplex(source[k].imag(), 0.0f);
    }
    return 1;
}

// Undoes interleave_re_im: (1, 0) (2, 0) (3, 0) (4, 0) gives (1, 2) (3, 4). With n = 5, two points
// are written and the fifth is not read.
int deinterleave_re_im(const fcomplex* source, long n, fcomplex* destination) {
    for (long k = 0; k < n / 2; ++k)
        destination[k] = fcomplex(source[2 * k].real(), source[2 * k + 1].real());
    return 1;
}

int shuffle_all() {
    // The old length is taken here and captured by value, because the fill needs it while the new
    // rows already have 2n points.
    const long n = points_1D();
    return replace_all_rows(
        2 * n, 0, [n](const fcomplex* old_row, fcomplex* new_row) { interleave_re_im(old_row, n, new_row); });
}

int unshuffle_all() {
    const long n = points_1D();
    // The integer division sets the length: 7 points become 3, in step with the loop bound of
    // deinterleave_re_im.
    return replace_all_rows(n / 2, 1, [n](const fcomplex* old_row, fcomplex* new_row) {
        deinterleave_re_im(old_row, n, new_row);
    });
}

void reverse_points(fcomplex* v, long n) {
    if (v && n > 1) std::reverse(v, v + n);
}

outcome do_sr_1D() {
    const long n = points_1D();
    // The walk is allowed up to level 4, so its result needs no test for a refused level.
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { reverse_points(row, n); });
    return outcome::done();
}

outcome do_sr_2D() {
    return reverse_dimension(2, get_arrayed_level() >= LEVEL_COMPLEX,
                             "SR in 2nd dimension not supported in Arrayed mode level %d",
                             "Memory alloction failure for cvdata in do_sr_2D function.");
}

outcome do_sr_3D() {
    // The two levels are named one by one here, whereas the 2nd dimension is served from level 1
    // upwards.
    const int level = get_arrayed_level();
    const outcome reversed = reverse_dimension(3, level == LEVEL_3D || level == LEVEL_4D,
                                               "SR in 3rd dimension not supported in Arrayed mode level %d",
                                               "Memory alloction failure for cvdata in do_sr_3D function.");
    data_modified = 1;
    return reversed;
}

outcome do_sr_4D() {
    const outcome reversed = reverse_dimension(4, get_arrayed_level() == LEVEL_4D,
                                               "SR in 4th dimension not supported in Arrayed mode level %d",
                                               "Memory alloction failure for cvdata in do_sr_4D function.");
    data_modified = 1;
    return reversed;
}

int switch_AB_full() {
    const bool done = for_each_pair([](fcomplex* A, fcomplex* B, long n) { std::swap_ranges(A, A + n, B); });
    // Flips between 0 and 1, and only if there were pairs: two full exchanges restore both the
    // data and the flag.
    if (done) ab_switched = 1 - ab_switched;
    return done;
}
int switch_AB_real() {
    return switch_parts(0, 0);
}
int switch_AB_imag() {
    return switch_parts(1, 1);
}
int switch_ArBi() {
    return switch_parts(0, 1);
}
int switch_AiBr() {
    return switch_parts(1, 0);
}

namespace {

// Points of the n of `row` that the byte reordering `reorder` would turn from finite numbers into
// NaN or infinities, or back.
long finiteness_changes(const fcomplex* row, long n, float (*reorder)(float)) {
    long changed = 0;
    for (long i = 0; i < n; ++i) {
        // A point is finite only if both of its parts are, before as well as after. It counts once
        // however many parts change, and in either direction; a point that is not finite both
        // before and after does not count.
        const bool was = std::isfinite(row[i].real()) && std::isfinite(row[i].imag());
        // The reordering is tried on copies of the values, so the row stays untouched. For
        // example, the tiny number with bits 0000807F would turn into 7F800000, which is infinity.
        const bool will = std::isfinite(reorder(row[i].real())) && std::isfinite(reorder(row[i].imag()));
        changed += was != will ? 1 : 0;
    }
    return changed;
}

}  // namespace

long byte_reversal_changes_finiteness(const fcomplex* row, long n) {
    return finiteness_changes(row, n, byte_reversed);
}

outcome refuse_finiteness_change(long changed, const char* command) {
    if (changed == 0) return outcome::done();
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s would change %ld points between finite numbers and NaN or infinite ones:\n"
                  "the data are not in the order it undoes, and it is refused.",
                  command, changed);
    return refuse_with_box(text);
}

outcome byte_swap_command() {
    const int level = get_arrayed_level();
    // These levels are turned away first, so the two walks below need not test their results.
    if (level == LEVEL_PAIRWISE || level == LEVEL_4D)
        return refuse_level("Byte Swap not supported in Arrayed Mode level %d", level);
    const long n = points_1D();
    long changed = 0;
    // The whole set is counted before any row is changed. Testing and swapping row by row could
    // stop with part of the data reversed and part not.
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        changed += byte_reversal_changes_finiteness(row, n);
    });
    if (const outcome kept = refuse_finiteness_change(changed, "BS"); !kept) return kept;
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        for (long i = 0; i < n; ++i)
            row[i] = fcomplex(byte_reversed(row[i].real()), byte_reversed(row[i].imag()));
    });
    return outcome::done();
}

outcome vax_swap_command() {
    fcomplex* v = show.cvNMRdata;
    if (!v) return outcome::done();
    const long n = points_1D();
    // halves_exchanged gives a finite number for every input, so each point holding NaN or an
    // infinity counts as a change. One such point is enough to refuse the command and leave the
    // vector as it is.
    if (const outcome kept = refuse_finiteness_change(finiteness_changes(v, n, halves_exchanged), "BV");
        !kept)
        return kept;
    for (long i = 0; i < n; ++i)
        v[i] = fcomplex(halves_exchanged(v[i].real()), halves_exchanged(v[i].imag()));
    return outcome::done();
}

outcome do_left_shift(HWND window, const char*) {
    return shift_command(window,
                         {"LS", "  USAGE: LS <Number of points to shift, default is one",
                          "  illegal argument for the number of left shifts to do."},
                         left_shift);
}

outcome do_right_shift(HWND window, const char*) {
    return shift_command(window,
                         {"RS", "  USAGE: RS <Number of points to shift, default is one",
                          "  illegal argument for the number of right shifts to do."},
                         right_shift);
}

outcome do_swap_re_im(HWND, const char*) {
    // Kept in a variable so that the begin and end calls stay paired. While a macro runs, this
    // command leaves the cursor alone.
    const bool show_wait = !macro_running;
    if (show_wait) begin_wait_cursor();
    const outcome swapped = swap_re_im_all();
    if (show_wait) end_wait_cursor();
    return swapped;
}

outcome do_shuffle(HWND, const char*) {
    return interleave_command("  - USAGE: shuffle - interleaves real and imag into one file", shuffle_all);
}

outcome do_unshuffle(HWND, const char*) {
    return interleave_command("  - USAGE: unshuffle - takes interleaved data and makes real and imag pairs",
                              unshuffle_all);
}

outcome do_spectrum_reverse(HWND window, const char*) {
    // Indexed by dimension - 1, so the order of the workers must follow the dimensions.
    static outcome (*const workers[])() = {do_sr_1D, do_sr_2D, do_sr_3D, do_sr_4D};
    const char* word = next_command_token(ARG_SEPARATORS);
    // SR without a word means dimension 1. A result of 0 is refused below, before it could index
    // the table at -1.
    const int dimension = word ? dimension_word(word) : 1;
    if (dimension == 0) return refuse_reply("  USAGE: SR [1D / 2D / 3D / 4D");
    if (const outcome more = no_word_left("SR"); !more) return more;
    const outcome reversed = workers[dimension - 1]();
    data_modified = 1;
    redraw_after_command(window);
    return reversed;
}

namespace {

// The codes start at 0, which leaves -1 free in do_switch_AB for the command without a sub-word.
enum switch_AB_sub_word_code {
    SWITCH_AB_ZERO,
    SWITCH_AB_REAL,
    SWITCH_AB_IMAG,
    SWITCH_AB_AIBR,
    SWITCH_AB_ARBI
};

// Words in the same braces share one code. In the mixed names the first pair of letters is the
// part of A and the second the part of B: "AiBr" exchanges Im A with Re B.
constexpr sub_word SWITCH_AB_SUB_WORDS[] = {
    {{"zero", "0"}, SWITCH_AB_ZERO, sub_word_takes::nothing, ""},
    {{"real", "ArBr"}, SWITCH_AB_REAL, sub_word_takes::nothing, ""},
    {{"imag", "AiBi"}, SWITCH_AB_IMAG, sub_word_takes::nothing, ""},
    {{"AiBr"}, SWITCH_AB_AIBR, sub_word_takes::nothing, ""},
    {{"ArBi"}, SWITCH_AB_ARBI, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> switch_AB_sub_words() {
    // The table has static storage, so the span stays valid after the return.
    return SWITCH_AB_SUB_WORDS;
}

outcome do_switch_AB(HWND window, const char*) {
    constexpr const char* separators = " \r\n";
    const char* word = next_command_token(separators);
    const sub_word* s = find_sub_word(SWITCH_AB_SUB_WORDS, word);
    // Only a word that was given and not found is illegal; with no word at all, s is null as well
    // and the switch takes -1.
    if (word && !s) return refuse_reply("  - Illegal argument in SwitchAB command.");
    if (s)
        if (const outcome more = no_word_after("SwitchAB", *s, separators); !more) return more;
    switch (s ? s->code : -1) {
        case -1:
            // Only the bare command tests the level; the sub-words rely on the workers, which do
            // nothing without pairs.
            if (get_arrayed_level() != LEVEL_PAIRWISE)
                return refuse_reply("  - SwitchAB works only in PairWise Complex Arrayed Mode");
            switch_AB_full();
            break;
        case SWITCH_AB_ZERO:
            // Exchanges back only if a full exchange stands. Otherwise the vectors are already in
            // their own places, and the command ends without a redraw.
            if (ab_switched != 1) return outcome::done();
            switch_AB_full();
            break;
        case SWITCH_AB_REAL:
            switch_AB_real();
            break;
        case SWITCH_AB_IMAG:
            switch_AB_imag();
            break;
        case SWITCH_AB_AIBR:
            switch_AiBr();
            break;
        case SWITCH_AB_ARBI:
            switch_ArBi();
            break;
    }
    redraw_after_command(window);
    return outcome::done();
}

outcome bs_command(HWND, const char*) {
    return byte_swap_command();
}

outcome bv_command(HWND, const char*) {
    return vax_swap_command();
}
