/*
 * Keeps the list of insets, each a framed extra trace of a point range of the 1D data with its own
 * axis, and creates, paints, moves and deletes them. New records come from append_insert, which
 * makes them current, and are then filled from the defaults, a dragged rectangle or given values.
 * Painting turns each record's position and fractions into a pixel frame, and the mouse functions
 * work on those frames, so a paint has to come first. A drag runs from find_insert_at through
 * move_insert to drop_insert, while edit_insert hands the insert found to the dialog.
 */
#include "display/inserts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/measuring_dc.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/window.h"

namespace {

constexpr COLORREF FRAME_COLOUR = 0x808000;
constexpr int FRAME_HANDLE = 10;
constexpr int NEW_INSERT_FONT_SIZE = 80;
constexpr int NEW_INSERT_WEIGHT = 400;
constexpr char NEW_INSERT_FACE[] = "Arial";
constexpr float MAX_TICK_DENSITY = 100.0f;

// Owns the records. They are held by pointer so that their addresses stay valid when the vector
// grows; the three raw pointers below rely on that.
std::vector<std::unique_ptr<insert_record>> inserts;
// The insert that the dialog and the offset step act on; null after any record is deleted.
insert_record* current = nullptr;
// Set by find_insert_at and used by the drag functions; dropping, editing or leaving the
// sub-routine clears it.
insert_record* under_mouse = nullptr;
// Kept for callers of set_insert_record and not owned; cleared here when its record is deleted.
insert_record* spare = nullptr;
insert_defaults defaults;
// The mode draws the frames and show_inserts the traces, each without the other if need be; with
// both 0 draw_inserts does nothing.
int inserts_mode = 0;
int show_inserts = 1;
int new_rectangle = 0;
// Made by enter_inserts and deleted on leaving or reset. set_inserts_mode does not make it, so
// users of the brush test it as well as the mode.
HBRUSH frame_brush = nullptr;

void redraw(HWND window) {
    if (window) invalidate_window(window);
}

// A default fraction held within [0.01, high].
float clamp_default(float value, float high) {
    if (value < 0.01f) return 0.01f;
    if (value > 1.0f) return high;
    return value;
}

// Has to run before a record leaves the list, as both deleting functions do. The handles are
// nulled so that a second call deletes nothing.
void delete_fonts(insert_record& r) {
    if (r.screen_font) delete_object(r.screen_font);
    if (r.printer_font) delete_object(r.printer_font);
    r.screen_font = r.printer_font = nullptr;
}

// The screen description and font of `r` for a face and size, measured on the window.
void make_screen_font(HWND window, insert_record& r, const char* face, int size) {
    measuring_dc dc(window);
    r.font_size = size;
    char cut[INSERT_FACE_LIMIT + 1];
    // A null face becomes an empty name, and a long one is cut to INSERT_FACE_LIMIT characters.
    std::snprintf(cut, sizeof cut, "%s", face ? face : "");
    FontName(window, font_height(dc.get(), size), font_width(dc.get(), size), NEW_INSERT_WEIGHT, 0, 0, cut,
             &r.screen);
    // The old font is deleted here, so screen_font must be null or a font this record owns when
    // the function is called.
    if (r.screen_font) delete_object(r.screen_font);
    r.screen_font = create_font_indirect(r.screen);
}

// The printer description made from the screen one with the height for `dc`, and its font.
void make_printer_font(insert_record& r, const DC& dc) {
    // Made anew for each paint on paper, because the height depends on the device. The face and
    // weight come from r.screen, so make_screen_font must have run before.
    if (r.printer_font) delete_object(r.printer_font);
    FontName(nullptr, font_height(dc, r.font_size), font_width(dc, r.font_size), r.screen.weight,
             r.screen.orientation, r.screen.italic, r.screen.face_name, &r.printer);
    r.printer_font = create_font_indirect(r.printer);
}

// A new insert at the end of the list, current; null (with the message) when there is no room.
insert_record* append_insert() {
    try {
        inserts.push_back(std::make_unique<insert_record>());
    } catch (const std::bad_alloc&) {
        warning_box(INSERT_MEMORY_SHORT);
        return nullptr;
    }
    // Reached only when the record is in the list; after a failure the former current insert stays
    // current.
    current = inserts.back().get();
    return current;
}

// Pixels per data unit of the 1D trace at this drawing height; 0 when the data are flat.
float trace_scale() {
    // A plot height of 400 pixels over a data range of 200 at vscale 1 gives 2 pixels per unit.
    const float range = get_display_range();
    const float height = float(get_plot_height(draw_height));
    return range != 0.0f ? height / range * show.vscale : 0.0f * show.vscale;
}

// What every new insert takes from the defaults and the display as it is.
void fill_new_insert(HWND window, insert_record& r) {
    // x_position is not set here, since the two callers work it out differently; add_insert_at
    // also replaces the position, sizes and range afterwards.
    r.y_position = defaults.y_position;
    r.x_size = defaults.x_size;
    r.y_size = defaults.y_size;
    r.printer_fudge = defaults.printer_fudge;
    // The height the scale below belongs to; draw_insert compares it with the height it draws at
    // and stretches the trace to match.
    r.creation_height = float(draw_height);
    r.plot_fraction = draw_height > 0 ? float(get_plot_height(draw_height)) / float(draw_height) : 0.0f;
    r.dc_offset = trunc_to_int(show.dc_offset);
    r.vertical_scale = trace_scale();
    r.first_point = show.zoom_x0;
    r.last_point = show.zoom_x1;
    r.axis_type = headerA.axis_type[0];
    r.tick_density = get_axis_tick_density();
    r.colour = get_axis_font_color();
    make_screen_font(window, r, NEW_INSERT_FACE, NEW_INSERT_FONT_SIZE);
}

void frame_all_on_window(HWND window) {
    if (!window || !frame_brush) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    store_text_metrics(*dc);
    set_drawing_mapping(*dc, draw_width, draw_height);
    // These frames are the rectangles left by the last paint or move; nothing is laid out again
    // here.
    for (const auto& r : inserts) frame_insert(*dc, frame_brush, *r);
}

// The data points an inset may read: its stored range held within the current slice; false when
// nothing of it is left to draw.
bool drawable_range(const insert_record& r, long* first, long* last) {
    const long n = headerA.points[0];
    if (!show.cvNMRdata || n <= 0) return false;
    *first = std::clamp(long(r.first_point), 0L, n - 1);
    *last = std::clamp(long(r.last_point), 0L, n - 1);
    // With 1024 points a stored range of 900..2000 becomes 900..1023, while 2000..3000 collapses
    // to 1023..1023 and is refused. A true result also means that last - first is never 0, which
    // draw_trace divides by.
    return *last > *first;
}

void draw_trace(DC& dc, const insert_record& r, long first, long last, int width, float zero, float scale) {
    std::vector<dc_point> points;
    points.reserve(size_t(last - first + 1));
    // Spreads the range over the inset's width: 0..100 in an inset 200 pixels wide gives 2 pixels
    // per point, so the last point lands on the right edge.
    const double step = double(width) * r.x_size / double(last - first);
    for (long i = first; i <= last; ++i) {
        // Pixel rows grow downwards, so a positive value is subtracted from the zero line. A peak
        // taller than the frame is then held at its edge and runs flat along it.
        const double y = double(zero) - double(scale) * show.cvNMRdata[i].real();
        const double held = std::clamp(y, double(r.frame.top), double(r.frame.bottom));
        points.push_back({r.frame.left + trunc_to_int(double(i - first) * step), trunc_to_int(held)});
    }
    dc.polyline(points.data(), int(points.size()));
}

// Draws through the shared axis code by making the inset's range look like the zoom region of the
// display. The tick density, layout and zoom limits are borrowed for that and must be put back
// before returning, or the main spectrum would be shown with the inset's region.
void draw_inset_axis(const view_context& view, DC& dc, HWND window, const insert_record& r, long first,
                     long last, int baseline, int w, int h) {
    axis_state_record& a = *get_axis_state();
    a.x_origin = r.frame.left;
    a.length = r.frame.right;
    a.baseline_y = a.tick_y = baseline;
    a.vertical = 0;
    // A kind of axis the inset does not know (a damaged file) draws none.
    a.axis_type = AXIS_NONE;
    if (r.axis_type >= AXIS_NONE && r.axis_type <= AXIS_PPM) a.axis_type = r.axis_type;
    const float kept_density = get_axis_tick_density();
    const int kept_layout = show.display_layout, kept_x0 = show.zoom_x0, kept_x1 = show.zoom_x1;
    // Beyond this an inset has more minor ticks than pixels; a file may ask for billions.
    set_axis_tick_density(std::min(r.tick_density, MAX_TICK_DENSITY));
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = int(first);
    show.zoom_x1 = int(last);
    draw_insert_axis(view, dc, window, headerA, show, w, h);
    set_axis_tick_density(kept_density);
    show.display_layout = kept_layout;
    show.zoom_x0 = kept_x0;
    show.zoom_x1 = kept_x1;
}

}  // namespace

// ---- Defaults and the command ------------------------------------------------------------------------

const insert_defaults& get_insert_defaults() {
    return defaults;
}

// Affects inserts made from now on; those already in the list keep their own factor.
void set_insert_printer_fudge(float fudge) {
    defaults.printer_fudge = fudge;
}

namespace {

// The codes index the settings array in do_insert, so both must keep the same order.
enum insert_sub_word_code { INSERT_XSIZE, INSERT_YSIZE, INSERT_XPOS, INSERT_YPOS };

constexpr sub_word INSERT_SUB_WORDS[] = {
    {{"xsize"}, INSERT_XSIZE, sub_word_takes::numbers, "0.5"},
    {{"ysize"}, INSERT_YSIZE, sub_word_takes::numbers, "0.5"},
    {{"xpos"}, INSERT_XPOS, sub_word_takes::numbers, "0.5"},
    {{"ypos"}, INSERT_YPOS, sub_word_takes::numbers, "0.5"},
};

}  // namespace

std::span<const sub_word> insert_sub_words() {
    return INSERT_SUB_WORDS;
}

// Without a word the sub-routine is entered. With a sub-word only a default for new inserts
// changes, and the existing ones stay as they are.
outcome do_insert(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        enter_inserts(window);
        return outcome::done();
    }
    // The settings in the order of the sub-words' codes, each with its highest fraction.
    struct setting {
        float* value;
        float high;
    } const settings[] = {
        {&defaults.x_size, 0.99f},
        {&defaults.y_size, 0.99f},
        {&defaults.x_position, 0.9f},
        {&defaults.y_position, 0.9f},
    };
    const sub_word* s = find_sub_word(INSERT_SUB_WORDS, word);
    if (!s) return refuse_reply("%s", " - Usage: insert [xsize / ysize / xpos / ypos ]  [fraction]");
    const std::string label = sub_word_label("insert", *s);
    const char* number = next_command_token(ARG_SEPARATORS);
    if (!number) return refuse_reply("   insert %s: the fraction is missing.", s->names[0]);
    double fraction = 0;
    // Any number that fits a float is accepted here and limited afterwards: xsize 5 is stored as
    // 0.99 and xsize 0 as 0.01.
    if (const outcome read = number_word(label.c_str(), number, -FLT_MAX, FLT_MAX, &fraction); !read)
        return read;
    // Checked before anything is stored, so a line with a surplus word changes no default.
    if (const outcome more = no_word_left(label.c_str()); !more) return more;
    const setting& set = settings[s->code];
    *set.value = clamp_default(static_cast<float>(fraction), set.high);
    return outcome::done();
}

// ---- The list ------------------------------------------------------------------------------------------

int has_inserts() {
    return inserts.empty() ? 0 : 1;
}
int insert_count() {
    return static_cast<int>(inserts.size());
}
insert_record* insert_at(int index) {
    return index >= 0 && index < insert_count() ? inserts[size_t(index)].get() : nullptr;
}
insert_record* current_insert() {
    return current;
}
insert_record* get_insert_record() {
    return spare;
}
void set_insert_record(insert_record* record) {
    spare = record;
}

outcome add_zoom_insert(HWND window) {
    insert_record* r = append_insert();
    // append_insert has already shown the message, hence as_shown.
    if (!r) return outcome::failed(INSERT_MEMORY_SHORT).as_shown();
    // In doubles: a zoom region read from a file may lie anywhere in the int range.
    const double x0 = show.zoom_x0, x1 = show.zoom_x1;
    // x_position is a data point, not a fraction like y_position. A default of 0.5 gives point 200
    // in a zoom region of 100..300, and point 512 of 1024 in the other layouts.
    r->x_position = show.display_layout == LAYOUT_ZOOM
                        ? trunc_to_int(x0 + trunc_to_int(defaults.x_position * (x1 - x0)))
                        : trunc_to_int(double(headerA.points[0]) * defaults.x_position);
    fill_new_insert(window, *r);
    return outcome::done();
}

void add_insert_at(HWND window) {
    drag_rect_record band;
    get_drag_rect(&band);
    // The rectangle may have been dragged in any direction, so its edges are put in order first.
    const int left = std::min(band.left, band.right), right = std::max(band.left, band.right);
    const int top = std::min(band.top, band.bottom), bottom = std::max(band.top, band.bottom);
    // Rules out the zero divisors used below, and comes before append_insert so that an empty
    // rectangle leaves no record behind.
    if (right == left || bottom == top || draw_width <= 0 || draw_height <= 0) return;
    insert_record* r = append_insert();
    if (!r) return;
    fill_new_insert(window, *r);
    // These lines must follow fill_new_insert, which would otherwise overwrite the sizes and range
    // with the defaults.
    r->x_position = xpixel_to_point(left);
    r->y_position = float(top) / float(draw_height);
    // Three times the dragged width: the inset is spread wider than the rectangle it was drawn in.
    r->x_size = 3.0f * float(right - left) / float(draw_width);
    r->y_size = float(bottom - top) / float(draw_height);
    r->first_point = xpixel_to_point(left);
    r->last_point = xpixel_to_point(right);
    // Makes up for the y_size factor in draw_insert: a rectangle 200 pixels high in a 600 pixel
    // window triples the scale, and its y_size of one third brings it back. The division is in
    // whole numbers.
    r->vertical_scale *= float(draw_height / (bottom - top));
}

insert_record* add_insert_record(HWND window, const insert_record& values, const char* face, int size,
                                 COLORREF colour) {
    insert_record* r = append_insert();
    if (!r) return nullptr;
    *r = values;
    // The copied handles belong to whoever filled `values`. Without this, make_screen_font would
    // delete a font that is not this record's.
    r->screen_font = r->printer_font = nullptr;
    r->screen = r->printer = log_font{};
    r->colour = colour;
    make_screen_font(window, *r, face, size);
    return r;
}

// Compares addresses only, so a null or unknown pointer returns 0 without being read.
int delete_insert_record(insert_record* record) {
    const auto found =
        std::find_if(inserts.begin(), inserts.end(), [record](const auto& r) { return r.get() == record; });
    if (found == inserts.end()) return 0;
    delete_fonts(**found);
    if (under_mouse == record) under_mouse = nullptr;
    if (spare == record) spare = nullptr;
    inserts.erase(found);
    // No insert is current after a deletion, even when the deleted one was not the current one.
    current = nullptr;
    return 1;
}

int delete_insert() {
    const int found = current ? delete_insert_record(current) : 0;
    current = nullptr;
    return found;
}

void free_inserts() {
    for (auto& r : inserts) delete_fonts(*r);
    inserts.clear();
    current = under_mouse = spare = nullptr;
}

void step_insert_dc_offset(int up) {
    // Added in double, since an offset read from a file may already be at the limit of an int.
    if (current) current->dc_offset = trunc_to_int(double(current->dc_offset) + (up ? 1 : -1));
}

// ---- The sub-routine --------------------------------------------------------------------------------------

int is_inserts_mode() {
    return inserts_mode;
}
void set_inserts_mode(int on) {
    inserts_mode = on ? 1 : 0;
}
int is_show_inserts() {
    return show_inserts;
}
void set_show_inserts(int on) {
    show_inserts = on ? 1 : 0;
}
int is_insert_moving() {
    return new_rectangle;
}
void set_insert_moving(int moving) {
    new_rectangle = moving > 0 ? 1 : 0;
}

void enter_inserts(HWND window) {
    inserts_mode = 1;
    set_mode_menu(window, MODE_MENU_INSERT);
    hide_toolbar_for_subroutine();
    // Created before the frames are drawn, which need it; entering a second time reuses the
    // existing brush.
    if (!frame_brush) frame_brush = create_solid_brush(FRAME_COLOUR);
    frame_all_on_window(window);
    show_subroutine_title("Enter Inserts");
}

// The inserts themselves stay in the list and are still drawn while show_inserts is on; only the
// frames and the mouse target go.
void leave_inserts(HWND window) {
    inserts_mode = 0;
    if (frame_brush) delete_object(frame_brush);
    frame_brush = nullptr;
    under_mouse = nullptr;
    restore_toolbar_after_subroutine(window);
    show_base_title();
    if (window) set_window_cursor(window, CURSOR_ARROW);
    restore_main_menu(window);
}

// ---- Painting ---------------------------------------------------------------------------------------------

void draw_inserts(view_context& view, HWND window, DC& dc, int width, int height) {
    if (inserts.empty() || (!inserts_mode && !show_inserts)) return;
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_LEFT);
    for (auto& r : inserts) {
        // The left edge follows a data point, so the inset moves with the zoom, while the other
        // edges come from fractions of the drawing size. The sums are in double because sizes from
        // a file may be huge.
        r->frame.left = point_to_xpixel(r->x_position, width);
        r->frame.top = trunc_to_int(double(height) * r->y_position);
        r->frame.right = trunc_to_int(r->frame.left + double(trunc_to_int(double(width) * r->x_size)));
        r->frame.bottom = trunc_to_int(r->frame.top + double(trunc_to_int(double(height) * r->y_size)));
        if (view.on_paper) make_printer_font(*r, dc);
        HFONT font = view.on_paper ? r->printer_font : r->screen_font;
        HFONT kept = font ? dc.select_object(font) : nullptr;
        // Stored after the font is selected, so that the metrics are those of the insert's own
        // font.
        store_text_metrics(dc);
        if (show_inserts) draw_insert(view, window, dc, *r, width, height);
        if (kept) dc.select_object(kept);
        // Drawn after the trace, so the frame lies on top of it.
        if (inserts_mode && frame_brush) frame_insert(dc, frame_brush, *r);
    }
}

void draw_insert(view_context& view, HWND window, DC& dc, insert_record& r, int width, int height) {
    long first = 0, last = 0;
    if (!drawable_range(r, &first, &last)) return;
    HPEN kept_pen = RealPen ? dc.select_object(RealPen) : nullptr;
    // While the inset is drawn its fonts and colour stand in for the axis font.
    const insert_look look{r.screen_font, r.printer_font, r.colour};
    // Points at a local, so it must be null again before this function returns; the early return
    // above comes before it is set.
    view.insert = &look;
    const int w = trunc_to_int(double(width) * r.x_size);
    const int h = trunc_to_int(double(height) * r.y_size);
    const int t = view.on_paper ? 0 : toolbar_height;
    // The baseline lies as far down the inset as it did in the plot: a plot_fraction of 0.75 with
    // y_size 0.5 at height 600 gives 225 pixels below the frame's top.
    const int baseline =
        trunc_to_int(double(trunc_to_int(double(r.plot_fraction) * r.y_size * height)) + r.frame.top);
    const int shift = scale_percent(trunc_to_int(double(r.y_size) * h), r.dc_offset);
    const float zero = float(double(baseline) - shift - t);
    // An insert read without its creation height is drawn at the height it is shown at.
    const float growth = r.creation_height > 0 ? float(height) / r.creation_height : 1.0f;
    const float scale = r.vertical_scale * r.y_size * growth;
    draw_trace(dc, r, first, last, width, zero, scale);
    if (kept_pen) dc.select_object(kept_pen);
    draw_inset_axis(view, dc, window, r, first, last, baseline - t, w, h);
    view.insert = nullptr;
}

// Uses the shared drag rectangle and leaves it set to this frame.
void frame_insert(DC& dc, HBRUSH brush, const insert_record& r) {
    set_drag_rect(r.frame.left, r.frame.right, r.frame.top, r.frame.bottom, FRAME_HANDLE);
    draw_drag_rect(dc, brush);
}

// ---- The mouse --------------------------------------------------------------------------------------------

int find_insert_at(int x, int y) {
    for (auto& r : inserts) {
        const dc_rect& f = r->frame;
        if (x < f.left || x > f.right || y < f.top || y > f.bottom) continue;
        under_mouse = r.get();
        return 1;
    }
    return 0;
}

// The hit test works on the shared drag rectangle, so each frame is put there in turn and the
// caller's rectangle restored at the end. The search stops at the first hit.
void hit_insert_frame(HWND window, mouse_point point) {
    drag_rect_record kept;
    get_drag_rect(&kept);
    for (const auto& r : inserts) {
        set_drag_rect(r->frame.left, r->frame.right, r->frame.top, r->frame.bottom, FRAME_HANDLE);
        if (drag_rect_hit_test(window, point)) break;
    }
    set_drag_rect(kept.left, kept.right, kept.top, kept.bottom, kept.handle);
}

void drag_current_insert() {
    if (!under_mouse) return;
    const dc_rect& f = under_mouse->frame;
    set_drag_rect(f.left, f.right, f.top, f.bottom, FRAME_HANDLE);
}

// Takes over a dragged or resized rectangle in pixels. The shifts are measured from the old frame,
// so r.frame has to be replaced last.
void move_insert(const drag_rect_record& rect) {
    if (!under_mouse || draw_width <= 0 || draw_height <= 0) return;
    insert_record& r = *under_mouse;
    r.y_size = float(std::abs(rect.bottom - rect.top)) / float(draw_height);
    const float width = float(std::abs(rect.right - rect.left)) / float(draw_width);
    // A resize of more than half a percent gives up the scale asked for on paper.
    if (std::fabs(r.x_size - width) > 0.005f * width) r.hz_per_cm = 0.0f;
    r.x_size = width;
    // The sideways move is only summed in pixels until drop_insert; turning each small step into
    // whole data points would lose the fractions.
    r.pixel_shift += rect.left - r.frame.left;
    r.y_position += float(rect.top - r.frame.top) / float(draw_height);
    r.frame = {rect.left, rect.top, rect.right, rect.bottom};
}

double insert_points_per_pixel() {
    return shown_points_per_pixel();
}

void drop_insert() {
    if (under_mouse) {
        // A shift of 10 pixels at 2.5 points per pixel moves the insert by 25 points.
        const int moved = trunc_to_int(double(under_mouse->pixel_shift) * insert_points_per_pixel());
        under_mouse->x_position = trunc_to_int(double(under_mouse->x_position) + moved);
        // Cleared so that the next drag does not add the same shift again.
        under_mouse->pixel_shift = 0;
    }
    under_mouse = nullptr;
}

void edit_insert(HWND window) {
    // The dialog works on the current insert, so this has to be set before it opens.
    current = under_mouse;
    under_mouse = nullptr;
    insert_dialog(window);
    // Asked for whatever the dialog returns, because its fields change the record while it is
    // open.
    redraw(window);
}

// Frees the records with their fonts first, then returns the defaults and switches to their
// starting values.
void reset_inserts_state() {
    free_inserts();
    defaults = insert_defaults{};
    inserts_mode = 0;
    show_inserts = 1;
    new_rectangle = 0;
    if (frame_brush) delete_object(frame_brush);
    frame_brush = nullptr;
    view().insert = nullptr;
}
