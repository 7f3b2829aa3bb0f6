/*
 * Keeps one spin system for the whole program and turns its transition list into a digitised
 * spectrum or an FID, then measures the misfit against the measured data. init_spin_system must
 * create the record and allocate_NS_digitized the vector before digitize_NS_spectrum can draw, and
 * NS_normalized_variance reads what was drawn last. The axis comes from headerA, whose point count
 * may differ from the vector's length, so loops over the vector stop at the shorter of the two.
 */
#include "simulation/spin_system.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "data/services.h"
#include "data/units.h"
#include "data/wait_cursor.h"

namespace {

std::unique_ptr<spin_system> record;
int NS_solver = 1;
fcomplex* NS_digitized = nullptr;
// Changes together with the vector; it bounds each loop over NS_digitized.
long NS_digitized_points = 0;
// Lorentzian sums of one digitisation, kept between calls so a fit does not allocate per call.
std::vector<float> point_hz, point_sum;

}  // namespace

spin_system* get_spin_system() {
    return record.get();
}

spin_system* init_spin_system(cdff_header& header, const show_record& shown) {
    if (!record) record = std::make_unique<spin_system>();
    spin_system& s = *record;
    // Clears the record in place, so pointers handed out earlier stay valid. This requires
    // spin_system to remain plain data, without members such as std::vector.
    std::memset(&s, 0, sizeof s);
    s.spins = 2;
    std::strcpy(s.nuclei, "HH");
    std::strcpy(s.blank_text, "   ");
    s.threshold = 0.0001f;
    s.line_width = 0.25f;
    s.sweep_width = 500.0f;
    s.low_edge = 0.0f;
    s.scale = 10000.0f;
    if (!shown.cvNMRdata) header.frequency[0] = 100.0f;
    s.spectrometer_mhz = header.frequency[0];
    return &s;
}

int get_NS_solver() {
    return NS_solver;
}

void set_NS_solver(int solver) {
    // Any non-zero argument is stored as 1, so the getter returns 0 or 1.
    NS_solver = solver ? 1 : 0;
}

fcomplex* get_NS_digitized() {
    return NS_digitized;
}

int allocate_NS_digitized(long points) {
    free_NS_digitized();
    NS_digitized = alloc_cvector(points);
    NS_digitized_points = NS_digitized ? points : 0;
    return NS_digitized ? 1 : 0;
}

void free_NS_digitized() {
    free_cvector(&NS_digitized);
    NS_digitized_points = 0;
}

int digitize_NS_spectrum() {
    if (!NS_digitized || !record) return 0;
    const spin_system& s = *record;
    // The points of the data axis that the digitised vector holds.
    const int n = static_cast<int>(std::min<long>(headerA.points[0], NS_digitized_points));
    // An empty axis counts as success: nothing is written and the result is still 1.
    if (n <= 0) return 1;
    point_hz.resize(static_cast<size_t>(n));
    // The sums must start at zero because every transition adds to them, whereas point_hz is
    // overwritten in full and only needs its size.
    point_sum.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i)
        point_hz[i] =
            point_to_hz(static_cast<float>(i), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    const float pi = std::numbers::pi_v<float>;
    const float root = 1.0f / (pi * s.line_width);
    // For a width of 0.25 Hz the factor is 64. A point 0.125 Hz from the line then gives 1 +
    // 0.015625 * 64 = 2, which is half the height, as a full width at half height demands.
    const float factor = root * root * 4.0f * pi * pi;  // 4 / line_width^2
    const int count = std::clamp(s.transition_count, 0, BI_MAX);
    for (int t = 0; t < count; ++t) {
        const float f = s.transition_hz[t];
        const float height = s.transition_intensity[t];
        if (s.line_width > 0.0f) {
            for (int i = 0; i < n; ++i) {
                const float x = point_hz[i] - f;
                point_sum[i] += height / (1.0f + x * x * factor);
            }
        } else {
            // A line without width shows only where a point falls on it.
            for (int i = 0; i < n; ++i)
                if (point_hz[i] == f) point_sum[i] += height;
        }
    }
    // Sets the first n real parts only; imaginary parts and points beyond n keep their values.
    for (int i = 0; i < n; ++i) NS_digitized[i].real(s.scale * point_sum[i]);
    return 1;
}

void synthesize_NS_FID(fcomplex* fid, long n) {
    wait_cursor_guard cursor;
    if (!fid || n <= 0) return;
    // Clearing comes before the checks on the record, so the return below leaves zeros instead of
    // old data.
    std::fill(fid, fid + n, fcomplex(0.0f, 0.0f));
    if (!record || record->line_width <= 0.0f || record->sweep_width <= 0.0f) return;
    const spin_system& s = *record;
    const long points = std::min<long>(n, headerA.points[0]);
    const double dt = 1.0 / s.sweep_width;
    const double centre = static_cast<double>(s.low_edge) + s.sweep_width / 2.0;
    const double high_edge = static_cast<double>(s.low_edge) + s.sweep_width;
    const int count = std::clamp(s.transition_count, 0, BI_MAX);
    for (int t = 0; t < count; ++t) {
        const double f = s.transition_hz[t];
        // Lines on or beyond an edge are left out, because sampling would fold them to a false
        // frequency. The negated test also drops a NaN.
        if (!(f > s.low_edge && f < high_edge)) continue;
        const double intensity = s.transition_intensity[t];
        // Phase advance per point, strictly between -pi and pi. With a window of 0 to 500 Hz, dt
        // is 0.002 s and the centre 250 Hz, so a line at 125 Hz turns by pi / 2.
        const double w = 2.0 * std::numbers::pi * (centre - f) * dt;
        // The phase j w by rotation, set afresh from the trigonometry every 1024 points so that
        // rounding cannot build up.
        const std::complex<double> step(std::cos(w), std::sin(w));
        std::complex<double> phasor;
        for (long j = 0; j < points; ++j) {
            // Point 0 passes this test too, which gives the phasor its first value.
            if (j % 1024 == 0)
                phasor = std::polar(1.0, static_cast<double>(j) * w);
            else
                phasor *= step;
            fid[j] += fcomplex(static_cast<float>(intensity * phasor.real()),
                               static_cast<float>(intensity * phasor.imag()));
        }
    }
    // All lines share one width, so the decay is applied once to their sum. At 0.25 Hz and a 500
    // Hz window, point 1000 lies at 2 s and is scaled by exp(-pi / 2), about 0.21.
    for (long j = 0; j < points; ++j)
        fid[j] *=
            static_cast<float>(std::exp(-std::numbers::pi * s.line_width * static_cast<double>(j) * dt));
}

float NS_normalized_variance() {
    if (!NS_digitized) return 0.0f;
    // Index of the last point, inclusive; an empty axis gives -1 and the loop does not run.
    long last = std::min<long>(headerA.points[0], NS_digitized_points) - 1;
    long first = 0;
    if (show.display_layout == 3) {
        first = std::max(0, show.zoom_x0);
        last = std::min<long>(last, show.zoom_x1);
    }
    double misfit = 0.0, measured = 0.0;
    for (long i = first; i <= last; ++i) {
        const double d = show.cvNMRdata ? show.cvNMRdata[i].real() : 0.0;
        const double s = NS_digitized[i].real();
        misfit += (d - s) * (d - s);
        measured += d * d;
    }
    if (measured == 0.0) return static_cast<float>(std::sqrt(misfit));
    // Measured values 3 and 4 against simulated 3 and 0 give 4 / 5 = 0.8.
    return static_cast<float>(std::sqrt(misfit) / std::sqrt(measured));
}

void NS_SF_warning() {
    warning_box(
        "WARNING\n"
        "Calculation Spectrometer Frequency and\n"
        "actual data SF are different by\n"
        "more than 1%!\n\n"
        "Do not compare calculated spectrum\n"
        "with actual spectrum.\n\n"
        "Displayed Axis is incorrect until this\n"
        "is corrected!!");
}

void reset_spin_system_state() {
    // Destroys the record, so pointers from get_spin_system become invalid.
    record.reset();
    NS_solver = 1;
    free_NS_digitized();
    point_hz = {};
    point_sum = {};
}
