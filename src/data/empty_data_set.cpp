/*
 * Allocates the new row before freeing the old tables, so a failed allocation leaves the data set
 * untouched, then brings counts, position and level in line with the single slice.
 */
#include "data/empty_data_set.h"

#include "data/dataset.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/slice.h"

int make_empty_data_set() {
    const long n = headerA.points[0];
    fcomplex** row = n > 0 ? alloc_cvmx(1, n) : nullptr;
    if (!row) return 0;
    free_arrayed_data();
    cvmxSlices = row;
    show.cvNMRdata = row[0];
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    slice_index = plane_index = cube_index = 0;
    if (get_arrayed_level() > LEVEL_COMPLEX) {
        set_arrayed_level(LEVEL_COMPLEX);
        to_status_bar(2, arrayed_level_name(LEVEL_COMPLEX));
    }
    return 1;
}
