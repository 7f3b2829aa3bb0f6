// One zeroed slice in place of the whole data set, for the commands that start a data set afresh
// (the new data set dialog, the cut to a stored zoom region).
#pragma once

// Replaces the data set by one slice of headerA.points[0] zero points: cvmxSlices of one row with
// show.cvNMRdata at it, dimensions 2 to 4 of one point each and the position at the first slice.
// Levels 2 to 4 have no table left then, so the set is at level 1 afterwards; levels 0 and 1 stay.
// 1, or 0 when the row cannot be had (the data set is then as it was).
int make_empty_data_set();
