#include "display/state.h"

#include "display/archive_display.h"
#include "display/buffer_display.h"
#include "display/data_table_display.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/geometry.h"
#include "display/image_display.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/ip_levels.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/meta_objects.h"
#include "display/metafiles.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/readout.h"
#include "display/referencing.h"
#include "display/scale_settings.h"
#include "display/stacked_plot.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "display/zoom.h"

void reset_display_state() {
    AC_factor = 0.8f;
    quick_display = 1;
    dc_scroll_on = 0;
    reset_mapping_state();
    reset_archive_display();
    reset_font_colours();
    reset_pen_settings();
    reset_previous_zoom();
    reset_axis_settings();
    reset_zoom_state();
    reset_readout_state();
    set_show_points(0);
    clear_drag_rect();
    clear_drag_active();
    set_drag_flag(0);
    set_SZ_ppm(0);
    set_SZ_ppm_2(0);
    reset_display_2D_state();
    reset_2D_display_scratch();
    reset_image_display();
    reset_stacked_plot();
    reset_view_context();
    reset_metafile_state();
    reset_LOOK_state();
    reset_projections_state();
    reset_PPM_lines_state();
    reset_notes_state();
    reset_integral_display_state();
    reset_buffer_display_state();
    reset_data_table_display_state();
    reset_define_peaks_state();
    reset_MT_state();
    reset_inserts_state();
    reset_molecule_display_state();
    reset_Meta_objects_state();
    reset_clipboard_text_state();
    set_show_parameters(0);
}
