// The ten stored zoom regions (numbered 0 to 9). Each keeps a left and right edge of dimension 1
// and a first and last slice edge of dimension 2, as ppm (data/units.h), or as Hz
// when that dimension's spectrometer frequency is not above 0. The ZO digit keys, the macro
// settings and the ZOOMREGIONS dialog fill them; Z0-Z9 recall them as the zoom region; the
// extractions, registering, block averaging, the calculator and the PE regions read them.
// Nothing here draws; none of it is saved in a file.
#pragma once

#include "data/outcome.h"
#include "data/state.h"

constexpr int ZOOM_STORE_COUNT = 10;

// The four tables, indexed by region number; all 0 at start.
struct zoom_store_tables {
    float x0[ZOOM_STORE_COUNT] = {};  // left edge, dimension 1
    float y0[ZOOM_STORE_COUNT] = {};  // first slice edge, dimension 2
    float x1[ZOOM_STORE_COUNT] = {};  // right edge, dimension 1
    float y1[ZOOM_STORE_COUNT] = {};  // last slice edge, dimension 2

    bool operator==(const zoom_store_tables&) const = default;
};

// 1 when n names a stored region (0..9). Every call below ignores any other n (a getter gives 0).
int is_zoom_store_index(int n);

// A point of dimension 1 (a slice of dimension 2) of headerA as an edge of region n: its ppm
// (data/units.h) when the spectrometer frequency is above 0, else its Hz.
void store_zoom_x0(int n, int point);
void store_zoom_x1(int n, int point);
void store_zoom_y0(int n, int slice);
void store_zoom_y1(int n, int slice);
// zoom_x0 and zoom_x1 of `show` as the left and right edges of region n.
void store_zoom_region(int n);

// A value put into a table as it is (ppm).
void set_zoom_store_x0(int n, float value);
void set_zoom_store_x1(int n, float value);
void set_zoom_store_y0(int n, float value);
void set_zoom_store_y1(int n, float value);
float get_zoom_store_x0(int n);
float get_zoom_store_x1(int n);
float get_zoom_store_y0(int n);
float get_zoom_store_y1(int n);

// The one check of every road that reads the dimension-1 edges of stored region n (X, Y, R, Z, the
// calculator's integrals): done when both are finite numbers; else `command` fails with a box naming
// the region and its edges (a NaN or an infinity falls on no point), before anything changes.
[[nodiscard]] outcome stored_edges_finite(int n, const char* command);
// Whether `value` can be stored as an edge: a finite number within the float range.
bool storable_edge(double value);

// The point of dimension 1 a stored edge names: ppm read with SF, SW, N and offset of dimension
// 1, or Hz when SF is not above 0 (the unit it was stored in).
long zoom_store_edge_point(float edge);

// Z0-Z9: zoom_x0 and zoom_x1 := the points of region n's edges (zoom_store_edge_point). A left edge before
// the data becomes 0 and one beyond it N - 2; a right edge before the data becomes 1 and one beyond it N - 1.
// The slices, the layout and the stored slice edges stay as they are.
void recall_zoom_region(int n);

// Every region back to 0.
void reset_zoom_store();
