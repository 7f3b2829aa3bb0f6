/*
 * Runs two strategies that raise QEL_metric by changing the shim settings of the shared
 * shim_model. The first is recursive: a trial value of one shim starts a new search of the shim
 * below it, so the lower shims are readjusted before the trial is judged. The second hands all
 * settings at once to run_simplex, which minimises a cost that falls as the metric rises. In both,
 * a changed setting has to be flagged in term_changed and followed by recompute_shim_model before
 * the metric is read. The open log and the simplex's dimension are file-wide variables, set for
 * the length of a run.
 */
#include "simulation/auto_shim.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <string>

#include "analysis/simplex.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/wait_cursor.h"
#include "data/window_text.h"
#include "simulation/shim_model.h"

namespace {

// A walk that goes this many steps without a strictly better metric stops: on a flat metric
// (every sample point outside the window) it would never end.
constexpr int FLAT_WALK_LIMIT = 100;
// The float nearest to 1e12. A positive metric costs at most 1, so a vertex with metric 0 ranks
// behind it.
constexpr float ZERO_METRIC_COST = 999999995904.0f;

// Null outside a run, which turns the row and text loggers into no-ops.
std::FILE* shim_log = nullptr;
// Length of the trial vector; the objective receives only a bare float pointer, so CompUshim sets
// this before the first evaluation.
int simplex_orders = 0;

// Keeps the level usable as an index into the arrays of SHIM_ORDERS elements.
int adjusted_level() {
    return std::clamp(shim_model.level, 0, SHIM_ORDERS - 1);
}

// shimlog.txt in the data folder, created anew for one strategy's run and put in place when the
// run ends. Without it the run goes on unlogged.
class shim_log_file {
   public:
    shim_log_file() : file_(path_in_folder(data_dir, "shimlog.txt").c_str(), false) {
        shim_log = file_.open();
    }
    ~shim_log_file() {
        if (shim_log) file_.commit();
        shim_log = nullptr;
    }
    shim_log_file(const shim_log_file&) = delete;
    shim_log_file& operator=(const shim_log_file&) = delete;

   private:
    replacing_file file_;
};

struct trial {
    int32_t x;  // the shim's setting
    int32_t y;  // the metric there
};

// One evaluation of shim n's setting: the model recomputed, then the shims below searched anew
// for this value. Rows are logged at Z1 only.
int32_t evaluate(HWND window, int n, int multiplier, bool row) {
    term_changed[n] = 1;
    recompute_shim_model();
    // This recursion multiplies the work: with ten trials per shim, level 3 costs about a thousand
    // evaluations at Z1. It must precede the metric, which is judged with the lower shims
    // readjusted.
    if (n >= 2) shim_search(window, n - 1, multiplier);
    const int32_t metric = QEL_metric();
    if (n == 1 && row) log_shim_row(shim_log);
    return metric;
}

// The meeting point of the line through p0 and p1 with the line of opposite slope through p2.
int32_t apex(const trial& p0, const trial& p1, const trial& p2) {
    // Two equal settings would divide by zero below, and so would a level line; both cases keep
    // the middle trial. The differences are taken in 64 bits because two int32 values can lie
    // further apart than an int32 holds.
    if (p1.x == p0.x) return p1.x;
    const float m = static_cast<float>(int64_t{p1.y} - p0.y) / static_cast<float>(int64_t{p1.x} - p0.x);
    if (m == 0.0f) return p1.x;
    const float x1 = static_cast<float>(p1.x), x2 = static_cast<float>(p2.x);
    const float y1 = static_cast<float>(p1.y), y2 = static_cast<float>(p2.y);
    // Trials (0, 100), (30, 160) and (60, 130) give m = 2 and (250 - 100) / 4 = 37.5, cut to 37.
    // When the first line is much flatter than the fall to p2, the result can lie outside the
    // three trials: (0, 100), (30, 110), (60, 50) lands near -45. The caller therefore measures
    // the point before keeping it.
    return truncated_to_int32(((y2 + m * x2) - (y1 - m * x1)) / (2.0f * m));
}

}  // namespace

void log_shim_row(std::FILE* log) {
    if (!log) return;
    const shim_model_record& m = shim_model;
    std::fprintf(log, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\r\n", m.fid_area, m.lock_level, m.setting[1],
                 m.setting[2], m.setting[3], m.setting[4], m.setting[5], m.setting[6], m.setting[7],
                 m.setting[8]);
}

void log_shim_text(std::FILE* log, const char* text) {
    if (log) std::fprintf(log, "\r\n%s\r\n", text);
}

int32_t shim_search(HWND window, int n, int multiplier) {
    if (n < 0 || n >= SHIM_ORDERS) return QEL_metric();
    shim_model_record& m = shim_model;
    // A wrong first direction costs only one step, since the walk turns round below.
    int up = m.setting[n] <= 0;
    const int32_t kept_sensitivity = m.sensitivity;
    m.sensitivity = multiplier;

    trial p0{m.setting[n], evaluate(window, n, multiplier, true)};
    trial best = p0;
    int flat = 0;
    // Only a strictly higher metric replaces best, so among equal trials the earliest one stays;
    // flat counts the trials since then.
    auto step = [&] {
        shim_step(m, n, up);
        const trial p{m.setting[n], evaluate(window, n, multiplier, true)};
        if (p.y > best.y) {
            best = p;
            flat = 0;
        } else {
            ++flat;
        }
        return p;
    };
    trial p1 = step(), p2{};
    // After either branch p1 lies between p0 and p2 in setting, as apex expects. Going on in the
    // first direction, the trials shift down and p2 is the newest.
    if (p1.y > p0.y) {
        for (;;) {
            p2 = step();
            if (p2.y < p1.y || flat >= FLAT_WALK_LIMIT) break;
            p0 = p1;
            p1 = p2;
        }
    } else {
        // The first step did not help, so it becomes the outer point p2, the start becomes the
        // middle, and the walk goes the other way with p0 as the newest trial. The start is
        // evaluated again to bring the model and the lower shims back to it, without repeating its
        // log row.
        up = !up;
        p2 = p1;
        p1 = p0;
        m.setting[n] = best.x;
        evaluate(window, n, multiplier, false);
        for (;;) {
            p0 = step();
            if (p0.y < p1.y || flat >= FLAT_WALK_LIMIT) break;
            p2 = p1;
            p1 = p0;
        }
    }
    m.setting[n] = apex(p0, p1, p2);
    int32_t metric = evaluate(window, n, multiplier, true);
    // The estimate is dropped if it measures worse than the best trial. Evaluating again searches
    // the lower shims anew, so the returned metric is the one found now, which may differ from
    // best.y.
    if (metric < best.y) {
        m.setting[n] = best.x;
        metric = evaluate(window, n, multiplier, true);
    }
    m.sensitivity = kept_sensitivity;
    redraw_after_command(window);
    return metric;
}

int32_t do_people_type_shimming(HWND window) {
    wait_cursor_guard wait;
    shim_model_record& m = shim_model;
    const bool fid_picture = QEL_display_type == 2;
    const float kept_sweep_width = m.sweep_width;
    if (fid_picture) m.sweep_width = 500.0f;
    // Both passes overwrite the increments and, in the FID picture, the sweep width; the saved
    // values go back at the end.
    int32_t kept_increments[SHIM_ORDERS];
    std::copy(std::begin(m.increment), std::end(m.increment), kept_increments);
    std::fill(std::begin(m.increment), std::end(m.increment), 10);
    int32_t result = 0;
    {
        shim_log_file log;
        log_shim_text(shim_log,
                      "Starting people type shimming log with step size 3 times sensitivity level.");
        shim_search(window, adjusted_level(), 3);
        redraw_after_command(window);
        std::fill(std::begin(m.increment), std::end(m.increment), 1);
        if (fid_picture) m.sweep_width = 200.0f;
        log_shim_text(shim_log,
                      "Starting people type shimming log with step size 1 times sensitivity level.");
        // Starts from the settings the coarse pass left.
        result = shim_search(window, adjusted_level(), 1);
        redraw_after_command(window);
        std::copy(kept_increments, kept_increments + SHIM_ORDERS, m.increment);
    }
    m.sweep_width = kept_sweep_width;
    return result;
}

float CompUshim_objective(float* x) {
    for (int i = 0; i < simplex_orders; ++i) {
        // Vector element i belongs to shim i + 1. The fraction is cut off, so 12.1 and 12.9 give
        // the same setting and the same cost.
        shim_model.setting[i + 1] = truncated_to_int32(x[i]);
        term_changed[i + 1] = 1;
    }
    recompute_shim_model();
    const int32_t metric = QEL_metric();
    log_shim_row(shim_log);
    // Turns maximising into minimising: metric 200 costs 0.005, metric 400 costs 0.0025.
    return metric != 0 ? 1.0f / static_cast<float>(metric) : ZERO_METRIC_COST;
}

namespace {

// The start simplex of loop m around the current settings: step C x increment x sensitivity,
// shrinking with the loops and alternating in sign.
void spread_shim_simplex(float** simplex, int n, int loop) {
    const shim_model_record& s = shim_model;
    // Loop 1 gives -18, loop 2 +16, loop 9 -2, and from loop 10 on the factor is 1 in size. With
    // increment 10 and sensitivity 3, loop 1 moves a vertex by -540.
    float c = loop <= 9 ? static_cast<float>(20 - 2 * loop) : 1.0f;
    if (loop % 2) c = -c;
    for (int i = 0; i < n; ++i) simplex[0][i] = static_cast<float>(s.setting[i + 1]);
    // Vertex 0 is the current setting; vertex j differs from it in shim j alone.
    for (int j = 1; j <= n; ++j) {
        std::copy(simplex[0], simplex[0] + n, simplex[j]);
        simplex[j][j - 1] += c * static_cast<float>(s.increment[j]) * static_cast<float>(s.sensitivity);
    }
}

void show_loop_line(HWND window, const char* line) {
    if (shim_log) std::fprintf(shim_log, "%s\r\n\r\n", line);
    window_readout readout(window, readout_font::clipboard_text);
    if (readout) readout.text_at(readout.metrics().char_width, 10 * readout.metrics().line_height, line);
}

// The loops of the Simplex strategy over the n shims Z1 to Zn; the last run's result.
int simplex_loops(HWND window, float** simplex, float* values, int n) {
    // 64 bits keep the difference of two int32 metrics from overflowing.
    int64_t current = QEL_metric(), previous = 0;
    int result = 0;
    for (int loop = 1; loop <= 20; ++loop) {
        // At least two loops run; after that, a loop that leaves the metric unchanged ends the
        // series.
        if (loop >= 3 && current == previous) break;
        previous = current;
        const int limit = std::min(100 * loop, 500);
        // Tightens tenfold per loop, from 1e-4 in loop 1 to the floor of 1e-10 reached in loop 7.
        const float ftol = std::max(0.01f / static_cast<float>(std::pow(10.0, loop + 1)), 1e-10f);
        spread_shim_simplex(simplex, n, loop);
        // run_simplex is given the costs of the start vertices along with the vertices.
        for (int j = 0; j <= n; ++j) values[j] = CompUshim_objective(simplex[j]);
        int evaluations = limit;
        result = run_simplex(simplex, values, n, ftol, CompUshim_objective, &evaluations);
        if (result < 0) break;  // the shims keep the last evaluated setting
        // The model still holds whichever trial was evaluated last, so vertex 0 is written back
        // before the metric is read; the next loop spreads its simplex around it.
        for (int i = 0; i < n; ++i) {
            shim_model.setting[i + 1] = truncated_to_int32(simplex[0][i]);
            term_changed[i + 1] = 1;
        }
        recompute_shim_model();
        redraw_after_command(window);
        current = QEL_metric();
        char line[96];
        std::snprintf(line, sizeof line, "Finished Simplex Loop % 3d     Improvement = %" PRId64, loop,
                      current - previous);
        show_loop_line(window, line);
        if (is_Q_key_down()) break;
    }
    return result;
}

}  // namespace

outcome CompUshim(HWND window, int* result) {
    wait_cursor_guard wait;
    // A Q pressed before the run must not end it.
    clear_Q_key();
    *result = 0;
    const int n = adjusted_level();
    // One row per vertex, one column per shim. Level 0 leaves nothing to adjust and takes the same
    // failure path as a lack of memory.
    float** simplex = n > 0 ? alloc_fmatrix(n + 1, n) : nullptr;
    if (!simplex) return fail_with_box("Memory Out - Matrix A in CompUshim");
    auto* values = static_cast<float*>(alloc_mem(sizeof(float) * static_cast<size_t>(n + 1)));
    if (!values) {
        free_fmatrix(simplex);
        return fail_with_box("Memory Out - Vector Z in CompUshim");
    }
    {
        shim_log_file log;
        simplex_orders = n;
        *result = simplex_loops(window, simplex, values, n);
    }
    free_mem(values);
    free_fmatrix(simplex);
    return outcome::done();
}

int do_CompUshim(HWND window) {
    int result = 0;
    return CompUshim(window, &result) ? result : 0;
}
