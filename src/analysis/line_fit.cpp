/*
 * Keeps the list of fitted lines and turns it into a calculated spectrum by summing the shape of
 * each line at the data points. Edits work on the list's current line and change no spectrum; a
 * caller must then run one of the fill functions, which pass through sum_lines to the one shared
 * buffer. That buffer exists from enter_LF to exit_LF or a reset, and filling without it, or
 * without lines, returns 0. Frequencies come from the sweep width, offset and point count in
 * headerA, so the same list gives another spectrum when the axis changes.
 */
#include "analysis/line_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/line_shapes.h"
#include "data/chained_list.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/units.h"

LF_lines LF_line_list;
float fraction_lorentzian = 1.0f;
float AreaScale = 1.0f;
float LF_default_line_width = 0.0f;

namespace {

constexpr int ZOOM_LAYOUT = 3;

int pen_toggle = 0;
int LF_state = 0;
int16_t show_type = 0;
// Owned here and null while no spectrum is allocated; the fill functions test it before they
// write.
fcomplex* calc_spectrum = nullptr;

int points() {
    return headerA.points[0];
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The frequency of every point of dimension 1, kept while the axis stays as it was: the fits sum
// the lines over the region thousands of times.
struct hz_table {
    // -1 matches no real point count, so the first get() fills the table.
    int n = -1;
    float sw = 0, offset = 0;
    std::vector<float> hz;
    const float* get() {
        // The table depends on these three values alone; a change in one of them recomputes every
        // entry.
        if (n != points() || sw != headerA.sweep_width[0] || offset != headerA.offset[0]) {
            n = points();
            sw = headerA.sweep_width[0];
            offset = headerA.offset[0];
            hz.resize(size_t(std::max(n, 0)));
            for (int i = 0; i < n; ++i) hz[size_t(i)] = point_to_hz(float(i), sw, n, offset);
        }
        return hz.data();
    }
} point_hz;

// The real parts of points first..last of the calculated spectrum := the sum of every line, each
// line's Lorentzian and then its Gaussian part added in list order (the Gaussian's terms that are
// exactly 0 are left out). Line by line, so the inner loops run over plain arrays.
void sum_lines(int first, int last) {
    using namespace line_shape;
    // The callers check the spectrum pointer and the range beforehand; nothing is checked here.
    const float* hz = point_hz.get();
    // Only the real part is cleared, since the lines are added onto it; the imaginary part is
    // carried over.
    for (int i = first; i <= last; ++i) calc_spectrum[i] = {0.0f, calc_spectrum[i].imag()};
    // Relies on a complex point being two adjacent floats, real part first, so index 0 below is
    // the real part.
    auto* out = reinterpret_cast<float(*)[2]>(calc_spectrum);
    for (const LF_line* line = LF_line_list.head; line; line = line->next) {
        const float x0 = line->hz, w = line->width_hz;
        // The height is shared between the shapes: height 100 with fraction 0.25 gives a
        // Lorentzian of 25 and a Gaussian of 75.
        const float h_l = line->fraction * line->height, h_g = (1.0f - line->fraction) * line->height;
        for (int i = first; i <= last; ++i) out[i][0] += lorentzian_of(hz[i], x0, h_l, w);
        // A pure Lorentzian, or a line of height 0, has no Gaussian to add, which saves a whole
        // pass over the points.
        if (h_g == 0.0f) continue;
        for (int i = first; i <= last; ++i) out[i][0] += gaussian_term(h_g, gaussian_exponent(hz[i], x0, w));
    }
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------------

void set_fraction_lorentzian(float fraction) {
    fraction_lorentzian = clamp01(fraction);
}

int get_LF_pen_toggle() {
    return pen_toggle;
}

void set_LF_pen_toggle(int on) {
    pen_toggle = on;
}

float LF_point_to_hz(float point) {
    return point_to_hz(point, headerA.sweep_width[0], points(), headerA.offset[0]);
}

float LF_hz_to_point_f(float hz) {
    return hz_to_point_f(hz, headerA.sweep_width[0], points(), headerA.offset[0]);
}

float LF_area_of(const LF_line& line) {
    return LF_line_area(LF_hz_to_point_f(line.hz), line.height, line.width_hz, line.fraction);
}

bool LF_region(int* first, int* last) {
    const int n = points();
    if (n <= 0) return false;
    // The zoom limits may come in either order and reach past the data: 90 and 10 with 50 points
    // give first 10 and last 49.
    if (show.display_layout == ZOOM_LAYOUT) {
        *first = std::clamp(std::min(show.zoom_x0, show.zoom_x1), 0, n - 1);
        *last = std::clamp(std::max(show.zoom_x0, show.zoom_x1), 0, n - 1);
    } else {
        *first = 0;
        *last = n - 1;
    }
    return true;
}

float LF_default_width() {
    if (show.display_layout == ZOOM_LAYOUT)
        return std::fabs((LF_point_to_hz(float(show.zoom_x0)) - LF_point_to_hz(float(show.zoom_x1))) / 80.0f);
    // The magnitude is taken because frequency may fall as the point number rises; ends 2560 Hz
    // apart give a width of 10 Hz.
    return std::fabs((LF_point_to_hz(0.0f) - LF_point_to_hz(float(points()))) / 256.0f);
}

// ---- The list ------------------------------------------------------------------------------------

int add_LF_line(int point, float hz, float height, float area) {
    // The record comes from alloc_mem, so it has to be released with free_mem, as delete_LF_line
    // and clear_LF_lines do.
    auto* line = static_cast<LF_line*>(alloc_mem(sizeof(LF_line)));
    if (!line) {
        warning_box("Could not allocate memory in LF");
        return 0;
    }
    *line = LF_line{};
    line->point = point;
    line->hz = hz;
    line->height = height;
    line->width_hz = LF_default_line_width;
    line->fraction = fraction_lorentzian;
    line->area = area;
    line->number = ++LF_line_list.counter;
    append_to_list(LF_line_list.head, line);
    LF_line_list.current = line;
    return 1;
}

int delete_LF_line() {
    LF_line* doomed = LF_line_list.current;
    if (!doomed) return 0;
    if (doomed == LF_line_list.head) {
        // Removing the only line leaves both head and current null.
        LF_line_list.head = LF_line_list.current = doomed->next;
    } else {
        LF_line* before = LF_line_list.head;
        while (before && before->next != doomed) before = before->next;
        // A current pointer that is not in the list ends here, before anything is unlinked or
        // freed.
        if (!before) return 0;
        before->next = doomed->next;
        LF_line_list.current = before;
    }
    free_mem(doomed);
    renumber_LF_lines();
    return 1;
}

void clear_LF_lines() {
    for (LF_line* line = LF_line_list.head; line;) {
        // The successor is read first, because the record is gone after free_mem.
        LF_line* next = line->next;
        free_mem(line);
        line = next;
    }
    LF_line_list = LF_lines{};
}

void renumber_LF_lines() {
    int16_t n = 0;
    for (LF_line* line = LF_line_list.head; line; line = line->next) line->number = ++n;
    // An empty list leaves the counter as it stands; clear_LF_lines is what sets it back.
    if (n > 0) LF_line_list.counter = n;
}

int reorder_LF_lines() {
    // Adjacent exchanges only, so lines of one frequency keep their order.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (LF_line* a = LF_line_list.head; a && a->next; a = a->next) {
            LF_line* b = a->next;
            // The strict comparison leaves equal frequencies alone, so the passes come to an end;
            // with >= in its place two equal lines would be exchanged forever.
            if (!(a->hz < b->hz)) continue;
            std::swap(*a, *b);
            // The first swap exchanged the links too. For a, b, c it leaves a pointing to c and b
            // to itself; swapping the links back restores a to b to c, with only the contents
            // moved.
            std::swap(a->next, b->next);
            exchanged = true;
        }
    }
    renumber_LF_lines();
    return 1;
}

int next_LF_line() {
    LF_line* current = LF_line_list.current;
    if (!current || !current->next) return 0;
    LF_line_list.current = current->next;
    return 1;
}

int previous_LF_line() {
    LF_line* current = LF_line_list.current;
    if (!current || current == LF_line_list.head) return 0;
    LF_line* before = LF_line_list.head;
    while (before && before->next != current) before = before->next;
    if (!before) return 0;
    LF_line_list.current = before;
    return 1;
}

int count_LF_lines() {
    int n = 0;
    for (const LF_line* line = LF_line_list.head; line; line = line->next) ++n;
    return n;
}

LF_line* find_LF_line(int number) {
    for (LF_line* line = LF_line_list.head; line; line = line->next)
        if (line->number == number) return line;
    return nullptr;
}

// ---- The calculated spectrum ----------------------------------------------------------------------

fcomplex* get_LF_calc_spectrum() {
    return calc_spectrum;
}

int alloc_LF_calc_spectrum() {
    // The old buffer goes first, so calling this again after the point count changes gives one of
    // the new size without a leak.
    free_cvector(&calc_spectrum);
    calc_spectrum = points() > 0 ? alloc_cvector(points()) : nullptr;
    return calc_spectrum ? 1 : 0;
}

int free_LF_calc_spectrum(HWND) {
    if (!calc_spectrum) return 0;
    free_cvector(&calc_spectrum);
    calc_spectrum = nullptr;
    return 1;
}

float LF_line_value(LF_line& line, float hz, float scale, bool drawing) {
    line.fraction = clamp01(line.fraction);
    const float h = line.height * scale;
    float value = lorentzian(hz, line.hz, line.fraction * h, line.width_hz);
    // When drawing, a line of fraction 0.995 loses a Gaussian of only 0.5 % of its height and is
    // spared that evaluation; sums that need the exact model pass false.
    if (!drawing || line.fraction < 0.99f)
        value += gaussian(hz, line.hz, (1.0f - line.fraction) * h, line.width_hz);
    return value;
}

int fill_LF_calc_spectrum() {
    if (!calc_spectrum || !LF_line_list.head) return 0;
    // sum_lines uses fractions as they are, so they are brought into 0..1 here; a fraction of 1.2
    // would otherwise add a negative Gaussian part.
    for (LF_line* line = LF_line_list.head; line; line = line->next) line->fraction = clamp01(line->fraction);
    sum_lines(0, points() - 1);
    // sum_lines keeps the imaginary parts, so they are cleared separately.
    for (int i = 0; i < points(); ++i) calc_spectrum[i] = {calc_spectrum[i].real(), 0.0f};
    return 1;
}

int fill_LF_calc_region() {
    int first = 0, last = 0;
    if (!calc_spectrum || !LF_line_list.head || !LF_region(&first, &last)) return 0;
    sum_lines(first, last);
    return 1;
}

// ---- The mode ----------------------------------------------------------------------------------------

int get_LF_state() {
    return LF_state;
}

void set_LF_state(int state) {
    LF_state = state;
}

int16_t get_LF_show_type() {
    return show_type;
}

void set_LF_show_type(int type) {
    show_type = static_cast<int16_t>(type);
}

outcome enter_LF(HWND window) {
    // Comes before the state is set: exit_LF acts on any state but 0, so a call to it after that
    // would switch the new mode off again.
    exit_all_subroutines(window);
    LF_state = 1;
    show_type = 0;
    LF_default_line_width = LF_default_width();
    if (!alloc_LF_calc_spectrum()) {
        LF_state = 0;
        return fail_with_box("Could not allocate memory for LF file!");
    }
    // Filling returns 0 when the list is empty, and the new buffer is then zeroed so that it holds
    // a defined spectrum.
    if (!fill_LF_calc_spectrum()) std::fill(calc_spectrum, calc_spectrum + points(), fcomplex{});
    show_subroutine_title("Line Fit");
    set_mode_menu(window, MODE_MENU_LF);
    return outcome::done();
}

void exit_LF(HWND window) {
    // With the mode off, the title and menu are left alone, as they may belong to another mode.
    if (LF_state == 0) return;
    LF_state = 0;
    free_LF_calc_spectrum();
    show_base_title();
    restore_main_menu(window);
}

void install_LF_calc_spectrum_source() {
    // Passes the getter and not the buffer itself, because the buffer is freed and allocated anew
    // as the mode goes off and on.
    install_calculated_spectrum({fill_LF_calc_spectrum, get_LF_calc_spectrum});
}

void reset_line_fit_state() {
    // Resets the data without touching title or menu, unlike exit_LF, so it needs no window.
    clear_LF_lines();
    free_LF_calc_spectrum();
    fraction_lorentzian = 1.0f;
    AreaScale = 1.0f;
    LF_default_line_width = 0.0f;
    pen_toggle = 0;
    LF_state = 0;
    show_type = 0;
}
