/*
 * Adapts operations of the analysis, display and shell layers to the one signature that a command
 * table entry calls: window, typed word and fixed argument. Some functions pass on the outcome of
 * the operation they call; the others change a setting or start the work and answer done, which
 * leaves any redraw to the rule of the entry. None of them reads the typed word, and the state
 * they change is held by the modules they call.
 */
#include "shell/command_table_actions.h"

#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/undo.h"
#include "data/view_range.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "display/projections.h"
#include "display/trace1d.h"
#include "platform/messages.h"
#include "shell/command_table.h"
#include "shell/key_dispatch.h"
#include "shell/process_type_dialog.h"

outcome set_two_letter_action(HWND, const char*, int on) {
    set_two_letter_mode(on);
    return outcome::done();
}

outcome quick_display_action(HWND, const char*, int on) {
    quick_display = on;
    return outcome::done();
}

outcome debug_messages_action(HWND, const char*, int) {
    // Any nonzero state counts as on and becomes 0; 0 becomes 1.
    set_debug_messages(get_debug_messages() ? 0 : 1);
    return outcome::done();
}

outcome redraw_only_action(HWND, const char*, int) {
    return outcome::done();
}

outcome process_type_action(HWND window, const char*, int) {
    return process_type_command(window, headerA);
}

outcome plot_2D_action(HWND window, const char*, int contour) {
    // The mode is stored before the display is tested, so it holds the new value even when
    // entering is refused.
    set_2D_contour_mode(contour);
    if (!is_2D_display()) {
        if (const outcome entered = enter_2D_display(window); !entered) return entered;
    }
    // The CP and IP rows carry the rule pass, which adds no redraw, so it is requested here.
    redraw_after_command(window);
    return outcome::done();
}

outcome IP_display_action(HWND window, const char*, int) {
    return IP_display_command(window);
}

outcome projection_toggle_action(HWND window, const char*, int edge) {
    return toggle_projection_command(window, static_cast<projection_edge>(edge));
}

outcome clear_projections_action(HWND, const char*, int) {
    clear_projections();
    return outcome::done();
}

outcome peak_listing_action(HWND window, const char*, int) {
    // The list and its labels are the 1D display's; in the 2D display (also over a 1D set read
    // while it was on, whose plane it cannot draw) nothing would be picked.
    if (is_2D_display())
        return outcome::refused(
            "PP picks the peaks of the 1D display: 1D leaves the 2D display (in it DP and A pick).",
            told_by::status);
    // This only warns; the listing below still runs.
    warn_nonfinite_points("the peak list made from them may be wrong.");
    do_peak_listing(window);
    return outcome::done();
}

outcome peak_labels_action(HWND, const char*, int on) {
    set_peak_labels_on(on);
    return outcome::done();
}

outcome clear_peak_list_action(HWND, const char*, int) {
    clear_peak_list();
    return outcome::done();
}

// A 1D data set gives 1 whatever the exporter answered.
outcome undo_action(HWND, const char*, int on) {
    set_undo(on);
    return outcome::done();
}

outcome close_window_action(HWND window, const char*, int) {
    // A posted message waits in the queue, so this command returns before the close is handled.
    post_message(window, MSG_CLOSE);
    return outcome::done();
}
