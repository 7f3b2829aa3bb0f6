#include "processing/zoom_extract.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/numeric.h"
#include "data/services.h"
#include "data/units.h"
#include "data/zoom_store.h"

namespace {

// An edge of the region: its frequency and the point of dimension 1 it falls on.
struct edge {
    float hz;
    long point;
};

// A stored edge is ppm over the spectrometer frequency, or Hz when that is not above 0.
edge edge_of(float stored) {
    const float sf = headerA.frequency[0];
    const float hz = sf > 0.0f ? stored * sf : stored;
    return {hz,
            trunc_to_int(hz_to_point_f(hz, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]))};
}

edge edge_at(long point) {
    return {
        point_to_hz(static_cast<float>(point), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]),
        point};
}

int refuse_region(int n) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Zoom region %d lies outside the data.", n);
    warning_box(message_buffer);
    return 0;
}

}  // namespace

int extract_zoom_region(int n) {
    const long points = headerA.points[0];
    if (!is_zoom_store_index(n) || !show.cvNMRdata || points < 1) return 0;
    edge left = edge_of(get_zoom_store_x0(n));
    edge right = edge_of(get_zoom_store_x1(n));
    if (left.point > right.point) std::swap(left, right);
    if (right.point < 0 || left.point > points - 1) return refuse_region(n);
    if (left.point < 0) left = edge_at(0);
    if (right.point > points - 1) right = edge_at(points - 1);
    const long m = right.point - left.point + 1;

    fcomplex* cut = alloc_cvector(m);
    if (!cut) return 0;
    std::copy(show.cvNMRdata + left.point, show.cvNMRdata + left.point + m, cut);
    const cdff_header kept = headerA;
    const float width = left.hz - right.hz;
    headerA.points[0] = static_cast<int32_t>(m);
    headerA.points[1] = 1;
    if (headerA.domain[0] == 1) headerA.sweep_width[0] = width;
    headerA.offset[0] = left.hz - width / 2.0f;
    if (!make_empty_data_set()) {
        headerA = kept;
        free_cvector(&cut);
        return 0;
    }
    std::copy(cut, cut + m, show.cvNMRdata);
    free_cvector(&cut);
    show.display_layout = 1;
    show.zoom_x0 = 0;
    show.zoom_x1 = static_cast<int>(m - 1);
    return 1;
}

int extract_zoom_region_action(HWND, const char*, int n) {
    return extract_zoom_region(n);
}
