/*
 * Moves data circularly along a chosen dimension and takes a filter's delay out of a decay by way
 * of the transform. RD parses its words into a dimension, an amount and a direction, then hands
 * them to a line walk that shares one set of messages for dimensions 2 to 4. DF and TJ measure
 * where the signal of the first vector starts and refuse before anything is transformed when that
 * start does not look like a delay. The start has to be measured while the data are still a decay,
 * since the transform replaces them; the phase that undoes the delay follows on the transformed
 * rows.
 */
#include "processing/filter_delay.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "processing/group_delay.h"
#include "processing/phase.h"
#include "processing/zero_fill.h"

namespace {

// The first-order phase per point of delay, in degrees.
constexpr double DEGREES_PER_DELAY_POINT = -357.9;
// The signal start is looked for among this many first points.
constexpr long ONSET_SEARCH = 250;
// Starts that are taken for a filter's delay lie strictly between these.
constexpr long SHORTEST_DELAY = 10;
constexpr long LONGEST_DELAY = 150;

// Each token RD reads is split with this set, and so is its check for left-over words; TJ uses
// ARG_SEPARATORS instead.
constexpr const char* RD_SEPARATORS = " \r\n";
constexpr const char* RD_USAGE = "   Usage:  RD [1D / 2D / 3D / 4D]";
constexpr const char* RD_1D_USAGE = "   Usage:  RD 1D [Amount] < Right or Left>";
constexpr const char* RD_FULL_USAGE = "   Usage:  RD [1D / 2D / 3D / 4D]   [Amount]  <Right or Left>";
constexpr const char* TJ_USAGE = "Usage: TJ or JeolFT  [Percent]";

// What a rotation along one of dimensions 2 to 4 says when it cannot work.
struct line_rotation {
    const char* no_memory;
    const char* bad_level;  // one %d: the arrayed level
};

// Indexed by dimension minus 2, so the order of the entries matters: the first belongs to
// dimension 2 and the last to dimension 4.
constexpr line_rotation LINE_ROTATIONS[] = {
    {"Memory alloction failure for cvdata in complex_ft_2D function.",
     "RotateData in 2nd dimension not supported in Arrayed mode level %d"},
    {"Memory alloction failure for cvdata in complex_ft_3D function.",
     "RotateData in 3rd dimension not supported in Arrayed mode level %d"},
    {"Memory alloction failure for cvdata in complex_ft_4D function.",
     "Complex FT in 4th dimension not supported in Arrayed mode level %d"},
};

enum RD_sub_word_code { RD_USAGE_WORD = 0 };  // 1 to 4: the dimension

// The codes 1 to 4 are used directly as the dimension in rotate_command, so a new word must not
// take one of them for another meaning.
constexpr sub_word RD_SUB_WORDS[] = {
    {{"?", "/?"}, RD_USAGE_WORD, sub_word_takes::nothing, ""},
    {{"1D"}, 1, sub_word_takes::numbers, "16 RIGHT"},
    {{"2D"}, 2, sub_word_takes::numbers, "2 RIGHT"},
    {{"3D"}, 3, sub_word_takes::numbers, "2 RIGHT"},
    {{"4D"}, 4, sub_word_takes::numbers, "2 RIGHT"},
};

enum TJ_sub_word_code { TJ_USAGE_WORD };

constexpr sub_word TJ_SUB_WORDS[] = {
    {{"?", "/?", "-?"}, TJ_USAGE_WORD, sub_word_takes::nothing, ""},
};

// Walks the lines of dimension d and turns each in place. An amount outside 1 to the points of d
// counts as done without marking the data modified; an amount equal to the points is let through.
outcome rotate_lines(int d, long n, int direction) {
    if (n < 1 || n > dimension_points(d)) return outcome::done();  // nothing to move
    const line_walk_result r =
        for_each_line(d, [&](fcomplex* line, long m) { rotate_vector(line, m, direction, n); });
    // Valid for d from 2 to 4; dimension 1 goes through rotate_vectors and does not come here.
    const line_rotation& says = LINE_ROTATIONS[d - 2];
    switch (r) {
        case LINES_DONE:
            data_modified = 1;
            return outcome::done();
        case LINES_NO_MEMORY:
            return fail_with_box(says.no_memory);
        case LINES_BAD_LEVEL:
            return refuse_level(says.bad_level, get_arrayed_level());
        default:
            return outcome::failed(
                std::string("RD: the data set does not hold the header's count of points in the ") +
                    dimension_ordinal(d) + " dimension.",
                told_by::status);
    }
}

// The first vector of the arrayed level (the current vector at level 0), or null.
const fcomplex* first_vector(int level) {
    const level_tables t = current_tables();
    if (level == LEVEL_NONE) return t.current;
    const data_shape s = shape_of(t, level);
    // A level whose shape has no rows gives null, which the callers report as a missing data set.
    return s.rows() > 0 ? row_at(t, level, 0, 0, 0, 0) : nullptr;
}

// The first of the first points whose power reaches 3/4 of the largest among them.
long signal_onset(const fcomplex* v, long n) {
    // Vectors shorter than the search length are searched whole.
    const long count = std::min(n, ONSET_SEARCH);
    float largest = 0.0f;
    for (long i = 0; i < count; ++i) largest = std::max(largest, std::norm(v[i]));
    // The comparison is on squared magnitudes, so 3/4 of the power is about 0.87 of the amplitude.
    // With magnitudes 1, 2, 9, 10 the powers are 1, 4, 81, 100, the threshold is 75 and the start
    // is index 2. A vector of zeros has threshold 0 and gives index 0, which is too early to count
    // as a delay.
    const float threshold = 0.75f * largest;
    for (long i = 0; i < count; ++i)
        if (std::norm(v[i]) >= threshold) return i;
    // Reached when the vector has no points to search.
    return 0;
}

// rotate_vectors returns nothing that is looked at here, so dimension 1 reports done; the other
// dimensions pass on their own outcome.
outcome rotate_along(int d, long n, int direction) {
    switch (d) {
        case 1:
            rotate_vectors(n, direction);
            return outcome::done();
        case 2:
            return rotate_dim2(n, direction);
        case 3:
            return rotate_dim3(n, direction);
        default:
            return rotate_dim4(n, direction);
    }
}

// RD 1D..4D [amount [direction]]: the amount may be 0 up to the points of the dimension.
outcome rotate_command(HWND window, const sub_word& s) {
    const int d = s.code;
    const std::string label = sub_word_label("RD", s);
    const long points = dimension_points(d);
    const char* amount = next_command_token(RD_SEPARATORS);
    // Without an amount, dimensions 2 to 4 turn by half their points, for example 64 of 128, with
    // direction 0. Dimension 1 has no such default and replies with its usage.
    long n = points / 2;
    int direction = 0;
    if (!amount) {
        if (d == 1) return refuse_reply(RD_1D_USAGE);
    } else {
        // The word is read over the full range of long so that a number too large for the
        // dimension reaches the range reply below.
        if (const outcome read = integer_word(label.c_str(), amount, LONG_MIN, LONG_MAX, &n); !read)
            return read;
        // Without the clamp, the conversion to int in the reply could show a different number
        // where long is wider than int.
        n = std::clamp(n, long(INT_MIN), long(INT_MAX));  // as the reply shows it
        if (n < 0 || n > points) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "     Amount = %d is outside allowed range.",
                          int(n));
            return refuse_reply("%s", message_buffer);
        }
        if (const char* way = next_command_token(RD_SEPARATORS)) {
            if (!is_word(way, "RIGHT") && !is_word(way, "LEFT")) {
                std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                              "     3rd Argument = %s is not understood.", way);
                return refuse_reply("%s", message_buffer);
            }
            // RIGHT is 1 and LEFT is 0; leaving the word out keeps the 0 set above, the same as
            // LEFT.
            direction = is_word(way, "RIGHT") ? 1 : 0;
            if (const outcome more = no_word_left(label.c_str(), RD_SEPARATORS); !more) return more;
        }
    }
    const outcome rotated = rotate_along(d, n, direction);
    // Needed for dimension 1, whose branch does not set the flag in this code; a failed rotation
    // or an amount of 0 leaves it as it was.
    if (rotated && n > 0) data_modified = 1;
    redraw_after_command(window);
    return rotated;
}

}  // namespace

void set_RD_points(int n) {
    // Taking the magnitude as a long and capping it keeps the stored count within int: where long
    // is the wider type, INT_MIN becomes INT_MAX.
    RD_points = int(std::min(std::labs(long(n)), long(INT_MAX)));
}

void set_RD_direction(int right) {
    RD_direction = right ? 1 : 0;
}

outcome rotate_dim2(long n, int direction) {
    return rotate_lines(2, n, direction);
}
outcome rotate_dim3(long n, int direction) {
    return rotate_lines(3, n, direction);
}
outcome rotate_dim4(long n, int direction) {
    return rotate_lines(4, n, direction);
}

outcome undigital_filter(int* delay) {
    // Cleared before the first check, so each early return leaves the caller with a delay of 0.
    if (delay) *delay = 0;
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return refuse_level("UnDigital Filter not supported for Arrayed mode level %d", level);
    const fcomplex* first = first_vector(level);
    if (!first || !show.cvNMRdata) return outcome::failed("DF: there is no data set.", told_by::status);
    begin_wait_cursor();
    // Must come before complex_ft_1D, which overwrites the decay this measurement reads.
    const long onset = signal_onset(first, dimension_points(1));
    const outcome transformed = complex_ft_1D(1);
    if (transformed) headerA.decimation = 0;
    // Both limits are exclusive, so 11 and 149 are the outermost starts that get a phase.
    const bool delayed = transformed && onset > SHORTEST_DELAY && onset < LONGEST_DELAY;
    if (delayed) {
        // Read again after the transform, so the phase is spread over the length the rows have
        // now.
        const long n = dimension_points(1);
        // A start at point 68 gives a first-order phase of 68 x -357.9 = -24337.2 degrees, with
        // the zero-order term left at 0.
        const phase_triple phase{0.0, double(onset) * DEGREES_PER_DELAY_POINT, 0.0};
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { apply_phase(phase, 0, row, n); });
    }
    end_wait_cursor();
    // The start is reported when it was removed; one outside the limits leaves the 0 set at the
    // top.
    if (delay && delayed) *delay = int(onset);
    return transformed;
}

outcome rd_command(HWND window, const char*) {
    const char* word = next_command_token(RD_SEPARATORS);
    if (!word) {
        rotate_data(window, 0);
        redraw_after_command(window);
        return outcome::done();
    }
    const sub_word* s = find_sub_word(RD_SUB_WORDS, word);
    // An unknown word is refused with the full usage, while the question mark below gets the short
    // one as an ordinary reply.
    if (!s) return refuse_reply(RD_FULL_USAGE);
    if (s->code != RD_USAGE_WORD) return rotate_command(window, *s);
    if (const outcome more = no_word_after("RD", *s, RD_SEPARATORS); !more) return more;
    return reply(RD_USAGE);
}

std::span<const sub_word> rd_sub_words() {
    return RD_SUB_WORDS;
}

namespace {

// Done when the first vector shows the delay of a digital filter that undigital_filter removes;
// else `command` is refused with the reason, before anything is transformed.
outcome filter_delay_found(const char* command) {
    // The level, data and start tests mirror those in undigital_filter and must stay in step with
    // them, or a command could pass here and then be transformed without its delay being removed.
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return refuse_level("UnDigital Filter not supported for Arrayed mode level %d", level);
    const fcomplex* first = first_vector(level);
    if (!first || !show.cvNMRdata) return refuse_reply("   %s: there is no data set.", command);
    const long onset = signal_onset(first, dimension_points(1));
    if (onset <= SHORTEST_DELAY || onset >= LONGEST_DELAY)
        return refuse_reply(
            "   %s: the signal starts at point %ld, not after a digital filter's delay of %ld to "
            "%ld points; nothing is changed.",
            command, onset, SHORTEST_DELAY + 1, LONGEST_DELAY - 1);
    return outcome::done();
}

}  // namespace

// DF and TJ transform the data set: they take the transforms' road, which refuses a set holding a
// point that is not a finite number and a transform whose sums leave the float range.
outcome df_command(HWND window, const char*) {
    // Checked outside run_transform, so a refusal leaves the decay as it was.
    if (const outcome found = filter_delay_found("DF"); !found) return found;
    return run_transform(window, "DF", [] { return undigital_filter(nullptr); });
}

std::span<const sub_word> tj_sub_words() {
    return TJ_SUB_WORDS;
}

// With a number TJ goes straight to the reduction, without a transform or a delay check; with no
// number it removes the delay first and then reduces by a tenth.
outcome tj_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (const sub_word* s = find_sub_word(TJ_SUB_WORDS, word)) {
        if (const outcome more = no_word_after("TJ", *s); !more) return more;
        return reply(TJ_USAGE);
    }
    outcome done;
    if (word) {
        double fraction = 0.0;
        if (const outcome read = number_word("TJ", word, -DBL_MAX, DBL_MAX, &fraction); !read) return read;
        // The number is a fraction of the points, so 0.25 is accepted and 25 is refused.
        if (fraction < 0.0 || fraction > 1.0)
            return refuse_reply("   TJ %s: the fraction must be a number from 0 to 1.", word);
        if (const outcome more = no_word_left("TJ"); !more) return more;
        // The count is cut down to a whole number: 0.3 of 1024 points is 307.2 and becomes 307.
        done = freq_domain_reduction(int(std::trunc(fraction * double(dimension_points(1)))), "TJ");
    } else {
        if (const outcome found = filter_delay_found("TJ"); !found) return found;
        done = run_transform(window, "TJ", [] {
            // A failed transform returns here, so the reduction does not run on data that are
            // still a decay.
            if (const outcome removed = undigital_filter(nullptr); !removed) return removed;
            // The points are counted after the transform; 1024 of them give 102.
            return freq_domain_reduction(int(std::trunc(double(dimension_points(1)) * 0.1)), "TJ");
        });
    }
    if (!done) return done;
    redraw_after_command(window);
    return outcome::done();
}
