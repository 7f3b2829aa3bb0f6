#include "display/stacked_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/axes.h"
#include "display/dialog_fields.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dialog.h"
#include "resources/sp_dialog.h"

namespace {

constexpr float START_X_OFFSET = 0.1f;
constexpr float START_Y_OFFSET = 1.0f;
// A scaled value this many pixels or more from its plane's foot is drawn at the window's edge.
constexpr float FAR_PIXELS = 10000.0f;

int SP_whitewash = 0;
float SP_x_offset = START_X_OFFSET;
float SP_y_offset = START_Y_OFFSET;

// ---- SP_Box ---------------------------------------------------------------------------------------------

struct offsets_edit {
    float x = 0.0f;
    float y = 0.0f;
};

// The typed value made positive and held at its ceiling, with a beep for each change; what is no
// number ("nan") becomes 0.
float held_field(float value, float ceiling) {
    if (std::isnan(value)) {
        message_beep(0);
        return 0.0f;
    }
    if (value < 0.0f) {
        message_beep(0);
        value = -value;
    }
    if (value > ceiling) {
        message_beep(0);
        value = ceiling;
    }
    return value;
}

void SP_box_proc(HWND dialog, const dialog_event& event) {
    auto* edit = static_cast<offsets_edit*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            set_field_real(dialog, SP_BOX_X, "%6.1f", edit->x * 100.0);
            set_field_real(dialog, SP_BOX_Y, "%6.1f", edit->y);
            set_dialog_focus(dialog, SP_BOX_X, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == SP_BOX_X)
                edit->x = held_field(static_cast<float>(get_field_real(dialog, SP_BOX_X) / 100.0), 0.99f);
            else if (event.id == SP_BOX_Y)
                edit->y = held_field(static_cast<float>(get_field_real(dialog, SP_BOX_Y)), 10.0f);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK)
                end_dialog(dialog, 1);
            else if (event.id == DIALOG_ID_CANCEL)
                end_dialog(dialog, 0);
            break;
        default:
            break;
    }
}

// ---- The planes ---------------------------------------------------------------------------------------

// The slices of the plot. At level 0 a set of several slices is read from File A (its stream),
// never through the current slice, which may hold unsaved work; a set of one slice is that slice.
class plot_rows {
   public:
    explicit plot_rows(std::FILE* stream) : rows_(stream), stream_(stream) {}
    const fcomplex* row(long s) {
        if (!stream_ && get_arrayed_level() == LEVEL_NONE) return s == 0 ? show.cvNMRdata : nullptr;
        return rows_.row(s);
    }

   private:
    plane_rows rows_;
    std::FILE* stream_;
};

struct plot_frame {
    index_range points, slices;
    int width = 0, height = 0;
    float scale = 0.0f;  // pixels per unit of the data
    int offset = 0;      // the DC offset in pixels
    float dx = 0.0f;     // x step within a plane
    float sx = 0.0f;     // x shift per plane
    float sy = 0.0f;     // y shift per plane
};

void draw_caption(DC& dc, int level) {
    if (level == LEVEL_3D) {
        draw_plane_caption(dc, level);
    } else if (level == LEVEL_4D) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Y or D4 = %d ", cube_index + 1);
        dc.text_out(5, line_height, message_buffer);
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Z or D3 = %d ", plane_index + 1);
        dc.text_out(5, 2 * line_height, message_buffer);
    }
}

plot_frame frame_of(int width, int height) {
    plot_frame f;
    // The zoom region is put in order as the 1D view does; the planes still keep to the slice's
    // points, which the zoom layout's region may pass.
    if (show.display_layout == LAYOUT_ZOOM) check_zoom_region();
    f.points = shown_2D_points();
    f.slices = shown_2D_slices();
    f.width = width;
    f.height = height;
    f.offset = scale_percent(height, show.dc_offset);
    const int plot_height = get_plot_height(height);
    const float range = show.slices_max - show.slices_min;
    f.scale = (range != 0.0f ? 0.5f * static_cast<float>(plot_height) / range : 0.1f) * show.vscale;
    const long planes = f.slices.last - f.slices.first + 1;
    const float w = static_cast<float>(width);
    if (f.points.last > f.points.first)
        f.dx = w * (1.0f - SP_x_offset) / static_cast<float>(f.points.last - f.points.first);
    f.sx = w * SP_x_offset / static_cast<float>(planes < 2 ? planes : planes - 1);
    f.sy = static_cast<float>(plot_height / 2) / static_cast<float>(planes) * SP_y_offset;
    return f;
}

// Every plane from the front, each hiding behind the skyline of those before it when `horizon` is
// given. False when a slice could not be had.
bool draw_planes(DC& dc, const plot_frame& f, plot_rows& rows, std::vector<int>* horizon) {
    SP_pen pen(dc);
    float origin = 0.0f;
    float base = static_cast<float>(get_plot_height(f.height));
    const long a = f.points.first;
    const long b = f.points.last;
    for (long s = f.slices.first; s <= f.slices.last; ++s, origin += f.sx, base -= f.sy) {
        if (abort_key_pressed()) break;
        const fcomplex* row = rows.row(s);
        if (!row) return false;
        const int foot = trunc_to_int(base);
        auto y_of = [&](long j) {
            return SP_plane_ypixel(row[j].real(), f.scale, foot, f.offset, 0, f.height);
        };
        int x0 = std::clamp(trunc_to_int(origin), 0, f.width);
        int y0 = y_of(a);
        pen.move_to(x0, y0);
        if (horizon) {
            for (long j = a + 1; j < b; ++j) {
                const int x1 =
                    std::clamp(trunc_to_int(origin + static_cast<float>(j - a) * f.dx), x0, f.width);
                const int y1 = y_of(j);
                draw_SP_segment(pen, x0, y0, x1, y1, *horizon);
                x0 = x1;
                y0 = y1;
            }
        } else {
            float x = origin;
            for (long j = a + 1; j < b; ++j) {
                x += f.dx;
                pen.line_to(trunc_to_int(x), y_of(j));
            }
        }
    }
    return true;
}

}  // namespace

// ---- The command and the sub-routine ----------------------------------------------------------------

outcome SP_command(HWND window, const char*) {
    enter_SP(window);
    return outcome::done();
}

int enter_SP(HWND window) {
    if (view().stacked_view) return 1;
    view().stacked_view = 1;
    show_subroutine_title("Stacked Plot");
    if (show.zoom_y0 == 0 && show.zoom_y1 == 1) show.zoom_y1 = headerA.points[1] - 1;
    set_mode_menu(window, MODE_MENU_SP);
    subroutine_depth(1);
    return 1;
}

void leave_SP(HWND window) {
    if (!view().stacked_view) return;
    view().stacked_view = 0;
    show_base_title();
    subroutine_depth(-1);
    restore_main_menu(window);
    find_tallest_slice(window);
    redraw_after_command(window);
}

int is_SP_mode() {
    return view().stacked_view;
}

int is_stacked_plot() {
    return view().stacked_view;
}

int get_SP_whitewash() {
    return SP_whitewash;
}

void set_SP_whitewash(int on) {
    SP_whitewash = on ? 1 : 0;
}

// What is not within the range, a value that is no number included, stores 0.
void set_SP_x_offset(float percent) {
    SP_x_offset = percent >= 0.0f && percent <= 99.9f ? percent / 100.0f : 0.0f;
}

void set_SP_y_offset(float offset) {
    SP_y_offset = offset >= 0.0f && offset <= 10.0f ? offset : 0.0f;
}

float get_SP_x_offset() {
    return SP_x_offset;
}

float get_SP_y_offset() {
    return SP_y_offset;
}

int SP_box_dialog(HWND window) {
    offsets_edit edit{SP_x_offset, SP_y_offset};
    if (run_dialog(window, SP_BOX_DIALOG, SP_box_proc, &edit) != 1) return 0;
    SP_x_offset = edit.x;
    SP_y_offset = edit.y;
    return 1;
}

void reset_stacked_plot() {
    view().stacked_view = 0;
    SP_whitewash = 0;
    SP_x_offset = START_X_OFFSET;
    SP_y_offset = START_Y_OFFSET;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

int SP_plane_ypixel(float value, float scale, int base, int offset, int top, int bottom) {
    const float g = scale * value;
    if (g >= FAR_PIXELS) return top;
    if (g <= -FAR_PIXELS) return bottom;
    return trunc_to_int(static_cast<float>(base - offset) - g);
}

void SP_pen::move_to(int x, int y) {
    if (x == at_.x && y == at_.y) return;  // no jump: the polyline goes on
    flush();
    at_ = {x, y};
}

// Points that share a pixel column are folded to at most four: where the line entered the
// column, its lowest and highest pixels, and where it stands now. That covers the same pixels, so
// a trace of many more points than pixels costs what its width does.
void SP_pen::line_to(int x, int y) {
    if (run_.empty()) {
        run_.push_back(at_);
        column_start_ = 0;
        column_low_ = column_high_ = at_.y;
    }
    at_ = {x, y};
    if (run_.back().x != x) {
        column_start_ = run_.size();
        column_low_ = column_high_ = y;
        run_.push_back(at_);
        return;
    }
    column_low_ = std::min(column_low_, y);
    column_high_ = std::max(column_high_, y);
    run_.resize(column_start_ + 1);
    // The far extreme first, so a line that only rises or only falls stays one segment; an
    // extreme where the line entered is reached already.
    const int entry = run_.back().y;
    const bool low_last = y - column_low_ < column_high_ - y;
    for (const int v : {low_last ? column_high_ : column_low_, low_last ? column_low_ : column_high_})
        if (v != entry && run_.back().y != v) run_.push_back({x, v});
    if (run_.back().y != y) run_.push_back(at_);
}

void SP_pen::flush() {
    if (run_.size() >= 2) dc_.polyline(run_.data(), static_cast<int>(run_.size()));
    run_.clear();
}

void draw_SP_segment(SP_pen& pen, int x0, int y0, int x1, int y1, std::vector<int>& horizon) {
    int* h = horizon.data();
    if (x0 == x1) {
        int& top = h[x0];
        const bool start = y0 < top;
        const bool end = y1 < top;
        if (!start && !end) {
            pen.move_to(x0, y1);
        } else if (start && end) {
            pen.line_to(x0, y1);
            top = std::min(y0, y1);
        } else if (end) {
            pen.move_to(x0, top);
            pen.line_to(x0, y1);
            top = y1;
        } else {
            pen.line_to(x0, top);
            pen.move_to(x0, y1);
            top = y0;
        }
        return;
    }
    const float k = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    for (int i = x0; i < x1; ++i) {
        const float ya = static_cast<float>(y0) + static_cast<float>(i - x0) * k;
        const float yb = ya + k;
        const int end_y = trunc_to_int(yb);
        const bool start = static_cast<float>(h[i]) > ya;
        const bool end = static_cast<float>(h[i + 1]) > yb;
        if (!start && !end) {
            pen.move_to(i + 1, end_y);
        } else if (start && end) {
            pen.line_to(i + 1, end_y);
            h[i] = trunc_to_int(ya);
            h[i + 1] = end_y;
        } else if (end) {
            pen.move_to(i, h[i]);
            pen.line_to(i + 1, end_y);
            h[i + 1] = end_y;
        } else {
            pen.line_to(i, h[i]);
            pen.move_to(i + 1, end_y);
            h[i] = trunc_to_int(ya);
        }
    }
}

void draw_stacked_plot(const view_context& view, HWND window, DC& dc, int width, int height) {
    update_slices_extremes();  // the planes are scaled by them
    abort_key_pressed();       // only a press during this paint stops it
    const int level = get_arrayed_level();
    select_axis_font(dc);
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_LEFT | TA_TOP);
    draw_caption(dc, level);
    if (show.display_layout == LAYOUT_BOTH || width <= 0 || height <= 0) return;
    const plot_frame f = frame_of(width, height);

    std::FILE* stream = nullptr;
    bool planes = f.points.last > f.points.first;
    if (planes && level == LEVEL_NONE && headerA.points[1] > 1) {
        stream = std::fopen(fileA_name, "rb");
        if (!stream) {
            message_beep(0);
            file_warning_box(window, "Could not open file %s for the stacked plot.", fileA_name);
            planes = false;
        }
    }
    if (planes) {
        std::vector<int> horizon;
        if (SP_whitewash) {
            try {
                horizon.assign(static_cast<size_t>(width) + 1, 2 * height);
                horizon.back() = 0;
            } catch (const std::bad_alloc&) {
                warning_box("Failed memory allocation for SP Whitewash.\nWhitewash turned off.");
                SP_whitewash = 0;
            }
        }
        const HPEN previous = dc.select_object(RealPen);
        plot_rows rows(stream);
        draw_planes(dc, f, rows, SP_whitewash ? &horizon : nullptr);
        if (previous) dc.select_object(previous);
    }
    if (stream) std::fclose(stream);
    draw_axes(view, dc, window, width - trunc_to_int(static_cast<double>(width) * SP_x_offset), height,
              headerA, show, 1);
}

void paint_stacked_plot(const view_context& view, HWND window, DC& dc, int width, int height) {
    draw_stacked_plot(view, window, dc, width, height);
}
