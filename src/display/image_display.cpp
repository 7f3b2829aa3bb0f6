/*
 * Shows a two-dimensional data set as a grey-scale picture, one shade for each level of intensity.
 * The IMAGE command reads its option words into a copy, stores them once the whole line is
 * accepted, and enters the mode, which closes other sub-routines and makes the grey brushes. Each
 * paint lays out a rectangle, reads the plane row by row and picks one of three painters: actual
 * size, one colour per pixel, or filled cells. All of them turn values into shades through
 * image_grey_index, which depends on the shared brightness, the negative option and the tallest
 * value. The rectangle painted last is kept in the view.
 */
#include "display/image_display.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"

namespace {

constexpr int GREY_LEVELS = 256;
constexpr float GREY_SCALE_TOP = 65535.0f;  // the values the grey steps divide
// The brightness the display starts at: the tallest value white, the rest in proportion.
constexpr int START_BRIGHTNESS = 10;
constexpr const char* USAGE = "   Usage:  IMAGE [ ActualSize / NegativeImage / SquareImage ]";
constexpr const char* OPTION_SEPARATORS = " \r\n";

// Brightness in tenths: 10 multiplies by 1, 20 by 2.
int image_scroll = START_BRIGHTNESS;
image_options options;
// Entry 0 doubles as the sign that the set exists, so the brushes are made and deleted together.
HBRUSH grey_brush[GREY_LEVELS] = {};

COLORREF grey_colour(int i) {
    return RGB(i, i, i);
}

void create_grey_brushes() {
    for (int i = 0; i < GREY_LEVELS; ++i) {
        // Entering the mode again while it is on would otherwise leak the old brushes.
        if (grey_brush[i]) delete_object(grey_brush[i]);
        grey_brush[i] = create_solid_brush(grey_colour(i));
    }
}

void delete_grey_brushes() {
    for (HBRUSH& brush : grey_brush) {
        if (brush) delete_object(brush);
        // Cleared handles let the next cell painting notice that the brushes must be made anew.
        brush = nullptr;
    }
}

// "on" or "off" after an option word: the switch set, cleared or (no word) toggled; false for
// any other word, after the option's usage went to the command line.
outcome read_switch(int& option, const char* usage) {
    // With no word the switch toggles, so the result depends on the value that the caller passed
    // in.
    const char* word = next_command_token(OPTION_SEPARATORS);
    if (!word)
        option = option ? 0 : 1;
    else if (is_word(word, "on"))
        option = 1;
    else if (is_word(word, "off"))
        option = 0;
    else
        return refuse_reply("%s", usage);
    return outcome::done();
}

// ---- The picture ---------------------------------------------------------------------------------------

struct picture_frame {
    // Both ends are included: 0 to 511 is 512 points.
    index_range points, slices;
    dc_rect rect;
};

// One pixel per point and per slice from the lower left, the first slice at the foot.
void draw_actual_size(DC& dc, const picture_frame& f, plane_rows& rows) {
    const long n = f.points.last - f.points.first + 1;
    std::vector<COLORREF> pixels(static_cast<size_t>(n));
    int y = f.rect.bottom;
    for (long s = f.slices.first; s <= f.slices.last; ++s, --y) {
        // Checked once per row, so a key press stops a long picture and leaves the rows already
        // drawn.
        if (abort_key_pressed()) return;
        const fcomplex* row = rows.row(s);
        if (!row) return;
        // Rows are indexed by absolute point number, while the pixel buffer starts at the first
        // shown point.
        for (long k = 0; k < n; ++k)
            pixels[static_cast<size_t>(k)] = grey_colour(image_grey_index(row[f.points.first + k].real()));
        dc.set_pixel_row(f.rect.left, y, pixels.data(), static_cast<int>(n));
    }
}

// Fewer data than pixels both ways: a cell per point in the grey of its lower-left corner; the last
// point and slice only close the cells.
void draw_cells(DC& dc, const picture_frame& f, plane_rows& rows) {
    const long cells_x = f.points.last - f.points.first;
    const long cells_y = f.slices.last - f.slices.first;
    // Edges are computed from the cell index, not summed up, so rounding does not pile up and
    // neighbours share an edge. Five points over 90 pixels make four cells of 22.5, with edges at
    // 0, 22, 45, 67 and 90.
    const float per_point = static_cast<float>(f.rect.width()) / static_cast<float>(cells_x);
    const float per_slice = static_cast<float>(f.rect.height()) / static_cast<float>(cells_y);
    for (long i = 0; i < cells_y; ++i) {
        if (abort_key_pressed()) return;
        const fcomplex* row = rows.row(f.slices.first + i);
        if (!row) return;
        const int y_top = f.rect.bottom - trunc_to_int(static_cast<float>(i + 1) * per_slice);
        const int y_bottom = f.rect.bottom - trunc_to_int(static_cast<float>(i) * per_slice);
        for (long j = 0; j < cells_x; ++j) {
            const int x_left = f.rect.left + trunc_to_int(static_cast<float>(j) * per_point);
            const int x_right = f.rect.left + trunc_to_int(static_cast<float>(j + 1) * per_point);
            dc.fill_rect(dc_rect{x_left, y_top, x_right, y_bottom},
                         grey_brush[image_grey_index(row[f.points.first + j].real())]);
        }
    }
}

// Leaves a fifth of the width free on each side and a tenth of the height above and below; a width
// of 1000 gives 200 to 800.
dc_rect layout_picture(int width, int height) {
    const int margin_x = trunc_to_int(static_cast<float>(width) * 0.2f);
    const int margin_y = trunc_to_int(static_cast<float>(height) * 0.1f);
    dc_rect r{margin_x, margin_y, width - margin_x, 0};
    // For time-domain data get_plot_height would answer with a line near the middle, which would
    // halve the picture, so four text lines are kept free at the bottom instead.
    r.bottom = (headerA.domain[0] != 0 ? get_plot_height(height) : height - 4 * line_height) - margin_y;
    // The longer side is cut at the right or the bottom, so the top-left corner stays: 600 by 400
    // becomes 400 by 400.
    if (options.square_image) {
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        if (w > h)
            r.right -= w - h;
        else
            r.bottom -= h - w;
    }
    return r;
}

void draw_picture(DC& dc, const picture_frame& frame, plane_rows& rows) {
    const picture_frame& f = frame;
    if (options.actual_size) {
        draw_actual_size(dc, f, rows);
        return;
    }
    // A window too small for its margins leaves no area, and the divisions below need a positive
    // width and height.
    if (f.rect.width() <= 0 || f.rect.height() <= 0) return;
    const float points_per_pixel =
        static_cast<float>(f.points.last - f.points.first + 1) / static_cast<float>(f.rect.width());
    const float slices_per_pixel =
        static_cast<float>(f.slices.last - f.slices.first + 1) / static_cast<float>(f.rect.height());
    // One crowded direction is enough to choose the pixel painter. With 512 points on 600 pixels
    // (0.85) and 700 slices on 400 (1.75), cells would be less than a pixel high.
    if (points_per_pixel >= 1.0f || slices_per_pixel >= 1.0f) {
        draw_plane_pixels(dc, f.points, f.slices, f.rect, rows,
                          [](float value) { return grey_colour(image_grey_index(value)); });
    } else {
        // The brushes may be absent here, as after a reset; only the cell painter needs them.
        if (!grey_brush[0]) create_grey_brushes();
        draw_cells(dc, f, rows);
    }
}

}  // namespace

// ---- The command and the sub-routine ----------------------------------------------------------------

namespace {

enum image_sub_word_code { IMAGE_USAGE, IMAGE_ACTUAL_SIZE, IMAGE_NEGATIVE, IMAGE_SQUARE };

using enum sub_word_takes;
constexpr sub_word IMAGE_SUB_WORDS[] = {
    {{"?", "/?"}, IMAGE_USAGE, nothing, ""},
    {{"ActualSize", "a"}, IMAGE_ACTUAL_SIZE, nothing, ""},
    {{"NegativeImage", "negative", "n"}, IMAGE_NEGATIVE, words, "on"},
    {{"SquareImage", "square", "s"}, IMAGE_SQUARE, words, "on"},
};

}  // namespace

std::span<const sub_word> image_sub_words() {
    return IMAGE_SUB_WORDS;
}

outcome image_command(HWND window, const char*) {
    // Changes go to a copy, so a wrong word anywhere in the line leaves the current options alone.
    image_options wanted = options;
    const char* word = next_command_token(OPTION_SEPARATORS);
    const sub_word* s = find_sub_word(IMAGE_SUB_WORDS, word);
    if (word && !s) return refuse_reply("%s", USAGE);
    const std::string label = s ? sub_word_label("IMAGE", *s) : "IMAGE";
    switch (s ? s->code : -1) {
        // IMAGE alone goes back to the fitted picture; the negative and square settings stay as
        // they are.
        case -1:
            wanted.actual_size = 0;
            break;
        case IMAGE_USAGE:
            if (const outcome more = no_word_after("IMAGE", *s, OPTION_SEPARATORS); !more) return more;
            to_command_line(USAGE);
            return outcome::replied();
        case IMAGE_ACTUAL_SIZE:
            wanted.actual_size = 1;
            break;
        case IMAGE_NEGATIVE:
            if (const outcome read =
                    read_switch(wanted.negative_image, "   Usage:  IMAGE NegativeImage [ON / OFF]");
                !read)
                return read;
            break;
        case IMAGE_SQUARE:
            if (const outcome read =
                    read_switch(wanted.square_image, "   Usage:  IMAGE SquareImage [ON / OFF]");
                !read)
                return read;
            break;
    }
    // Must come before the options are stored, since this is where a surplus word is refused.
    if (const outcome more = no_word_left(label.c_str(), OPTION_SEPARATORS); !more) return more;
    // From here on the options hold, even if entering is then refused for lack of slices.
    options = wanted;
    const outcome entered = enter_image_display(window);
    redraw_after_command(window);
    return entered;
}

outcome enter_image_display(HWND window) {
    // Tested before anything is changed, so a refusal leaves the present display and its
    // sub-routines running.
    if (headerA.points[1] < 2) {
        message_beep(0);
        return refuse_with_box("Not a Image file");
    }
    exit_all_subroutines(window);
    if (is_2D_display()) leave_2D_display(window);
    if (get_show_integrals()) set_show_integrals(0);
    view().image_view = 1;
    find_tallest_slice(window);
    hide_toolbar_for_subroutine();
    set_mode_menu(window, MODE_MENU_IP);
    show_subroutine_title("Image Display");
    // Comes after the tool bar is hidden, because the size of the drawing area depends on it.
    send_size(window);
    create_grey_brushes();
    redraw_after_command(window);
    return outcome::done();
}

void leave_image_display(HWND window) {
    // Cleared first, so that code run by the resize and redraw below already sees the mode as off.
    view().image_view = 0;
    show_base_title();
    restore_toolbar_after_subroutine(window);
    restore_main_menu(window);
    send_size(window);
    // At level 0 the painter reads the plane into a buffer of its own and never moves the current
    // slice, which may hold unsaved work; the tables of the other levels are pointed at it again.
    if (get_arrayed_level() != LEVEL_NONE) Set_sliceA(slice_index);
    delete_grey_brushes();
    free_quick_display();
    redraw_after_command(window);
}

int is_image_display() {
    return view().image_view;
}

// At 0 each value falls on the darkest step (the lightest in a negative); 1000 multiplies by 100.
// The caller has to redraw.
void set_image_scroll(int value) {
    image_scroll = std::clamp(value, 0, 1000);
}

int get_image_scroll() {
    return image_scroll;
}

image_options get_image_options() {
    return options;
}

// Stores the options as given; they show at the next paint.
void set_image_options(const image_options& wanted) {
    options = wanted;
}

// Points into the current view's own record, so the contents change with the next paint; copy them
// to keep them.
const dc_rect* get_image_plot_rect() {
    return &view().plot_image;
}

// Resets state only: menus, title and tool bar are not touched, which is the work of
// leave_image_display.
void reset_image_display() {
    view().image_view = 0;
    image_scroll = START_BRIGHTNESS;
    options = image_options{};
    view().plot_image = dc_rect{};
    delete_grey_brushes();
}

// ---- Painting ---------------------------------------------------------------------------------------

int image_grey_index(float value) {
    // The data's own tallest value is put at the top of the grey scale, so that data of any size
    // (a processed 2D spectrum reaches 10^8, a normalised one 1) spread over the same 256 steps:
    // at brightness 10 the tallest value is white.
    const float tallest = show.slices_max;
    // With a tallest value of 10^8, a value of 5 x 10^7 scales to 32767.5. At brightness 10 that
    // is cut to 32767, and divided by the step of 255 it gives index 128.
    const float scaled = tallest > 0.0f ? value / tallest * GREY_SCALE_TOP : value;
    // Negative values end up at 0, the same shade as no signal.
    const float v = std::clamp(scaled, 0.0f, GREY_SCALE_TOP);
    const int a = trunc_to_int(v * (static_cast<float>(image_scroll) / 10.0f));
    const int top = tallest > 0.0f ? static_cast<int>(GREY_SCALE_TOP) : trunc_to_int(tallest);
    // Without a positive tallest value, top is zero or less; the lower limit of 1 keeps the
    // division below valid.
    const int step = std::max(top / 256, 1);
    // The limit is needed even at normal brightness: 65535 / 255 is 257, past the last index of
    // 255.
    const int b = std::min(a / step, GREY_LEVELS - 1);
    // Index 0 would turn into 256, one past the end of the brush table, so it is held at 255.
    return options.negative_image ? std::min(GREY_LEVELS - b, GREY_LEVELS - 1) : b;
}

void paint_image(view_context& view, HWND window, DC& dc, int width, int height) {
    if (get_show_integrals()) set_show_integrals(0);
    update_slices_extremes();  // the grey scale ends at the tallest value
    picture_frame f{shown_2D_points(), shown_2D_slices(), {}};
    abort_key_pressed();  // only a press during this paint stops it
    f.rect = layout_picture(width, height);
    const int level = get_arrayed_level();
    // A set of one slice or one point (a 1D file read while the display was on) has no picture.
    bool picture = headerA.points[0] >= 2 && headerA.points[1] >= 2;
    std::FILE* stream = nullptr;
    if (level == LEVEL_NONE && picture) {
        // At this level the rows come from the file on disk; at the others stream stays null. If
        // the file cannot be opened the picture is skipped, but the axes are still drawn.
        stream = std::fopen(fileA_name, "rb");
        if (!stream) {
            message_beep(0);
            file_warning_box(window, "Could not open file %s in IMAGE.CPP", fileA_name);
            picture = false;
        }
    } else if (level == LEVEL_3D) {
        select_axis_font(dc);
        dc.set_bk_mode(TRANSPARENT);
        dc.set_text_align(TA_LEFT | TA_TOP);
        draw_plane_caption(dc, level);
    } else if (level >= LEVEL_4D) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Image Display not supported in Arrayed mode level %d", level);
        warning_box(message_buffer);
        // Returns before the view's rectangle is replaced; no stream is open on this path.
        return;
    }
    select_axis_font(dc);
    // One pixel per datum fixes the size, so the laid-out right and bottom edges are replaced and
    // the axes fit the picture. 512 points make it 512 pixels wide, even beyond the window.
    if (options.actual_size) {
        f.rect.right = f.rect.left + static_cast<int>(f.points.last - f.points.first + 1);
        f.rect.bottom = f.rect.top + static_cast<int>(f.slices.last - f.slices.first + 1);
    }
    if (picture) {
        // The reader lives only inside this block, so it is gone before the stream it was given is
        // closed.
        plane_rows rows(stream);
        draw_picture(dc, f, rows);
    }
    // Stored even when no picture was drawn, since the axes below are placed by it.
    view.plot_image = f.rect;
    if (stream) std::fclose(stream);
    draw_plane_axes(view, dc, window, view.plot_image);
}
