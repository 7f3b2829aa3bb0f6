#include "display/display_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/contours.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"

namespace {

void say(const char* format, auto... values) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, values...);
    warning_box(message_buffer);
}

// ---- What is shown --------------------------------------------------------------------------------

index_range held_range(long from, long to, long n) {
    if (from > to) std::swap(from, to);
    index_range r{std::clamp(from, 0L, std::max(n - 1, 0L)), std::clamp(to, 0L, std::max(n - 1, 0L))};
    if (r.last == r.first) {
        if (r.last + 1 < n)
            ++r.last;
        else if (r.first > 0)
            --r.first;
    }
    return r;
}

index_range points_shown() {
    const long n = headerA.points[0];
    return show.display_layout == LAYOUT_ZOOM ? held_range(show.zoom_x0, show.zoom_x1, n)
                                              : index_range{0, n - 1};
}

index_range slices_shown() {
    const long n = headerA.points[1];
    return show.display_layout == LAYOUT_ZOOM ? held_range(show.zoom_y0, show.zoom_y1, n)
                                              : index_range{0, n - 1};
}

// ---- Levels -----------------------------------------------------------------------------------------

// The thresholds, colours, brushes and pens of one paint; the drawing objects go with it.
class level_set {
   public:
    explicit level_set(const view_context& view) {
        const display_2D_state& st = display_2D();
        count_ = std::clamp(st.level_count, 1, IP_LEVEL_COUNT);
        const float range = (show.slices_max - show.slices_min) * MH / 100.0f;
        const bool black = view.on_paper ? !is_print_color() : is_display_mono() != 0;
        const int width = view.on_paper ? get_pen_width_print() : get_pen_width_screen();
        for (int k = 0; k < count_; ++k) {
            threshold_[k] = range * st.contour_level[k];
            colour_[k] = black ? RGB(0, 0, 0) : level_colour(k);
            colour_minus_[k] = black ? RGB(0, 0, 0) : level_colour(-k);
            brush_[k] = create_solid_brush(colour_[k]);
            brush_minus_[k] = create_solid_brush(colour_minus_[k]);
            pen_[k] = create_pen(PS_SOLID, width, colour_[k]);
            pen_minus_[k] = create_pen(PS_SOLID, width, colour_minus_[k]);
        }
        threshold_[0] = 0.0f;
    }
    ~level_set() {
        for (int k = 0; k < IP_LEVEL_COUNT; ++k) {
            if (brush_[k]) delete_object(brush_[k]);
            if (brush_minus_[k]) delete_object(brush_minus_[k]);
            if (pen_[k]) delete_object(pen_[k]);
            if (pen_minus_[k]) delete_object(pen_minus_[k]);
        }
    }
    level_set(const level_set&) = delete;
    level_set& operator=(const level_set&) = delete;

    int level(float value) const {
        return intensity_level(value, threshold_, count_, display_2D().contour_sign);
    }
    COLORREF colour(int m) const { return m > 0 ? colour_[m] : colour_minus_[-m]; }
    HBRUSH brush(int m) const { return m > 0 ? brush_[m] : brush_minus_[-m]; }
    contour_levels for_contours() const {
        return contour_levels{count_,    display_2D().contour_sign, threshold_, colour_, colour_minus_, pen_,
                              pen_minus_};
    }

   private:
    int count_ = 0;
    float threshold_[IP_LEVEL_COUNT] = {};
    COLORREF colour_[IP_LEVEL_COUNT] = {};
    COLORREF colour_minus_[IP_LEVEL_COUNT] = {};
    HBRUSH brush_[IP_LEVEL_COUNT] = {};
    HBRUSH brush_minus_[IP_LEVEL_COUNT] = {};
    HPEN pen_[IP_LEVEL_COUNT] = {};
    HPEN pen_minus_[IP_LEVEL_COUNT] = {};
};

// ---- The map ----------------------------------------------------------------------------------------

struct map_frame {
    index_range points, slices;
    dc_rect plot;
    float points_per_pixel = 0, slices_per_pixel = 0;
    float pixels_per_point = 0, pixels_per_slice = 0;
};

map_frame frame_of(index_range points, index_range slices, const dc_rect& plot) {
    map_frame f{points, slices, plot};
    const float w = static_cast<float>(plot.width());
    const float h = static_cast<float>(plot.height());
    f.points_per_pixel = static_cast<float>(points.last - points.first + 1) / w;
    f.slices_per_pixel = static_cast<float>(slices.last - slices.first + 1) / h;
    f.pixels_per_point = w / static_cast<float>(points.last - points.first);
    f.pixels_per_slice = h / static_cast<float>(slices.last - slices.first);
    return f;
}

// Fewer data than pixels both ways: one rectangle per cell, coloured by its lower-left point; the
// last point and slice only close the cells.
void draw_intensity_cells(DC& dc, const map_frame& f, plane_rows& rows, const level_set& levels) {
    const long cells_x = f.points.last - f.points.first;
    const long cells_y = f.slices.last - f.slices.first;
    for (long i = 0; i < cells_y; ++i) {
        if (abort_key_pressed()) return;
        const fcomplex* row = rows.row(f.slices.first + i);
        if (!row) continue;
        const int y_top = f.plot.bottom - trunc_to_int(static_cast<float>(i + 1) * f.pixels_per_slice);
        const int y_bottom = f.plot.bottom - trunc_to_int(static_cast<float>(i) * f.pixels_per_slice);
        for (long j = 0; j < cells_x; ++j) {
            const int m = levels.level(row[f.points.first + j].real());
            if (m == 0) continue;
            const int x_left = f.plot.left + trunc_to_int(static_cast<float>(j) * f.pixels_per_point);
            const int x_right = f.plot.left + trunc_to_int(static_cast<float>(j + 1) * f.pixels_per_point);
            dc.fill_rect(dc_rect{x_left, y_top, x_right, y_bottom}, levels.brush(m));
        }
    }
}

void draw_intensity_plane(DC& dc, const map_frame& f, plane_rows& rows, const level_set& levels) {
    if (f.points_per_pixel < 1.0f && f.slices_per_pixel < 1.0f)
        draw_intensity_cells(dc, f, rows, levels);
    else
        draw_plane_pixels(dc, f.points, f.slices, f.plot, rows, [&levels](float value) {
            const int m = levels.level(value);
            return m != 0 ? levels.colour(m) : CLR_INVALID;
        });
}

// The points of one row of the grid: one node for each `step` points, holding the value of
// largest size among them, so a peak narrower than a node still reaches its level.
void fold_row(const fcomplex* row, long first, long n, long step, float* values, bool first_row) {
    for (long j = 0, k = 0; j < n; j += step, ++k) {
        float v = first_row ? row[first + j].real() : values[k];
        for (long i = first_row ? 1 : 0; i < step && j + i < n; ++i) {
            const float w = row[first + j + i].real();
            if (std::fabs(w) > std::fabs(v)) v = w;
        }
        values[k] = v;
    }
}

// The grid of the shown points in pixels, `step_x` points and `step_y` slices to a node (the
// largest value of each group stands for it), into `grid`; its size into *nx, *ny. False when a
// slice cannot be read.
bool fill_contour_grid(const map_frame& f, plane_rows& rows, long step_x, long step_y,
                       std::vector<contour_node>& grid, std::vector<float>& values, long* nx, long* ny) {
    const long n = f.points.last - f.points.first + 1;
    const long r = f.slices.last - f.slices.first + 1;
    *nx = (n + step_x - 1) / step_x;
    *ny = (r + step_y - 1) / step_y;
    grid.resize(static_cast<size_t>(*nx) * static_cast<size_t>(*ny));
    values.resize(static_cast<size_t>(*nx));
    const float dx = f.pixels_per_point * static_cast<float>(step_x);
    const float dy = f.pixels_per_slice * static_cast<float>(step_y);
    float y = static_cast<float>(f.plot.bottom);
    for (long i = 0; i < *ny; ++i) {
        for (long s = i * step_y; s < std::min(r, (i + 1) * step_y); ++s) {
            const fcomplex* row = rows.row(f.slices.first + s);
            if (!row) return false;
            fold_row(row, f.points.first, n, step_x, values.data(), s == i * step_y);
        }
        contour_node* node = grid.data() + i * *nx;
        float x = static_cast<float>(f.plot.left);
        for (long j = 0; j < *nx; ++j) {
            node[j] = contour_node{x, y, values[static_cast<size_t>(j)]};
            x += dx;
        }
        y -= dy;
    }
    return true;
}

// The grid of the shown points in pixels, then its contour lines. The grid has at most one node
// per pixel each way: more points than pixels are folded together (the largest value of each
// group stands for it), so the work and the memory of a drawing are bounded by what it can show,
// on a window, a printed page or a recorded picture alike. Lines that would ink more than half of
// the plot (levels in the noise, every ripple contoured) show no line apart from the others: the
// grid is then folded further, two nodes each way into one, until they ink at most half of it. A
// slice that cannot be read ends the map: a grid with a hole would draw lines that are not in the
// data.
void draw_contour_map(DC& dc, const map_frame& f, plane_rows& rows, const level_set& levels) {
    const long n = f.points.last - f.points.first + 1;
    const long r = f.slices.last - f.slices.first + 1;
    long step_x = std::max(1L, (n + std::max(f.plot.width(), 1) - 1) / std::max(f.plot.width(), 1));
    long step_y = std::max(1L, (r + std::max(f.plot.height(), 1) - 1) / std::max(f.plot.height(), 1));
    const double half_plot = 0.5 * double(std::max(f.plot.width(), 1)) * double(std::max(f.plot.height(), 1));
    constexpr long FEWEST_NODES = 16;  // a grid this small each way is not folded further
    std::vector<contour_node> grid;
    std::vector<float> values;
    long nx = 0, ny = 0;
    try {
        for (;;) {
            if (!fill_contour_grid(f, rows, step_x, step_y, grid, values, &nx, &ny)) return;
            if (nx < 2 * FEWEST_NODES || ny < 2 * FEWEST_NODES) break;
            if (contour_ink(grid.data(), int(nx), int(ny), levels.for_contours()) <= half_plot) break;
            step_x *= 2;
            step_y *= 2;
        }
    } catch (const std::bad_alloc&) {
        warning_box("Memory error #1 for Contour in IP.CPP");
        return;
    }
    draw_contours(dc, grid.data(), static_cast<int>(nx), static_cast<int>(ny), levels.for_contours());
}

std::unique_ptr<DC> window_dc(HWND window) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

}  // namespace

// ---- Rows of the plane -------------------------------------------------------------------------------

plane_rows::plane_rows(std::FILE* stream) : stream_(stream) {
    if (stream_) buffer_.assign(static_cast<size_t>(std::max(headerA.points[0], 1)), fcomplex{});
}

const fcomplex* plane_rows::row(long s) {
    if (!stream_) return arrayed_slice(s);
    if (s == loaded_) return buffer_.data();
    fcomplex* current = show.cvNMRdata;
    show.cvNMRdata = buffer_.data();
    const int read = get_display_slice(stream_, s);
    show.cvNMRdata = current;
    loaded_ = read ? s : -1;
    return read ? buffer_.data() : nullptr;
}

// ---- The slices' extremes ---------------------------------------------------------------------------

void update_slices_extremes() {
    if (!slices_extremes_are_stale()) return;
    reset_slices_extremes_mark();
    const long n = headerA.points[0], slices = headerA.points[1];
    const int level = get_arrayed_level();
    if (n < 1 || slices < 2 || level > LEVEL_PAIRWISE) return;
    std::FILE* stream = nullptr;
    if (level == LEVEL_NONE && !(stream = std::fopen(fileA_name, "rb"))) return;  // the painter says so
    plane_rows rows(stream);
    for (long s = 0; s < slices; ++s) {
        const bool in_memory = level == LEVEL_NONE && s == slice_index && show.cvNMRdata;
        const fcomplex* row = in_memory ? show.cvNMRdata : rows.row(s);
        if (!row) break;
        float low = row[0].real(), high = low;
        for (long i = 1; i < n; ++i) {
            const float v = row[i].real();
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        // The first slice that holds an extreme is the one noted, as SS notes it.
        if (s == 0 || show.slices_min > low) {
            show.slices_min = low;
            show.slices_min_slice = static_cast<int>(s);
        }
        if (s == 0 || show.slices_max < high) {
            show.slices_max = high;
            show.slices_max_slice = static_cast<int>(s);
        }
    }
    if (stream) std::fclose(stream);
}

// ---- The sub-routine ------------------------------------------------------------------------------

outcome enter_2D_display(HWND window) {
    if (headerA.points[1] < 2) {
        message_beep(0);
        return refuse_with_box("Not a 2D file");
    }
    exit_all_subroutines(window);
    if (get_show_integrals()) set_show_integrals(0);
    set_2D_display(1);
    hide_toolbar_for_subroutine();
    set_mode_menu(window, MODE_MENU_IP);
    check_projection_menu();
    show_subroutine_title("2D Display");
    send_size(window);
    redraw_after_command(window);
    return outcome::done();
}

void leave_2D_display(HWND window) {
    set_2D_display(0);
    set_2D_contour_mode(0);
    show_base_title();
    restore_toolbar_after_subroutine(window);
    restore_main_menu(window);
    send_size(window);
    // At level 0 the painter never moves the current slice, which may hold unsaved work; the
    // tables of the other levels are pointed at it again.
    if (get_arrayed_level() != LEVEL_NONE) Set_sliceA(slice_index);
    free_quick_display();
    redraw_after_command(window);
}

// ---- Painting ---------------------------------------------------------------------------------------

index_range shown_2D_points() {
    return points_shown();
}

index_range shown_2D_slices() {
    return slices_shown();
}

const dc_rect* get_2D_plot_rect() {
    return &view().plot_2D;
}

int intensity_level(float value, const float* threshold, int count, int sign) {
    int m = 0;
    for (int k = 0; k < count; ++k) {
        if (value >= threshold[k] && sign >= 0)
            m = k;
        else if (value <= -threshold[k] && sign <= 0)
            m = -k;
    }
    return m;
}

void paint_2D(view_context& view, HWND window, DC& dc, int width, int height) {
    if (get_show_integrals()) set_show_integrals(0);
    update_slices_extremes();  // the levels are shares of their range
    const index_range points = points_shown();
    const index_range slices = slices_shown();
    abort_key_pressed();  // only a press during this paint stops it
    view.plot_2D = layout_2D_plot_rect(width, height);
    select_axis_font(dc);
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_LEFT | TA_TOP);
    const int level = get_arrayed_level();
    // A set of one slice or one point (a 1D file read while the display was on) has no plane.
    const bool drawable = headerA.points[0] >= 2 && headerA.points[1] >= 2 && !view.plot_2D.empty();
    std::FILE* stream = nullptr;
    bool map = drawable;
    if (level == LEVEL_NONE && drawable) {
        stream = std::fopen(fileA_name, "rb");
        if (!stream) {
            message_beep(0);
            file_warning_box(window, "Could not open file %s in IP.CPP", fileA_name);
            map = false;
        }
    } else if (level == LEVEL_3D || level == LEVEL_4D) {
        draw_plane_caption(dc, level);
    } else if (level > LEVEL_4D) {
        say("2D Intensity Display not supported in Arrayed mode level %d", level);
        return;
    }
    if (map) {
        const level_set levels(view);
        plane_rows rows(stream);
        const map_frame f = frame_of(points, slices, view.plot_2D);
        if (display_2D().contour_mode)
            draw_contour_map(dc, f, rows, levels);
        else
            draw_intensity_plane(dc, f, rows, levels);
    }
    if (stream) std::fclose(stream);
    draw_peak_labels(view, dc, width, height);
    draw_projections(view, window, dc, view.plot_2D);
    draw_plane_axes(view, dc, window, view.plot_2D);
}

// ---- Around the map ---------------------------------------------------------------------------------

void draw_plane_caption(DC& dc, int level) {
    if (level == LEVEL_3D)
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Plane %d % 5.1f ppm", plane_index + 1,
                      static_cast<double>(plane_to_ppm(plane_index)));
    else
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Y (D4) = %d     Z (D3) = %d", cube_index + 1,
                      plane_index + 1);
    dc.text_out(5, 5, message_buffer);
}

void draw_plane_axes(const view_context& view, DC& dc, HWND window, const dc_rect& plot) {
    axis_state_record& a = *get_axis_state();
    a.vertical = 0;
    a.axis_type = headerA.axis_type[0];
    a.label_flag = 1;
    a.x_origin = plot.left;
    a.length = plot.right;
    a.baseline_y = a.tick_y = plot.bottom;
    a.plot_height = plot.bottom;
    draw_axis_with_base(view, dc, window, plot, headerA, show);
    a.vertical = 1;
    a.axis_type = headerA.axis_type[1];
    a.label_flag = 1;
    a.x_origin = a.length = plot.right;
    a.baseline_y = plot.bottom;
    a.tick_y = plot.top;
    draw_axis_with_base(view, dc, window, plot, headerA, show);
}

// ---- The slice trace ----------------------------------------------------------------------------------

void draw_slice_trace(DC& dc, int slice, const dc_rect& plot) {
    if (!display_2D().trace_state) return;
    const index_range points = points_shown();
    if (points.last <= points.first) return;
    select_axis_font(dc);
    HPEN kept = RealPen ? dc.select_object(RealPen) : nullptr;
    dc.set_rop2(R2_NOTXORPEN);
    const float step =
        static_cast<float>(plot.right - plot.left) / static_cast<float>(points.last - points.first);
    Set_sliceA(slice);
    const fcomplex* v = show.cvNMRdata;
    if (v) {
        const int mid = plot.top + (plot.bottom - plot.top) / 2;
        const float slices_range = show.slices_max - show.slices_min;
        float scale = show.data_max - show.data_min > 0.0f && slices_range > 0.0f
                          ? static_cast<float>(plot.bottom - plot.top) / slices_range
                          : 0.0f;
        scale *= show.vscale / 2.0f;
        const auto y_of = [&](long i) {
            return std::clamp(mid - trunc_to_int(scale * v[i].real()), plot.top,
                              std::max(plot.top, plot.bottom));
        };
        float x = static_cast<float>(plot.left);
        move_to(dc, plot.left, y_of(points.first));
        for (long i = points.first + 1; i < points.last; ++i) {
            x += step;
            line_to(dc, trunc_to_int(x), y_of(i));
        }
    }
    dc.set_rop2(R2_COPYPEN);
    if (kept) dc.select_object(kept);
}

void draw_slice_trace_at(HWND window, int y) {
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc) return;
    draw_slice_trace(*dc, ypixel_to_slice(y, view().plot_2D), view().plot_2D);
}

void draw_2D_marker(DC& dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    HPEN kept = RedPen ? dc.select_object(RedPen) : nullptr;
    const dc_point triangle[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
    dc.polyline(triangle, 4);
    move_to(dc, x1, y1);
    line_to(dc, x4, y4);
    line_to(dc, x3, y3);
    if (kept) dc.select_object(kept);
}

void reset_2D_display_scratch() {
    view().plot_2D = dc_rect{};
    reset_contour_dot();
}
