// ZoomFBox, the zoom region by point, Hz and ppm with the vertical scale, and ZOOMREGIONS, the ten
// stored zoom regions in ppm.
#pragma once

#include "platform/dialog.h"

enum : int {
    // ZoomFBox: start and end of each row.
    ZOOMF_HZ_X0 = 720,
    ZOOMF_HZ_X1 = 721,
    ZOOMF_HZ_Y0 = 722,
    ZOOMF_HZ_Y1 = 723,
    ZOOMF_PPM_X0 = 724,
    ZOOMF_PPM_X1 = 725,
    ZOOMF_PPM_Y0 = 726,
    ZOOMF_PPM_Y1 = 727,
    ZOOMF_POINT_X0 = 728,
    ZOOMF_POINT_X1 = 729,
    ZOOMF_SLICE_Y0 = 730,
    ZOOMF_SLICE_Y1 = 731,
    ZOOMF_TOTAL_POINTS = 732,
    ZOOMF_TOTAL_SLICES = 733,
    ZOOMF_VSCALE = 734,
    // ZOOMREGIONS: region n's start in ZOOMREGIONS_START + n, its end in ZOOMREGIONS_END + n.
    ZOOMREGIONS_END = 710,
    ZOOMREGIONS_START = 736,
};

extern const dialog_template ZOOMF_DIALOG;
extern const dialog_template ZOOMREGIONS_DIALOG;
