// DPINFOBOX: the numbers of one peak, its label text (taken at once, as typed), its relative area
// (which sets the scale of every peak's relative area) and the switches of its label (taken at
// OK). Cancel puts back this peak's label, relative area and switches.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "data/services.h"
#include "display/define_peaks.h"
#include "display/dialog_fields.h"
#include "resources/peak_info_dialog.h"

namespace {

constexpr int FIELD_TEXT = 80;

// The record's settings as the box opened, and the prevent-overlap option.
PeakRecord kept;
int kept_prevent_overlap = 0;

// The pointer that show_peak_info_dialog hands to run_dialog. It is the list's own record and not
// a copy, so whatever the procedure writes through it changes the peak list at once.
PeakRecord* record_of(HWND dialog) {
    return static_cast<PeakRecord*>(dialog_param(dialog));
}

// The blank in the format keeps the place of a plus sign, so 7 shows as " 7" and lines up with
// "-7".
void set_integer(HWND dialog, int id, int value) {
    char text[FIELD_TEXT];
    std::snprintf(text, sizeof text, "% d", value);
    set_dialog_text(dialog, id, text);
}

// The dimension counts from 1 while the frequency array counts from 0. Without a positive
// spectrometer frequency there is no ppm value, so the field is blanked.
void set_ppm(HWND dialog, int id, float hz, int dimension) {
    if (headerA.frequency[dimension - 1] > 0)
        set_field_real(dialog, id, "% 8.3f", peak_ppm(hz, dimension));
    else
        set_dialog_text(dialog, id, "     ");
}

// The label text, relative area and label switches of one record into another.
void copy_label_settings(PeakRecord& to, const PeakRecord& from) {
    to.at_top = from.at_top;
    to.info_only = from.info_only;
    to.first_arg_only = from.first_arg_only;
    to.vertical = from.vertical;
    to.line_to_peak = from.line_to_peak;
    to.rel_area = from.rel_area;
    // Copies the whole array, so the end of the text comes along whatever its length.
    std::memcpy(to.label, from.label, sizeof to.label);
}

void keep(const PeakRecord& r) {
    copy_label_settings(kept, r);
    // The option belongs to all labels and not to the record, so it is kept beside the copy.
    kept_prevent_overlap = get_DP_prevent_overlap();
}

void put_back(PeakRecord& r) {
    copy_label_settings(r, kept);
    set_DP_prevent_overlap(kept_prevent_overlap);
}

void fill(HWND dialog, const PeakRecord& r) {
    set_integer(dialog, DPI_PEAK_NUMBER, r.id);
    set_integer(dialog, DPI_LABEL_SHIFT, r.label_shift);
    set_field_real(dialog, DPI_X_OFFSET, "% f", r.x_offset);
    set_integer(dialog, DPI_POINT, r.x_point);
    set_integer(dialog, DPI_SLICE, r.y_slice);
    set_field_real(dialog, DPI_HZ_1, "% 7.1f", r.x_hz);
    set_field_real(dialog, DPI_HZ_2, "% 7.1f", r.y_hz);
    set_ppm(dialog, DPI_PPM_1, r.x_hz, 1);
    set_ppm(dialog, DPI_PPM_2, r.y_hz, 2);
    set_field_real(dialog, DPI_ABS_INTENSITY, "% 7.0f", r.intensity);
    set_field_real(dialog, DPI_REL_INTENSITY, "% 7.1f", r.rel_intensity);
    // Areas are shown only for data with at least two points in the second dimension.
    if (headerA.points[1] < 2) {
        set_dialog_text(dialog, DPI_ABS_AREA, "NA");
        set_dialog_text(dialog, DPI_REL_AREA, "NA");
    } else {
        set_field_real(dialog, DPI_ABS_AREA, "% 7.0f", r.area);
        set_field_real(dialog, DPI_REL_AREA, "% 9.2f", r.rel_area);
    }
    set_dialog_text(dialog, DPI_LABEL, r.label);
    check_dialog_button(dialog, DPI_PREVENT_OVERLAP, get_DP_prevent_overlap() != 0);
    check_dialog_button(dialog, DPI_VERTICAL, r.vertical != 0);
    check_dialog_button(dialog, DPI_FIRST_ARG_ONLY, r.first_arg_only != 0);
    check_dialog_button(dialog, DPI_INFO_ONLY, r.info_only != 0);
    check_dialog_button(dialog, DPI_LINE_TO_PEAK, r.line_to_peak != 0);
    check_dialog_button(dialog, DPI_AT_TOP, r.at_top != 0);
    set_dialog_focus(dialog, DPI_LABEL, true);
}

int16_t checked(HWND dialog, int id) {
    return is_dialog_button_checked(dialog, id) ? 1 : 0;
}

// Runs at OK only. Until then the record keeps its old switches, whatever the boxes show. The
// first one goes to the setting shared by all labels.
void take_switches(HWND dialog, PeakRecord& r) {
    set_DP_prevent_overlap(checked(dialog, DPI_PREVENT_OVERLAP));
    r.vertical = checked(dialog, DPI_VERTICAL);
    r.first_arg_only = checked(dialog, DPI_FIRST_ARG_ONLY);
    r.info_only = checked(dialog, DPI_INFO_ONLY);
    r.line_to_peak = checked(dialog, DPI_LINE_TO_PEAK);
    r.at_top = checked(dialog, DPI_AT_TOP);
}

// The relative area typed for this peak sets the scale of every peak's relative area.
void take_relative_area(HWND dialog, const PeakRecord& r) {
    char text[PEAK_LABEL_SIZE];
    get_dialog_text(dialog, DPI_REL_AREA, text, sizeof text);
    // The area is the divisor below, so a peak without one cannot set a scale.
    if (r.area == 0) return;
    // Typing 50 for a peak whose area is 200 gives a scale of 50 / 200 = 0.25. The new scale must
    // be set before the rescaling that follows.
    area_scale = static_cast<float>(std::strtod(text, nullptr)) / r.area;
    rescale_relative_areas();
}

// Opening fills the fields, typing changes the label or the scale right away, and OK or Cancel
// closes the box with result 1 or 0.
void DPINFOBOX_dlg_proc(HWND dialog, const dialog_event& event) {
    PeakRecord* r = record_of(dialog);
    if (!r) return;
    switch (event.kind) {
        case DIALOG_INIT:
            // The copy has to be taken before any edit event, because typing writes straight into
            // the record and Cancel has only this copy to go back to.
            keep(*r);
            fill(dialog, *r);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == DPI_LABEL) get_dialog_text(dialog, DPI_LABEL, r->label, PEAK_LABEL_SIZE);
            if (event.id == DPI_REL_AREA) take_relative_area(dialog, *r);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The switches are read while the box and its controls still exist.
                take_switches(dialog, *r);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                put_back(*r);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Returns 1 only after OK, and 0 after Cancel, any other result or when no peak is selected. The
// window is redrawn only after OK.
int show_peak_info_dialog(HWND window) {
    if (!peak_cursor) return 0;
    const int result = run_dialog(window, PEAK_INFO_DIALOG, DPINFOBOX_dlg_proc, peak_cursor);
    if (result == 1) redraw_after_command(window);
    return result == 1 ? 1 : 0;
}
