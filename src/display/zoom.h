// The zoom region's rule: put in order and inside the data. The zoom sub-routine itself (its
// keys, mouse, dialogs and stored regions) builds on this.
#pragma once

// Swaps reversed ends, holds the region within the data of the current layout and gives it at
// least two points and two slices.
void check_zoom_region();
