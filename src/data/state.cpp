/*
 * Puts the data layer back to its starting state in four steps: the data set, the settings, the
 * modes and the logs. Globals shared through the header are assigned here directly, while state
 * that a part keeps to itself goes back through that part's own setter or reset function. A new
 * global therefore needs a line in the matching step, or its value survives into the next use.
 */
#include "data/state.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/command_line.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/file_stepping.h"
#include "data/filec.h"
#include "data/find_file.h"
#include "data/handed_rows.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/save.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/tailer.h"
#include "data/text_util.h"
#include "data/undo.h"
#include "data/user_data_dir.h"
#include "data/view_range.h"
#include "data/view_slices.h"
#include "data/watched_file.h"
#include "data/window_state.h"
#include "data/zoom_store.h"

namespace {

// The whole text, not only its first character: nothing of an earlier text stays behind the end.
template <std::size_t N>
void clear_text(char (&text)[N]) {
    std::memset(text, 0, N);
}

// The array is zeroed before value is read, so value must not point into text. A longer value is
// cut to N - 1 characters.
template <std::size_t N>
void set_text(char (&text)[N], const char* value) {
    clear_text(text);
    std::snprintf(text, N, "%s", value);
}

void reset_data_set() {
    // The tables are freed while show still describes them; show is overwritten only further down.
    free_arrayed_data();
    drop_handed_rows();
    headerA = cdff_header{};
    headerC = cdff_header{};
    show = show_record{};
    slice_index = plane_index = cube_index = 0;
    data_modified = 0;
    // The loop sees plain pointers, so the size has to be given as PATH_SIZE: sizeof(name) would
    // clear only the bytes of a pointer. Each array listed must be that long.
    for (char* name :
         {fileA_name, fileB_name, fileC_name, fileA_title, fileB_title, fileC_title, export_filename})
        std::memset(name, 0, PATH_SIZE);
    reset_fileC();
    reset_zoom_store();
}

// Not every default is 0: the header type and default axis go to 3, native order and
// axis-from-header to 1, and both Y factors to 1.0.
void reset_settings() {
    set_arrayed_level(LEVEL_NONE);
    set_header_type(3);
    set_output_byte_order(0);
    set_native_order(1);
    set_no_overwrite(0);
    set_axis_from_header(1);
    set_default_axis(3);
    set_interpolate_peaks(0);
    set_snap_to_peak(0);
    set_debug_messages(0);
    auto_tailer_read = auto_tailer_overwrite = 0;
    header_at_128 = 0;
    real_factor = imag_factor = 1.0f;
    for (char* folder : {data_dir, import_dir, temp_file_path, root_path, macro_dir, browser_path}) {
        // Called for each folder along with the clearing, so a path still deferred for it is
        // dropped too.
        drop_deferred_path(folder);
        std::memset(folder, 0, PATH_SIZE);
    }
    set_user_data_dir(nullptr);
    set_file_dialog_title(nullptr);
    reset_file_dialog_flags();
    set_alloc_failure_countdown(0);
    set_data_set_limit(0);
    reset_list_sections();
    reset_file_stepping();
    reset_find_file();
    reset_watched_file();
}

void reset_modes() {
    set_text(subroutine_title, "Base Level");
    set_text(base_title, "Base Level");
    ZO_active = ID_active = PE_active = PH_active = 0;
    LOOK_active = shim_sim_active = BU_active = AS_active = 0;
    set_show_integrals(0);
    PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
    ID_baseline_active = full_integrals = 0;
    ID_bias = ID_slope = 0;
    cursor_mode = 0;
    click_x = click_y = 0;
    expert_mode = 0;
    // The call in the condition does the work, so the body is empty; it repeats until a call
    // returns 0 or less.
    while (subroutine_depth(-1) > 0) {
    }
    clear_view_slices();
    clear_fixed_scale();
    reset_slices_extremes_mark();
    set_axis_warning_shown(0);
    display_2D_on = window_view_on = 0;
    set_view_slice_number(0);
    draw_width = draw_height = toolbar_height = 0;
    set_mouse_position(0, 0);
    set_left_button_down(0);
    set_right_button_down(0);
    set_vscroll_suspended(0);
    macro_running = link_running = 0;
    link_pass = 0;
    macro_named_A = macro_named_B = 0;
    // Leaves the prompt alone on the line, with zeros behind it.
    set_text(command_line, ">");
    command_logged = 0;
    clear_text(message_buffer);
    clear_text(result_text_buffer);
    set_command_tokens(nullptr);
}

void reset_logs() {
    set_command_logging(0);
    set_cmd_log_reload(0);
    set_command_log_clock(nullptr);
    reset_undo_state();
}

}  // namespace

void reset_data_state() {
    reset_data_set();
    reset_settings();
    reset_modes();
    reset_logs();
}
