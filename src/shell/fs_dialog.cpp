/*
 * Runs a dialog over the acquisition parameters in which edits go straight into headerA instead of
 * a working copy. Opening it saves the header, the offset and the scheme in `kept`, and Cancel or
 * a dialog that ends without an answer copies the edited values back. The data itself is touched
 * only on OK, and only when the number of points changed. Until then the header may give a length
 * that the slices in memory do not have, which is why replace_data_set takes both the held and the
 * wanted length.
 */
#include "shell/fs_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/array.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/numbers.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/slice.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/input_boxes.h"
#include "shell/startup.h"

namespace {

constexpr int FS_TEXT_MAX = 79;            // user and date as the dialog takes them back
constexpr int FS_PULSE_PROGRAM_MAX = 127;  // an experiment's name
constexpr const char* SINGLE_PULSE = "Single-Pulse";

// Kept here rather than in the header, so it needs its own place in the saved copies and its own
// reset.
float fs_offset = 0.0f;
bool sequential_scheme = false;  // "Bruker Sequential Acq." was chosen; outlives the dialog

// What Cancel puts back, taken when the dialog opens.
struct fs_copies {
    cdff_header header;  // user, date, pulse program, sweep width, pulse, delays, scans, gain, points
    float offset = 0.0f;
    bool sequential = false;
    // Tells whether `header` and the rest belong to the dialog now running: cleared before each
    // run and set once the fields are opened.
    bool taken = false;
};
fs_copies kept;

void show_number(HWND dialog, int id, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    set_dialog_text(dialog, id, text);
}

void show_long(HWND dialog, int id, const char* format, long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    set_dialog_text(dialog, id, text);
}

double dwell_time() {
    return headerA.get_dwell_time(1);
}

// Dwell time, acquisition time and digital resolution after a change.
void show_derived(HWND dialog) {
    // With 1024 points and a dwell time of 0.0001 the acquisition time is 0.1024, so the fields
    // show 100.0, 0.102 and 1 / 0.1024 = 9.766. An acquisition time of 0 shows a resolution of 0
    // instead of dividing by it.
    const double acquisition = headerA.points[0] * dwell_time();
    show_number(dialog, FS_DWELL_TIME, "%6.1f", dwell_time() * 1e6);
    show_number(dialog, FS_ACQUISITION_TIME, "%7.3f", acquisition);
    show_number(dialog, FS_DIGITAL_RESOLUTION, "%7.3f", acquisition != 0 ? 1.0 / acquisition : 0.0);
}

void show_scheme(HWND dialog) {
    check_dialog_button(dialog, sequential_scheme ? FS_SEQUENTIAL : FS_SIMULTANEOUS, true);
    set_dialog_text(dialog, FS_SIZE_UNIT, sequential_scheme ? "Total pts" : "Complex pts");
}

void open_fields(HWND dialog) {
    // A delay of exactly 0 counts as unset and becomes one dwell time. This comes before the
    // copies are taken, so Cancel keeps the filled-in delay.
    if (headerA.first_point_delay == 0.0f) headerA.first_point_delay = static_cast<float>(dwell_time());
    // Mode 2 in the header selects the sequential scheme; any other mode leaves the choice of an
    // earlier dialog standing.
    if (headerA.acquisition_mode[0] == 2) sequential_scheme = true;
    // Must come before the fields are filled and edited, since every later change goes directly
    // into the values saved here.
    kept = fs_copies{headerA, fs_offset, sequential_scheme, true};
    set_dialog_text(dialog, FS_USER, headerA.user);
    set_dialog_text(dialog, FS_DATE, headerA.date);
    list_add(dialog, FS_EXPERIMENT, SINGLE_PULSE);
    show_long(dialog, FS_SCANS, "%ld", headerA.scans_to_do);
    show_number(dialog, FS_PULSE_WIDTH, "%8.2f", headerA.pulse_length);
    show_number(dialog, FS_RECYCLE_DELAY, "%8.3f", headerA.delay);
    show_long(dialog, FS_RECEIVER_GAIN, "%ld", headerA.receiver_gain);
    show_number(dialog, FS_SWEEP_WIDTH, "%6.1f", headerA.sweep_width[0]);
    show_number(dialog, FS_OFFSET, "%6.1f", fs_offset);
    show_long(dialog, FS_DATA_SIZE, "%6ld", headerA.points[0]);
    show_number(dialog, FS_FIRST_POINT_DELAY, "%6.1f", headerA.first_point_delay * 1e6);
    show_number(dialog, FS_DWELL_TIME, "%6.1f", dwell_time() * 1e6);
    show_number(dialog, FS_ACQUISITION_TIME, "%7.3f", headerA.points[0] * dwell_time());
    show_number(dialog, FS_DIGITAL_RESOLUTION, "%8.2f",
                headerA.points[0] != 0 ? headerA.sweep_width[0] / headerA.points[0] : 0.0);
    show_scheme(dialog);
    set_dialog_focus(dialog, FS_USER, true);
}

void copy_text(char* field, const std::string& text, size_t limit) {
    // The limit does not count the terminating null, so `field` must have room for limit + 1
    // bytes; longer text is cut.
    std::snprintf(field, limit + 1, "%s", text.c_str());
}

// Stores the field's new text as the value it shows.
void field_changed(HWND dialog, int id) {
    // Text with no leading number converts to 0, so an emptied numeric field stores 0; the data
    // size alone rejects that and keeps its last valid value.
    const std::string text = get_dialog_text(dialog, id);
    const char* s = text.c_str();
    switch (id) {
        case FS_USER:
            return copy_text(headerA.user, text, FS_TEXT_MAX);
        case FS_DATE:
            return copy_text(headerA.date, text, FS_TEXT_MAX);
        case FS_SCANS:
            headerA.scans_to_do = static_cast<int32_t>(std::strtol(s, nullptr, 10));
            return;
        case FS_PULSE_WIDTH:
            headerA.pulse_length = std::strtof(s, nullptr);
            return;
        case FS_RECYCLE_DELAY:
            headerA.delay = std::strtof(s, nullptr);
            return;
        case FS_RECEIVER_GAIN:
            headerA.receiver_gain = static_cast<int32_t>(std::strtol(s, nullptr, 10));
            return;
        case FS_SWEEP_WIDTH:
            headerA.sweep_width[0] = std::strtof(s, nullptr);
            show_number(dialog, FS_FIRST_POINT_DELAY, "%6.1f", headerA.first_point_delay * 1e6);
            return show_derived(dialog);
        case FS_OFFSET:
            fs_offset = std::strtof(s, nullptr);
            return;
        case FS_DATA_SIZE: {
            // A size below one point would leave no data set to make; the old size stays.
            const long size = std::strtol(s, nullptr, 10);
            // Only the header's count changes here; the slices keep their length until OK compares
            // this count with the saved one. Typing 2048 may pass through 2, 20 and 204, so
            // reallocating at each edit would discard the data early.
            if (size >= 1 && size <= INT32_MAX) headerA.points[0] = static_cast<int32_t>(size);
            return;
        }
        case FS_FIRST_POINT_DELAY:
            // The field shows the header's value times 1e6, so a typed 50 is stored as 0.00005.
            headerA.first_point_delay = static_cast<float>(std::strtod(s, nullptr) / 1e6);
            return;
        default:
            return;
    }
}

void choose_scheme(HWND dialog, bool sequential) {
    // Set before show_scheme, which picks the button and the size unit from it. The header records
    // the same choice as 2 for sequential and 1 for simultaneous.
    sequential_scheme = sequential;
    headerA.acquisition_mode[0] = sequential ? 2 : 1;
    show_scheme(dialog);
    show_derived(dialog);
}

void show_help(HWND) {
    char folder[PATH_SIZE] = "", file[PATH_SIZE] = "";
    split_full_path(path_now(help_file), folder, nullptr, nullptr);
    if (compose_path(file, {folder, "VS_Help.hlp"})) show_help_file(file, "");
}

// Leaves arrayed mode while the header still gives the length of the slices in memory (`held`),
// then makes the data set one zeroed slice of `wanted` points raised to a power of two. On a
// failure the data set and the header's length stay as they were.
int replace_data_set(int32_t held, int32_t wanted) {
    headerA.points[0] = held;
    if (get_arrayed_level() != LEVEL_NONE && !exit_arrayed_mode(get_main_window())) return 0;
    // A wanted 1000 becomes 1024, while 1024 stays as it is. A result of 0 or less is handled like
    // a failed allocation.
    const int32_t n = is_power_of_two(wanted) ? wanted : next_power_of_two(wanted);
    fcomplex** row = n > 0 ? alloc_cvmx(1, n) : nullptr;
    if (!row) {
        warning_box("Memory allocation failure for read_data_from_file in Dlg_fs");
        return 0;
    }
    // The old data is released only now that the new slice exists, so a failed allocation above
    // leaves it usable.
    free_arrayed_data();
    cvmxSlices = row;
    // The current slice, the point counts and the indices all described the old data, so they
    // change together: one slice of n points, at index 0 in every dimension.
    show.cvNMRdata = row[0];
    headerA.points[0] = n;
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    slice_index = plane_index = cube_index = 0;
    return 1;
}

void put_back_copies() {
    // The limit is the full field size, not the dialog's shorter one, so text longer than the
    // dialog accepts comes back whole.
    copy_text(headerA.user, kept.header.user, TEXT_SIZE - 1);
    copy_text(headerA.date, kept.header.date, TEXT_SIZE - 1);
    copy_text(headerA.pulse_program, kept.header.pulse_program, TEXT_SIZE - 1);
    headerA.sweep_width[0] = kept.header.sweep_width[0];
    headerA.pulse_length = kept.header.pulse_length;
    headerA.delay = kept.header.delay;
    headerA.first_point_delay = kept.header.first_point_delay;
    headerA.scans_to_do = kept.header.scans_to_do;
    headerA.receiver_gain = kept.header.receiver_gain;
    headerA.points[0] = kept.header.points[0];
    fs_offset = kept.offset;
    sequential_scheme = kept.sequential;
    headerA.acquisition_mode[0] = kept.sequential ? 2 : 1;
}

}  // namespace

void FS_PARAMETERS_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            return open_fields(dialog);
        case DIALOG_EDIT_CHANGED:
            return field_changed(dialog, event.id);
        case DIALOG_SELECTION_CHANGED:
            if (event.id == FS_EXPERIMENT)
                copy_text(headerA.pulse_program, list_selected_text(dialog, FS_EXPERIMENT),
                          FS_PULSE_PROGRAM_MAX);
            return;
        case DIALOG_COMMAND:
            switch (event.id) {
                case FS_SIMULTANEOUS:
                    return choose_scheme(dialog, false);
                case FS_SEQUENTIAL:
                    return choose_scheme(dialog, true);
                case FS_HELP:
                    return show_help(dialog);
                case DIALOG_ID_OK:
                    // An unchanged size skips the replacement, so OK after editing only other
                    // parameters keeps the data. If the replacement fails, the header has its old
                    // length back, but the other edits stay.
                    if (headerA.points[0] != kept.header.points[0])
                        replace_data_set(kept.header.points[0], headerA.points[0]);
                    // OK and Cancel both end with 0, because the caller tells apart only a
                    // negative result, which means there was no answer.
                    return end_dialog(dialog, 0);
                case DIALOG_ID_CANCEL:
                    put_back_copies();
                    return end_dialog(dialog, 0);
                default:
                    return;
            }
        default:
            return;
    }
}

int FS_PARAMETERS_dialog(HWND window) {
    // `kept` outlives each dialog, so without this a run that fails before its fields open would
    // put back values from an earlier one.
    kept.taken = false;
    // A dialog that went away without an answer changes nothing.
    if (run_dialog(window, FS_PARAMETERS_DIALOG, &FS_PARAMETERS_proc) < 0 && kept.taken) put_back_copies();
    return 1;
}

float get_FS_offset() {
    return fs_offset;
}

void reset_FS_dialog_state() {
    fs_offset = 0.0f;
    sequential_scheme = false;
}

int reset_fs_data() {
    // Held and wanted length are the same, so this replaces the data with one zeroed slice of the
    // current length, raised to a power of two if it is not one already.
    return replace_data_set(headerA.points[0], headerA.points[0]);
}
