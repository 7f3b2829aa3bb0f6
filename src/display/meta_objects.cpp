// The Meta Object list, the MO sub-routine with its helper dialog, and drawing and placing the
// objects. Recording, pasting and playing pictures: meta_pictures.cpp; the configuration line and
// the MO_LIST sections: meta_object_files.cpp.
#include "display/meta_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/mapping.h"
#include "display/meta_pictures.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/menu_ids.h"
#include "resources/mo_helper_dialog.h"

namespace {

// MO_scale starts at this value and goes back to it in reset_Meta_objects_state.
constexpr float START_SCALE = 3.0f;
constexpr int FRAME_HANDLE = 10;

// The list owns its objects. Each is allocated on its own, so a pointer from Meta_object_at stays
// good while the vector grows, and ends when that object is deleted or the list is freed.
std::vector<std::unique_ptr<Meta_object>> objects;
int current = -1;  // index into objects, -1 when none
int MO_mode = 0;
float MO_scale = START_SCALE;
// Can still hold the handle of a dialog that is gone, so its users test it with is_dialog first.
HWND helper = nullptr;

// Positions come from files and the configuration: one that is no number counts as 0, and a
// pixel far beyond any device is held where sums and differences of two still fit an int.
constexpr double FARTHEST_PIXEL = 1 << 28;

// Cuts toward zero, so -3.7 gives -3. The NaN test comes first because clamp lets NaN through and
// converting it to int is undefined. An infinite value ends at the limit, 268435456, and two of
// those add up to 536870912, which an int holds.
int truncated(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::trunc(std::clamp(x, -FARTHEST_PIXEL, FARTHEST_PIXEL)));
}

// ---- The helper dialog -----------------------------------------------------------------------------

struct helper_key {
    int id;
    int key;
};
// "R" (Previous) types L, as the key table's first previous-key.
constexpr helper_key HELPER_KEYS[] = {
    {MO_HELPER_ADD_VIEW, 'A'}, {MO_HELPER_CLIPBOARD, 'C'}, {MO_HELPER_DELETE, 'D'},
    {MO_HELPER_METAFILE, 'I'}, {MO_HELPER_NEXT, 'N'},      {MO_HELPER_PREVIOUS, 'L'},
};

void show_scale(HWND dialog) {
    set_field_real(dialog, MO_HELPER_FONT_SCALE, "%5.1f", MO_scale);
}

// A button found in HELPER_KEYS is posted to the main window as its character, so this dialog does
// none of the list work itself. Help, Exit and Cancel are handled here.
void helper_command(HWND dialog, int id) {
    HWND main = get_main_window();
    for (const helper_key& k : HELPER_KEYS)
        if (k.id == id) {
            post_message(main, MSG_CHAR, static_cast<msg_wparam>(k.key));
            return;
        }
    switch (id) {
        case MO_HELPER_HELP:
            post_message(main, MSG_COMMAND, IDM_SUBROUTINE_HELP);
            break;
        case MO_HELPER_EXIT:
            // Exit also posts a carriage return to the main window, while Cancel ends the dialog
            // alone.
            post_message(main, MSG_CHAR, '\r');
            end_dialog(dialog, 1);
            break;
        case DIALOG_ID_CANCEL:
            end_dialog(dialog, 0);
            break;
        default:
            break;
    }
}

void helper_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            show_scale(dialog);
            break;
        case DIALOG_EDIT_CHANGED:
            // Taken over at each edit, so half-typed text counts too: an empty field or one
            // without a leading number makes MO_scale 0.
            if (event.id == MO_HELPER_FONT_SCALE)
                MO_scale =
                    static_cast<float>(std::atof(get_dialog_text(dialog, MO_HELPER_FONT_SCALE).c_str()));
            break;
        case DIALOG_COMMAND:
            helper_command(dialog, event.id);
            break;
        case DIALOG_DESTROY:
            // The test keeps a late destroy event of an old dialog from clearing the handle of a
            // newer one.
            if (helper == dialog) helper = nullptr;
            break;
        default:
            break;
    }
}

// The handle is cleared before the dialog ends, so the destroy event that follows finds nothing
// left to clear.
void close_helper() {
    HWND h = helper;
    helper = nullptr;
    if (h && is_dialog(h)) end_dialog(h, 0);
}

// ---- Drawing -----------------------------------------------------------------------------------------

// The drawing's rectangle of an enhanced picture, and the corner and size a standard one is
// played into.
dc_rect enhanced_rect(const Meta_object& m, int w, int h) {
    // Right and bottom are summed first and cut once. With w = 100 and X0 = XW = 0.257 the right
    // edge is 51.4, cut to 51; standard_rect cuts both parts and gets 25 + 25 = 50.
    return {truncated(double(w) * m.X0), truncated(double(h) * m.Y0),
            truncated(double(w) * m.X0 + double(w) * m.XW), truncated(double(h) * m.Y0 + double(h) * m.YW)};
}

dc_rect standard_rect(const Meta_object& m, int w, int h) {
    const int left = truncated(double(w) * m.X0), top = truncated(double(h) * m.Y0);
    return {left, top, left + truncated(double(w) * m.XW), top + truncated(double(h) * m.YW)};
}

// A picture held in memory goes before the file name, the enhanced one first. The file branch
// passes both rectangles, one for each kind of picture.
void draw_one(DC& dc, const Meta_object& m, int w, int h) {
    if (m.enhanced)
        play_metafile(*m.enhanced, dc, enhanced_rect(m, w, h));
    else if (m.standard)
        play_standard_picture(dc, *m.standard, w, h, standard_rect(m, w, h));
    else
        play_Meta_file(dc, m.FileName, w, h, standard_rect(m, w, h), enhanced_rect(m, w, h));
}

}  // namespace

// ---- The list ------------------------------------------------------------------------------------------

int add_Meta_list() {
    Meta_object* entry = new (std::nothrow) Meta_object;
    if (!entry) {
        warning_box(META_MEMORY_SHORT);
        return 0;
    }
    objects.emplace_back(entry);
    // The new object becomes current; load_Meta_object and the section reader rely on this to fill
    // it in, or to drop it again.
    current = static_cast<int>(objects.size()) - 1;
    return 1;
}

int count_Meta_objects() {
    return static_cast<int>(objects.size());
}

int has_Meta_list() {
    return objects.empty() ? 0 : 1;
}

// Null for an index outside the list, which covers the -1 of "none current".
Meta_object* Meta_object_at(int index) {
    return index >= 0 && index < count_Meta_objects() ? objects[size_t(index)].get() : nullptr;
}

Meta_object* current_Meta_object() {
    return Meta_object_at(current);
}

constexpr const char* NO_META_OBJECT = "There is no Meta Object.";

// Stops at the last object instead of wrapping round to the first.
outcome next_Meta_object() {
    if (!current_Meta_object()) return outcome::refused(NO_META_OBJECT, told_by::status);
    if (current + 1 >= count_Meta_objects())
        return outcome::refused("The last Meta Object is current already.", told_by::status);
    ++current;
    return outcome::done();
}

outcome previous_Meta_object() {
    if (!current_Meta_object()) return outcome::refused(NO_META_OBJECT, told_by::status);
    if (current <= 0) return outcome::refused("The first Meta Object is current already.", told_by::status);
    --current;
    return outcome::done();
}

outcome delete_Meta_object() {
    if (!current_Meta_object()) return outcome::refused(NO_META_OBJECT, told_by::status);
    objects.erase(objects.begin() + current);
    // The object before the deleted one becomes current: of three, deleting index 2 leaves 1
    // current. Deleting index 0 keeps 0, now the object that followed, and an emptied list gives
    // -1.
    if (current > 0) --current;
    if (objects.empty()) current = -1;
    return outcome::done();
}

void free_Meta_list() {
    objects.clear();
    current = -1;
}

// ---- The sub-routine -------------------------------------------------------------------------------------

int is_MO_mode() {
    return MO_mode;
}

void enter_MO(HWND window, int open_helper) {
    exit_all_subroutines(window);
    MO_mode = 1;
    set_mode_menu(window, MODE_MENU_MO);
    // While a macro or link runs the helper stays closed, even when asked for.
    if (open_helper && !is_macro_or_link_running()) MO_helper_dialog(window);
    show_subroutine_title("Meta Objects");
}

// MO_mode goes to 0 ahead of the redraw, since draw_Meta_objects adds the count and the frame as
// long as it is set.
void leave_MO(HWND window) {
    MO_mode = 0;
    close_helper();
    show_base_title();
    if (window) set_window_cursor(window, CURSOR_ARROW);
    restore_main_menu(window);
    redraw_after_command(window);
}

// Keeps to one helper: a dialog still open is returned as it is.
HWND MO_helper_dialog(HWND window) {
    if (!helper || !is_dialog(helper)) helper = create_dialog(window, MO_HELPER_DIALOG, helper_proc);
    return helper;
}

HWND get_MO_helper() {
    return helper && is_dialog(helper) ? helper : nullptr;
}

float get_MO_scale() {
    return MO_scale;
}

void show_Meta_object_frame(HWND window) {
    if (!window) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    // The frame is computed from draw_width and draw_height, so the mapping needs the same
    // extents.
    set_drawing_mapping(*dc, draw_width, draw_height);
    frame_Meta_object(*dc);
}

// ---- Drawing and placing
// ------------------------------------------------------------------------------------

void draw_Meta_objects(const view_context& view, DC& dc, int width, int height) {
    // Playing a picture may change the device context's settings; restoring them gives the count
    // and the frame below the caller's own. Objects are drawn in list order, later ones over
    // earlier ones.
    const int saved = dc.save_dc();
    for (const auto& m : objects)
        if (m->SHOW) draw_one(dc, *m, width, height);
    dc.restore_dc(saved);
    if (!MO_mode || view.on_paper) return;
    char text[64];
    std::snprintf(text, sizeof text, "Number of Meta Objects = %d", count_Meta_objects());
    dc.text_out(caps_width, 5, text);
    frame_Meta_object(dc);
}

// Makes the first object current when none is, so drawing can change the selection. It also sets
// the drag rectangle: with draw_width 800, X0 0.25 and XW 0.5 it runs from 200 to 600.
void frame_Meta_object(DC& dc) {
    if (!current_Meta_object()) current = objects.empty() ? -1 : 0;
    const Meta_object* m = current_Meta_object();
    if (!m) return;
    const int left = truncated(double(draw_width) * m->X0), top = truncated(double(draw_height) * m->Y0);
    set_drag_rect(left, left + truncated(double(draw_width) * m->XW), top,
                  top + truncated(double(draw_height) * m->YW), FRAME_HANDLE);
    draw_drag_rect(dc, ZoomBrush);
}

// The reverse of frame_Meta_object: edges 200 and 600 at width 800 give X0 0.25 and XW 0.5.
// Positions are kept as fractions, so they follow a change of drawing size; without a drawing size
// nothing changes, as the division needs one.
void set_Meta_object_rect(const drag_rect_record& rect) {
    Meta_object* m = current_Meta_object();
    if (!m || draw_width <= 0 || draw_height <= 0) return;
    const double w = draw_width, h = draw_height;
    m->X0 = static_cast<float>(rect.left / w);
    m->Y0 = static_cast<float>(rect.top / h);
    m->XW = static_cast<float>((rect.right - rect.left) / w);
    m->YW = static_cast<float>((rect.bottom - rect.top) / h);
}

// Resets the state alone; title, menu and display are left as they are, unlike in leave_MO.
void reset_Meta_objects_state() {
    close_helper();
    free_Meta_list();
    MO_mode = 0;
    MO_scale = START_SCALE;
}
