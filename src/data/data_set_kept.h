// The current data set as a command found it, put back after the command has stepped through its
// slices. At level 0 making another slice current reads it from File A, which replaces the header
// and the one row and clears the modified flag, so the row is copied; at levels 1 to 4 every slice
// stays in memory and only the pointer and the indexes move.
#pragma once

#include "data/cdff_header.h"
#include "data/memory.h"

class data_set_kept {
   public:
    data_set_kept();
    ~data_set_kept();
    data_set_kept(const data_set_kept&) = delete;
    data_set_kept& operator=(const data_set_kept&) = delete;

    // False when the current slice of a level-0 set could not be copied (nothing may then
    // replace it).
    bool held() const { return level_ != 0 || row_ != nullptr; }
    // The slice that was current as it was then: the copy at level 0, the row itself above.
    const fcomplex* current() const { return row_ ? row_[0] : shown_; }
    int slice() const { return slice_; }
    // The header as it was (the point count of the slice in view among it).
    const cdff_header& header() const { return header_; }
    int plane() const { return plane_; }
    int cube() const { return cube_; }
    // Header, current slice, position and modified flag as they were; once.
    void restore();

   private:
    cdff_header header_;
    int level_, slice_, plane_, cube_, modified_;
    fcomplex* shown_;
    fcomplex** row_;
};
