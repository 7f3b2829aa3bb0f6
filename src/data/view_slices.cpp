#include "data/view_slices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"

namespace {

int view_slices_on = 0;
int view_slice_number = 0;
int view_saved_fixed_scale = 0;

long slice_count() {
    return headerA.points[1];
}

void slice_read_error(long n) {
    message_beep(0);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Error reading slice number %ld", n + 1);
    warning_box(message_buffer);
}

// Makes slice n current and shown. When it cannot be read, the slice shown before stays current
// with its number (Set_sliceA moves slice_index only on success), so that nothing later works on
// a slice number the data in memory do not belong to.
void show_slice(HWND window, long n) {
    if (Set_sliceA(n)) {
        view_slice_number = static_cast<int>(n);
        redraw_after_command(window);
        return;
    }
    slice_read_error(n);
}

// Plane ([ ]) or cube ({ }) one back or on, kept within the `count` of that dimension; the
// current slice is then read again in the new plane or cube.
void step_index(HWND window, int& index, int step, long count) {
    const int kept = index;
    const long last = std::max(count, 1L) - 1;
    index = static_cast<int>(std::clamp(static_cast<long>(index) + step, 0L, last));
    if (Set_sliceA(slice_index)) {
        redraw_after_command(window);
        return;
    }
    index = kept;
    slice_read_error(slice_index);
}

void zero_slice(HWND window) {
    if (get_arrayed_level() != LEVEL_COMPLEX) {
        warning_box("Zeroing a slice requires Complex Arrayed mode operation");
        return;
    }
    if (!show.cvNMRdata) return;
    std::fill(show.cvNMRdata, show.cvNMRdata + std::max(headerA.points[0], 0), fcomplex(0.0f, 0.0f));
    data_modified = 1;
    redraw_after_command(window);
}

}  // namespace

outcome view_slices_command(HWND window) {
    const long slices = slice_count();
    if (slices <= 1) {
        message_beep(0);
        return refuse_with_box("Not a 2D file");
    }
    exit_all_subroutines(window);
    const long start = (slice_index >= 0 && slice_index < slices) ? slice_index : 0;
    view_slice_number = static_cast<int>(start);
    if (!Set_sliceA(start)) {
        message_beep(0);
        return fail_with_box("Error in reading first slice.");
    }
    view_saved_fixed_scale = is_fixed_scale();
    set_fixed_scale();
    set_mode_menu(window, MODE_MENU_VW);
    show_subroutine_title("View Slices");
    redraw_after_command(window);
    view_slices_on = 1;
    return outcome::done();
}

int is_view_slices_active() {
    return view_slices_on;
}

void clear_view_slices() {
    view_slices_on = 0;
}

void exit_view_slices(HWND window) {
    view_slices_on = 0;
    if (view_saved_fixed_scale)
        set_fixed_scale();
    else
        clear_fixed_scale();
    show_base_title();
    restore_main_menu(window);
    redraw_after_command(window);
}

void view_next_slice(HWND window) {
    if (view_slice_number + 1 < slice_count())
        show_slice(window, view_slice_number + 1);
    else
        message_beep(0);
}

void view_previous_slice(HWND window) {
    if (view_slice_number > 0)
        show_slice(window, view_slice_number - 1);
    else
        message_beep(0);
}

void set_view_slice_number(int n) {
    view_slice_number = n;
}

int get_view_slice_number() {
    return view_slice_number;
}

int view_slices_key(HWND window, int key) {
    switch (std::toupper(static_cast<unsigned char>(key))) {
        case 'B':
            show_slice(window, 0);
            break;
        case 'E':
            show_slice(window, slice_count() - 1);
            break;
        case 'I':
        case 'N':
            view_next_slice(window);
            break;
        case 'D':
        case 'R':
            view_previous_slice(window);
            break;
        case 'Z':
            zero_slice(window);
            break;
        case '[':
            step_index(window, plane_index, -1, headerA.points[2]);
            break;
        case ']':
            step_index(window, plane_index, 1, headerA.points[2]);
            break;
        case '{':
            step_index(window, cube_index, -1, headerA.points[3]);
            break;
        case '}':
            step_index(window, cube_index, 1, headerA.points[3]);
            break;
        default:
            return 0;
    }
    return 1;
}
