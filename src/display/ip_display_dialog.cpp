// The IP_DISPLAY dialog (EP): amplitudes of the edge spectra and margins of the 2D plot, each
// applied as it is typed; Cancel puts back what the fields showed at opening.
#include "resources/ip_display_dialog.h"

#include <iterator>

#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/dialog_fields.h"
#include "display/ip_levels.h"
#include "display/projections.h"
#include "platform/dialog.h"

namespace {

struct ip_field {
    int id;
    const char* format;
    // Captureless lambdas and the plain margin functions both convert to these pointers, so one
    // table can serve both kinds of value.
    float (*get)();
    void (*set)(float);
};

// Returns a reference to the live amplitude, so an assignment through it takes effect at once,
// with no range check.
float& amplitude(projection_edge edge) {
    return get_edge_projection(edge)->amplitude;
}

// Filling, editing and Cancel all loop over this table, and at_opening takes its size from it, so
// a new row joins all three. Amplitudes are stored as typed, while the margin setters hold their
// value to 0..0.5.
const ip_field FIELDS[] = {
    {IP_AMPLITUDE_TOP, "%9.1f", [] { return amplitude(EDGE_TOP); }, [](float v) { amplitude(EDGE_TOP) = v; }},
    {IP_AMPLITUDE_BOTTOM, "%9.1f", [] { return amplitude(EDGE_BOTTOM); },
     [](float v) { amplitude(EDGE_BOTTOM) = v; }},
    {IP_AMPLITUDE_LEFT, "%9.1f", [] { return amplitude(EDGE_LEFT); },
     [](float v) { amplitude(EDGE_LEFT) = v; }},
    {IP_AMPLITUDE_RIGHT, "%9.1f", [] { return amplitude(EDGE_RIGHT); },
     [](float v) { amplitude(EDGE_RIGHT) = v; }},
    {IP_MARGIN_TOP, "%5.2f", get_top_2D_margin, set_top_2D_margin},
    {IP_MARGIN_BOTTOM, "%5.2f", get_bottom_2D_margin, set_bottom_2D_margin},
    {IP_MARGIN_LEFT, "%5.2f", get_left_2D_margin, set_left_2D_margin},
    {IP_MARGIN_RIGHT, "%5.2f", get_right_2D_margin, set_right_2D_margin},
};

// What the fields showed at opening, as they showed it.
float at_opening[std::size(FIELDS)] = {};

void ip_display_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            for (size_t k = 0; k < std::size(FIELDS); ++k) {
                set_field_real(dialog, FIELDS[k].id, FIELDS[k].format, FIELDS[k].get());
                // Read back from the control, so the kept value has the precision of the format: a
                // margin of 0.333 shows as 0.33, and Cancel stores 0.33.
                at_opening[k] = static_cast<float>(get_field_real(dialog, FIELDS[k].id));
            }
            set_dialog_focus(dialog, IP_AMPLITUDE_RIGHT, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // The control is not rewritten after the setter: typing 0.8 as a margin stores 0.5
            // while the field still shows 0.8.
            for (const ip_field& f : FIELDS)
                if (f.id == event.id) f.set(static_cast<float>(get_field_real(dialog, f.id)));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // Writes back every row, edited or not, because edits have already reached the
                // live settings.
                for (size_t k = 0; k < std::size(FIELDS); ++k) FIELDS[k].set(at_opening[k]);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void IP_display_dialog(HWND window) {
    // Any result but 1 ends here, so Cancel neither marks the data as modified nor redraws.
    if (run_dialog(window, IP_DISPLAY_DIALOG, ip_display_proc) != 1) return;
    data_modified = 1;
    redraw_after_command(window);
}

outcome IP_display_command(HWND window) {
    if (!is_2D_display()) return refuse_reply("   EP: the 2D display is not on (2D enters it).");
    IP_display_dialog(window);
    return outcome::done();
}
