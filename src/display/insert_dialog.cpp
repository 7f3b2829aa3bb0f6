// The INSERT dialog on the current insert, its font chooser, and the width an insert takes on
// paper for a given Hz per cm.
#include "resources/insert_dialog.h"

#include <cmath>
#include <cstdlib>

#include "data/dataset.h"
#include "data/services.h"
#include "data/units.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/inserts.h"
#include "display/printing.h"

namespace {

// Room of a typed number: at most 16 characters are taken.
constexpr int NUMBER_FIELD = 17;

// Pairs each axis button with an axis_type value. The table is read both ways: fill_dialog finds
// the button for a type, on_command the type for a button.
struct axis_button {
    int id;
    int16_t type;
};
constexpr axis_button AXIS_BUTTONS[] = {
    {INSERT_AXIS_PPM, 3},
    {INSERT_AXIS_HZ, 2},
    {INSERT_AXIS_POINTS, 1},
    {INSERT_AXIS_NONE, 0},
};

// The values Cancel puts back.
struct opening_values {
    int16_t axis_type = 0;
    float tick_density = 0;
    float printer_fudge = 0;
    float hz_per_cm = 0;
};

// Text that is empty or does not start with a number gives 0, as atof does, so a field the user
// has just cleared reads as 0.
float typed_number(HWND dialog, int id) {
    char text[NUMBER_FIELD];
    get_dialog_text(dialog, id, text, sizeof text);
    return static_cast<float>(std::atof(text));
}

void fill_dialog(HWND dialog, const insert_record& r) {
    for (const axis_button& b : AXIS_BUTTONS)
        if (b.type == r.axis_type) check_dialog_button(dialog, b.id, true);
    set_field_real(dialog, INSERT_TICK_DENSITY, "%7.3f", r.tick_density);
    set_field_real(dialog, INSERT_PRINTER_FUDGE, "%7.3f", r.printer_fudge);
    set_field_real(dialog, INSERT_HZ_PER_CM, "%7.2f", r.hz_per_cm);
    set_dialog_focus(dialog, INSERT_HZ_PER_CM, true);
}

// Typed values go into the record at each edit, not at OK, which is why Cancel needs
// opening_values to undo them.
void take_typed(HWND dialog, int id, insert_record& r) {
    switch (id) {
        case INSERT_TICK_DENSITY:
            r.tick_density = typed_number(dialog, id);
            break;
        case INSERT_PRINTER_FUDGE:
            r.printer_fudge = typed_number(dialog, id);
            break;
        case INSERT_HZ_PER_CM:
            r.hz_per_cm = typed_number(dialog, id);
            break;
        default:
            break;
    }
}

// Axis buttons likewise change the record at once. After a successful delete r points to a freed
// record, so nothing may use it on that path.
void on_command(HWND dialog, int id, const opening_values& opened) {
    insert_record* r = current_insert();
    for (const axis_button& b : AXIS_BUTTONS)
        if (b.id == id && r) r->axis_type = b.type;
    switch (id) {
        case INSERT_DELETE:
            // With no current insert the dialog stays open after the warning; otherwise it closes
            // with 1, the same result as OK.
            if (!delete_insert()) {
                warning_box("No current record to delete");
                break;
            }
            end_dialog(dialog, 1);
            break;
        case INSERT_CHOOSE_FONT:
            choose_insert_font(dialog);
            break;
        case DIALOG_ID_OK:
            end_dialog(dialog, 1);
            break;
        case DIALOG_ID_CANCEL:
            if (r) {
                r->axis_type = opened.axis_type;
                r->tick_density = opened.tick_density;
                r->printer_fudge = opened.printer_fudge;
                r->hz_per_cm = opened.hz_per_cm;
            }
            end_dialog(dialog, 0);
            break;
        default:
            break;
    }
}

// The current insert is looked up again at every event; when there is none the fields stay
// unfilled and edits are ignored.
void insert_dlg_proc(HWND dialog, const dialog_event& event) {
    const auto* opened = static_cast<const opening_values*>(dialog_param(dialog));
    insert_record* r = current_insert();
    switch (event.kind) {
        case DIALOG_INIT:
            if (r) fill_dialog(dialog, *r);
            break;
        case DIALOG_EDIT_CHANGED:
            if (r) take_typed(dialog, event.id, *r);
            break;
        case DIALOG_COMMAND:
            on_command(dialog, event.id, *opened);
            break;
        default:
            break;
    }
}

}  // namespace

int insert_dialog(HWND window) {
    opening_values opened;
    if (const insert_record* r = current_insert())
        opened = {r->axis_type, r->tick_density, r->printer_fudge, r->hz_per_cm};
    const int result = run_dialog(window, INSERT_DIALOG, insert_dlg_proc, &opened) == 1 ? 1 : 0;
    // Fetched again because the delete button may have freed the record seen before the dialog.
    insert_record* r = current_insert();
    // A scale of 0 asks for no particular width on paper, so x_size stays as it is.
    if (result == 1 && r && r->hz_per_cm > 0.0f) update_insert_region(window, *r);
    return result;
}

void choose_insert_font(HWND window) {
    if (insert_record* r = current_insert()) choose_record_font(window, *r);
}

// Sets x_size to the fraction of the printer's width that the range fills at r.hz_per_cm. With a
// fudge of 1, 1000 Hz at 50 Hz per cm is 5 Hz per mm, so 200 mm; on a page 250 mm wide x_size
// becomes 0.8. Without a printer, or with a size or scale not above 0, it is left alone.
void update_insert_region(HWND window, insert_record& r) {
    DC* printer = printer_dc(window);
    if (!printer) return;
    const double pixels = printer->get_device_caps(HORZRES);
    const double millimetres = printer->get_device_caps(HORZSIZE);
    if (pixels <= 0 || millimetres <= 0 || r.hz_per_cm <= 0.0f) return;
    const auto hz = [](int point) {
        return double(
            point_to_hz(float(point), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]));
    };
    // The absolute value, since the frequency may fall as the point number rises.
    const double span = std::fabs(hz(r.last_point) - hz(r.first_point));
    r.x_size =
        static_cast<float>(r.printer_fudge * (pixels / millimetres) * (span / (r.hz_per_cm / 10.0)) / pixels);
}
