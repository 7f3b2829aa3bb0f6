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

outcome slice_read_error(long n) {
    return outcome::failed(formatted_text("Error reading slice number %ld", n + 1), told_by::box);
}

// Makes slice n current and shown. When it cannot be read, the slice shown before stays current
// with its number (Set_sliceA moves slice_index only on success), so that nothing later works on
// a slice number the data in memory do not belong to.
outcome show_slice(HWND window, long n) {
    if (Set_sliceA(n)) {
        view_slice_number = static_cast<int>(n);
        redraw_after_command(window);
        return outcome::done();
    }
    return slice_read_error(n);
}

// Plane ([ ]) or cube ({ }) one back or on, kept within the `count` of that dimension; the
// current slice is then read again in the new plane or cube.
outcome step_index(HWND window, int& index, int step, long count) {
    const int kept = index;
    const long last = std::max(count, 1L) - 1;
    index = static_cast<int>(std::clamp(static_cast<long>(index) + step, 0L, last));
    if (Set_sliceA(slice_index)) {
        redraw_after_command(window);
        return outcome::done();
    }
    index = kept;
    return slice_read_error(slice_index);
}

outcome zero_slice(HWND window) {
    if (get_arrayed_level() != LEVEL_COMPLEX)
        return outcome::refused("Zeroing a slice requires Complex Arrayed mode operation", told_by::box);
    if (!show.cvNMRdata) return outcome::refused("There is no slice in memory to zero.", told_by::status);
    std::fill(show.cvNMRdata, show.cvNMRdata + std::max(headerA.points[0], 0), fcomplex(0.0f, 0.0f));
    data_modified = 1;
    redraw_after_command(window);
    return outcome::done();
}

// One slice forward or back; refused at the last or the first slice.
outcome next_slice(HWND window) {
    if (view_slice_number + 1 < slice_count()) return show_slice(window, view_slice_number + 1);
    return outcome::refused("The last slice is shown already.", told_by::status);
}

outcome previous_slice(HWND window) {
    if (view_slice_number > 0) return show_slice(window, view_slice_number - 1);
    return outcome::refused("The first slice is shown already.", told_by::status);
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

void set_view_slice_number(int n) {
    view_slice_number = n;
}

int get_view_slice_number() {
    return view_slice_number;
}

key_outcome view_slices_key(HWND window, int key) {
    switch (std::toupper(static_cast<unsigned char>(key))) {
        case 'B':
            return show_slice(window, 0);
        case 'E':
            return show_slice(window, slice_count() - 1);
        case 'I':
        case 'N':
            return next_slice(window);
        case 'D':
        case 'R':
            return previous_slice(window);
        case 'Z':
            return zero_slice(window);
        case '[':
            return step_index(window, plane_index, -1, headerA.points[2]);
        case ']':
            return step_index(window, plane_index, 1, headerA.points[2]);
        case '{':
            return step_index(window, cube_index, -1, headerA.points[3]);
        case '}':
            return step_index(window, cube_index, 1, headerA.points[3]);
        default:
            return key_outcome::not_its_key();
    }
}
