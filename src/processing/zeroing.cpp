#include "processing/zeroing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/text_util.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"

namespace {

// Points first..last of the row := 0, each end held within the n points of the row.
void zero_span(fcomplex* row, long long first, long long last, long n) {
    first = std::max(first, 0LL);
    last = std::min(last, static_cast<long long>(n) - 1);
    if (first > last) return;
    std::fill(row + first, row + last + 1, fcomplex(0.0f, 0.0f));
}

// ---- ZE without words ---------------------------------------------------------------------------

outcome zero_all(HWND window) {
    // Zeroing would hide points that are not finite as silent zeros.
    if (show.cvNMRdata) {
        if (const outcome finite = refuse_nonfinite_points("ZE"); !finite) return finite;
    }
    if (!is_macro_or_link_running() &&
        ask_yes_no(window, "Zero File", "Zero all points in the current data set?") != ID_YES)
        return outcome::cancelled("ZE: the data set was not zeroed.");
    if (!show.cvNMRdata) return refuse_reply("   ZE: there is no data set to zero.");
    zero_span(show.cvNMRdata, 0, dimension_points(1) - 1, dimension_points(1));
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

// ---- ZE with words ------------------------------------------------------------------------------

// One of the four words of ZE: its name in the replies, the dimension it counts in and the
// dimension's size.
struct bound {
    const char* name;
    int dimension;  // 1 points, 2 slices
    long size;
    long value = 0;
};

// "First" is 1 and "Last" the size (either word, any case); otherwise a number counted from 1,
// held within the int range so that the replies show what was typed as far as they can. A word that
// is no whole number is refused.
outcome read_bound(const char* command, const char* word, long size, long* value) {
    if (is_word(word, "First")) {
        *value = 1;
        return outcome::done();
    }
    if (is_word(word, "Last")) {
        *value = size;
        return outcome::done();
    }
    long typed = 0;
    if (const outcome read = integer_word(command, word, LONG_MIN, LONG_MAX, &typed); !read) return read;
    *value = std::clamp(typed, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX));
    return outcome::done();
}

outcome reply_missing(const bound& b) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "  - Missing %s argument for ZERO operation", b.name);
    return refuse_reply("%s", message_buffer);
}

outcome reply_illegal(const bound& b) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "   %s argument of %d is illegal for %dD data size of %d", b.name,
                  static_cast<int>(b.value), b.dimension, static_cast<int>(b.size));
    return refuse_reply("%s", message_buffer);
}

// The four words from `first_word` on; `command` names the command in a refusal ("ZE", or "ZE First"
// when the first word is a sub-word).
outcome zero_block(const char* command, const char* first_word) {
    bound bounds[] = {
        {"FirstPoint", 1, dimension_points(1)},
        {"LastPoint", 1, dimension_points(1)},
        {"FirstSlice", 2, dimension_points(2)},
        {"LastSlice", 2, dimension_points(2)},
    };
    const char* word = first_word;
    for (bound& b : bounds) {
        if (!word) return reply_missing(b);
        if (const outcome read = read_bound(command, word, b.size, &b.value); !read) return read;
        if (&b != &bounds[3]) word = next_command_token(" \r\n");
    }
    if (const outcome more = no_word_left(command, " \r\n"); !more) return more;
    for (const bound& b : bounds) {
        if (b.value < 1 || b.value > b.size) return reply_illegal(b);
    }
    return zero_range(bounds[0].value - 1, bounds[1].value - 1, bounds[2].value - 1, bounds[3].value - 1);
}

enum ZE_sub_word_code { ZE_USAGE, ZE_FIRST, ZE_LAST };

// "First" and "Last" stand for a bound in any place; in the first they are the command's sub-words.
constexpr sub_word ZE_SUB_WORDS[] = {
    {{"?", "/?"}, ZE_USAGE, sub_word_takes::nothing, ""},
    {{"First"}, ZE_FIRST, sub_word_takes::numbers, "Last 1 Last"},
    {{"Last"}, ZE_LAST, sub_word_takes::numbers, "Last 1 Last"},
};

}  // namespace

std::span<const sub_word> zero_sub_words() {
    return ZE_SUB_WORDS;
}

outcome zero_range(long first, long last, long first_slice, long last_slice) {
    wait_cursor_guard busy;
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX && level != LEVEL_PAIRWISE)
        return refuse_level("ZERO with arguments not supported in Arrayed mode level %d", level);
    const level_tables t = current_tables();
    const data_shape shape = shape_of(t, level);
    const long n = dimension_points(1);
    const long slices_end = std::min(last_slice, shape.slices - 1);
    long bad = 0;
    for (long j = std::max(first_slice, 0L); j <= slices_end; ++j)
        for (long h = 0; h < shape.halves; ++h) {
            const fcomplex* row = row_at(t, level, 0, 0, j, h);
            for (long i = std::max(first, 0L); i <= std::min(last, n - 1); ++i)
                bad += std::isfinite(row[i].real()) && std::isfinite(row[i].imag()) ? 0 : 1;
        }
    if (const outcome finite = refuse_nonfinite_count(bad, "ZE"); !finite) return finite;
    for (long j = std::max(first_slice, 0L); j <= slices_end; ++j)
        for (long h = 0; h < shape.halves; ++h) zero_span(row_at(t, level, 0, 0, j, h), first, last, n);
    return outcome::done();
}

outcome zero_diagonal(int plus, int minus) {
    const long n = dimension_points(1);
    if (!show.cvNMRdata || n <= 0)
        return outcome::failed("ZeroDiagonal: there is no data set.", told_by::status);
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX && level != LEVEL_3D)
        return refuse_level("Zero Diagonal is not supported with Arrayed mode level %d", level);
    wait_cursor_guard busy;
    const double r = static_cast<double>(std::max(dimension_points(2), 1L)) / static_cast<double>(n);
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position& at) {
        const auto d = static_cast<long long>(static_cast<double>(at.slice) / r);
        zero_span(row, d - minus, d + plus, n);
    });
    data_modified = 1;
    return outcome::done();
}

outcome zero_points(HWND window, const char*) {
    const char* first = next_command_token(ARG_SEPARATORS);
    if (!first) return zero_all(window);
    const sub_word* s = find_sub_word(ZE_SUB_WORDS, first);
    if (!s) return zero_block("ZE", first);
    if (s->code != ZE_USAGE) return zero_block(sub_word_label("ZE", *s).c_str(), first);
    if (const outcome more = no_word_after("ZE", *s, " \r\n"); !more) return more;
    to_command_line("  Usage: ZE <FirstPoint> <LastPoint> <FirstSlice> <LastSlice>");
    return outcome::replied();
}
