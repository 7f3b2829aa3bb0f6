#include "analysis/auto_integrate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"

namespace {

constexpr int ZOOM_LAYOUT = 3;
constexpr int MIN_SEGMENT_POINTS = 8;
constexpr float SPREAD_FACTOR = 25.0f;
constexpr double AREA_FRACTION = 0.1;

int target_segments = 256;
int show_flag = 0;
AI_segment* table = nullptr;
int table_count = 0;

// Shift in ppm of a data point, as the integral list gives it.
float point_ppm(int point) {
    return peak_ppm(peak_point_hz(point, 0), 1);
}

// The points of an integral that was there before this pass.
struct kept_region {
    int start, end;
};

// A closed run of segments first..last becomes an integral widened by two segments each side, as
// far as the table reaches and never into a neighbour: it starts after the segment where the
// previous integral of this pass ended (`taken`) and ends before the next run's first segment
// (`next_first`, the segment count when none follows), so no point is counted twice. On return
// `taken` holds the last segment this integral covers. 1, or 0 when memory is short.
int add_run(const fcomplex* data, int first, int last, int next_first, int& taken,
            const std::vector<kept_region>& kept) {
    const int s = table_count;
    int lo = first >= 2 ? first - 2 : 0;
    if (lo <= taken) lo = taken + 1;
    int hi = last + 2 <= s - 1 ? last + 2 : s - 1;
    if (hi >= next_first) hi = next_first - 1;
    taken = hi;
    int a = table[lo].start;
    int b = table[hi].end;
    // An integral kept from before (the zoom layout keeps them) is neither doubled nor cut into: a
    // run that reaches into one adds nothing, and the widening stops short of one beside it.
    const int core_a = table[first].start, core_b = table[last].end;
    for (const kept_region& k : kept) {
        if (k.end < a || k.start > b) continue;
        if (k.end >= core_a && k.start <= core_b) return 1;
        if (k.end < core_a)
            a = k.end + 1;
        else
            b = k.start - 1;
    }
    if (!add_integral()) return 0;
    integral* r = get_current_integral();
    r->start = a;
    r->end = b;
    r->value = sum_real_points(data, a, b);
    return 1;
}

// The first segment of the next run after `from` that will become an integral (marked and holding
// a point above the threshold), or the segment count when none does.
int next_integral_run(int from) {
    int i = from;
    while (i < table_count) {
        while (i < table_count && !table[i].marked) ++i;
        const int first = i;
        int above = 0;
        while (i < table_count && table[i].marked) above |= table[i++].above;
        if (first < table_count && above) return first;
    }
    return table_count;
}

}  // namespace

const AI_segment* get_AI_segment_table() {
    return table;
}
int get_AI_segment_count() {
    return table ? table_count : 0;
}

void free_AI_segments() {
    std::free(table);
    table = nullptr;
    table_count = 0;
}

void set_AI_segments(int n) {
    if (n > 3) target_segments = n;
}
int get_AI_segments() {
    return target_segments;
}
void set_AI_show(int on) {
    show_flag = on ? 1 : 0;
}
int get_AI_show() {
    return show_flag;
}

void reset_AI_state() {
    free_AI_segments();
    target_segments = 256;
    show_flag = 0;
}

int AI_segment_stats(const fcomplex* data, int a, int b, AI_segment* record) {
    const float t = (show.data_max - show.data_min) * MH / 100.0f;
    float lo = data[a].real(), hi = data[a].real();
    int above = 0;
    for (int i = a; i <= b; ++i) {
        const float v = data[i].real();
        if (v > hi) hi = v;
        if (v < lo) lo = v;
        if (v > t) above = 1;
    }
    record->min = lo;
    record->max = hi;
    return above;
}

int auto_integrate(const fcomplex* data, int n) {
    if (!data) return 0;
    // The threshold and the area scale read the display extremes, which only a drawing has set so
    // far: a batch run integrates a spectrum nothing has drawn.
    find_data_min_max();
    int first = 0;
    std::vector<kept_region> kept;
    if (show.display_layout == ZOOM_LAYOUT) {
        first = show.zoom_x0;
        n = show.zoom_x1 - show.zoom_x0 + 1;
        for (const integral* r = get_integral_list(); r; r = r->next)
            kept.push_back({std::min(r->start, r->end), std::max(r->start, r->end)});
    } else {
        clear_integrals();
    }
    if (MIN_SEGMENT_POINTS > n || first < 0) return 0;
    int s = target_segments;
    int L = n / s;
    while (L < MIN_SEGMENT_POINTS) {
        s /= 2;
        L = n / s;
    }

    free_AI_segments();
    table = static_cast<AI_segment*>(std::calloc(static_cast<size_t>(s), sizeof(AI_segment)));
    if (!table) return 0;
    table_count = s;

    for (int i = 0; i < s; ++i) {
        AI_segment& g = table[i];
        const int a = first + i * L;
        const int b = a + L - 1;
        g.sd = static_cast<float>(std_dev(data, a, b));
        g.sum = sum_real_points(data, a, b);
        g.above = AI_segment_stats(data, a, b, &g);
        g.start = a;
        g.end = b;
    }

    float m = table[0].sd;
    for (int i = 1; i < s; ++i)
        if (table[i].sd < m) m = table[i].sd;

    const float top = show.data_max;
    for (int i = 0; i < s; ++i) {
        AI_segment& g = table[i];
        const double q = top != 0 ? std::fabs(static_cast<double>(g.sum) / top) : std::fabs(g.sum);
        const double r = m != 0 ? static_cast<double>(g.sd) / m : g.sd;
        if (r >= SPREAD_FACTOR * RM || q > AREA_FRACTION) g.marked = g.marked_copy = 1;
    }

    int run_first = -1, run_last = -1, run_above = 0, taken = -1;
    for (int i = 0; i <= s; ++i) {
        if (i < s && table[i].marked) {
            if (run_first < 0) run_first = i, run_above = 0;
            run_last = i;
            run_above |= table[i].above;
            continue;
        }
        if (run_first >= 0 && run_above &&
            !add_run(data, run_first, run_last, next_integral_run(i), taken, kept))
            return 0;
        run_first = -1;
    }

    REL_VALUE = 0;
    if (!have_integrals()) return 0;

    // The smallest kept value sets the scale: one removed for straddling 0 ppm takes no part.
    bool seeded = false;
    float smallest = 0;
    integral* r = get_integral_list();
    while (r) {
        integral* next = r->next;
        const float p1 = point_ppm(r->start), p2 = point_ppm(r->end);
        if (p1 > 0 && p2 < 0) {
            if (make_integral_current(r)) remove_current_integral();
            r = next;
            continue;
        }
        const bool inside =
            show.display_layout != ZOOM_LAYOUT || (r->start > show.zoom_x0 && r->end < show.zoom_x1);
        const float v = std::fabs(r->value);
        if (inside && (!seeded || v < smallest)) {
            smallest = v;
            seeded = true;
        }
        r = next;
    }
    REL_VALUE = smallest != 0 ? 1.0f / smallest : 0.0f;
    set_show_integrals(have_integrals() ? 1 : 0);
    return 1;
}

namespace {

enum AI_sub_word_code { AI_USAGE, AI_SEGMENTS, AI_SHOW };

constexpr sub_word AI_SUB_WORDS[] = {
    {{"?", "/?", "-?"}, AI_USAGE, sub_word_takes::nothing, ""},
    {{"segments"}, AI_SEGMENTS, sub_word_takes::numbers, "8"},
    {{"show"}, AI_SHOW, sub_word_takes::words, "on"},
};

}  // namespace

std::span<const sub_word> AI_sub_words() {
    return AI_SUB_WORDS;
}

outcome AI_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        // Its sub-words set how it works and need no data; the integration itself needs a set.
        if (!show.cvNMRdata || headerA.points[0] < 1)
            return outcome::refused("AI: there is no data set to integrate.", told_by::status);
        if (const outcome finite = refuse_nonfinite_points("Automatic integration"); !finite) return finite;
        auto_integrate(show.cvNMRdata, headerA.points[0]);
        redraw_after_command(window);
        return outcome::done();
    }
    const sub_word* s = find_sub_word(AI_SUB_WORDS, word);
    if (!s) return refuse_reply("  Illegal argument for AI: %s.  Usage: AI <segments> <# segments>", word);
    const std::string label = sub_word_label("AI", *s);
    switch (s->code) {
        case AI_USAGE:
            if (const outcome more = no_word_after("AI", *s); !more) return more;
            return reply("  Usage: AI <segments> <# segments>");
        case AI_SEGMENTS: {
            const char* n = next_command_token(ARG_SEPARATORS);
            if (!n) return refuse_reply("  No argument for AI segments");
            long value = 0;
            if (const outcome read = integer_word(label.c_str(), n, LONG_MIN, LONG_MAX, &value); !read)
                return read;
            if (const outcome more = no_word_left(label.c_str()); !more) return more;
            if (value > 3 && value <= INT_MAX) {
                set_AI_segments(static_cast<int>(value));
                return outcome::done();
            }
            return refuse_reply("  Illegal argument for AI segments, must be 4 or more.");
        }
        case AI_SHOW: {
            const char* w = next_command_token(ARG_SEPARATORS);
            if (w) {
                if (const outcome more = no_word_left(label.c_str()); !more) return more;
            }
            if (!w)
                set_AI_show(!show_flag);
            else if (is_word(w, "on"))
                set_AI_show(1);
            else if (is_word(w, "off"))
                set_AI_show(0);
            else
                return refuse_reply("  Illegal argument for AI show command.");
            return outcome::done();
        }
    }
    return refuse_reply("  Illegal argument for AI: %s.  Usage: AI <segments> <# segments>", word);
}
