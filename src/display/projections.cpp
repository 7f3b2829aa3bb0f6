// Edge spectra of the 2D display: skylines, spectra read from files, their drawing and commands.
#include "display/projections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/filec.h"
#include "data/numeric.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/display_2d.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/menu.h"
#include "resources/menu_ids.h"

namespace {

// Keeps one spectrum for each of the four edges of the 2D map and draws it along that edge. The
// values come either from the largest real parts of File A's plane or from the first slice of
// another file, and both ways fill the same record with values, scale and extremes. Drawing reads
// those records and matches them to the map by chemical shift, so a spectrum with another width or
// frequency still lines up. Commands and menu switches change the records first, then refresh the
// menu marks and ask for a redraw. The array is indexed by projection_edge, so the enumerators
// must stay within 0 to 3.
edge_projection sides[4];
// Path of the last file that opened, shared by the four sides; the file dialog starts from it.
char last_picked[PATH_SIZE] = {};

bool across(projection_edge edge) {
    return edge == EDGE_TOP || edge == EDGE_BOTTOM;
}

// Swapping with an empty vector gives the memory back, which clear() need not do. An empty vector
// also means "nothing computed": show_edge_projection then computes, and draw_projections passes
// the side over.
void free_values(edge_projection& p) {
    std::vector<float>().swap(p.values);
}

// ---- Skylines -----------------------------------------------------------------------------------------

void take_scale(edge_projection& p, int d) {
    // The scale is copied, not looked up at drawing time, so draw_side can treat a skyline and a
    // file spectrum alike.
    p.point_count = headerA.points[d];
    p.sweep_width = headerA.sweep_width[d];
    p.offset_hz = headerA.offset[d];
    p.frequency_mhz = headerA.frequency[d];
    // Written as a negated test so that a NaN amplitude is replaced as well as zero or a negative
    // one; a positive amplitude survives a new computation.
    if (!(p.amplitude > 0.0f)) p.amplitude = 1.0f;
}

// Every slice of the plane in turn; the value of a point (across) or of a slice (along) is the
// largest real part met, starting from 0. 0 when a slice cannot be had.
int fill_skyline(edge_projection& p, bool top_or_bottom, plane_rows& rows) {
    // The values must already be zero-filled and sized to n1 for top or bottom, n2 for left or
    // right. For slices {1, -2} and {3, -5}, the top gets {3, 0} and the left {1, 3}. The maximum
    // is 3 and the minimum -5, because the minimum follows the raw data although no stored value
    // falls below 0.
    const long n1 = headerA.points[0];
    const long n2 = headerA.points[1];
    p.max_value = p.min_value = 0.0f;
    for (long s = 0; s < n2; ++s) {
        const fcomplex* row = rows.row(s);
        if (!row) return 0;
        float* out = top_or_bottom ? p.values.data() : p.values.data() + s;
        for (long j = 0; j < n1; ++j) {
            const float v = row[j].real();
            p.max_value = std::max(p.max_value, v);
            p.min_value = std::min(p.min_value, v);
            float& target = top_or_bottom ? out[j] : *out;
            target = std::max(target, v);
        }
    }
    return 1;
}

// ---- Files ----------------------------------------------------------------------------------------------

// The header of dimension 1 and the first slice's real parts; 0 on any failure (messages only
// where the failure is this module's own).
int read_edge_file(std::FILE* stream, edge_projection& p) {
    const int type = get_file_header_type(stream);
    if (type == 0) return 0;
    cdff_header record{};
    if (!read_header_record(stream, type, record)) return 0;
    const int64_t count = record.points[0];
    // Header type 1 has 4 more bytes counted before its points. Each complex point takes 8 bytes,
    // so 1024 points need 8192 bytes after this offset.
    const int64_t offset = get_data_offset(record) + (record.hdr_type == 1 ? 4 : 0);
    // A count the file cannot hold is refused before anything is allocated.
    if (count <= 0 || offset < 0 || offset + count * 8 > stream_size(stream)) return 0;
    // Everything is read into local vectors first; a failure up to the swap below leaves the
    // side's earlier spectrum whole.
    std::vector<float> values;
    std::vector<fcomplex> slice;
    try {
        values.assign(static_cast<size_t>(count) + 2, 0.0f);
        slice.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        warning_box("Could not allocate memory for Projection.");
        return 0;
    }
    if (seek_to(stream, get_data_offset(record)) != 0 || !read_slice(stream, slice.data(), record)) return 0;
    float max_value = 0.0f, min_value = 0.0f;
    for (size_t k = 0; k < slice.size(); ++k) {
        const float re = slice[k].real();
        values[k] = re;
        max_value = std::max(max_value, re);
        min_value = std::min(min_value, re);
    }
    p.values.swap(values);
    p.point_count = static_cast<int>(count);
    p.sweep_width = record.sweep_width[0];
    p.offset_hz = record.offset[0];
    p.frequency_mhz = record.frequency[0];
    p.max_value = max_value;
    p.min_value = min_value;
    if (!(p.amplitude > 0.0f)) p.amplitude = 1.0f;
    // From here show_edge_projection only switches the side on or off: it neither computes a
    // skyline over these values nor frees them.
    p.from_file = 1;
    return 1;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

const char* const NO_DATA_WARNINGS[] = {
    "Top spectrum has no data points in the displayed range.\nCheck referencing.",
    "Right spectrum has no data points in the displayed range.\nCheck referencing.",
    "Bottom spectrum has no data points in the displayed range.\nCheck referencing.",
    "Left spectrum has no data points in the displayed range.\nCheck referencing.",
};

// What draw_side tells its caller: skipped leaves out this side alone, stop ends the drawing of
// the sides after it too.
enum class side_drawn { drawn, skipped, stop };

// Where a height h lands across the edge: a y for top and bottom, an x for left and right.
int height_position(projection_edge edge, const dc_rect& plot, float h, int clip_limit, bool clip) {
    if (clip) h = std::min(h, static_cast<float>(clip_limit));
    const int t = trunc_to_int(h);
    switch (edge) {
        case EDGE_TOP:
            return plot.top - t - line_height / 8;
        case EDGE_BOTTOM:
            return plot.bottom - t - line_height / 8;
        case EDGE_LEFT:
            return plot.left - char_width / 2 - t;
        case EDGE_RIGHT:
            return plot.right - char_width / 2 - t;
    }
    return 0;
}

// Where the walk starts along the edge. In layout 3 the zoom region is read as held inside the
// data, as the map was drawn, whatever the stored region says.
double start_position(bool horizontal, long index, index_range shown, const dc_rect& plot) {
    if (show.display_layout != LAYOUT_ZOOM)
        return horizontal ? point_to_xpixel_rect(index, plot) : point_to_ypixel_rect(index, plot);
    // The span cannot be 0 here, since draw_side returns earlier when both ends have the same
    // shift. For a region of 100 to 300, index 150 lies at 0.25, which in a plot with left 50 and
    // width 400 gives x = 150.
    const double span = static_cast<double>(shown.last - shown.first);
    const double fraction = static_cast<double>(index - shown.first) / span;
    return horizontal ? plot.left + trunc_to_int(plot.width() * fraction)
                      : plot.bottom - trunc_to_int(plot.height() * fraction);
}

// The chemical-shift walk of one side (see the header comment of the module).
side_drawn draw_side(DC& dc, projection_edge edge, const edge_projection& p, const dc_rect& plot) {
    const bool horizontal = across(edge);
    const int d = horizontal ? 0 : 1;
    const index_range shown = horizontal ? shown_2D_points() : shown_2D_slices();
    const double c = reference_frequency(headerA, d);
    const double c_edge = reference_frequency(p.frequency_mhz, p.offset_hz);
    // Subtracted in double, because two large floats of opposite sign could overflow. Both
    // extremes start from 0, so a range of 0 means that all the values are 0.
    const double range = double(p.max_value) - double(p.min_value);
    // A scale that would divide by zero cannot place the side: it is left out.
    if (p.point_count <= 0 || p.sweep_width == 0.0f || c == 0.0 || c_edge == 0.0 || range <= 0.0)
        return side_drawn::skipped;
    const auto hz_at = [&](long index) {
        return double(point_to_hz(static_cast<float>(index), headerA.sweep_width[d], headerA.points[d],
                                  headerA.offset[d]));
    };
    // Hz divided by a frequency in MHz gives ppm, the one scale that the map and the edge spectrum
    // share. The walk runs from the high shift down to shift_end.
    double shift = hz_at(shown.first) / c;
    const double shift_end = hz_at(shown.last) / c;
    const double sw = p.sweep_width;
    const double step = sw / p.point_count / c_edge;
    const double shift_low = (double(p.offset_hz) - sw / 2.0) / c_edge;
    // The walk divides by the step and subtracts it from the shift, so it has to be positive and
    // finite.
    if (!(step > 0.0) || !std::isfinite(step)) return side_drawn::skipped;
    // Index of the edge spectrum's point at the first shown shift. With 1000 points, a width of
    // 5000 Hz, offset 0 and 500 MHz, a shift of 3 ppm is 1500 Hz, and 1000 / 5000 * (2500 - 1500)
    // = 200. A negative index means the map begins before the spectrum does.
    const double start = std::trunc(double(p.point_count) / sw * (sw / 2.0 + p.offset_hz - shift * c_edge));
    if (start > double(p.point_count - 1)) {
        // The warnings are indexed by the edge, so their order has to follow the enumerators.
        warning_box(NO_DATA_WARNINGS[edge]);
        return side_drawn::stop;
    }
    if (shift == shift_end || !std::isfinite(start)) return side_drawn::skipped;
    // The lower bound keeps the cast inside int64_t and leaves the index small enough to be exact
    // as a double.
    int64_t i = static_cast<int64_t>(std::max(start, -4.0e15));
    const double extent = horizontal ? plot.right - plot.left : plot.bottom - plot.top;
    // Pixels per point of the edge spectrum: 400 pixels for 4 ppm in steps of 0.01 ppm give 1. It
    // may be a fraction, so the position is summed in double and truncated only when a point is
    // placed.
    const double g = extent / ((shift - shift_end) / step);
    // Pixels per unit of value: at amplitude 1 the whole range takes a tenth of the plot's height.
    // A height of 500 and a range of 25 give 2 pixels per unit.
    const double v = double(plot.bottom - plot.top) / range / 10.0 * p.amplitude;
    const int clip_limit = horizontal ? (plot.bottom - plot.top) / 10 : (plot.right - plot.left) / 10;
    const bool clip = p.clip_on != 0;
    // Each call moves on to the next index, so it must run once per step; a negative index gives
    // the base line.
    const auto height = [&]() {
        const float h = i >= 0 ? static_cast<float>(v * p.values[static_cast<size_t>(i)]) : 0.0f;
        ++i;
        return h;
    };
    const long first_index =
        horizontal ? hz_to_point(static_cast<float>(shift * c)) : hz_to_slice(static_cast<float>(shift * c));
    double along = start_position(horizontal, first_index, shown, plot);
    const auto point_at = [&](float h) {
        const int across_at = height_position(edge, plot, h, clip_limit, clip);
        return horizontal ? dc_point{trunc_to_int(along), across_at}
                          : dc_point{across_at, trunc_to_int(along)};
    };
    float h = 0.0f;
    if (i >= 0) h = height();
    dc_point at = point_at(h);
    dc.move_to(at.x, at.y);
    while (shift > shift_end && shift > shift_low && i < p.point_count) {
        // Before the spectrum's first value every height is 0: one straight stretch of base line
        // stands for the steps up to it.
        if (i < -1) {
            // Stops at index -1 or at the end of the shown range, whichever comes first. From i =
            // -500 with 800 steps left it jumps 499, and the next ordinary step draws the line
            // across the whole stretch.
            const double jump = std::min(double(-i - 1), std::floor((shift - shift_end) / step));
            if (jump >= 1.0) {
                along += (horizontal ? g : -g) * jump;
                i += static_cast<int64_t>(jump);
                shift -= step * jump;
                continue;
            }
        }
        along += horizontal ? g : -g;
        h = height();
        at = point_at(h);
        // Points at or past the far border are not drawn, though the walk goes on counting. The
        // vertical walk climbs, so its far border is the plot's top.
        if (horizontal ? at.x < plot.right : at.y > plot.top) dc.line_to(at.x, at.y);
        shift -= step;
    }
    return side_drawn::drawn;
}

void check(HMENU menu, int id, int flag) {
    check_menu_item(menu, id, flag != 0);
}

// The menu items of each side: showing it and clipping it.
struct edge_items {
    projection_edge edge;
    int show_id, clip_id;
};
constexpr edge_items EDGE_ITEMS[] = {
    {EDGE_TOP, IDM_IP_SHOW_TOP, IDM_IP_CLIP_TOP},
    {EDGE_BOTTOM, IDM_IP_SHOW_BOTTOM, IDM_IP_CLIP_BOTTOM},
    {EDGE_LEFT, IDM_IP_SHOW_LEFT, IDM_IP_CLIP_LEFT},
    {EDGE_RIGHT, IDM_IP_SHOW_RIGHT, IDM_IP_CLIP_RIGHT},
};

void toggle_clip(projection_edge edge) {
    sides[edge].clip_on = !sides[edge].clip_on;
    check_projection_menu();
}

}  // namespace

// ---- Records ----------------------------------------------------------------------------------------------

edge_projection* get_edge_projection(projection_edge edge) {
    // Points into the shared records, so a change made through it shows at the next drawing.
    return &sides[edge];
}
edge_projection* get_top_projection() {
    return &sides[EDGE_TOP];
}
edge_projection* get_bottom_projection() {
    return &sides[EDGE_BOTTOM];
}
edge_projection* get_left_projection() {
    return &sides[EDGE_LEFT];
}
edge_projection* get_right_projection() {
    return &sides[EDGE_RIGHT];
}

// ---- Skylines and switches -------------------------------------------------------------------------------

int compute_projection(projection_edge edge) {
    edge_projection& p = sides[edge];
    const bool horizontal = across(edge);
    const int d = horizontal ? 0 : 1;
    std::vector<float> values;
    try {
        // Allocated before the swap, so running out of memory leaves the old values in place.
        values.assign(static_cast<size_t>(std::max(headerA.points[d], 0)), 0.0f);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    p.values.swap(values);
    take_scale(p, d);
    // At level 0 the slices come from File A through a buffer of their own, so the current slice
    // (which may hold unsaved work) stays as it is.
    std::FILE* stream = nullptr;
    if (get_arrayed_level() == LEVEL_NONE) {
        stream = std::fopen(fileA_name, "rb");
        if (!stream) return 0;
    }
    plane_rows rows(stream);
    const int result = fill_skyline(p, horizontal, rows);
    if (stream) std::fclose(stream);
    return result;
}

// Hiding a skyline frees it, so showing it again computes it from the data as they are then.
// Showing one that already has values computes nothing.
void show_edge_projection(projection_edge edge, int shown) {
    edge_projection& p = sides[edge];
    p.shown = shown ? 1 : 0;
    if (p.from_file) return;
    if (shown && p.values.empty())
        compute_projection(edge);
    else if (!shown)
        free_values(p);
}

int is_projection_shown(projection_edge edge) {
    return sides[edge].shown;
}

void toggle_clip_top_projection() {
    toggle_clip(EDGE_TOP);
}
void toggle_clip_bottom_projection() {
    toggle_clip(EDGE_BOTTOM);
}
void toggle_clip_left_projection() {
    toggle_clip(EDGE_LEFT);
}
void toggle_clip_right_projection() {
    toggle_clip(EDGE_RIGHT);
}

void check_projection_menu() {
    if (!is_2D_display()) return;
    HMENU menu = get_menu(get_main_window());
    if (!menu) return;
    for (const edge_items& e : EDGE_ITEMS) {
        check(menu, e.show_id, sides[e.edge].shown);
        check(menu, e.clip_id, sides[e.edge].clip_on);
    }
}

// Only the values and their file mark go; the shown and clip switches and the amplitude stay.
// Returns 1 when at least one side held values.
int clear_projections() {
    int freed = 0;
    for (edge_projection& p : sides) {
        if (!p.values.empty()) freed = 1;
        free_values(p);
        p.from_file = 0;
    }
    return freed;
}

// ---- Files ----------------------------------------------------------------------------------------------

int load_edge_projection(HWND window, projection_edge edge, const char* name) {
    char path[PATH_SIZE] = {};
    if (name) {
        std::snprintf(path, sizeof path, "%s", name);
    } else {
        char title[PATH_SIZE] = {};
        std::snprintf(path, sizeof path, "%s", last_picked);
        if (!open_file_dialog(window, path, title)) return 0;
    }
    // Read only: an edge spectrum never changes its file.
    std::FILE* stream = std::strlen(path) < EDGE_NAME_SIZE ? std::fopen(path, "rb") : nullptr;
    if (!stream) {
        message_beep(0);
        file_warning_box(window, "Trouble loading edge 2D file %s", path);
        return 0;
    }
    // Remembered once the file opens, even if reading it then fails, and also for a name given by
    // a command.
    std::snprintf(last_picked, sizeof last_picked, "%s", path);
    const int read = read_edge_file(stream, sides[edge]);
    std::fclose(stream);
    if (!read) return 0;
    // The file opened, so its name is shorter than the field.
    const size_t length = std::min(std::strlen(path), size_t{EDGE_NAME_SIZE - 1});
    std::memcpy(sides[edge].file_name, path, length);
    sides[edge].file_name[length] = '\0';
    if (is_command_logging()) {
        const std::string line = std::string("Projection file: ") + path;
        log_text(line.c_str());
    }
    return 1;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void draw_projections(const view_context& view, HWND, DC& dc, const dc_rect& plot) {
    // Returns before the device context is touched when no side is shown.
    if (std::none_of(std::begin(sides), std::end(sides), [](const edge_projection& p) { return p.shown; }))
        return;
    HPEN kept = RealPen ? dc.select_object(RealPen) : nullptr;
    for (projection_edge edge : {EDGE_TOP, EDGE_BOTTOM, EDGE_LEFT, EDGE_RIGHT}) {
        const edge_projection& p = sides[edge];
        if (!p.shown || p.values.empty()) continue;
        // Leaves the loop instead of returning, so the earlier pen is still put back.
        if (draw_side(dc, edge, p, plot) == side_drawn::stop) break;
    }
    if (kept) dc.select_object(kept);
}

// ---- Commands ---------------------------------------------------------------------------------------------

outcome toggle_projection_command(HWND window, projection_edge edge) {
    show_edge_projection(edge, !sides[edge].shown);
    check_projection_menu();
    redraw_after_command(window);
    return outcome::done();
}

namespace {

// Only the first letter or digit counts, so "-t" and "-top" are the same. The digits run clockwise
// from the top; -1 stands for anything else, a lone "-" included.
int side_of(char c) {
    switch (c) {
        case '1':
        case 't':
        case 'T':
            return EDGE_TOP;
        case '2':
        case 'r':
        case 'R':
            return EDGE_RIGHT;
        case '3':
        case 'b':
        case 'B':
            return EDGE_BOTTOM;
        case '4':
        case 'l':
        case 'L':
            return EDGE_LEFT;
        default:
            return -1;
    }
}

}  // namespace

outcome projection_command(HWND window, const char*) {
    const char* separators = " ,\r\n";
    const char* first = next_command_token(separators);
    if (!first)
        return refuse_reply(
            "   Usage - projection -[1,2,3,4 or top, right, bottom, left ] [ -on, -off] [File Name]");
    if (first[0] != '-')
        return refuse_reply("   First argument required. Use -[1,2,3,4 or top, right, bottom, left ]");
    const char* second = next_command_token(separators);
    if (!second || second[0] != '-' || std::strlen(second) < 3)
        return refuse_reply("   Second argument required. Use -on or -off");
    // Takes the rest of the line whole, so a file name may contain spaces: "-2 -on my file.dat"
    // leaves "my file.dat".
    const char* rest = next_command_token("\r\n");
    while (rest && (*rest == ' ' || *rest == ',' || *rest == '\t')) ++rest;
    const int side = side_of(first[1]);
    if (side < 0)
        return refuse_reply("   Incorrect first argument use -[ 1,2,3,4 or top, right, bottom, left ]");
    // The third character tells the two words apart, "-on" having n there and "-off" f; the length
    // check above makes sure it exists. Both arguments are checked before any side changes.
    const char c = second[2];
    const int on = c == 'n' || c == 'N' ? 1 : c == 'f' || c == 'F' ? 0 : -1;
    if (on < 0) return refuse_reply("   Incorrect second argument. Use -on or -off");
    const projection_edge edge = static_cast<projection_edge>(side);
    show_edge_projection(edge, on);
    if (rest && *rest) {
        char path[PATH_SIZE];
        if (const outcome composed = command_file_path(path, rest); !composed) return composed;
        edge_projection& p = sides[edge];
        // A path longer than the field is refused by the load below.
        const size_t length = std::min(std::strlen(path), size_t{EDGE_NAME_SIZE - 1});
        std::memcpy(p.file_name, path, length);
        p.file_name[length] = '\0';
        p.from_file = 1;
        if (!load_edge_projection(window, edge, path)) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   %s - file not found.", rest);
            return refuse_reply("%s", message_buffer);
        }
    }
    check_projection_menu();
    redraw_after_command(window);
    return outcome::done();
}

void reset_projections_state() {
    // Unlike clear_projections, this also puts the switches, the amplitude and the file name back
    // to their defaults.
    for (edge_projection& p : sides) p = edge_projection{};
    last_picked[0] = '\0';
}
