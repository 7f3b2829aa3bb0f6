// The processing settings alone, in an object of their own: programs without windows link them
// without the phase commands.
#include "processing/baseline.h"
#include "processing/baseline_segments.h"
#include "processing/convolution_filter.h"
#include "processing/digital_filter.h"
#include "processing/fit_baseline.h"
#include "processing/fix_baseline.h"
#include "processing/ft.h"
#include "processing/group_delay.h"
#include "processing/reorder.h"
#include "processing/signal_noise.h"
#include "processing/state.h"
#include "processing/tags.h"
#include "processing/window.h"
#include "processing/zero_fill.h"

// Puts the processing settings back to their starting values, some through setters and some by
// assigning the shared variables directly, and frees or forgets what earlier commands left behind.
void reset_processing_settings() {
    set_LB(0.0f);
    set_GF(0.0f);
    set_sine_shift(0.0f);
    set_T1(0);
    set_T2(0);
    set_shrink_points(0);
    RD_points = 0;
    RD_direction = 0;
    set_points_to_average(0);
    set_zero_pts(0);
    forget_noise_figure_files();
    free_ft_temp();
    free_convolution_filter();
    set_CL_off(nullptr);
    set_DF_cutoff(0.0f);
    set_DF_order(16);
    // Only the flag is cleared and no vectors are moved, so "SwitchAB zero" finds nothing to undo
    // afterwards.
    ab_switched = 0;
    RM = 3.0f;
    LNpts = 2;
    LNmdim = 64;
    LNnsig = -1;
    LNdirection = 0;
    ed_center = ed_half_width = 0;
    ed_scale = ed_position = ed_width = ed_amplitude = 0.0f;
    // The pointer is dropped without being freed, and the point count next to it goes to 0 as
    // well.
    ed_vector = nullptr;
    ed_points = 0;
    reset_FB_state();
    reset_FX_state();
    free_tags();
}
