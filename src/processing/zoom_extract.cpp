#include "processing/zoom_extract.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/array.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/numeric.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/units.h"
#include "data/wait_cursor.h"
#include "data/zoom_store.h"
#include "processing/data_walk.h"

namespace {

constexpr int ZOOM_LAYOUT = 3;  // show.display_layout of the zoom region

// An edge of the region: its frequency and the point of dimension 1 it falls on.
struct edge {
    float hz;
    long point;
};

// A stored or given edge is ppm (data/units.h), or Hz when the spectrometer frequency is not
// above 0.
edge edge_of(double stored) {
    const double hz = headerA.frequency[0] > 0.0f ? ppm_to_hz(headerA, 0, stored) : stored;
    const double point = hz_to_point_d(hz, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    return {static_cast<float>(hz), trunc_to_int(point)};
}

edge edge_at(long point) {
    return {
        point_to_hz(static_cast<float>(point), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]),
        point};
}

// The current vector cut to the points between two edges (in either order, each held to the
// data): the header follows the cut. False when the edges lie wholly on one side of the data or
// nothing can be allocated; nothing is changed then.
bool cut_between(edge left, edge right) {
    const long points = headerA.points[0];
    if (!show.cvNMRdata || points < 1) return false;
    if (left.point > right.point) std::swap(left, right);
    if (right.point < 0 || left.point > points - 1) return false;
    if (left.point < 0) left = edge_at(0);
    if (right.point > points - 1) right = edge_at(points - 1);
    const long m = right.point - left.point + 1;

    fcomplex* cut = alloc_cvector(m);
    if (!cut) return false;
    std::copy(show.cvNMRdata + left.point, show.cvNMRdata + left.point + m, cut);
    const cdff_header kept = headerA;
    // The m points keep their frequencies and shifts; the one row kept, its delay.
    cut_dimension(headerA, 0, left.point, m);
    // A pair of pairwise mode is two rows: the one kept has their delay where they share one.
    const long per = slices_per_entry_of_dimension_2();
    if (headerA.points[1] > 1 && per == 1) cut_row_values(headerA, slice_index, 1);
    if (headerA.points[1] > 1 && per > 1) merge_row_values(headerA, slice_index * per, per);
    headerA.points[1] = 1;
    if (!make_empty_data_set()) {
        headerA = kept;
        free_cvector(&cut);
        return false;
    }
    std::copy(cut, cut + m, show.cvNMRdata);
    free_cvector(&cut);
    show.display_layout = 1;
    show.zoom_x0 = 0;
    show.zoom_x1 = static_cast<int>(m - 1);
    return true;
}

edge whole_start() {
    return edge_at(0);
}

edge whole_end() {
    return edge_at(headerA.points[0] - 1);
}

// Whether the edges lie on the data at all.
bool touches_data(edge a, edge b) {
    const long points = headerA.points[0];
    return std::max(a.point, b.point) >= 0 && std::min(a.point, b.point) <= points - 1;
}

// The one check of the cuts between two given edges (X0-X9, the ppm ranges), before anything is
// cut: each edge a finite number (a NaN or an infinity, which the calculator can set, falls on no
// point), and the two not wholly beside the data. Done, or the failure in a box.
outcome edges_cut_data(double first, double second, edge a, edge b, const std::string& region) {
    if (!std::isfinite(first) || !std::isfinite(second) || !std::isfinite(a.hz) || !std::isfinite(b.hz)) {
        return fail_with_box(
            formatted_text("%s has an edge that is not a finite number (%g to %g): nothing is cut.",
                           region.c_str(), first, second)
                .c_str());
    }
    if (!touches_data(a, b))
        return fail_with_box(formatted_text("%s lies outside the data.", region.c_str()).c_str());
    return outcome::done();
}

outcome no_data_to_cut(const std::string& command) {
    return outcome::failed(command + ": there is no data set to cut.", told_by::status);
}

// cut_between as an outcome: the edges touch the data already, so only memory can fail it.
outcome cut(edge left, edge right, const std::string& command) {
    if (cut_between(left, right)) return outcome::done();
    return outcome::failed(command + ": there is no memory for the cut data set.", told_by::status);
}

}  // namespace

outcome extract_zoom_region(int n) {
    const std::string word = formatted_text("X%d", n);
    if (!is_zoom_store_index(n))
        return outcome::failed(word + ": there is no such zoom region.", told_by::status);
    if (!show.cvNMRdata || headerA.points[0] < 1) return no_data_to_cut(word);
    if (const outcome edges = stored_edges_finite(n, word.c_str()); !edges) return edges;
    // A region never stored (both edges at their start value 0) is no zoom: the whole vector is
    // the region, as an unzoomed view shows it.
    if (get_zoom_store_x0(n) == 0.0f && get_zoom_store_x1(n) == 0.0f)
        return cut(whole_start(), whole_end(), word);
    const edge left = edge_of(get_zoom_store_x0(n));
    const edge right = edge_of(get_zoom_store_x1(n));
    if (const outcome on_data = edges_cut_data(get_zoom_store_x0(n), get_zoom_store_x1(n), left, right,
                                               formatted_text("Zoom region %d", n));
        !on_data)
        return on_data;
    return cut(left, right, word);
}

outcome extract_zoom_region_action(HWND, const char*, int n) {
    const std::string word = formatted_text("X%d", n);
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused(word + ": there is no data set to cut.", told_by::status);
    return extract_zoom_region(n);
}

outcome extract_displayed_region() {
    if (!show.cvNMRdata || headerA.points[0] < 1) return no_data_to_cut("XT");
    // Only the zoom layout shows the zoom region; every other layout shows the whole vector.
    if (show.display_layout != ZOOM_LAYOUT) return cut(whole_start(), whole_end(), "XT");
    return cut(edge_at(show.zoom_x0), edge_at(show.zoom_x1), "XT");
}

outcome extract_ppm_region(double first, double second, const char* command) {
    if (!show.cvNMRdata || headerA.points[0] < 1) return no_data_to_cut(command);
    const edge a = edge_of(first);
    const edge b = edge_of(second);
    if (const outcome on_data =
            edges_cut_data(first, second, a, b, formatted_text("The range %g to %g", first, second));
        !on_data)
        return on_data;
    return cut(a, b, command);
}

// ---- XT ---------------------------------------------------------------------------------------------

namespace {

constexpr const char* EXTRACT_SEPARATORS = " \r\n";
constexpr const char* EXTRACT_USAGE = "   Usage - extract -2 [StartSlice] [EndSlice]";

enum XT_sub_word_code { XT_SLICES };

constexpr sub_word XT_SUB_WORDS[] = {
    {{"-2"}, XT_SLICES, sub_word_takes::numbers, "2 4"},
};

// The slices of XT -2: FirstHalf, LastHalf, or StartSlice EndSlice (one-based).
outcome extract_slice_range(HWND window, const sub_word& s) {
    const std::string label = sub_word_label("XT", s);
    const long p2 = headerA.points[1];
    const char* word = next_command_token(EXTRACT_SEPARATORS);
    const bool half = is_word(word, "FirstHalf") || is_word(word, "LastHalf");
    if (half) {
        if (const outcome more = no_word_left(label.c_str(), EXTRACT_SEPARATORS); !more) return more;
    }
    if (is_word(word, "FirstHalf")) return extract_slices(window, 0, p2 / 2 - 1);
    if (is_word(word, "LastHalf")) return extract_slices(window, p2 / 2, p2 - 1);
    const char* end_word = word ? next_command_token(EXTRACT_SEPARATORS) : nullptr;
    if (!word || !end_word) return refuse_reply(EXTRACT_USAGE);
    long start = 0, end = 0;
    if (const outcome read = integer_word(label.c_str(), word, LONG_MIN, LONG_MAX, &start); !read)
        return read;
    if (const outcome read = integer_word(label.c_str(), end_word, LONG_MIN, LONG_MAX, &end); !read)
        return read;
    if (const outcome more = no_word_left(label.c_str(), EXTRACT_SEPARATORS); !more) return more;
    if (start < 1 || start > p2) return refuse_reply("   StartSlice is outside of allow reange.");
    if (end < 2 || end > p2) return refuse_reply("   EndSlice is outside of allow reange.");
    if (end < start) return refuse_reply("   EndSlice lies before StartSlice.");
    return extract_slices(window, start - 1, end - 1);
}

}  // namespace

outcome extract_command(HWND window, const char*) {
    const char* word = next_command_token(EXTRACT_SEPARATORS);
    if (!word) {
        const outcome done = extract_displayed_region();
        redraw_after_command(window);
        return done;
    }
    if (const sub_word* s = find_sub_word(XT_SUB_WORDS, word)) return extract_slice_range(window, *s);
    // XT cuts the displayed region, or slices after -2: no other word has a meaning.
    return refuse_reply(EXTRACT_USAGE);
}

std::span<const sub_word> extract_sub_words() {
    return XT_SUB_WORDS;
}

outcome extract_slices(HWND window, long start, long end) {
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) return fail_with_box("Extract 2D data slices requires Arrayed Mode operation");
    if (level != LEVEL_COMPLEX)
        return fail_level("Extract 2D data slices is not supported in Arrayed mode level %d", level);
    if (!cvmxSlices || start < 0 || end < start || end >= headerA.points[1])
        return outcome::failed("XT: there are no slices to extract.", told_by::status);
    wait_cursor_guard busy;
    const long p1 = headerA.points[0];
    const long n = end - start + 1;
    fcomplex** table = alloc_cvmx(n, p1);
    if (!table) return fail_with_box("Could not allocate memory for 2D extraction!");
    for (long k = 0; k < n; ++k) std::copy(cvmxSlices[start + k], cvmxSlices[start + k] + p1, table[k]);
    free_cvmx(cvmxSlices);
    cvmxSlices = table;
    // The slices kept keep their place on the axis of dimension 2, and each its delay.
    cut_dimension(headerA, 1, start, n);
    cut_row_values(headerA, start, n);
    if (slice_index < 0 || slice_index >= n) slice_index = 0;
    show.cvNMRdata = table[slice_index];
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}
