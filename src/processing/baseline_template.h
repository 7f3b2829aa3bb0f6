// FB_Mask template files: the segment selection of a baseline fit, kept so that it can be applied
// again (read back into FB, or applied to every vector by FX). Text, every line ending CR LF:
//   FB_Mask
//   Points = <points of dimension 1>
//   Zoomed_Display <zoom_x0> <zoom_x1>   or   Full_Display
//   Segments = <count>
//   <selected 1/0>, <first>, <last>      one line per segment, points from the region's start
// Noise and mean are not stored; readers measure them from the data.
#pragma once

#include "data/outcome.h"
#include "processing/baseline_segments.h"

// Writes a template beside `path` and renames it over; 1 written, 0 failed (reported).
int write_baseline_template(const char* path, long points, int zoomed, int zoom_x0, int zoom_x1,
                            const baseline_segment* segments, int segment_count);

struct template_reading {
    const char* path = nullptr;
    long points = 0;  // the points of dimension 1 the template must be for
    // The region the segments must lie in: the given count, or (0) the one line 3 names (the
    // zoom region, else the whole vector).
    long region_points = 0;
    // Reported when "Zoomed_Display" lacks its two values.
    const char* zoom_missing_message = "File %s\ndoes not have zoom region values.";
    // Whether a failure on a segment line frees the table read so far (else it stays, zeroed
    // where not yet read).
    bool free_table_on_failure = false;
};

// Reads a template: line 3 sets the display layout (and zoom region), line 4 replaces *table
// (freed with free_mem) by a zeroed table of *count segments, then the segment lines fill it.
// Every count, bound and zoom value is checked against the data. Done, or the failure (reported).
outcome read_baseline_template(const template_reading& reading, baseline_segment** table, int* count);
