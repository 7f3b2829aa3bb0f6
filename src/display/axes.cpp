/*
 * Works out the values an axis runs between, picks round tick steps, and draws the axis line,
 * ticks, labels, unit and gridlines for 1D and 2D plots. One shared axis state record carries the
 * geometry: draw_axes fills it for one axis at a time, while the other two entry functions use
 * what their caller left in it. draw_axis then checks the sweep width, gets the end values, lays
 * out the ticks and paints them. Drawing can therefore open message boxes and the acquisition
 * dialog when a sweep width or spectrometer frequency is missing.
 */
#include "display/axes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/numeric.h"
#include "data/services.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"

namespace {
// Null until set_acquisition_dialog is called; open_acquisition_box then does nothing, and a
// missing value simply stays missing.
acquisition_dialog_fn acquisition_dialog = nullptr;
}  // namespace

void set_acquisition_dialog(acquisition_dialog_fn dialog) {
    acquisition_dialog = dialog;
}

// ---- Tick steps -----------------------------------------------------------------------------------

float nice_tick_step(float x, int nearest) {
    // Written as a negated test so that NaN is turned away along with zero and negative values.
    // The -1 is what lay_out_ticks looks for.
    if (!(x > 0.0f)) return -1.0f;
    // Splits x into a power of ten and a factor from 1 up to 10: 23 becomes 2.3 times 10.
    const int k = static_cast<int>(std::floor(std::log10(x)));
    const float power = std::pow(10.0f, static_cast<float>(k));
    const float f = x / power;
    float factor = 10.0f;
    // Mode 0 rounds up to 1, 2, 5 or 10, so 23 gives 50. The other mode goes to a close value on
    // either side, so 23 gives 20.
    if (nearest == 0) {
        factor = f <= 1.0f ? 1.0f : f <= 2.0f ? 2.0f : f <= 5.0f ? 5.0f : 10.0f;
    } else {
        factor = f < 1.5f ? 1.0f : f < 3.0f ? 2.0f : f < 7.0f ? 5.0f : 10.0f;
    }
    return factor * power;
}

// ---- End values -------------------------------------------------------------------------------------

namespace {

// One dimension as the end values are worked out from it.
struct dimension_values {
    int index;        // 0 dimension 1, 1 dimension 2
    int count;        // points or slices
    int first, last;  // the zoom region's ends in that dimension
    // The warning shown when the spectrometer frequency is zero, and below it the dialog field
    // opened to enter it.
    const char* sf_missing;
    acquisition_field sf_field;
};

// Set while the question is open, so that a drawing started in the meantime gets false at once
// instead of a second box.
bool asking_for_sf = false;

void open_acquisition_box(HWND window, acquisition_field field) {
    if (acquisition_dialog) acquisition_dialog(window, field);
}

// A ppm axis needs the spectrometer frequency: asked for once per drawing (and not again while
// the question is open); false when it is still missing.
bool spectrometer_frequency_known(HWND window, const cdff_header& header, const dimension_values& d) {
    if (header.frequency[d.index] != 0.0f) return true;
    if (asking_for_sf) return false;
    asking_for_sf = true;
    warning_box(d.sf_missing);
    open_acquisition_box(window, d.sf_field);
    asking_for_sf = false;
    // Read again because the dialog may have filled it in; this works only if the dialog writes to
    // the very header passed here.
    return header.frequency[d.index] != 0.0f;
}

// Gives the values at the two ends of one axis, in the unit of its type. Points come first, then
// time for data outside the frequency domain, then Hz, from which mm and ppm are derived. When a
// conversion factor is missing the Hz values are returned, except for the zoomed ppm case below.
axis_ends limits_of(HWND window, int type, const cdff_header& header, const show_record& s,
                    const dimension_values& d) {
    const int i = d.index;
    const float n = static_cast<float>(d.count);
    const bool complex_data = header.acquisition_mode[i] >= 1;
    const float sw = header.sweep_width[i];
    const float o = header.offset[i];
    const bool zoomed = s.display_layout == LAYOUT_ZOOM;
    // A region in the imaginary half is labelled by the imaginary points the trace shows there.
    const int shift = zoomed && i == 0 && d.first >= d.count ? d.count : 0;
    // With 1024 points, a zoom from 1100 to 1200 lies in the imaginary half and becomes 76 to 176.
    const float first = static_cast<float>(d.first - shift), last = static_cast<float>(d.last - shift);
    // Points are stored from 0 but labelled from 1, so a zoom over 99 to 199 reads 100 to 200.
    if (type == AXIS_POINTS) return zoomed ? axis_ends{first + 1.0f, last + 1.0f} : axis_ends{1.0f, n};
    // Seconds per point. For real data it is half the inverse of the sweep width: 5000 Hz gives
    // 0.0001 s. A real sweep width that is not positive gives 0, and with it an axis of no extent.
    if (header.domain[i] != 1) {
        const float dwell =
            complex_data ? 1.0f / header.get_SW(i + 1) : (sw > 0.0f ? 1.0f / (2.0f * sw) : 0.0f);
        if (zoomed) return {first * dwell, last * dwell};
        return {0.0f, (i == 0 ? n : n - 1.0f) * dwell};
    }
    // The points of dimension 1 follow the one axis mapping (data/units.h), whether acquired as
    // complex or real data: the readers place them so, and the readout, the peak list and E5 read
    // them so. A real dimension 2 spans SW above the offset, its points SW/N from the top edge.
    const bool one_mapping = complex_data || i == 0;
    const double top = one_mapping ? sw / 2.0 + o : double{sw} + o;
    // For a real dimension 2 with SW 4000, offset 0 and 400 slices, a step is 10 Hz: slice 0 is at
    // 4000 and slice 399 at 10.
    const double per_point = d.count > 0 ? double{sw} / n : 0.0;
    // A single point does not go through point_to_hz_d but takes the linear form, where point 0
    // gives the top value.
    const auto hz_of = [&](double point) {
        return one_mapping && d.count >= 2 ? point_to_hz_d(point, sw, d.count, o) : top - per_point * point;
    };
    const double hz_start = hz_of(zoomed ? first : 0.0), hz_end = hz_of(zoomed ? last : n - 1.0);
    const axis_ends hz{hz_start, hz_end};
    if (type == AXIS_HZ) return hz;
    // 2000 Hz at 10 Hz per mm reads 200; a factor of zero leaves the values in Hz.
    if (type == AXIS_MM) {
        const float h = header.hz_per_mm[i];
        return h == 0.0f ? hz : axis_ends{hz.start / h, hz.end / h};
    }
    // Equal ends give a span of zero, for which lay_out_ticks refuses, so an unknown type gets no
    // ticks.
    if (type != AXIS_PPM) return {0.0f, 0.0f};
    const float sf = header.frequency[i];
    // In a zoom the user is not asked: without a positive frequency the ends are equal and the
    // ticks are left out.
    if (zoomed && !(sf > 0.0f)) return {0.0f, 0.0f};
    if (!zoomed && !spectrometer_frequency_known(window, header, d)) return hz;
    // A negative frequency passes the question above, which tests only for zero, and is caught
    // here.
    if (!(sf > 0.0f)) return hz;
    return {hz_to_ppm(header, i, hz_start), hz_to_ppm(header, i, hz_end)};
}

}  // namespace

// The window is needed because a ppm axis may have to ask for the frequency. The zoom ends are
// passed in any layout, but limits_of uses them only in the zoom layout.
axis_ends axis_limits_1(HWND window, int type, const cdff_header& header, const show_record& s) {
    const dimension_values d{
        0, header.points[0], s.zoom_x0, s.zoom_x1, "SF is set to zero.\nPlease set SF.", ACQ_SF1};
    return limits_of(window, type, header, s, d);
}

axis_ends axis_limits_2(HWND window, int type, const cdff_header& header, const show_record& s) {
    const dimension_values d{1,
                             header.points[1],
                             s.zoom_y0,
                             s.zoom_y1,
                             "SF in 2nd dimension is set to zero.\nPlease set SF.\n\nAxis reset to Hz.",
                             ACQ_SF2};
    return limits_of(window, type, header, s, d);
}

// ---- Grid lines --------------------------------------------------------------------------------------

namespace {
// The gridline functions are given no header, so they judge by dimension 1 of the global headerA.
bool time_domain() {
    return headerA.domain[0] == 0;
}
}  // namespace

// Draws the vertical gridline through one tick. It starts at the axis line y, or at the bottom of
// the plot area for time data, and runs to the top.
void draw_gridline_x(DC& dc, int x, int y, const dc_rect& plot) {
    if (!is_gridlines()) return;
    select_dotted_gray_pen(dc);
    move_to(dc, x, time_domain() ? plot.bottom : y);
    line_to(dc, x, plot.top);
    restore_dotted_pen(dc);
}

// In 2D this draws one line, from the tick at (x, y) to the left edge, so it is called for each
// label. In 1D it draws the whole set, which depends on the plot height and not on the tick, so
// one call is enough.
void draw_gridlines_y(DC& dc, int x, int y, const dc_rect& plot, int plot_height) {
    if (!is_gridlines()) return;
    select_dotted_gray_pen(dc);
    const auto across = [&](int line_y) {
        move_to(dc, plot.left, line_y);
        line_to(dc, plot.right, line_y);
    };
    const int p = plot_height;
    if (is_2D_display()) {
        move_to(dc, x, y);
        line_to(dc, plot.left, y);
    } else if (!time_domain()) {
        // The spacing is a whole number of pixels: a height of 400 gives lines at 400, 320, 240,
        // 160 and 80.
        for (int i = 0; i < 5; ++i) across(p - i * (p / 5));
    } else {
        // Time data gets a line at the plot height and one half a height to either side: 400, 200
        // and 600.
        for (int line_y : {p, p - p / 2, p + p / 2}) across(line_y);
    }
    // Puts the current position back at the tick, away from the end of the last gridline.
    move_to(dc, x, y);
    restore_dotted_pen(dc);
}

// ---- One axis ---------------------------------------------------------------------------------------------

namespace {

// The ticks and labels of one axis as they are laid out.
struct tick_layout {
    double start = 0, end = 0;  // values at the two ends
    float label_step = 0;       // between labels
    double first_label = 0;
    float minor_step = 0;
    int minors = 0;         // minor ticks per labelled interval
    int minors_before = 0;  // between the axis start and the first label
    // A positive scale when descending agrees with the order of the ends; the direction is handled
    // by the sign in draw_ticks_and_labels.
    float pixels_per_unit = 0;
    bool descending = false;
    char format[16] = "%.0f";
};

// With one decimal, -0.04 prints as "-0.0". Only zeros and a point follow the sign, so the text
// moves one place left; the length counted with the sign is just enough to take the terminator
// along.
void label_text(const tick_layout& t, double value, char* text, size_t size) {
    std::snprintf(text, size, t.format, value);
    // A value that rounds to zero is written without a sign.
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1))
        std::memmove(text, text + 1, std::strlen(text));
}

// Fills in the layout, or returns false when the span gives no usable step, and then the layout
// must not be drawn. Example: a descending axis from 8.3 to 1.0 has span 7.3, rounded up to 10; an
// eighth of that, 1.25, becomes a label step of 1.
bool lay_out_ticks(const axis_state_record& a, axis_ends ends, bool descending, bool in_2D, tick_layout* t) {
    t->start = ends.start;
    t->end = ends.end;
    t->descending = descending;
    const auto span = static_cast<float>(std::fabs(ends.start - ends.end));
    const float major = nice_tick_step(span, 0);
    if (major == -1.0f) return false;
    const float f = nice_tick_step(major / 8.0f, 1);
    if (!(f > 0.0f)) return false;
    t->label_step = f;
    // Just enough decimals for the step: 0.05 has a floored logarithm of -2 and gives "%.2f",
    // while steps of 1 or more give none.
    const int decimals = -static_cast<int>(std::floor(std::log10(f)));
    std::snprintf(t->format, sizeof t->format, "%%.%df", decimals > 0 ? decimals : 0);
    // On a descending axis with a positive start this finds the first multiple of the step at or
    // below it: 8.3 with step 1 gives 8.
    const double remainder = std::fmod(ends.start, double{f});
    t->first_label = ends.start - (in_2D ? std::fabs(remainder) : remainder);
    // Both are differences of coordinates: a.length is the x where a horizontal axis ends, and
    // tick_y the y where a vertical one ends.
    const float along =
        a.vertical ? static_cast<float>(a.baseline_y - a.tick_y) : static_cast<float>(a.length - a.x_origin);
    const double extent = descending ? ends.start - ends.end : ends.end - ends.start;
    t->pixels_per_unit = extent == 0.0 ? 0.0f : static_cast<float>(along / extent);
    const int intervals = trunc_to_int(span / f);
    // The exact comparison holds because a step of this kind was made by doubling the same power
    // of ten, and doubling a float does not round.
    const bool two = f / std::pow(10.0f, std::floor(std::log10(f))) == 2.0f;
    // Ten or more intervals get 2 parts each, otherwise steps of 2 get 4 and the rest 5. The 7
    // intervals of the example get 5 parts of 0.2 at density 1. A density of zero switches the
    // minor ticks off, and the zero minor step is then kept out of the division below.
    t->minors = trunc_to_int((intervals >= 10 ? 2.0f : two ? 4.0f : 5.0f) * a.tick_density);
    t->minor_step = t->minors > 0 ? f / static_cast<float>(t->minors) : 0.0f;
    // From 8.3 down to the label at 8 is 0.3, which holds one minor step of 0.2.
    const double before = descending ? ends.start - t->first_label : t->first_label - ends.start;
    t->minors_before = t->minor_step > 0.0f ? trunc_to_int(before / t->minor_step) : 0;
    return true;
}

// A position along the axis: x for a horizontal axis, y (growing upward) for a vertical one.
struct axis_painter {
    DC& dc;
    const axis_state_record& a;
    const dc_rect& plot;
    // Set by draw_axis after construction, since they depend on the direction of the axis.
    int major_length, minor_length;
    bool in_2D;

    int start() const { return a.vertical ? a.baseline_y : a.x_origin; }
    // Position of a distance `d` pixels along the axis from its start.
    int at(float d) const {
        // Screen y grows downward, so a distance up a vertical axis is subtracted.
        return a.vertical ? a.baseline_y - trunc_to_int(d) : a.x_origin + trunc_to_int(d);
    }

    // Ticks point away from the plot: to the right of a vertical axis, and down from a horizontal
    // one.
    void tick(int p, int size) const {
        if (a.vertical) {
            move_to(dc, a.x_origin, p);
            line_to(dc, a.x_origin + size, p);
        } else {
            move_to(dc, p, a.baseline_y);
            line_to(dc, p, a.baseline_y + size);
        }
    }

    void base_line() const {
        move_to(dc, a.x_origin, a.baseline_y);
        line_to(dc, a.vertical ? a.x_origin : a.length, a.vertical ? a.tick_y : a.baseline_y);
    }

    // Writes the label only if there is room for it; the tick itself has been drawn by then and
    // stays.
    void label(const char* text, int p, bool first, bool descending) const {
        const float length = static_cast<float>(std::strlen(text));
        if (a.vertical) {
            // The first label, and any label of an ascending axis, must be more than a line height
            // from the top; later labels of a descending axis are measured from tick_y instead.
            const bool room = first || !descending ? p > line_height : p > a.tick_y - line_height;
            if (!room) return;
            select_axis_font_ver(dc);
            dc.set_text_align(TA_RIGHT);
            dc.text_out(a.x_origin + major_length + minor_length, p - trunc_to_int(line_height * 0.5), text);
            return;
        }
        // An estimated width, not a measured one: three characters at a char_width of 8 count as
        // 14.4 pixels. Later labels also keep five characters clear of the right end, where
        // draw_unit_label writes the 1D unit on the same line.
        const float estimate = length * static_cast<float>(char_width) * 0.6f;
        const bool room =
            first ? static_cast<float>(p) > estimate
                  : static_cast<float>(p) < static_cast<float>(a.length) - estimate - 5.0f * char_width;
        if (!room) return;
        select_axis_font(dc);
        dc.set_text_align(TA_LEFT | TA_TOP);
        // Moves the text left by half its nominal width, which centres it roughly on the tick.
        dc.text_out(trunc_to_int(static_cast<float>(p) - length * static_cast<float>(char_width) * 0.5f),
                    a.baseline_y + major_length, text);
    }

    bool beyond_end(int p) const { return a.vertical ? p < a.tick_y : p > a.length; }
};

// Needs a layout for which lay_out_ticks returned true: the loop over labels ends only because the
// label step is above zero.
void draw_ticks_and_labels(const axis_painter& ap, const tick_layout& t) {
    const axis_state_record& a = ap.a;
    const float sign = t.descending ? -1.0f : 1.0f;
    const float minor_pixels = t.minor_step * t.pixels_per_unit;
    float p = 0.0f;  // pixels from the axis start
    if (t.first_label != t.start) {
        p = static_cast<float>((t.descending ? t.start - t.first_label : t.first_label - t.start) *
                               t.pixels_per_unit);
        // The minor ticks before the first label are placed backwards from it, so they stay in
        // step with those after it.
        for (int i = t.minors_before; i >= 1; --i)
            ap.tick(ap.at(p - static_cast<float>(i) * minor_pixels), ap.minor_length);
    }
    char text[64];
    for (int k = 0;; ++k) {
        // Each value is computed from the first label, not added up, so rounding errors do not
        // build up along the axis.
        const double v = t.first_label + double{sign} * k * double{t.label_step};
        if (t.descending ? v < t.end : v > t.end) break;
        const float here = p + static_cast<float>(k) * t.label_step * t.pixels_per_unit;
        const int at = ap.at(here);
        ap.tick(at, ap.major_length);
        if (!a.vertical) draw_gridline_x(ap.dc, at, a.baseline_y, ap.plot);
        // The 1D set does not depend on the tick, so it is drawn once, at the first label. In 2D
        // the vertical axis draws its own line per label.
        if (!a.vertical && k == 0 && !ap.in_2D)
            draw_gridlines_y(ap.dc, at, a.baseline_y, ap.plot, a.plot_height);
        if (a.vertical && t.descending) draw_gridlines_y(ap.dc, a.x_origin, at, ap.plot, a.plot_height);
        label_text(t, v, text, sizeof text);
        ap.label(text, at, k == 0, t.descending);
        // Stops one short of the next label, whose own tick goes there: 5 parts make 4 minor
        // ticks.
        for (int i = 1; i < t.minors; ++i) {
            const int m = ap.at(here + static_cast<float>(i) * minor_pixels);
            if (ap.beyond_end(m)) break;
            ap.tick(m, ap.minor_length);
        }
    }
}

// The label of dimension `index` + 1, chosen by that dimension's acquisition order (numbered 1-4,
// so the order of dimension d is acq_order[d]).
const char* dimension_text(const cdff_header& header, int index) {
    // A number outside 1 to 4 falls back to the first label, which keeps the index inside the
    // table.
    const int order = header.acq_order[index + 1];
    return dimension_label[order >= 1 && order <= 4 ? order - 1 : 0];
}

// Null means that no unit is written. It relies on the order of the axis types, with none and
// points below Hz. In the descending case anything other than Hz or mm counts as ppm, and in the
// other case anything but none or points is in seconds.
const char* unit_of(int type, bool descending, bool vertical) {
    if (descending) {
        if (type < AXIS_HZ) return nullptr;
        return type == AXIS_HZ   ? get_axis_label_hz()
               : type == AXIS_MM ? get_axis_label_mm()
                                 : get_axis_label_ppm();
    }
    if (type == AXIS_NONE) return nullptr;
    if (type == AXIS_POINTS) return vertical ? get_axis_label_slice() : get_axis_label_pts();
    return get_axis_label_sec();
}

void draw_unit_label(const axis_painter& ap, const cdff_header& header, int type, bool descending) {
    const axis_state_record& a = ap.a;
    const char* unit = unit_of(type, descending, a.vertical != 0);
    if (!unit) return;
    DC& dc = ap.dc;
    // The vertical flag doubles as the dimension index, so it must be 0 or 1.
    const std::string text = (std::string(unit) += ' ') += dimension_text(header, a.vertical);
    if (!a.vertical) {
        select_axis_font(dc);
        // In 1D the unit alone stands at the right end, level with the tick labels. In 2D the
        // dimension is named too, one line lower and around the middle of the axis.
        if (!ap.in_2D) {
            dc.set_text_align(TA_RIGHT);
            dc.text_out(a.length - caps_width / 2, a.baseline_y + ap.major_length, unit);
        } else {
            dc.set_text_align(descending ? TA_CENTER : TA_LEFT);
            dc.text_out((a.x_origin + a.length) / 2, a.baseline_y + ap.major_length + line_height, text);
        }
        return;
    }
    select_axis_font_ver(dc);
    dc.set_text_align(descending ? TA_CENTER : TA_RIGHT);
    // The 2D text is placed halfway up the axis and pushed right by the width of the unit plus one
    // character.
    if (!ap.in_2D)
        dc.text_out(a.length + char_width, a.baseline_y, unit);
    else
        dc.text_out(a.length + char_width + (static_cast<int>(std::strlen(unit)) + 1) * caps_width,
                    (a.baseline_y + a.tick_y) / 2, text);
}

// A missing sweep width makes the axis one of points: said once until the warnings are re-armed,
// with the acquisition dialog opened on that field.
int checked_type(HWND window, const cdff_header& header, const axis_state_record& a) {
    const int i = a.vertical ? 1 : 0;
    if (header.sweep_width[i] > 0.0f) return a.axis_type;
    if (!axis_warning_shown[i]) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "Axis display has found nonsense\n Sweep Width in the %s dimension!\n\n"
            "KAVO will now bring up the dialog box\nto allow you to enter the correct Sweep Width.\n\n"
            "If not corrected, the axis type will default to points\n\n"
            "This message will be displayed once\neach time an Axis Type change is done until corrected.",
            i == 0 ? "1st" : "2nd");
        warning_box(message_buffer);
        axis_warning_shown[i] = 1;
        open_acquisition_box(window, i == 0 ? ACQ_SW1 : ACQ_SW2);
    }
    // Looks again, since the dialog may have supplied the width. The stored axis type is left
    // alone, so the chosen unit comes back by itself once the width is positive.
    return header.sweep_width[i] > 0.0f ? a.axis_type : AXIS_POINTS;
}

}  // namespace

// Paints the one axis described by the shared state, which the caller must have filled in. The
// sweep width is checked before the limits are computed, because the limits depend on the type
// that the check returns.
void draw_axis(const view_context& view, DC& dc, HWND window, const cdff_header& header, const show_record& s,
               const dc_rect& plot) {
    DC* reference = view.text_reference;
    select_axis_font(reference ? *reference : dc);
    if (!s.cvNMRdata) return;
    axis_state_record& a = *get_axis_state();
    const int type = checked_type(window, header, a);
    const int dim = a.vertical ? 1 : 0;
    const bool in_2D = is_2D_display() != 0;
    axis_painter ap{dc, a, plot, 0, 0, in_2D};
    // With a line height of 16 a horizontal axis gets ticks of 8 and 5 pixels.
    ap.major_length = a.vertical ? char_width : line_height / 2;
    ap.minor_length = a.vertical ? char_width / 2 : line_height / 3;
    // Frequency values fall along the axis, while points and times rise.
    const bool descending = header.domain[dim] == 1 && type != AXIS_POINTS;
    const int parts = a.vertical ? SHOWN_REAL : shown_parts(header, s);
    const axis_ends ends =
        a.vertical ? axis_limits_2(window, type, header, s) : axis_limits_1(window, type, header, s);
    tick_layout t;
    // When this is false the layout keeps its defaults and is not read; the axis line and unit are
    // still drawn.
    const bool ticks = type > AXIS_NONE && lay_out_ticks(a, ends, descending, in_2D, &t);
    ap.base_line();
    // When dimension 1 shows both parts, no single scale fits the whole width, so the ticks are
    // left out.
    if (ticks && (a.vertical || parts != SHOWN_BOTH)) draw_ticks_and_labels(ap, t);
    if (a.label_flag) draw_unit_label(ap, header, type, descending);
}

// Returns 0 when dimension 1 has no axis type, and then the axis of dimension 2 is left out as
// well; otherwise 1.
int draw_axes(const view_context& view, DC& dc, HWND window, int width, int height, const cdff_header& header,
              const show_record& s, int label_flag) {
    // In 2D the width is cut to that of the plot, and the vertical axis goes at its right edge.
    if (is_2D_display()) width = get_plot_width(width);
    axis_state_record& a = *get_axis_state();
    a.x_origin = 0;
    a.label_flag = label_flag;
    a.plot_height = get_plot_height(height);
    const dc_rect plot{0, 0, width, height};
    if (header.axis_type[0] <= 0) return 0;
    HPEN kept = AxisPen ? dc.select_object(AxisPen) : nullptr;
    dc.set_bk_mode(TRANSPARENT);
    a.axis_type = header.axis_type[0];
    a.vertical = 0;
    // The horizontal axis lies one line height below the plot.
    a.baseline_y = a.tick_y = a.plot_height + line_height;
    a.length = width;
    draw_axis(view, dc, window, header, s, plot);
    if (is_2D_display()) {
        // The same record is reused, so this must follow the drawing of the horizontal axis. The
        // vertical one runs from the plot's bottom up to y = 0.
        a.axis_type = header.axis_type[1];
        a.vertical = 1;
        a.baseline_y = a.plot_height;
        a.tick_y = 0;
        a.length = width;
        a.x_origin = width;
        draw_axis(view, dc, window, header, s, plot);
    }
    if (kept) dc.select_object(kept);
    return 1;
}

// Draws whichever axis the shared state describes, then a solid line along the plot's left edge
// for a vertical axis or its top edge for a horizontal one. The caller sets up the state; here
// only the type of dimension 1 is checked.
void draw_axis_with_base(const view_context& view, DC& dc, HWND window, const dc_rect& plot,
                         const cdff_header& header, const show_record& s) {
    if (header.axis_type[0] <= 0) return;
    HPEN kept = AxisPen ? dc.select_object(AxisPen) : nullptr;
    dc.set_bk_mode(TRANSPARENT);
    draw_axis(view, dc, window, header, s, plot);
    if (get_axis_state()->vertical) {
        move_to(dc, plot.left, plot.bottom);
        line_to(dc, plot.left, plot.top);
    } else {
        move_to(dc, plot.left, plot.top);
        line_to(dc, plot.right, plot.top);
    }
    if (kept) dc.select_object(kept);
}

void draw_insert_axis(const view_context& view, DC& dc, HWND window, const cdff_header& header,
                      const show_record& s, int width, int height) {
    axis_state_record& a = *get_axis_state();
    if (a.axis_type <= 0) return;
    HPEN kept = AxisPen ? dc.select_object(AxisPen) : nullptr;
    dc.set_text_align(TA_LEFT | TA_TOP);
    dc.set_bk_mode(TRANSPARENT);
    // These add to the shared state and are not undone, so the caller must set both positions
    // again before each call, or the axis moves down by half a line every time.
    a.baseline_y += line_height / 2;
    a.tick_y += line_height / 2;
    a.label_flag = 1;
    draw_axis(view, dc, window, header, s, dc_rect{0, 0, width, height});
    if (kept) dc.select_object(kept);
}
