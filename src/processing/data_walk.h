// Walking the rows of the current data set. Every row is one vector of the points of dimension 1;
// the arrayed level decides which table holds them and in which order they come:
//   0  the current vector show.cvNMRdata
//   1  every row of cvmxSlices
//   2  vector A, then vector B, of every pair of cvmxPairs
//   3  cvmx3D plane by plane, slice by slice
//   4  cvmx4D cube by cube, plane by plane, slice by slice
// Counts come from headerA; a table that ends (null entry) before its count ends the walk there,
// so a header that claims more rows than the table holds is never read past.
#pragma once

#include "data/dataset.h"

// Where a row sits in dimensions 2, 3 and 4 (0-based).
struct row_position {
    int slice = 0;
    int plane = 0;
    int cube = 0;
};

// Number of points of dimension 1..4 of headerA.
inline long dimension_points(int dimension) {
    return headerA.points[dimension_index(dimension)];
}

// Calls fn(row, position) for every row of the data set at the current level, in the order above.
// Returns the number of rows visited (0 when the data set is empty), or -1 when the current level
// is above max_level, in which case nothing is visited.
template <class Fn>
long for_each_row(int max_level, Fn&& fn) {
    const int level = get_arrayed_level();
    if (level < 0 || level > max_level) return -1;
    const long n2 = dimension_points(2), n3 = dimension_points(3), n4 = dimension_points(4);
    long visited = 0;
    auto rows = [&](fcomplex** table, int plane, int cube) {
        for (long j = 0; table && j < n2 && table[j]; ++j, ++visited)
            fn(table[j], row_position{int(j), plane, cube});
    };
    auto planes = [&](fcomplex*** table, int cube) {
        for (long p = 0; table && p < n3 && table[p]; ++p) rows(table[p], int(p), cube);
    };
    switch (level) {
        case LEVEL_NONE:
            if (show.cvNMRdata) {
                fn(show.cvNMRdata, row_position{slice_index, plane_index, cube_index});
                ++visited;
            }
            break;
        case LEVEL_COMPLEX:
            rows(cvmxSlices, 0, 0);
            break;
        case LEVEL_PAIRWISE:
            for (long j = 0; cvmxPairs && j < n2 && cvmxPairs[j]; ++j) {
                const row_position at{int(j), 0, 0};
                if (cvmxPairs[j]->A) fn(cvmxPairs[j]->A, at), ++visited;
                if (cvmxPairs[j]->B) fn(cvmxPairs[j]->B, at), ++visited;
            }
            break;
        case LEVEL_3D:
            planes(cvmx3D, 0);
            break;
        case LEVEL_4D:
            for (long c = 0; cvmx4D && c < n4 && cvmx4D[c]; ++c) planes(cvmx4D[c], int(c));
            break;
        default:
            return -1;
    }
    return visited;
}
