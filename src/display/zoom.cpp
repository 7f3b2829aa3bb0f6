#include "display/zoom.h"

#include <algorithm>
#include <utility>

#include "data/dataset.h"

namespace {

// At least two indices: equal ends move the first one back, or to 0 and 1 at the start.
void widen(int& first, int& last) {
    if (last != first) return;
    --first;
    if (first < 0) {
        first = 0;
        last = 1;
    }
}

int below(int count) {
    return std::max(count - 1, 0);
}

}  // namespace

void check_zoom_region() {
    if (show.zoom_x0 > show.zoom_x1) std::swap(show.zoom_x0, show.zoom_x1);
    if (show.zoom_y0 > show.zoom_y1) std::swap(show.zoom_y0, show.zoom_y1);
    const int last_slice = below(headerA.points[1]);
    if (show.display_layout == 1 || show.display_layout == 3) {
        // The zoom layout numbers the points as the both-parts layout does, so its region may lie
        // in the imaginary half; the real-part layout ends at the last point.
        const int points =
            show.display_layout == 3 ? std::max(headerA.points[0], show.layout_points) : headerA.points[0];
        const int last_point = below(points);
        show.zoom_x0 = std::clamp(show.zoom_x0, 0, last_point);
        show.zoom_x1 = std::clamp(show.zoom_x1, 0, last_point);
    } else {
        // Layouts spreading layout_points values keep the region's width while moving it inside.
        const int width = show.zoom_x1 - show.zoom_x0;
        show.zoom_x0 = std::max(show.zoom_x0, 0);
        if (show.zoom_x0 > show.layout_points - width) show.zoom_x0 = std::max(show.layout_points - width, 0);
        show.zoom_x1 = std::max(std::min(show.zoom_x1, show.layout_points - 1), 0);
    }
    show.zoom_y0 = std::clamp(show.zoom_y0, 0, last_slice);
    show.zoom_y1 = std::clamp(show.zoom_y1, 0, last_slice);
    widen(show.zoom_x0, show.zoom_x1);
    widen(show.zoom_y0, show.zoom_y1);
}
