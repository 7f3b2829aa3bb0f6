#include "processing/phase_expanded.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "processing/data_walk.h"

namespace {

constexpr int ZOOM_REGION_LAYOUT = 3;
constexpr double DEGREES_TO_RADIANS = 6.283185307179586 / 360.0;

// One region and its copy while PE is active.
struct PE_region_copy {
    int first = 0, last = 0;
    bool chosen = false;  // set in ZO (keys 1 and 2) or by set_PE_region
    fcomplex* data = nullptr;
    int points = 0;
};
PE_region_copy regions[2];

double increment_A = 0.0, increment_B = 0.0;
long PE_pivot = 0;
int shown_region = 1;
// The view from before PE, put back when it ends.
int kept_zoom_x0 = 0, kept_zoom_x1 = 0, kept_layout = 0;
char kept_title[SUBROUTINE_TITLE_SIZE] = "";
PH_window_hooks window_hooks;

struct fallback {
    float low, high;
    const char* percent;
};
constexpr fallback FALLBACKS[2] = {{0.3f, 0.4f, "30-40%"}, {0.7f, 0.8f, "70-80%"}};

const char* const NO_DATA_SET = "PE: there is no data set to phase.";

void release_copies() {
    for (PE_region_copy& r : regions) {
        free_cvector(&r.data);
        r.points = 0;
    }
}

void fall_back(int r, long n, const char* what) {
    char text[120];
    std::snprintf(text, sizeof text, "Invalid %sregion %d.  Assuming %s region.", what, r + 1,
                  FALLBACKS[r].percent);
    warning_box(text);
    regions[r].first = int(float(n) * FALLBACKS[r].low);
    regions[r].last = int(float(n) * FALLBACKS[r].high);
}

// An end outside 0..n, then an empty region, falls back. A region stored right to left is read
// left to right, so the copy never reaches past the end of the vector.
long checked_region_length(int r, long n) {
    PE_region_copy& reg = regions[r];
    // A region nobody chose takes its fallback without a word: that is the start value.
    if (!reg.chosen) {
        reg.first = int(float(n) * FALLBACKS[r].low);
        reg.last = int(float(n) * FALLBACKS[r].high);
    }
    if (reg.first < 0 || reg.last < 0 || reg.first > n || reg.last > n) fall_back(r, n, "");
    if (reg.first > reg.last) std::swap(reg.first, reg.last);
    if (reg.last - reg.first == 0) fall_back(r, n, "size of ");
    return long(reg.last) - reg.first;
}

outcome copy_region(int r, const fcomplex* v, long length) {
    PE_region_copy& reg = regions[r];
    const int32_t room = next_power_of_two(int32_t(length));
    reg.data = room > 0 ? alloc_cvector(room) : nullptr;
    if (!reg.data) {
        const outcome failure = fail_with_box(r == 0 ? "Memory Allocation Error when Making PE1 Phase Data."
                                                     : "Memory Allocation Error when Making PE2 Phase Data.");
        release_copies();
        return failure;
    }
    std::copy(v + reg.first, v + reg.first + length, reg.data);
    reg.points = int(length);
    return outcome::done();
}

// The first point of region 1 with the largest squared magnitude (single precision).
long largest_point_of_region_1() {
    const PE_region_copy& reg = regions[0];
    long best = 0;
    float largest = -1.0f;
    for (int i = 0; i < reg.points; ++i) {
        const float re = reg.data[i].real(), im = reg.data[i].imag();
        const float power = re * re + im * im;
        if (power > largest) {
            largest = power;
            best = i;
        }
    }
    return reg.first + best;
}

void turn_zero_order(double a) {
    const float angle = float(a * DEGREES_TO_RADIANS);
    const float c = std::cos(angle), s = std::sin(angle);
    for (PE_region_copy& reg : regions) {
        for (int i = 0; i < reg.points; ++i) {
            const float re = reg.data[i].real(), im = reg.data[i].imag();
            reg.data[i] = fcomplex(re * c + im * s, im * c - re * s);
        }
    }
}

void turn_first_order(double b) {
    const float n = float(dimension_points(1));
    if (n <= 0.0f) return;
    const float radians = float(b * DEGREES_TO_RADIANS);
    for (int r = 1; r >= 0; --r) {
        PE_region_copy& reg = regions[r];
        for (int i = 0; i < reg.points; ++i) {
            const float angle = radians * float(long(reg.first) + i - PE_pivot) / n;
            const float c = std::cos(angle), s = std::sin(angle);
            const float re = reg.data[i].real(), im = reg.data[i].imag();
            reg.data[i] = fcomplex(re * c + im * s, im * c - re * s);
        }
    }
}

void put_view_back(HWND window) {
    show.zoom_x0 = kept_zoom_x0;
    show.zoom_x1 = kept_zoom_x1;
    show.display_layout = kept_layout;
    show_subroutine_title(kept_title);
    if (window_hooks.left) window_hooks.left(window);
}

// The phase found, moved from the pivot to point 0, joins the header totals; the totals follow
// the logged PE line.
void record_phase(long n) {
    const double a0 = increment_A - double(PE_pivot) / double(n) * increment_B;
    add_to_total_phase({a0, increment_B, 0.0});
}

void log_totals() {
    const phase_triple totals = get_last_total_phase();
    char text[160];
    std::snprintf(text, sizeof text, "%f %f %f", totals.A, totals.B, totals.C);
    rewind_command_log();
    log_command(text);
}

}  // namespace

void set_PE_region(int n, int first, int last) {
    if (n != 1 && n != 2) return;
    regions[n - 1].first = first;
    regions[n - 1].last = last;
    regions[n - 1].chosen = true;
}

int get_PE_region(int n, int* first, int* last) {
    if (n != 1 && n != 2) return 0;
    *first = regions[n - 1].first;
    *last = regions[n - 1].last;
    return 1;
}

outcome make_PE_data() {
    release_copies();
    const fcomplex* v = show.cvNMRdata;
    const long n = dimension_points(1);
    if (!v || n <= 0) return outcome::failed(NO_DATA_SET, told_by::status);
    long length[2];
    for (int r = 0; r < 2; ++r) length[r] = checked_region_length(r, n);
    // A vector of a few points leaves even the fallback regions empty.
    if (length[0] <= 0 || length[1] <= 0)
        return outcome::failed("PE: the slice is too short for the two phasing regions.", told_by::status);
    for (int r = 0; r < 2; ++r)
        if (const outcome copied = copy_region(r, v, length[r]); !copied) return copied;
    return outcome::done();
}

outcome enter_PE(HWND window) {
    if (!show.cvNMRdata || dimension_points(1) <= 0) return outcome::failed(NO_DATA_SET, told_by::status);
    // Leaving the other sub-routines first (PE itself or PH apply their phase) so that the copies
    // show the data as they are once PE runs.
    exit_all_subroutines(window);
    if (const outcome made = make_PE_data(); !made) return made;
    PE_active = 1;
    std::snprintf(kept_title, sizeof kept_title, "%s", subroutine_title);
    show_subroutine_title("PE Phasing");
    increment_A = increment_B = 0.0;
    PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
    PE_pivot = largest_point_of_region_1();
    shown_region = 1;
    kept_zoom_x0 = show.zoom_x0;
    kept_zoom_x1 = show.zoom_x1;
    kept_layout = show.display_layout;
    if (window_hooks.entered) window_hooks.entered(window);
    return outcome::done();
}

void exit_PE(HWND window) {
    if (!PE_active) return;
    const bool entered = regions[0].data != nullptr;
    release_copies();
    PE_active = 0;
    PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
    if (!entered) return;
    // A refused correction (an arrayed level PC does not take) adds nothing to the totals.
    const long n = dimension_points(1);
    if (phase_correct({increment_A, increment_B, 0.0}, PE_pivot, 0) && n > 0) record_phase(n);
    log_totals();
    put_view_back(window);
    redraw_after_command(window);
}

outcome pe_command(HWND window, const char*) {
    if (!show.cvNMRdata || dimension_points(1) <= 0)
        return refuse_reply("   PE: there is no data set to phase.");
    return enter_PE(window);
}

void rotate_PE_regions(double a, double b) {
    if (PE_drag_1) {
        turn_zero_order(a);
        increment_A += a;
    } else if (PE_drag_2) {
        turn_first_order(b);
        increment_B += b;
    }
}

phase_triple get_PE_increment() {
    return {increment_A, increment_B, 0.0};
}
long get_PE_pivot() {
    return PE_pivot;
}
int get_PE_shown_region() {
    return shown_region;
}
int get_PE_copy(int n, const fcomplex** data) {
    if (n != 1 && n != 2) return 0;
    *data = regions[n - 1].data;
    return regions[n - 1].points;
}

void install_PE_window_hooks(const PH_window_hooks& hooks) {
    window_hooks = hooks;
}

int update_PE_view() {
    if (!PE_active || !show.cvNMRdata || !regions[0].data) return 0;
    // A move's change is applied at every paint and zeroed only by the button handlers, so the
    // copies and the increments stay equal.
    if (PE_drag_1) {
        if (PE_step_1) rotate_PE_regions(PE_step_1 / 10.0, 0.0);
        shown_region = 1;
    } else if (PE_drag_2) {
        if (PE_step_2) rotate_PE_regions(0.0, PE_step_2 / 10.0);
        shown_region = 2;
    }
    const PE_region_copy& reg = regions[shown_region - 1];
    show.display_layout = ZOOM_REGION_LAYOUT;
    show.zoom_x0 = reg.first;
    show.zoom_x1 = reg.last;
    return shown_region;
}

int PE_trace_polyline(const PE_frame& frame, int* x, int* y, int capacity) {
    if (!PE_active || capacity <= 0) return 0;
    const PE_region_copy& reg = regions[shown_region - 1];
    if (!reg.data) return 0;
    const int count = std::min(reg.points, capacity);
    // Flat data have no vertical range: the trace is drawn flat on the zero line.
    const float k = frame.range != 0.0f ? float(frame.draw_height) / frame.range * frame.vscale : 0.0f;
    real_part_polyline(reg.data, count, frame.draw_width, frame.base, k, x, y);
    return count;
}

void reset_PE_state() {
    release_copies();
    for (PE_region_copy& r : regions) {
        r.first = r.last = 0;
        r.chosen = false;
    }
    increment_A = increment_B = 0.0;
    PE_pivot = 0;
    shown_region = 1;
    kept_zoom_x0 = kept_zoom_x1 = kept_layout = 0;
    kept_title[0] = '\0';
}
