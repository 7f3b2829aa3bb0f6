// WindowView and WorkSheet (see window_view.h).
#include "shell/window_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/trace1d.h"
#include "platform/dialog.h"
#include "processing/baseline.h"
#include "processing/ft.h"
#include "processing/zero_fill.h"
#include "resources/worksheet_dialog.h"

namespace {

constexpr size_t WORKSHEET_CHARS = 1023;

// The five vectors of `points` points, all held while the sub-routine runs.
fcomplex* wv_window = nullptr;
// The slice in the time domain, set on entry and then only read, so each new window starts from
// the same FID.
fcomplex* wv_fid = nullptr;
// Rebuilt from wv_fid and wv_window at each calculation; Enter copies this one over the slice.
fcomplex* wv_spectrum = nullptr;
fcomplex* wv_last_window = nullptr;
fcomplex* wv_prev_window = nullptr;
// Length of the five vectors, set once all are allocated and 0 when they are freed. copy() and the
// loops rely on it.
long wv_points = 0;
// The data set's own slice, borrowed while show.cvNMRdata points at wv_window; it is put back on
// leaving and not freed here.
fcomplex* wv_saved_slice = nullptr;
int16_t wv_saved_domain = 0;
float wv_fid_range = 0;
float wv_window_range = 0;
std::vector<dc_point> window_curve;  // kept between paints, so a paint allocates nothing

// The worksheet's texts are made when first used, so that a start-up writes nothing here.
std::string& worksheet_text() {
    static std::string text;
    return text;
}
std::string& worksheet_backup() {
    static std::string text;
    return text;
}

void free_vectors() {
    for (fcomplex** v : {&wv_window, &wv_fid, &wv_spectrum, &wv_last_window, &wv_prev_window})
        if (*v) free_cvector(v);
    wv_points = 0;
}

bool allocate_vectors(long n) {
    for (fcomplex** v : {&wv_window, &wv_fid, &wv_spectrum, &wv_last_window, &wv_prev_window}) {
        *v = alloc_cvector(n);
        if (!*v) {
            free_vectors();
            return false;
        }
    }
    wv_points = n;
    return true;
}

void copy(fcomplex* to, const fcomplex* from) {
    std::copy(from, from + wv_points, to);
}

// spectrum := the FID (DC-corrected) weighted by the window, transformed, its baseline levelled.
void weighted_spectrum() {
    const long n = wv_points;
    copy(wv_spectrum, wv_fid);
    bc_fid(wv_spectrum, n);
    // Real and imaginary parts are weighted separately. The neutral window is (1, 1), and a
    // complex product with it would mix the two parts.
    for (long i = 0; i < n; ++i)
        wv_spectrum[i] = fcomplex(wv_spectrum[i].real() * wv_window[i].real(),
                                  wv_spectrum[i].imag() * wv_window[i].imag());
    forward_fft(static_cast<int32_t>(n), wv_spectrum, 1);
    bc_line_ends(wv_spectrum, n, 0, n - 1);
}

// The sub-routine's vectors are all there and the window is still the data set's current slice
// (another data set read meanwhile takes the slice away).
bool intact() {
    return wv_window && wv_fid && wv_spectrum && wv_saved_slice && show.cvNMRdata == wv_window &&
           headerA.points[0] == wv_points;
}

void draw_window_curve(DC& dc, int width, int height) {
    const long n = wv_points;
    wv_window_range = window_view_range(wv_window, n, nullptr, nullptr, nullptr);
    const int mid = height / 2;
    // A window of all ones has range 1; at height 400 the middle is 200 and s is 100, so the curve
    // lies at y = 100. A window of zeros has range 0 and is drawn along the middle.
    const float s = wv_window_range != 0 ? static_cast<float>(mid / 2) / wv_window_range : 0.0f;
    const float step = n > 1 ? static_cast<float>(width) / static_cast<float>(n - 1) : 0.0f;
    window_curve.resize(static_cast<size_t>(n));
    float x = 0;
    for (long i = 0; i < n; ++i, x += step)
        window_curve[size_t(i)] = {static_cast<int>(x), static_cast<int>(mid - s * wv_window[i].real())};
    dc.polyline(window_curve.data(), static_cast<int>(n));
}

// ---- WorkSheet ----------------------------------------------------------------------------------------

void worksheet_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            // Edits go straight into the text, so Cancel needs this copy to return to.
            worksheet_backup() = worksheet_text();
            set_dialog_text(dialog, WORKSHEET_TEXT, worksheet_text().c_str());
            set_dialog_focus(dialog, WORKSHEET_TEXT, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == WORKSHEET_TEXT) {
                worksheet_text() = get_dialog_text(dialog, WORKSHEET_TEXT);
                if (worksheet_text().size() > WORKSHEET_CHARS) worksheet_text().resize(WORKSHEET_CHARS);
            }
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                worksheet_text() = worksheet_backup();
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

float window_view_range(const fcomplex* v, long n, float* sum, float* maximum, float* minimum) {
    // Starting at 0 keeps zero inside the range: values from 3 to 5 give 5, not 2. A null vector
    // or n of 0 gives 0 throughout.
    float max = 0, min = 0, total = 0;
    for (long i = 0; v && i < n; ++i) {
        const float r = v[i].real();
        max = std::max(max, r);
        min = std::min(min, r);
        total += r;
    }
    if (sum) *sum = total;
    if (maximum) *maximum = max;
    if (minimum) *minimum = min;
    return max - min;
}

outcome enter_window_view(HWND, const char*) {
    if (!show.cvNMRdata) return refuse_reply("   WV: there is no data set to view.");
    if (in_window_view()) return outcome::done();  // a second WV changes nothing
    // Its transforms would spread a NaN over the slice, which Enter then keeps as the data.
    if (const outcome finite = refuse_nonfinite_points("WV"); !finite) return finite;
    if (!is_power_of_two(headerA.points[0])) {
        if (const outcome filled = do_zero_fill(); !filled) return filled;
    }
    const long n = headerA.points[0];
    if (!show.cvNMRdata || n < 2) return refuse_reply("   WV: the slice is too short to view.");
    if (!allocate_vectors(n)) return outcome::failed("Not enough memory to excute WV command");
    // The slice must be remembered before show.cvNMRdata is turned to the window, or nothing here
    // could lead back to it.
    wv_saved_slice = show.cvNMRdata;
    for (fcomplex* v : {wv_spectrum, wv_fid, wv_last_window, wv_prev_window}) copy(v, wv_saved_slice);
    std::fill(wv_window, wv_window + n, fcomplex(1, 1));
    show.cvNMRdata = wv_window;
    wv_saved_domain = headerA.domain[0];
    // Domain 1 is a spectrum: the FID then comes from the inverse transform and the spectrum is
    // the slice itself. Otherwise the slice is the FID and the spectrum is computed.
    if (headerA.domain[0] == 1) {
        inverse_fft(static_cast<int32_t>(n), wv_fid);
        bc_fid(wv_fid, n);
    } else {
        forward_fft(static_cast<int32_t>(n), wv_spectrum, 1);
        bc_line_ends(wv_spectrum, n, 0, n - 1);
        // Enter keeps a spectrum, so the header says so from here on; Escape restores
        // wv_saved_domain.
        headerA.domain[0] = 1;
    }
    wv_fid_range = window_view_range(wv_fid, n, nullptr, nullptr, nullptr);
    show_subroutine_title("WV");
    // Set last: each early return above leaves WindowView off.
    window_view_on = 1;
    return outcome::done();
}

void exit_window_view(HWND window, int keep) {
    if (!window_view_on) return;
    // When another data set took the window's place, its slice stays and nothing is written.
    if (show.cvNMRdata == wv_window && wv_saved_slice) {
        // The slice goes back first, so that the copy below lands in the data set and not in the
        // window vector.
        show.cvNMRdata = wv_saved_slice;
        if (keep && wv_spectrum) {
            std::copy(wv_spectrum, wv_spectrum + wv_points, show.cvNMRdata);
            data_modified = 1;
        } else {
            headerA.domain[0] = wv_saved_domain;
        }
    }
    // Freed only after the spectrum has been copied and show.cvNMRdata no longer points at
    // wv_window.
    free_vectors();
    wv_saved_slice = nullptr;
    show_base_title();
    restore_main_menu(window);
    window_view_on = 0;
}

outcome window_view_step_slice(HWND window, int step) {
    if (!window_view_on || !intact()) return refuse_reply("   WV: there is no window to carry over.");
    // Slices count from 0: in a set of 8, a step of 1 from slice 7 gives 8 and is refused, as is a
    // step of -1 from slice 0.
    const long next = long(slice_index) + step;
    if (next < 0 || next >= headerA.points[1])
        return refuse_reply("   WV: the set has no %s slice.", step > 0 ? "next" : "previous");
    // Leaving frees wv_window, so the window is carried over in a copy.
    const std::vector<fcomplex> kept(wv_window, wv_window + wv_points);
    exit_window_view(window, 0);
    // A failed step is reported only after WindowView has been entered again, so the sub-routine
    // goes on either way.
    const bool stepped = Set_sliceA(next) != 0;
    if (const outcome entered = enter_window_view(window, nullptr); !entered) return entered;
    if (wv_points == long(kept.size())) std::copy(kept.begin(), kept.end(), wv_window);
    if (!stepped) return outcome::failed(formatted_text("   WV: slice %ld could not be read.", next + 1));
    return outcome::done();
}

void window_view_calc() {
    if (!intact()) return;
    weighted_spectrum();
    // The older copy moves first; the other way round both would hold the current window. After
    // calculations with window A and then B, wv_prev_window is A and wv_last_window is B.
    copy(wv_prev_window, wv_last_window);
    copy(wv_last_window, wv_window);
}

void window_view_recalc() {
    if (!intact()) return;
    copy(wv_window, wv_prev_window);
    weighted_spectrum();
}

void window_view_paint(const view_context& view, DC& dc, int width, int height) {
    // Without its slice the sub-routine ends here, keeping nothing, before any pen is selected.
    if (!intact()) {
        exit_window_view(get_main_window(), 0);
        return;
    }
    const long n = wv_points;
    const HPEN kept = dc.select_object(ImagPen);
    const int plot = get_plot_height(height);
    // The FID takes half the plot height about the middle: with plot 300 and a range of 60 this is
    // 5 pixels a unit, halved to 2.5 in the call. A zero range gives a flat line.
    const float fid_scale = get_display_range() != 0 && wv_fid_range != 0 ? plot / wv_fid_range : 0.0f;
    draw_spectrum_polyline(view, dc, width, height, 0, n - 1, height, height / 2, fid_scale / 2, wv_fid);

    dc.select_object(IntPen);
    draw_window_curve(dc, width, height);

    dc.select_object(RealPen);
    const float range = get_display_range();
    const float scale = (range != 0 ? plot / range : 0.0f) * show.vscale;
    const int base = scale_percent(height, show.dc_offset);
    long first = 0, last = n - 1;
    // Layout 3 narrows the spectrum alone to the zoomed points, held within 0 to n - 1; the FID
    // and the window stay whole.
    if (show.display_layout == 3) {
        first = std::max(0, show.zoom_x0);
        last = std::min(n - 1, long(show.zoom_x1));
    }
    draw_spectrum_polyline(view, dc, width, height, first, last, plot, base, scale, wv_spectrum);
    dc.select_object(kept);
}

const fcomplex* get_wv_window() {
    return window_view_on ? wv_window : nullptr;
}

outcome do_worksheet(HWND window, const char*) {
    if (const char* word = next_command_token(ARG_SEPARATORS))
        return refuse_reply("   WO takes no argument: %s", word);
    show_worksheet(window);
    return outcome::done();
}

HWND show_worksheet(HWND window) {
    return create_dialog(window, WORKSHEET_DIALOG, worksheet_proc);
}

const std::string& get_worksheet_text() {
    return worksheet_text();
}

void reset_window_view() {
    free_vectors();
    wv_saved_slice = nullptr;
    window_view_on = 0;
    worksheet_text().clear();
    worksheet_backup().clear();
}
