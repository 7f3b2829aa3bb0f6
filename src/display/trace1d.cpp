#include "display/trace1d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/view_slices.h"
#include "data/window_state.h"
#include "display/as_display.h"
#include "display/geometry.h"
#include "display/integral_display.h"
#include "display/line_fit_display.h"
#include "display/mapping.h"
#include "display/ns_display.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "display/vrange.h"
#include "processing/convolution_filter.h"
#include "simulation/ns_mode.h"

int quick_display = 1;

namespace {

quick_display_column* quick_buffer = nullptr;
int quick_columns = 0;
int quick_column_limit = 1 << 24;
int show_points = 0;

constexpr int RUN_POINTS = 256;        // points of one polyline of the point-by-point drawing
constexpr int QUICK_RUN_COLUMNS = 64;  // columns of one polyline of the quick display

// Lines drawn as polylines of a bounded number of points; each new polyline starts at the last
// point of the one before, so the line runs on unbroken.
class line_sink {
   public:
    explicit line_sink(DC& dc) : dc_(dc) {}
    ~line_sink() { flush(); }
    void add(int x, int y) {
        if (count_ == CAPACITY) {
            flush();
            points_[0] = points_[CAPACITY - 1];
            count_ = 1;
        }
        points_[count_++] = {x, y};
    }
    void flush() {
        if (count_ > 1) dc_.polyline(points_, count_);
        count_ = 0;
    }

   private:
    static constexpr int CAPACITY = 1024;
    DC& dc_;
    dc_point points_[CAPACITY];
    int count_ = 0;
};

// The painter's frame: base line, offset and scale.
struct trace_frame {
    int base = 0;
    int offset = 0;
    float scale = 0.0f;
    int y_of(float value) const { return base - offset - trunc_to_int(scale * value); }
};

// What a layout shows: count s of values across the width, the first index and the last, and
// which parts.
struct shown_range {
    long count = 0;
    long first = 0;
    long last = 0;
    int parts = SHOWN_REAL;
};

void select_pen(DC& dc, HPEN pen) {
    if (pen) dc.select_object(pen);
}

shown_range range_of_layout(long n) {
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            return {show.layout_points, 0, show.layout_points - 1, SHOWN_BOTH};
        case LAYOUT_IMAG:
            return {n, n, 2 * n - 1, SHOWN_IMAG};
        case LAYOUT_ZOOM: {
            const int parts = show.zoom_x0 >= n ? SHOWN_IMAG : show.zoom_x1 >= n ? SHOWN_BOTH : SHOWN_REAL;
            return {long(show.zoom_x1) - show.zoom_x0 + 1, show.zoom_x0, show.zoom_x1, parts};
        }
        default:
            return {n, 0, n - 1, SHOWN_REAL};
    }
}

// ---- The trace's three cases ---------------------------------------------------------------------

bool draw_through_quick_display(DC& dc, int width, int height, long first, long last, const trace_frame& f,
                                const fcomplex* points, bool report_fill) {
    if (!alloc_quick_display(width)) return false;
    if (!fill_quick_display(width, first, last, points)) {
        if (report_fill) warning_box("unable to fill memory for Quick Display.\nGoing to slow display mode");
        quick_display = 0;
        return false;
    }
    draw_quick_display(dc, width, height, f.base, f.offset, f.scale);
    return true;
}

void draw_real_part(const view_context& view, DC& dc, int width, int height, const shown_range& r,
                    const trace_frame& f) {
    const int kept = quick_display;
    const fcomplex* v = show.cvNMRdata;
    if (show_points) {
        draw_data_points(dc, width, height, r.first, r.last, f.base, f.offset, f.scale, v);
        return;
    }
    select_pen(dc, RealPen);
    const bool quick = !view.on_paper && quick_display && r.last - r.first + 1 > width;
    if (!quick || !draw_through_quick_display(dc, width, height, r.first, r.last, f, v, true)) {
        quick_display = 0;  // point by point for this paint
        draw_spectrum_polyline(view, dc, width, height, r.first, r.last, f.base, f.offset, f.scale, v);
    }
    quick_display = kept;
}

// Both parts side by side: the real part from `first` on, then the imaginary part from 0, along
// one sequence of x positions.
void draw_both_parts(DC& dc, long n, const shown_range& r, float dx, const trace_frame& f) {
    const fcomplex* v = show.cvNMRdata;
    float x = 0.0f;
    select_pen(dc, RealPen);
    {
        line_sink line(dc);
        for (long i = r.first; i < n; ++i, x += dx) line.add(trunc_to_int(x), f.y_of(v[i].real()));
    }
    if (r.last < n) return;  // nothing of the imaginary part is shown
    select_pen(dc, ImagPen);
    line_sink line(dc);
    for (long j = 0; j <= r.last - n && j < n; ++j, x += dx) line.add(trunc_to_int(x), f.y_of(v[j].imag()));
}

void draw_imaginary_part(DC& dc, long n, const shown_range& r, float dx, const trace_frame& f) {
    const fcomplex* v = show.cvNMRdata;
    select_pen(dc, ImagPen);
    line_sink line(dc);
    float x = 0.0f;
    for (long j = r.first - n; j < r.first - n + r.count && j < n; ++j, x += dx)
        if (j >= 0) line.add(trunc_to_int(x), f.y_of(v[j].imag()));
}

// ---- What the trace carries ------------------------------------------------------------------------

void draw_line_fits(DC& dc, int width, int height) {
    if (get_LF_state() <= 0) return;
    switch (get_LF_show_type()) {
        case 0:
            return draw_LF_lines(dc, width, height);
        case 1:
            return draw_LF_sum(dc, width, height);
        case 2:
            draw_LF_lines(dc, width, height);
            return draw_LF_sum(dc, width, height);
        case 3:
            return draw_LF_calc_spectrum(dc, width, height);
        case 4:
            return draw_LF_difference(dc, width, height);
        default:
            warning_box("No valid LF show type found in DISPLAY.C");
    }
}

void draw_slice_captions(DC& dc) {
    if (!is_view_slices_active()) return;
    dc.set_text_align(TA_LEFT | TA_TOP);
    char text[64];
    const auto line = [&](int row, const char* format, int value) {
        std::snprintf(text, sizeof text, format, value);
        dc.text_out(char_width, row * line_height, text);
    };
    if (headerA.points[3] > 1) {
        line(1, "D4 or Y Index = %d", cube_index + 1);
        line(2, "D3 or Z Index = %d", plane_index + 1);
        line(3, "D2 or X Index = %d", slice_index + 1);
    } else if (headerA.points[2] > 1) {
        line(1, "Slice # %d", slice_index + 1);
        line(2, "Plane # %d", plane_index + 1);
    } else if (headerA.points[1] > 1) {
        line(1, "Slice # %d", slice_index + 1);
    }
}

void draw_spin_simulation(const view_context& view, DC& dc, int width, int height) {
    if (!is_NS_active()) return;
    switch (get_NS_show_type()) {
        case 0:
        case 3:
            draw_NS_calculated(view, dc, width, height);
            return;
        case 1:
        case 2:
            draw_NS_digitized(view, dc, width, height, 0);
            return;
        case 4:
            draw_NS_digitized(view, dc, width, height, 1);
            return;
        default:
            warning_box("No valid NS show type found in DISPLAY.C");
    }
}

// The running integral: for the real part the integral display draws the curves; for the other
// cases the running sum is drawn here along the trace's x positions.
void draw_integral_curve(DC& dc, int width, int height, long n, const shown_range& r, float dx,
                         const trace_frame& f) {
    if (!ID_active && !get_show_integrals()) return;
    HPEN kept = IntPen ? dc.select_object(IntPen) : nullptr;
    const float zero = static_cast<float>(show.integral_zero);
    show.real_sum = std::fabs(show.real_sum);
    const float scale = integral_scale(f.base);
    if (r.parts == SHOWN_REAL) {
        draw_integrals(dc, f.base, scale, dx, r.first, r.count, width, height);
    } else {
        float sum =
            2.0f * line_height + 2.0f * zero * line_height / static_cast<float>(std::max(draw_height, 1));
        float x = 0.0f;
        const fcomplex* v = show.cvNMRdata;
        line_sink line(dc);
        const auto add = [&](float value) {
            sum += scale * value;
            line.add(trunc_to_int(x), f.base - show.integral_zero - trunc_to_int(sum));
            x += dx;
        };
        if (r.parts == SHOWN_BOTH) {
            for (long i = r.first; i < n; ++i) add(v[i].real());
            for (long j = 0; j <= r.last - n && j < n; ++j) add(v[j].imag());
        } else {
            for (long j = std::max(r.first - n, 0L); j < r.first - n + r.count && j < n; ++j)
                add(v[j].imag());
        }
    }
    if (kept) dc.select_object(kept);
}

}  // namespace

// ---- The painter ------------------------------------------------------------------------------------------

float integral_scale(int height) {
    // Data summing to 0 have no integral to scale: the curve stays flat.
    if (show.real_sum == 0.0f) return 0.0f;
    return static_cast<float>(height - 5 * line_height) / std::fabs(show.real_sum) * 0.75f *
           std::exp2(static_cast<float>(show.integral_offset) / 10.0f);
}

void draw_spectrum_1D(const view_context& view, DC& dc, int width, int height) {
    if (!show.cvNMRdata) return;
    HPEN kept = RealPen ? dc.select_object(RealPen) : nullptr;
    draw_spectrum(view, dc, width, height);
    if (kept) dc.select_object(kept);
}

void draw_spectrum(const view_context& view, DC& dc, int width, int height) {
    const long n = headerA.points[0];
    trace_frame f;
    f.base = get_plot_height(height);
    f.offset = trunc_to_int(static_cast<float>(height) * show.dc_offset / 100.0f);
    if (show.data_max - show.data_min != 0.0f)
        f.scale = static_cast<float>(f.base) / get_display_range() * show.vscale;
    const bool complex_or_spectrum = headerA.acquisition_mode[0] != 0 || headerA.domain[0] == 1;
    show.layout_points = static_cast<int>(complex_or_spectrum ? 2 * n : n);
    check_zoom_region();
    const shown_range r = range_of_layout(n);
    const float dx = r.count > 0 ? static_cast<float>(width) / static_cast<float>(r.count) : 0.0f;
    // The calculated spin-simulation curves stand in for the trace and what it carries.
    const bool simulation_only = is_NS_active() && (get_NS_show_type() == 0 || get_NS_show_type() == 1);
    if (show.cvNMRdata && !simulation_only) {
        if (r.parts == SHOWN_REAL)
            draw_real_part(view, dc, width, height, r, f);
        else if (r.parts == SHOWN_BOTH)
            draw_both_parts(dc, n, r, dx, f);
        else
            draw_imaginary_part(dc, n, r, dx, f);
        draw_line_fits(dc, width, height);
        if (get_CL_flag()) draw_CL_lines(dc, width, height);
        if (get_dual_display()) draw_AS_buffer(view, dc, width, height);
        draw_slice_captions(dc);
        draw_peak_labels(view, dc, width, height);
    }
    draw_spin_simulation(view, dc, width, height);
    if (show.cvNMRdata) draw_integral_curve(dc, width, height, n, r, dx, f);
}

// ---- Polylines
// ------------------------------------------------------------------------------------------------

int value_to_ypixel(int base, int offset, int limit, float scaled) {
    const int y = base - offset - trunc_to_int(scaled);
    if (y <= 0) return 0;
    return y > limit ? limit : y;
}

int draw_spectrum_polyline(const view_context& view, DC& dc, int width, int height, long first, long last,
                           int base, int offset, float scale, const fcomplex* points) {
    if ((first == 0 && last == 0) || last - first <= 0 || !points) return 0;
    const long n = last - first + 1;
    if (!view.on_paper && quick_display && width < n) {
        const trace_frame f{base, offset, scale};
        if (draw_through_quick_display(dc, width, height, first, last, f, points, false)) return 1;
    }
    // Runs of 256 points; every later run starts again at the last point of the one before.
    const float dx = static_cast<float>(width) / static_cast<float>(last - first);
    dc_point run[RUN_POINTS + 1];
    int count = 0;
    float x = 0.0f;
    for (long i = first; i <= last; ++i, x += dx) {
        run[count++] = {trunc_to_int(x), value_to_ypixel(base, offset, height, points[i].real() * scale)};
        if (count == RUN_POINTS + 1 || (i == first + RUN_POINTS - 1)) {
            dc.polyline(run, count);
            run[0] = run[count - 1];
            count = 1;
        }
    }
    if (count > 1) dc.polyline(run, count);
    return 1;
}

int draw_data_points(DC& dc, int width, int height, long first, long last, int base, int offset, float scale,
                     const fcomplex* points) {
    const float dx = last - first != 0 ? static_cast<float>(width) / static_cast<float>(last - first) : 0.0f;
    float x = 0.0f;
    for (long i = first; i <= last; ++i, x += dx) {
        const int px = trunc_to_int(x);
        const int y = value_to_ypixel(base, offset, height, points[i].real() * scale);
        dc.rectangle(px - 2, y - 2, px + 2, y + 2);
    }
    return 1;
}

// ---- Quick display
// ------------------------------------------------------------------------------------------

int16_t has_quick_display() {
    return quick_buffer ? 1 : 0;
}

void set_quick_display_column_limit(int columns) {
    quick_column_limit = columns;
}

int alloc_quick_display(int columns) {
    free_quick_display();
    if (columns > 0 && columns <= quick_column_limit)
        quick_buffer = static_cast<quick_display_column*>(
            alloc_mem(static_cast<size_t>(columns) * sizeof(quick_display_column) + 2));
    if (!quick_buffer) {
        warning_box(
            "Could not allocate memory for Quick Display bp!\nQuick Display( QD / SD toggle ) turned off "
            "(SD).");
        quick_display = 0;
        return 0;
    }
    quick_columns = columns;
    return 1;
}

int fill_quick_display(int columns, long first, long last, const fcomplex* points) {
    if (!quick_buffer || columns > quick_columns || last - first <= 0) return 0;
    const float step = static_cast<float>(columns) / static_cast<float>(last - first);
    float sum = 0.0f;
    long next = first;
    for (int j = 0; j < columns; ++j) {
        quick_display_column& c = quick_buffer[j];
        // A sum that runs short in single precision leaves the last columns the last point.
        const long at = std::min(next, last);
        float largest = -1.23456e38f, smallest = 1.23456e38f;
        c.first = points[at].real();
        long taken = at;
        next = at;
        do {
            const float v = points[next].real();
            largest = v > largest ? v : largest;
            smallest = v < smallest ? v : smallest;
            taken = next++;
            sum += step;
        } while (trunc_to_int(sum) == j && next <= last);
        c.largest = largest;
        c.smallest = smallest;
        c.last = points[taken].real();
    }
    return 1;
}

int draw_quick_display(DC& dc, int columns, int height, int base, int offset, float scale) {
    if (!quick_buffer || columns <= 0) return 1;
    const auto y = [&](float v) { return value_to_ypixel(base, offset, height, v * scale); };
    const quick_display_column* q = quick_buffer;
    if (columns <= QUICK_RUN_COLUMNS) {
        dc.move_to(0, y(q[0].first));
        for (int j = 0; j < columns; ++j) {
            dc.line_to(j, y(q[j].largest));
            dc.line_to(j, y(q[j].smallest));
            dc.line_to(j, y(q[j].last));
            if (j + 1 < columns) dc.line_to(j + 1, y(q[j + 1].first));
        }
        return 1;
    }
    dc_point run[4 * QUICK_RUN_COLUMNS];
    for (int start = 0; start < columns; start += QUICK_RUN_COLUMNS) {
        const int end = std::min(start + QUICK_RUN_COLUMNS, columns);
        int count = 0;
        for (int j = start; j < end; ++j) {
            run[count++] = {j, y(q[j].largest)};
            run[count++] = {j, y(q[j].smallest)};
            run[count++] = {j, y(q[j].last)};
            if (j + 1 < columns) run[count++] = {j + 1, y(q[j + 1].first)};
        }
        dc.polyline(run, count);
    }
    return 1;
}

void free_quick_display() {
    if (quick_buffer) free_mem(quick_buffer);
    quick_buffer = nullptr;
    quick_columns = 0;
}

const quick_display_column* get_quick_display() {
    return quick_buffer;
}

// ---- Show points ----------------------------------------------------------------------------------

void set_show_points(int flag) {
    show_points = flag;
}
int get_show_points() {
    return show_points;
}
