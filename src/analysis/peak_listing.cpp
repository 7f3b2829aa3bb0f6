/*
 * Finds the peaks of the current 1D slice in one pass and formats them as a text table.
 * peak_listing_text scans magnitudes, values_at supplies the signed height, percentage and
 * frequency at each maximum, and peak_listing_row turns them into a line. UseTabs and the
 * interpolation setting are read anew for each part, so they must not change during a listing.
 */
#include "analysis/peak_listing.h"

#include <cmath>
#include <cstdio>

#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "data/dataset.h"
#include "processing/point_interpolation.h"

namespace {

struct listed_peak {
    float hz = 0, height = 0, relative = 0;
};

// Height, relative height and frequency of the peak at point q: interpolated from its neighbours
// when peak interpolation is on.
listed_peak values_at(const fcomplex* d, long q) {
    listed_peak v;
    v.height = d[q].real();
    const float range = show.data_max - show.data_min;
    v.relative = range != 0 ? v.height / range * 100.0f : 0.0f;
    v.hz = peak_point_hz(q, 0);
    if (get_interpolate_peaks()) point_interpolation(q, &v.hz, &v.height, &v.relative);
    return v;
}

}  // namespace

std::string PP_list_header() {
    std::string text = get_interpolate_peaks() ? "" : "Non-";
    text += "Interpolated Peak Listing\r\n";
    text += get_use_tabs() ? "PEAK\tPOINT\tHEIGHT\tREL. HT\tHZ\tPPM\r\n"
                           : "  PEAK   POINT    HEIGHT    REL. HT         HZ        PPM\r\n";
    return text;
}

std::string peak_listing_row(int k, long q, float h, float relative, float hz, float ppm) {
    const bool tabs = get_use_tabs() != 0;
    const char* suffix = "";
    double height = h;
    // 2500000 prints as 2500K and 3e9 as 3000M. The test is on the signed height, so negative ones
    // print in full.
    if (h >= 1e9f) {
        height = h / 1e6;
        suffix = "M";
    } else if (h >= 1e6f) {
        height = h / 1000.0;
        suffix = "K";
    }
    // The fixed form keeps the columns after a suffix by one blank less.
    const char* gap = *suffix ? "  " : "   ";
    char line[256];
    if (tabs)
        std::snprintf(line, sizeof line, "%d\t%ld\t%.0f%s\t%.2f\t%.2f\t%.3f\r\n", k, q + 1, height, suffix,
                      double(relative), double(hz), double(ppm));
    else
        std::snprintf(line, sizeof line, "%6d %7ld %9.0f%s%s%8.2f  %9.2f  %9.3f\r\n", k, q + 1, height,
                      suffix, gap, double(relative), double(hz), double(ppm));
    return line;
}

std::string peak_listing_text(long first, long last, float threshold, float separation, int rows) {
    std::string text = PP_list_header();
    const fcomplex* d = show.cvNMRdata;
    const long n = headerA.points[0];
    if (!d || first < 0 || last >= n) return text;
    const auto mag = [d](long i) { return std::fabs(d[i].real()); };
    int k = 0;
    long p = first;
    while (p <= last) {
        if (!(mag(p) > threshold)) {
            ++p;
            continue;
        }
        float v = mag(p);
        long q = p;
        // With threshold 10, separation 5 and magnitudes 12 20 17 14 13 16 19 25 8, the climb
        // stops at 14, because 14 is not above 20 - 5, and lists the 20. The descent reaches 13
        // and ends at 19, which is not below 13 + 5; the next climb starts there and finds 25.
        do {
            if (mag(p) > v) {
                v = mag(p);
                q = p;
            }
            ++p;
        } while (p <= last && mag(p) > std::fabs(v - separation));
        // Steps back to the last point of the run. The descent below moves on at least one point,
        // so the scan still advances.
        --p;
        const listed_peak peak = values_at(d, q);
        if (++k <= rows)
            text += peak_listing_row(k, q, peak.height, peak.relative, peak.hz, peak_ppm(peak.hz, 1));
        v = mag(p);
        do {
            if (mag(p) < v) v = mag(p);
            ++p;
        } while (p <= last && mag(p) > threshold && mag(p) < v + separation);
        // The scan goes on at the point that ended the descent.
    }
    return text;
}
