// The line fit's boxes: FRACTIONL_BOX and LFBOX (line_fit_display.h). Every edit acts on the line
// at once; Cancel writes back what the box kept.
#include <algorithm>
#include <cstdio>

#include "analysis/line_fit.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/units.h"
#include "display/dialog_fields.h"
#include "display/line_fit_display.h"
#include "platform/dialog.h"
#include "resources/line_fit_dialogs.h"

namespace {

// ---- FRACTIONL_BOX ------------------------------------------------------------------------------

void fraction_proc(HWND dialog, const dialog_event& event) {
    // Points at the caller's copy of the fraction from before the box opened; Cancel writes it
    // back.
    auto* kept = static_cast<float*>(dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            set_field_real(dialog, FRACTIONL_FIELD, "%5.3f", fraction_lorentzian);
            set_dialog_focus(dialog, FRACTIONL_FIELD, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == FRACTIONL_FIELD)
                set_fraction_lorentzian(float(get_field_real(dialog, FRACTIONL_FIELD)));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                fraction_lorentzian = *kept;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// ---- LFBOX --------------------------------------------------------------------------------------

// What Cancel writes back into the current line: the line as it stood when it became current.
struct lfbox {
    // The window behind the box, which is the one redrawn when the line changes.
    HWND window = nullptr;
    LF_line snapshot;
};

// Has to run each time another line becomes current; otherwise Cancel would write one line's
// values into another. With no current line the old snapshot stays.
void take_snapshot(lfbox& box) {
    if (LF_line_list.current) box.snapshot = *LF_line_list.current;
}

void restore_snapshot(const lfbox& box) {
    LF_line* line = LF_line_list.current;
    if (!line) return;
    // Every value but the line's place in the list and its number.
    LF_line* const next = line->next;
    const int16_t number = line->number;
    *line = box.snapshot;
    line->next = next;
    line->number = number;
}

float data_range() {
    return show.data_max - show.data_min;
}

// Dimension 1's frequency of 0 ppm; 0 when F1 is not above 0.
float ppm_frequency() {
    return static_cast<float>(reference_frequency(headerA, 0));
}

// Writes the current line's values into every control but `except`.
void fill_LFBox(HWND dialog, int except) {
    // `except` is the control the user is typing in, left alone so that its text is not replaced
    // under the cursor. Callers pass 0 to have all of them written.
    const LF_line* l = LF_line_list.current;
    if (!l) return;
    auto check = [&](int id, int32_t on) {
        if (id != except) check_dialog_button(dialog, id, on != 0);
    };
    auto real = [&](int id, const char* format, double value) {
        if (id != except) set_field_real(dialog, id, format, value);
    };
    check(LF_ITERATE_SHIFT, l->iterate_shift);
    check(LF_ITERATE_HEIGHT, l->iterate_height);
    check(LF_ITERATE_WIDTH, l->iterate_width);
    check(LF_ITERATE_FRACTION, l->iterate_fraction);
    if (except != LF_LINE_NUMBER) {
        char text[16];
        std::snprintf(text, sizeof text, "% 3d", l->number);
        set_dialog_text(dialog, LF_LINE_NUMBER, text);
    }
    real(LF_HEIGHT, "% 6.0f", l->height);
    real(LF_FRACTION, "% 5.3f", l->fraction);
    real(LF_WIDTH, "% 6.2f", l->width_hz);
    real(LF_AREA, "% 8.2f", l->area);
    // Only AreaScale links this field to the line's area; an edit of the field therefore changes
    // AreaScale and leaves the area alone.
    real(LF_REL_AREA, "% 8.2f", AreaScale * l->area);
    real(LF_HZ, "% 6.2f", l->hz);
    if (except != LF_PPM) {
        // Without a positive frequency the division has no meaning, so the field shows text
        // instead of a number.
        if (ppm_frequency() > 0.0f)
            set_field_real(dialog, LF_PPM, "% 6.3f", l->hz / ppm_frequency());
        else
            set_dialog_text(dialog, LF_PPM, "No F1");
    }
    // Height as a percentage of the data range: 50 in a range of 200 shows 25. Flat data shows 0
    // rather than dividing by 0.
    real(LF_REL_HEIGHT, "% 6.3f", data_range() != 0.0f ? l->height / data_range() * 100.0f : 0.0f);
}

// A field the user changed: its value into the line.
void field_changed(HWND dialog, lfbox& box, int id) {
    // Edits go straight into the current line, but its area is not recomputed here; Apply and OK
    // do that.
    LF_line* l = LF_line_list.current;
    if (!l) return;
    const float value = float(get_field_real(dialog, id));
    bool redraw = false;
    switch (id) {
        case LF_LINE_NUMBER: {
            LF_line* found = find_LF_line(int(value));
            if (!found) {
                message_beep(0);
                return;
            }
            LF_line_list.current = found;
            // From here on Cancel restores the newly selected line only; edits made to the
            // previous one stay.
            take_snapshot(box);
            fill_LFBox(dialog, LF_LINE_NUMBER);
            return;
        }
        case LF_REL_AREA:
            // With an area of 50, typing 100 sets AreaScale to 2. The scale is shared, so the
            // relative area shown for other lines changes too. A zero area cannot define a scale
            // and is skipped.
            if (l->area != 0.0f) AreaScale = value / l->area;
            break;
        case LF_HEIGHT:
            l->height = value;
            redraw = true;
            break;
        case LF_REL_HEIGHT:
            // The inverse of the percentage shown: 25 typed with a data range of 200 gives a
            // height of 50.
            l->height = data_range() * value / 100.0f;
            redraw = true;
            break;
        case LF_HZ:
            l->hz = value;
            break;
        case LF_PPM:
            // Ignored while there is no frequency to convert with, so the line keeps its Hz value.
            if (ppm_frequency() > 0.0f) l->hz = value * ppm_frequency();
            break;
        case LF_WIDTH:
            l->width_hz = value;
            // The typed width also becomes the width that later mouse-placed lines start from.
            LF_default_line_width = value;
            break;
        case LF_FRACTION:
            // Held to 0..1 in the line only; the field keeps what was typed until it is next
            // filled.
            l->fraction = std::clamp(value, 0.0f, 1.0f);
            redraw = true;
            break;
        default:
            break;
    }
    if (redraw) redraw_after_command(box.window);
}

// Next or Previous: the new current line's snapshot and fields, or the end's message.
void step(HWND dialog, lfbox& box, bool forward) {
    // The call itself moves the current line. At either end it reports failure, and the fields and
    // snapshot stay as they are.
    if (!(forward ? next_LF_line() : previous_LF_line())) {
        warning_box(forward ? "No next line \n(end of list)." : "No previous line \n(beginning of list).");
        return;
    }
    take_snapshot(box);
    fill_LFBox(dialog, 0);
    redraw_after_command(box.window);
}

void button(HWND dialog, lfbox& box, int id) {
    // Read before the action runs, which is why the Delete branch tests LF_line_list.current
    // afresh instead of using l.
    LF_line* l = LF_line_list.current;
    switch (id) {
        case LF_ITERATE_SHIFT:
        case LF_ITERATE_HEIGHT:
        case LF_ITERATE_WIDTH:
        case LF_ITERATE_FRACTION: {
            if (!l) return;
            const int32_t on = is_dialog_button_checked(dialog, id) ? 1 : 0;
            (id == LF_ITERATE_SHIFT    ? l->iterate_shift
             : id == LF_ITERATE_HEIGHT ? l->iterate_height
             : id == LF_ITERATE_WIDTH  ? l->iterate_width
                                       : l->iterate_fraction) = on;
            return;
        }
        case LF_APPLY:
            if (!l) return;
            // The area is computed before the snapshot and the refill, so both contain the new
            // value. Because the snapshot is renewed, a later Cancel returns to the applied state
            // and not to the one before it.
            l->area = LF_area_of(*l);
            take_snapshot(box);
            fill_LFBox(dialog, 0);
            redraw_after_command(box.window);
            return;
        case LF_DELETE:
            delete_LF_line();
            // With the last line gone there is nothing left to edit, so the box closes with 1
            // before anything touches a current line.
            if (!LF_line_list.current) {
                end_dialog(dialog, 1);
                return;
            }
            // Another line is current now, and the old snapshot belongs to the deleted one.
            take_snapshot(box);
            fill_LFBox(dialog, 0);
            redraw_after_command(box.window);
            return;
        case LF_NEXT:
        case LF_PREVIOUS:
            step(dialog, box, id == LF_NEXT);
            return;
        case DIALOG_ID_OK:
            if (l) {
                // Reads the four check boxes once more, so the line matches what the box shows at
                // closing, then brings the area up to date with the edited values.
                l->iterate_shift = is_dialog_button_checked(dialog, LF_ITERATE_SHIFT);
                l->iterate_height = is_dialog_button_checked(dialog, LF_ITERATE_HEIGHT);
                l->iterate_width = is_dialog_button_checked(dialog, LF_ITERATE_WIDTH);
                l->iterate_fraction = is_dialog_button_checked(dialog, LF_ITERATE_FRACTION);
                l->area = LF_area_of(*l);
            }
            end_dialog(dialog, 1);
            redraw_after_command(box.window);
            return;
        case DIALOG_ID_CANCEL:
            // Undoes changes to the current line since its last snapshot; deleted lines and edits
            // to lines already left are not undone.
            restore_snapshot(box);
            message_beep(0);
            end_dialog(dialog, 0);
            return;
        default:
            return;
    }
}

void lfbox_proc(HWND dialog, const dialog_event& event) {
    auto* box = static_cast<lfbox*>(dialog_param(dialog));
    if (!box) return;
    switch (event.kind) {
        case DIALOG_INIT:
            take_snapshot(*box);
            fill_LFBox(dialog, 0);
            set_dialog_focus(dialog, LF_HZ, true);
            break;
        case DIALOG_EDIT_CHANGED:
            field_changed(dialog, *box, event.id);
            break;
        case DIALOG_COMMAND:
            button(dialog, *box, event.id);
            break;
        default:
            break;
    }
}

}  // namespace

int show_fraction_lorentzian_box(HWND window) {
    // This copy lives on the stack while the box runs, and the dialog procedure gets its address.
    // The return value is 1 however the box was closed.
    float kept = fraction_lorentzian;
    run_dialog(window, FRACTIONL_DIALOG, fraction_proc, &kept);
    return 1;
}

int open_LFBox(HWND window) {
    // With no line there is nothing the box could show or change.
    if (!LF_line_list.current) {
        message_beep(0);
        return 0;
    }
    lfbox box;
    box.window = window;
    const int result = run_dialog(window, LF_PARAMETERS_DIALOG, lfbox_proc, &box);
    // A negative result, where the dialog did not run to an answer, is reported as 0 like Cancel.
    return result < 0 ? 0 : result;
}
