/*
 * Copies the header, position, modified flag and, at level 0, the current row on construction, for
 * restore() to write back to the globals.
 */
#include "data/data_set_kept.h"

#include <cstring>

#include "data/dataset.h"
#include "data/slice.h"

data_set_kept::data_set_kept()
    : header_(headerA),
      level_(get_arrayed_level()),
      slice_(slice_index),
      plane_(plane_index),
      cube_(cube_index),
      modified_(data_modified),
      shown_(show.cvNMRdata),
      row_(level_ == LEVEL_NONE && show.cvNMRdata ? alloc_cvmx(1, headerA.points[0]) : nullptr) {
    if (row_) std::memcpy(static_cast<void*>(row_[0]), show.cvNMRdata, sizeof(fcomplex) * headerA.points[0]);
}

data_set_kept::~data_set_kept() {
    free_cvmx(row_);
}

void data_set_kept::restore() {
    if (level_ == LEVEL_NONE) {
        // Without a copy, or on a second call at level 0, nothing is changed.
        if (!row_) return;
        free_arrayed_data();
        cvmxSlices = row_;
        show.cvNMRdata = row_[0];
        // cvmxSlices owns the row now; the null keeps the destructor from freeing it.
        row_ = nullptr;
    } else {
        show.cvNMRdata = shown_;
    }
    headerA = header_;
    slice_index = slice_;
    plane_index = plane_;
    cube_index = cube_;
    data_modified = modified_;
}
