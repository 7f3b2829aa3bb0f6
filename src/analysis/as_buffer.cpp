/*
 * Keeps one copy of the current data in file-level state and combines it with the live data on
 * request. Loading fills the copy and its dimensions, and the later operations compare those with
 * the current header before they touch a point. Adding first counts the values that would stop
 * being finite and writes only when that check passes. Entering the mode saves the display
 * settings it changes so that leaving can put them back, while under a macro or link it performs a
 * single addition instead.
 */
#include "analysis/as_buffer.h"

#include <cstdio>
#include <cstring>

#include "data/dataset.h"
#include "data/nonfinite.h"
#include "data/outcome.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"

namespace {

constexpr const char* NOT_LOADED = "Add Spectra buffer is not loaded.\n Use AL to load one.";
constexpr const char* DIFFERENT_SIZE = "AS buffer is a different size\nfrom the current spectrum.";
constexpr const char* LEVEL_NOT_SUPPORTED = "Add Spectra routines do not support this level of Arrayed Mode.";

// At level 1 this points into the matrix's storage, so it must not be released on its own.
fcomplex* vector = nullptr;   // level 0: the copy; level 1: the matrix's first row
fcomplex** matrix = nullptr;  // level 1 only
int points = 0, slices = 0;
float multiplier = 1.0f;
float vertical_offset = 33.0f;
int offset = 0;
int difference_mode = 0;
int dual_display = 0;
// The two entry values are written by enter_AS and are meaningful only while AS_active is set.
int dual_display_at_entry = 0;
int fixed_at_entry = 0;
AS_focus focus_request = AS_FOCUS_NONE;
void (*dual_display_mark)(int on) = nullptr;

// Row `data` +/- the multiplier times `buffer`, buffer point k onto data point k + offset.
void shift_add(fcomplex* data, const fcomplex* buffer, int n, bool add) {
    const float m = add ? multiplier : -multiplier;
    for (int i = 0; i < n; ++i) {
        // With offset 3 and n = 10, data points 3 to 9 receive buffer points 0 to 6 and points 0
        // to 2 stay as they are. With offset -2, data points 0 to 7 receive buffer points 2 to 9.
        const long k = static_cast<long>(i) - offset;
        if (k < 0 || k >= n) continue;
        // With a multiplier of 0.5, a data value of 10 and a buffer value of 4 give 12 when adding
        // and 8 when subtracting.
        data[i] += m * buffer[k];
    }
}

// Points of row `data` that shift_add would turn from finite into NaN or infinite ones.
long made_nonfinite_by_add(const fcomplex* data, const fcomplex* buffer, int n, bool add) {
    const float m = add ? multiplier : -multiplier;
    long bad = 0;
    for (int i = 0; i < n; ++i) {
        // The index rule and the sign must stay the same as in shift_add, or the check would judge
        // other sums than the ones written.
        const long k = static_cast<long>(i) - offset;
        if (k < 0 || k >= n) continue;
        bad += made_nonfinite(data[i], data[i] + m * buffer[k]) ? 1 : 0;
    }
    return bad;
}

constexpr const char* AS_SOURCE = "the AS buffer";

outcome say(const char* format, int a, int b) {
    const std::string text = formatted_text(format, a, b) + "\nThey must be the same";
    return fail_with_box(text.c_str());
}

}  // namespace

// ---- The buffer -------------------------------------------------------------------------------------

outcome load_AS_buffer(HWND) {
    // Releasing first means that every refusal below leaves the buffer empty, with zero points and
    // slices, rather than holding the earlier copy.
    free_AS_buffer();
    const int n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) {
        if (!show.cvNMRdata || n <= 0)
            return outcome::refused("There is no spectrum to copy into the AS buffer.", told_by::status);
        vector = alloc_cvector(n);
        if (!vector) return fail_with_box(AS_MEMORY_SHORT);
        std::memcpy(vector, show.cvNMRdata, sizeof(fcomplex) * static_cast<size_t>(n));
        // The size is recorded only once the copy exists, so a failed allocation leaves it at 0.
        points = n;
    } else if (level == LEVEL_COMPLEX) {
        const int m = headerA.points[1];
        if (!cvmxSlices || n <= 0 || m <= 0)
            return outcome::refused("There are no slices to copy into the AS buffer.", told_by::status);
        matrix = alloc_cvmx(m, n);
        if (!matrix) return fail_with_box(AS_MEMORY_SHORT);
        for (int r = 0; r < m; ++r)
            std::memcpy(matrix[r], cvmxSlices[r], sizeof(fcomplex) * static_cast<size_t>(n));
        // Sharing the first row lets the checks that look only at the vector, such as those of the
        // dual display, work for a matrix too.
        vector = matrix[0];
        points = n;
        slices = m;
    } else {
        return refuse_with_box(LEVEL_NOT_SUPPORTED);
    }
    return outcome::done();
}

int free_AS_buffer() {
    // Noted before the pointers are cleared, since the answer tells whether there was anything to
    // release.
    const int held = vector || matrix ? 1 : 0;
    if (matrix) {
        free_cvmx(matrix);
        matrix = nullptr;
        // The vector was the matrix's first row, which has just gone with it; clearing it here
        // keeps free_cvector from releasing that memory a second time.
        vector = nullptr;
    }
    free_cvector(&vector);
    points = slices = 0;
    return held;
}

const fcomplex* get_AS_vector() {
    return vector;
}

int get_AS_points() {
    return points;
}

int get_AS_slices() {
    return slices;
}

outcome add_subtract_AS_buffer(int add) {
    const int n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) {
        if (!vector) return fail_with_box(NOT_LOADED);
        if (points != n) return fail_with_box(DIFFERENT_SIZE);
        if (!show.cvNMRdata) return outcome::failed("AS: there is no current spectrum.", told_by::status);
        // Counted before anything is written, so a refusal leaves the spectrum exactly as it was.
        if (const outcome finite = refuse_nonfinite_carried(
                made_nonfinite_by_add(show.cvNMRdata, vector, n, add != 0), AS_SOURCE, "AS");
            !finite)
            return finite;
        shift_add(show.cvNMRdata, vector, n, add != 0);
    } else if (level == LEVEL_COMPLEX) {
        const int m = headerA.points[1];
        // A copy loaded at level 0 has a vector but no matrix, so it is turned away here.
        if (!matrix)
            return fail_with_box(
                "Add Spectra 2D matrix buffer is not loaded.\n Use AL to load one while in Arrayed Mode.");
        if (points != n)
            return say("AS matix buffer is %d points\n while current spectrum has %d points", points, n);
        if (slices != m)
            return say("AS matix buffer is %d slices\n while current spectrum has %d slices", slices, m);
        if (!cvmxSlices) return outcome::failed("AS: there is no current matrix spectrum.", told_by::status);
        long bad = 0;
        // All rows are counted before the first one changes, so a bad value in the last row cannot
        // leave the matrix half added. Both loops end at the first null row and therefore cover
        // the same rows.
        for (int r = 0; r < m && cvmxSlices[r]; ++r)
            bad += made_nonfinite_by_add(cvmxSlices[r], matrix[r], n, add != 0);
        if (const outcome finite = refuse_nonfinite_carried(bad, AS_SOURCE, "AS"); !finite) return finite;
        for (int r = 0; r < m && cvmxSlices[r]; ++r) shift_add(cvmxSlices[r], matrix[r], n, add != 0);
    } else {
        return fail_with_box(LEVEL_NOT_SUPPORTED);
    }
    // Reached only after the data has been changed; every refusal above returns before it.
    data_modified = 1;
    return outcome::done();
}

// ---- The mode -------------------------------------------------------------------------------------

outcome enter_AS(HWND window) {
    const bool quiet = is_macro_or_link_running() != 0;
    // A macro is told no box: the reason stops it all the same.
    auto refuse = [quiet](const char* text) {
        if (!quiet) warning_box(text);
        return outcome::refused(text, quiet ? told_by::status : told_by::box).as_shown();
    };
    const int n = headerA.points[0];
    const int level = get_arrayed_level();
    if (!show.cvNMRdata) return refuse("No current spectrum to load to buffer.\n");
    // This holds for both levels, because a loaded matrix also sets the vector.
    if (!vector) return refuse(NOT_LOADED);
    if (points != n) return refuse(DIFFERENT_SIZE);
    if (level == LEVEL_COMPLEX) {
        if (!cvmxSlices) return refuse("No current matrix spectrum to load to buffer.\n");
        if (!matrix)
            return refuse("Add Spectra matrix buffer is not loaded.\n Use AL in Arrayed Mode to load one.");
        if (slices != headerA.points[1])
            return refuse("AS buffer matrix has different number of slices\nfrom the current spectrum.");
    } else if (level != LEVEL_NONE) {
        return refuse_with_box(LEVEL_NOT_SUPPORTED);
    }
    // A macro or link leaves here, before any menu, title or scale is touched, so it needs no
    // matching exit_AS.
    if (quiet) return add_subtract_AS_buffer(1);
    exit_all_subroutines(window);
    show_subroutine_title("AS");
    set_mode_menu(window, MODE_MENU_AS);
    AS_active = 1;
    // Must be read before the next line turns the display on, or exit_AS would always restore it
    // as on.
    dual_display_at_entry = dual_display;
    set_dual_display(1);
    fixed_at_entry = is_fixed_scale();
    // The scale is fixed only if it was not already, and exit_AS clears it under the same
    // condition, so a scale fixed before entry outlives the mode.
    if (!fixed_at_entry) set_fixed_scale();
    return outcome::done();
}

void exit_AS(HWND window) {
    // Without a matching entry the saved values are stale, and restoring them would overwrite the
    // current scale and dual display.
    if (!AS_active) return;
    if (!fixed_at_entry) clear_fixed_scale();
    show_base_title();
    restore_main_menu(window);
    AS_active = 0;
    set_dual_display(dual_display_at_entry);
}

int is_AS_active() {
    return AS_active;
}

// ---- Settings -------------------------------------------------------------------------------------

float get_AS_multiplier() {
    return multiplier;
}

void set_AS_multiplier(float m) {
    multiplier = m;
}

float get_AS_vertical_offset() {
    return vertical_offset;
}

void set_AS_vertical_offset(float percent) {
    vertical_offset = percent;
}

int get_AS_offset() {
    return offset;
}

void set_AS_offset(int o) {
    offset = o;
}

int get_AS_difference_mode() {
    return difference_mode;
}

void set_AS_difference_mode(int on) {
    difference_mode = on ? 1 : 0;
}

int get_dual_display() {
    return dual_display;
}

void set_dual_display(int on) {
    dual_display = on ? 1 : 0;
    // The mark is called on every set, even when the value is unchanged, and receives the
    // normalised 0 or 1.
    if (dual_display_mark) dual_display_mark(dual_display);
}

void install_dual_display_mark(void (*mark)(int on)) {
    dual_display_mark = mark;
}

outcome toggle_dual_display(HWND window) {
    // Both checks apply only to turning the display on, so it can be turned off even after the
    // buffer was released or the spectrum changed size.
    if (!dual_display && !vector) return refuse_with_box(DUAL_NOT_LOADED);
    if (!dual_display && points != headerA.points[0]) return refuse_with_box(DUAL_DIFFERENT_SIZE);
    set_dual_display(!dual_display);
    redraw_after_command(window);
    return outcome::done();
}

void focus_AS_multiplier() {
    // There is one request slot, so a later focus call replaces an earlier one that was not yet
    // taken.
    focus_request = AS_FOCUS_MULTIPLIER;
}

void focus_AS_offset() {
    focus_request = AS_FOCUS_OFFSET;
}

void focus_AS_vertical() {
    focus_request = AS_FOCUS_VERTICAL;
}

AS_focus take_AS_focus_request() {
    const AS_focus f = focus_request;
    // Clearing it makes the request work once; a second take without a new request gives
    // AS_FOCUS_NONE.
    focus_request = AS_FOCUS_NONE;
    return f;
}

void reset_AS_state() {
    free_AS_buffer();
    multiplier = 1.0f;
    vertical_offset = 33.0f;
    offset = 0;
    difference_mode = 0;
    // Set directly, not through set_dual_display, so the installed mark is not called; the mark
    // itself stays installed.
    dual_display = 0;
    dual_display_at_entry = 0;
    fixed_at_entry = 0;
    focus_request = AS_FOCUS_NONE;
    AS_active = 0;
}
