/*
 * Keeps zoom edges in physical units and turns them back into points on recall. Storing goes from
 * point to Hz to ppm and recalling runs the other way, both with the headerA of that moment, so an
 * edge can name a different point once the header has changed. The table accessors go through put
 * and take, which hold the index check.
 */
#include "data/zoom_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/units.h"

zoom_store_tables zoom_store;

namespace {

// An edge of dimension d (0 or 1) at index i, in the unit the tables keep.
float stored_edge(int d, int i) {
    const double hz = point_to_hz_d(i, headerA.sweep_width[d], headerA.points[d], headerA.offset[d]);
    return static_cast<float>(headerA.frequency[d] > 0.0f ? hz_to_ppm(headerA, d, hz) : hz);
}

void put(float (&table)[ZOOM_STORE_COUNT], int n, float value) {
    if (is_zoom_store_index(n)) table[n] = value;
}

float take(const float (&table)[ZOOM_STORE_COUNT], int n) {
    return is_zoom_store_index(n) ? table[n] : 0.0f;
}

}  // namespace

outcome stored_edges_finite(int n, const char* command) {
    // An n outside the table is taken as 0 to 0 and so passes: this tests the edges, not the
    // index.
    const float x0 = take(zoom_store.x0, n), x1 = take(zoom_store.x1, n);
    if (std::isfinite(x0) && std::isfinite(x1)) return outcome::done();
    return fail_with_box(
        formatted_text("%s: zoom region %d has an edge that is not a finite number (%g to %g): "
                       "nothing is done.",
                       command, n, double(x0), double(x1))
            .c_str());
}

// A double such as 1e39 is finite and still too large for the float tables.
bool storable_edge(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

long zoom_store_edge_point(float edge) {
    // Without a spectrometer frequency the edge was stored as Hz: read it as Hz, not as 0 Hz.
    const double hz = headerA.frequency[0] > 0.0f ? ppm_to_hz(headerA, 0, edge) : edge;
    return trunc_to_int(
        static_cast<float>(hz_to_point_d(hz, headerA.sweep_width[0], headerA.points[0], headerA.offset[0])));
}

int is_zoom_store_index(int n) {
    return n >= 0 && n < ZOOM_STORE_COUNT ? 1 : 0;
}

void store_zoom_x0(int n, int point) {
    put(zoom_store.x0, n, stored_edge(0, point));
}
void store_zoom_x1(int n, int point) {
    put(zoom_store.x1, n, stored_edge(0, point));
}
void store_zoom_y0(int n, int slice) {
    put(zoom_store.y0, n, stored_edge(1, slice));
}
void store_zoom_y1(int n, int slice) {
    put(zoom_store.y1, n, stored_edge(1, slice));
}

void store_zoom_region(int n) {
    store_zoom_x0(n, show.zoom_x0);
    store_zoom_x1(n, show.zoom_x1);
}

void set_zoom_store_x0(int n, float value) {
    put(zoom_store.x0, n, value);
}
void set_zoom_store_x1(int n, float value) {
    put(zoom_store.x1, n, value);
}
void set_zoom_store_y0(int n, float value) {
    put(zoom_store.y0, n, value);
}
void set_zoom_store_y1(int n, float value) {
    put(zoom_store.y1, n, value);
}
float get_zoom_store_x0(int n) {
    return take(zoom_store.x0, n);
}
float get_zoom_store_x1(int n) {
    return take(zoom_store.x1, n);
}
float get_zoom_store_y0(int n) {
    return take(zoom_store.y0, n);
}
float get_zoom_store_y1(int n) {
    return take(zoom_store.y1, n);
}

void recall_zoom_region(int n) {
    if (!is_zoom_store_index(n)) return;
    const int points = headerA.points[0];
    int x0 = static_cast<int>(zoom_store_edge_point(zoom_store.x0[n]));
    int x1 = static_cast<int>(zoom_store_edge_point(zoom_store.x1[n]));
    if (x0 < 0) x0 = 0;
    // With 1024 points a left edge past the end becomes 1022 and a right one 1023, which leaves
    // two points. The max keeps the result at 0 for data of one point or none. Each edge is
    // limited by itself, so reversed edges stay reversed.
    if (x0 >= points) x0 = std::max(points - 2, 0);
    if (x1 < 0) x1 = 1;
    // This also catches the 1 set just above when the data have a single point.
    if (x1 >= points) x1 = std::max(points - 1, 0);
    show.zoom_x0 = x0;
    show.zoom_x1 = x1;
}

void reset_zoom_store() {
    zoom_store = zoom_store_tables{};
}
