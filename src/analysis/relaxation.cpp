/*
 * Keeps one set of time and value pairs and fits a decay or recovery curve to it. Values come from
 * a text file or from measuring slices of the current data; success in either sets T to -1, which
 * makes init_DR_fit choose new start values for fit_DR to refine. The state is the single record
 * dr, but the times live in headerA.d1_list, so replacing that list changes the fit. DR_residual
 * takes the pairs and the fit function from dr, because its argument is only the parameter vector.
 */
#include "analysis/relaxation.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/integrals.h"
#include "analysis/simplex.h"
#include "data/c_locale.h"
#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/text_util.h"
#include "data/units.h"
#include "data/view_range.h"
#include "processing/point_interpolation.h"

namespace {

relaxation_data dr;
// While a two-parameter model is fitted the minimiser's vectors hold only T and A(inf).
bool fitting_W = true;

// Runs of separators count as one, so "0.5 = 1200" splits into 0.5 and 1200.
constexpr char SEPARATORS[] = " \t\r\n=";

// The recycle time of the inversion models.
float recycle_time() {
    // The fallback of 100 times the longest delay makes exp(-recycle / T) practically 0 for a T
    // near the delays. It relies on largest_time, which init_DR_fit sets.
    const double dwell = headerA.get_dwell_time(1);
    if (headerA.pulse_length > 0) return static_cast<float>(headerA.points[0] * dwell + headerA.pulse_length);
    return 100.0f * dr.largest_time;
}

int pairs() {
    return dr.count < DR_MAX_PAIRS ? dr.count : DR_MAX_PAIRS;
}

// Closes f, so the caller must return at once and not touch the file again.
outcome read_failure(std::FILE* f, const char* path) {
    dr.count = 0;
    std::fclose(f);
    message_beep(0);
    return fail_with_file_box(nullptr, "Error reading file for %s.", path);
}

}  // namespace

relaxation_data& get_relaxation_data() {
    return dr;
}

// An index outside the list gives 0, a time that the fit skips.
float DR_time(int i) {
    return i >= 0 && i < D1_LIST_SIZE ? headerA.d1_list[i] : 0.0f;
}

namespace {

// The parameters of one curve and what is the same at every point of it: the recovery left
// after the recycle time, exp(-recycle / T), of the inversion models.
struct model_curve {
    float A_inf, W, T, R;
};

model_curve curve_of(float A_inf, float W, float T) {
    const bool decay = dr.fit_function == DR_T2_SINGLE || dr.fit_function == DR_T2_MULTIPLE ||
                       dr.fit_function == DR_REACTANT;
    // T = 0 is kept out of the division; model_at returns 0 for it.
    const float R = T == 0 || decay ? 0.0f : std::exp(-recycle_time() / T);
    return {A_inf, W, T, R};
}

float model_at(const model_curve& m, float t) {
    if (m.T == 0) return 0;
    const float E = std::exp(-t / m.T);
    switch (dr.fit_function) {
        case DR_T1_IR:
            // With A_inf = 100 and R = 0 this runs from -100 at t = 0 through 0 at t = 0.693 T
            // towards 100.
            return m.A_inf * (1 - (2 - m.R) * E);
        case DR_T2_SINGLE:
        case DR_T2_MULTIPLE:
        case DR_REACTANT:
            return m.A_inf * E;
        default:
            // W = 1 gives the same curve as DR_T1_IR; W = 0 gives the plain build-up A_inf * (1 -
            // E).
            return m.A_inf * (1 - (m.W * (1 - m.R) + 1) * E);
    }
}

}  // namespace

float DR_model(float A_inf, float W, float T, float t) {
    return model_at(curve_of(A_inf, W, T), t);
}

float DR_residual(float* x) {
    const model_curve m = curve_of(x[1], fitting_W ? x[2] : dr.W, x[0]);
    float sum = 0;
    for (int i = 0; i < pairs(); ++i) {
        const float t = DR_time(i);
        // Skips padding rows with time -1, and a NaN time too.
        if (!(t > 0)) continue;
        const float d = dr.values[i] - model_at(m, t);
        sum += d * d;
    }
    return sum;
}

outcome init_DR_fit() {
    dr.largest_value = 0;
    dr.largest_time = 0;
    for (int i = 0; i < pairs(); ++i) {
        if (std::fabs(dr.values[i]) > dr.largest_value) dr.largest_value = std::fabs(dr.values[i]);
        if (DR_time(i) > dr.largest_time) dr.largest_time = DR_time(i);
    }
    outcome result;
    // There is no early return: the start values below are still worked out, and a T that was not
    // positive ends at -1.
    if (!(dr.largest_time > 0)) {
        // DR is left, and the command has failed: there is nothing to fit.
        result = refuse_with_box("All time values are zero or less.");
    }
    // A positive T means the parameters are already set, for instance by an earlier fit, and they
    // are left alone.
    if (!(dr.T > 0)) {
        // Start values come from the pairs the fit reads: a padding row of a processed series
        // carries time -1 and would start T below 0.
        float largest = 0;
        int smallest = -1;
        for (int i = 0; i < pairs(); ++i) {
            if (!(DR_time(i) > 0)) continue;
            const float v = std::fabs(dr.values[i]);
            if (v > largest) largest = v;
            if (smallest < 0 || v < std::fabs(dr.values[smallest])) smallest = i;
        }
        dr.A_inf = largest;
        dr.W = 1;
        // For times 0.1, 0.5, 1, 2 with values -80, -5, 40, 80 the smallest magnitude is at 0.5,
        // so T starts at 0.725, A_inf at 80 and end_time at 2.5. An inversion curve is smallest
        // near its zero crossing, which makes that time a guide to T.
        dr.T = smallest < 0 ? -1.0f : 1.45f * DR_time(smallest);
        dr.end_time = 1.25f * dr.largest_time;
    }
    if (get_debug_messages()) {
        char text[160];
        std::snprintf(text, sizeof text, "Ainf = %f\nW = %f\nTrelax = %f\nendtime=%f", double(dr.A_inf),
                      double(dr.W), double(dr.T), double(dr.end_time));
        warning_box(text);
    }
    return result;
}

outcome fit_DR() {
    const int n = dr.fit_function == DR_T1_IR || dr.fit_function == DR_T2_SINGLE ? 2 : 3;
    float rows[4][3];
    float* p[4];
    float y[4];
    // A simplex in n parameters needs n + 1 vertices. All start at the current values, then each
    // row after the first has one coordinate scaled: T 1, A_inf 80, W 1 gives (1, 80, 1), (0.5,
    // 80, 1), (1, 100, 1) and, for n = 3, (1, 80, 0.75).
    for (int v = 0; v <= n; ++v) {
        rows[v][0] = dr.T;
        rows[v][1] = dr.A_inf;
        rows[v][2] = dr.W;
        p[v] = rows[v];
    }
    rows[1][0] *= 0.5f;
    rows[2][1] *= 1.25f;
    if (n == 3) rows[3][2] *= 0.75f;
    // Has to be set before the first DR_residual call and put back after the run, since
    // DR_residual reads it to decide where W comes from.
    fitting_W = n == 3;
    for (int v = 0; v <= n; ++v) y[v] = DR_residual(rows[v]);
    int evaluations = 10000;
    begin_wait_cursor();
    clear_Q_key();
    run_simplex(p, y, n, 1e-12f, DR_residual, &evaluations);
    end_wait_cursor();
    fitting_W = true;
    const float T = p[0][0], A_inf = p[0][1], W = n == 3 ? p[0][2] : dr.W;
    // Tested before anything is stored, so a rejected fit leaves dr unchanged.
    if (!std::isfinite(T) || !std::isfinite(A_inf) || !std::isfinite(W) || !(T > 0) || !std::isfinite(y[0])) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "The fit ended at T = %g, A(inf) = %g, W = %g with a squared error of %g: a relaxation "
                      "time must be a positive number and the error finite. The parameters are kept as "
                      "they were.",
                      double(T), double(A_inf), double(W), double(y[0]));
        return refuse_with_box(text);
    }
    dr.T = T;
    dr.A_inf = A_inf;
    dr.W = W;
    return outcome::done();
}

outcome read_relaxation_file(const char* path) {
    std::FILE* f = open_for_reading(path);
    if (!f) {
        dr.count = 0;
        return fail_with_file_box(nullptr, "Unable to open file pointer for %s.", path);
    }
    char line[132];
    if (!read_file_line(line, 127, f)) return read_failure(f, path);
    char* save = nullptr;
    // The first line only has to hold one token; its text is not compared with anything.
    if (!strtok_r(line, SEPARATORS, &save)) return read_failure(f, path);
    // strtod follows the locale, so this scope holds the C number format until the function
    // returns.
    c_numeric_scope c_numbers;
    const int slices = headerA.points[1];
    int count = 0;
    // Skipped lines count towards the limit too, so no more than `slices` lines are read after the
    // first.
    for (int n = 1; n <= slices && read_file_line(line, 128, f); ++n) {
        if (std::strcmp(line, BLANK_LINE_TEXT) == 0 || line[0] == ' ' || line[0] == ';') continue;
        save = nullptr;
        const char* t1 = strtok_r(line, SEPARATORS, &save);
        if (!t1) continue;
        if (strcasecmp(t1, "End") == 0) break;
        // The value table and the D1 list hold 64 pairs: further lines are not read.
        if (count >= DR_MAX_PAIRS) break;
        // The time is stored before the value is known. If the value is missing, count stays put
        // and the next pair overwrites the slot: "0.5 1200", "1.0" and "2.0 900" give two pairs,
        // at 0.5 and 2.0.
        headerA.d1_list[count] = static_cast<float>(std::strtod(t1, nullptr));
        const char* t2 = strtok_r(nullptr, SEPARATORS, &save);
        if (!t2) continue;
        dr.values[count++] = static_cast<float>(std::strtod(t2, nullptr));
    }
    dr.count = count;
    std::fclose(f);
    dr.T = -1;
    return outcome::done();
}

outcome read_relaxation_data(HWND window) {
    char path[PATH_SIZE] = "";
    char name[PATH_SIZE] = "";
    // Cancelling leaves the pairs already held untouched.
    if (!open_file_dialog(window, path, name))
        return outcome::cancelled("RR: no relaxation data file was chosen.");
    return read_relaxation_file(path);
}

std::string DR_table_text() {
    auto ppm = [](int p) { return point_to_ppm_d(headerA, 0, p); };
    std::string out;
    char row[160];
    c_numeric_scope c_numbers;
    std::snprintf(row, sizeof row, "From %12.6f to %12.6f PPM\r\n", ppm(dr.first_point), ppm(dr.last_point));
    out += row;
    // A positive REL_VALUE scales the printed values; dr.values itself is not changed.
    const bool rel = REL_VALUE > 0;
    switch (dr.selection_type) {
        case DR_AREA:
            out += rel ? "PEAK #     TIME    Relative AREA\r\n" : "PEAK #     TIME      AREA\r\n";
            break;
        case DR_POINT_HEIGHT:
            out += "PEAK #     TIME      HT\r\n";
            break;
        case DR_INTERPOLATED_HEIGHT:
            out += "PEAK #     TIME      Interpolated HT\r\n";
            break;
        default:
            out += rel ? "PEAK #     TIME    REL.AREA\r\n" : "PEAK #     TIME      AREA\r\n";
    }
    for (int i = 0; i < dr.count && i < DR_MAX_PAIRS; ++i) {
        if (rel)
            std::snprintf(row, sizeof row, "% 4d\t% 10.6f\t% 9.2f\r\n", i + 1,
                          static_cast<double>(DR_time(i)), static_cast<double>(REL_VALUE * dr.values[i]));
        else
            std::snprintf(row, sizeof row, "% 4d\t% 10.6f\t% 9.0f\r\n", i + 1,
                          static_cast<double>(DR_time(i)), static_cast<double>(dr.values[i]));
        out += row;
    }
    return out;
}

float measure_DR_slice(const fcomplex* data, int first, int last, int selection_type) {
    if (!data || last < first) return 0;
    if (selection_type == DR_POINT_HEIGHT) {
        // Keeps the sign of the value with the greatest magnitude: 3, -9, 7 gives -9, so an
        // inverted peak stays negative.
        float v = 0;
        for (int i = first; i <= last; ++i)
            if (std::fabs(data[i].real()) > std::fabs(v)) v = data[i].real();
        return v;
    }
    if (selection_type == DR_INTERPOLATED_HEIGHT) {
        int top = first;
        for (int i = first + 1; i <= last; ++i)
            if (std::fabs(data[i].real()) > std::fabs(data[top].real())) top = i;
        float hz = 0, height = 0, percent = 0;
        // The percent height is of the display extremes: those of this slice, drawn or not.
        find_data_min_max();
        point_interpolation(top, &hz, &height, &percent);
        // Turns the percentage back into a height: 40 percent of a range of 500 is 200. The two
        // calls above receive no data pointer, so `data` has to be the current slice.
        return (show.data_max - show.data_min) * percent / 100.0f;
    }
    return sum_real_points(data, first, last);
}

outcome collect_DR_values() {
    const int n = headerA.points[0];
    if (show.display_layout == 3) {
        dr.first_point = show.zoom_x0;
        dr.last_point = show.zoom_x1 - 1;
    } else {
        dr.first_point = 0;
        // last_point is inclusive, so 1024 points give the region 0 to 1022.
        dr.last_point = n - 2;
    }
    // One value per slice, as many as the table holds.
    int count = headerA.points[1];
    if (count > DR_MAX_PAIRS) count = DR_MAX_PAIRS;
    if (count < 0) count = 0;
    // Clears what an earlier, longer series would leave beyond the new count.
    for (int j = 0; j < DR_MAX_PAIRS; ++j) dr.values[j] = 0;
    // The loop changes the current slice, and the earlier selection is not restored afterwards.
    int taken = 0;
    outcome collected;
    // A slice that cannot be made current ends the series rather than measure another twice.
    while (taken < count && Set_sliceA(taken)) {
        // A value made from points that are not numbers would be kept and fitted: no pairs then.
        collected = refuse_nonfinite_points("Collecting the relaxation values");
        if (!collected) {
            // Gives up the slices already measured as well, so a partial series is not fitted.
            taken = 0;
            break;
        }
        dr.values[taken] = measure_DR_slice(show.cvNMRdata, dr.first_point, dr.last_point, dr.selection_type);
        ++taken;
    }
    dr.count = taken;
    dr.T = -1;
    return collected;
}

namespace {
int DR_flag = 0;
}

int is_DR_active() {
    return DR_flag;
}
void set_DR_active(int on) {
    DR_flag = on ? 1 : 0;
}

void reset_relaxation_state() {
    // T is back at -1, so start values are due again; the times in headerA.d1_list are not
    // touched.
    dr = relaxation_data{};
    DR_flag = 0;
}
