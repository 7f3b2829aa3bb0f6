#include "shell/main_window.h"

#include <cstdio>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/auto_integrate.h"
#include "analysis/compare_2d.h"
#include "analysis/data_table.h"
#include "analysis/exchange.h"
#include "analysis/histogram.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/table_grid.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/filec.h"
#include "data/memory.h"
#include "data/numbered_forms.h"
#include "data/save.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/undo.h"
#include "data/view_range.h"
#include "display/buffer_display.h"
#include "display/data_table_display.h"
#include "display/fonts.h"
#include "display/inserts.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/meta_objects.h"
#include "display/metafiles.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/trace1d.h"
#include "platform/fft.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "processing/convolution_filter.h"
#include "processing/digital_filter.h"
#include "processing/tags.h"
#include "shell/csa.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/menu_commands.h"
#include "shell/message_boxes.h"
#include "shell/mouse.h"
#include "shell/notify_log.h"
#include "shell/scroll.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/statusbar.h"
#include "shell/toolbar.h"
#include "shell/unanswered_dialogs.h"
#include "simulation/molecules.h"
#include "simulation/shift_search.h"
#include "simulation/shim_model.h"
#include "simulation/vspec.h"
#include "simulation/water.h"

namespace {

// A close posted again by the answer Yes, behind the keys of the save command.
constexpr msg_wparam CLOSE_AFTER_SAVE = 1;

bool batch_run = false;        // headless start with a macro: the program ends with it
bool batch_macro_ran = false;  // the macro of the batch run started
bool batch_close = false;      // the close waiting behind the save came from a batch run
int program_exit_code = 0;     // the code the loop ends with once the window is gone

// Nobody can answer: a macro or link types the commands, or the box took its default headless.
bool closing_in_batch() {
    if (batch_run || is_macro_or_link_running()) return true;
    if (!headless::is_headless()) return false;
    const std::vector<box_record>& boxes = box_log();
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if (box->text.rfind("Save current changes in ", 0) == 0) return !box->scripted;
    return true;
}

// A batch run that cannot save its changes ends rather than wait for a user who is not there.
void end_unsaved(HWND window) {
    headless::report_line(std::string("changes in ") + (fileA_title[0] ? fileA_title : "(untitled)") +
                          " could not be saved; closed without saving.");
    program_exit_code = BATCH_EXIT_FAILED;
    destroy_window(window);
}

// A batch run has nobody to answer the save question, and neither answer loses nothing: No drops
// the changes, Yes would replace File A or need a name. It keeps the changes in a new file beside
// File A and says where; only when that cannot be written does it end as unsaved.
void close_batch_run_with_changes(HWND window) {
    char kept[PATH_SIZE];
    if (!keep_changes_in_new_file(window, kept)) return end_unsaved(window);
    headless::report_line(std::string("changes in ") + (fileA_title[0] ? fileA_title : "(untitled)") +
                          " not saved by the macro; kept in " + kept);
    destroy_window(window);
}

// ---- Keys ---------------------------------------------------------------------------------------------

void redraw(HWND window) {
    redraw_after_command(window);
}

void send_scroll(HWND window, unsigned message, unsigned code) {
    send_message(window, message, make_word_pair(code, 0), 0);
}

// Ctrl+F1..F12: the macro named in that slot.
void macro_slot(HWND window, int n) {
    if (run_macro_slot(n) != 0) load_macro_file(window);
}

int last_slice() {
    return headerA.points[1] - 1;
}
int last_point() {
    return headerA.points[0] - 1;
}

void key_up(HWND window) {
    if (is_data_table_shown()) {
        data_table_cursor_up();
    } else if (is_LOOK_mode()) {
        LOOK_move(-1);
        redraw(window);
    } else if (is_2D_display()) {
        if (!ZO_active) {
            scale_fine_up(window);
        } else if (show.zoom_y1 < last_slice()) {
            ++show.zoom_y0;
            ++show.zoom_y1;
            redraw(window);
        }
    } else {
        send_scroll(window, MSG_VSCROLL, SCROLL_LINE_UP);
    }
}

void key_down(HWND window) {
    if (is_data_table_shown()) {
        data_table_cursor_down();
    } else if (is_LOOK_mode()) {
        LOOK_move(1);
        redraw(window);
    } else if (is_2D_display()) {
        if (!ZO_active) {
            scale_fine_down(window);
        } else if (show.zoom_y0 > 0) {
            --show.zoom_y0;
            --show.zoom_y1;
            redraw(window);
        }
    } else {
        send_scroll(window, MSG_VSCROLL, SCROLL_LINE_DOWN);
    }
}

// Left (step -1) and Right (step +1): the table cursor, the zoom region in 2D, the AS offset (ten
// points with Shift), else the horizontal scroll bar.
void key_sideways(HWND window, int step) {
    const bool zoom_can_move = step < 0 ? show.zoom_x0 > 0 : show.zoom_x1 < last_point();
    if (is_data_table_shown()) {
        step < 0 ? data_table_cursor_left() : data_table_cursor_right();
    } else if (is_2D_display() && ZO_active && zoom_can_move) {
        show.zoom_x0 += step;
        show.zoom_x1 += step;
        redraw(window);
    } else if (is_AS_active()) {
        set_AS_offset(get_AS_offset() + step * (is_key_down(VKEY_SHIFT) ? 10 : 1));
        redraw(window);
    } else {
        send_scroll(window, MSG_HSCROLL, step < 0 ? SCROLL_LINE_LEFT : SCROLL_LINE_RIGHT);
    }
}

void key_page(HWND window, int direction) {
    if (is_LOOK_mode()) {
        LOOK_move(2 * direction);
        redraw(window);
    } else if (direction < 0) {
        scale_step_up(window);
    } else {
        scale_step_down(window);
    }
}

// F2 stands in for the right mouse button, at the last mouse position: pressed while the left
// button is held, released while it is held itself.
void right_button_key(HWND window) {
    const msg_lparam at = make_point_param(get_mouse_x(), get_mouse_y());
    const unsigned left = is_left_button_down() ? unsigned{MOUSE_LBUTTON} : 0u;
    if (left && !is_right_button_down())
        post_message(window, MSG_RBUTTON_DOWN, left | MOUSE_RBUTTON, at);
    else if (is_right_button_down())
        post_message(window, MSG_RBUTTON_UP, left, at);
}

void function_key(HWND window, int n) {
    const bool control = is_key_down(VKEY_CONTROL);
    if (n == 1) {
        if (is_key_down(VKEY_SHIFT))
            help_on_subroutine(window, 0);
        else if (control)
            macro_slot(window, 1);
        else
            help_contents(window);
    } else if (control) {
        macro_slot(window, n);
    } else if (n == 2) {
        right_button_key(window);
    }
}

// ---- Shut-down ----------------------------------------------------------------------------------------

void debug_box(bool debug, const char* text) {
    if (debug) warning_box(text);
}

// The data set of every arrayed level; no current slice is left pointing into freed memory.
void free_data_set() {
    if (cvmxSlices) free_cvmx(cvmxSlices);
    if (cvmxPairs) free_cvpairs(cvmxPairs);
    if (cvmx3D) free_cvmx3(cvmx3D);
    if (cvmx4D) free_cvmx4(cvmx4D);
    cvmxSlices = nullptr;
    cvmxPairs = nullptr;
    cvmx3D = nullptr;
    cvmx4D = nullptr;
    show.cvNMRdata = nullptr;
}

void release_lists(HWND window) {
    close_command_log();
    free_buffer_storage();
    free_tags();
    free_QEL_buffers();
    // At the end of the run nothing is left to stop: a File C that cannot be closed says so in its
    // own box (one not open has nothing to close).
    (void)close_fileC(window, -1L);
    close_LOOK_file();
    free_LOOK_text();
    free_LP_clipboard();
    clear_integrals();
    free_water_data();
    free_exchange_data();
    free_CSA();
    free_vspec_sample();
    clear_LF_lines();
    clear_peak_list();
    free_MT_regions();
    free_notes();
    free_inserts();
    free_hit_list();
    clear_buffers();
    // The Data Table is one of the tables: its handle goes with them, so that the next window
    // does not paint a freed table.
    clear_data_table();
    free_tables();
    free_AI_segments();
    if (molecule_list_exists()) free_molecule_list();
}

// Releases that say whether they held something; with debug messages on each such release is
// reported.
struct reporting_release {
    int (*release)(HWND window);
    const char* text;
};
constexpr reporting_release REPORTING_RELEASES[] = {
    {[](HWND) { return free_AS_buffer(); }, "Released AS memory."},
    {[](HWND) { return free_histogram_list(); }, "Released HI list memory."},
    {[](HWND w) { return free_LF_calc_spectrum(w); }, "Released LF memory."},
    {[](HWND) {
         const int held = get_compare_markers().empty() ? 0 : 1;
         free_compare_markers();
         return held;
     },
     "Released compare2D memory."},
    {[](HWND) { return free_convolution_filter(); }, "Released CF memory."},
    {[](HWND) { return free_DF_buffer(); }, "Released DF memory."},
    {[](HWND) { return clear_projections(); }, "Released 2D edges memory."},
    {[](HWND) { return free_printer_dc(); }, "Released memory used for printing operations."},
};

struct menu_to_destroy {
    HMENU* handle;
    const char* label;
};
// The PPM-lines menu is not among them.
constexpr menu_to_destroy SUBROUTINE_MENUS[] = {
    {&hMenu_RE, "RE"},     {&hMenu_AS, "AS"},         {&hMenu_NS, "NS"},         {&hMenu_DR, "DR"},
    {&hMenu_DP, "DP"},     {&hMenu_Insert, "Insert"}, {&hMenu_Mole, "Molecule"}, {&hMenu_MT, "MT"},
    {&hMenu_Note, "Note"}, {&hMenu_FB, "FB"},         {&hMenu_LF, "LF"},         {&hMenu_VW, "VW"},
    {&hMenu_ID, "ID"},     {&hMenu_ZO, "ZO"},         {&hMenu_MO, "MO"},         {&hMenu_SP, "SP"},
    {&hMenu_BU, "BU"},     {&hMenu_IP, "IP"},         {&hMenu_QEL, "SM"},
};

void destroy_menus(bool debug) {
    char text[64];
    for (size_t place = 0; place < std::size(SUBROUTINE_MENUS); ++place) {
        const menu_to_destroy m = row_at<SUBROUTINE_MENUS>(place);
        const bool destroyed = destroy_menu(*m.handle);
        *m.handle = nullptr;
        if (!destroyed) {
            std::snprintf(text, sizeof text, "Failed to destroy %s Menu", m.label);
            warning_box(text);
        } else if (debug) {
            std::snprintf(text, sizeof text, "Destroyed %s Menu.", m.label);
            warning_box(text);
        }
    }
    destroy_LOOK_menu();
    debug_box(debug, "Destroyed LO Menu.");
    if (!destroy_menu(hMainMenu))
        warning_box("Failed to destroyed Main Menu.");
    else
        debug_box(debug, "Destroyed Main Menu.");
    hMainMenu = nullptr;
}

void release_drawing_objects(bool debug) {
    delete_pens();
    debug_box(debug, "Released color object's memory.");
    keep_clipboard_prompt();
    debug_box(debug, "Released metafile's memory.");
    free_Meta_list();
    debug_box(debug, "Released metalist's memory.");
    delete_fonts();
    debug_box(debug, "Released font's memory.");
}

}  // namespace

// Every notification is logged (while the log is open); the tool bar's own go to its handler and
// a tooltip's request for text is filled.
static msg_result WM_Notify(HWND window, msg_wparam wparam, const notify_header* header) {
    log_notify(wparam, header);
    if (!header) return 0;
    if (header->code <= NOTIFY_TOOLBAR_FIRST && header->code >= NOTIFY_TOOLBAR_LAST)
        return toolbar_notify(window, wparam, header);
    if (header->code == NOTIFY_TOOLTIP_NEEDS_TEXT)
        toolbar_button_text(reinterpret_cast<tooltip_request*>(const_cast<notify_header*>(header)));
    return 0;
}

// ---- The window procedure -------------------------------------------------------------------------

msg_result main_wnd_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    const bool shift_click = (wparam & MOUSE_SHIFT) != 0;  // Shift+left click is a right click
    switch (message) {
        case MSG_CREATE:
            WM_Create(window, reinterpret_cast<const char*>(lparam));
            return 0;
        case MSG_DESTROY:
            notify_log_window = nullptr;  // its list box goes with the window
            WM_Destroy(window);
            return 0;
        case MSG_SIZE:
            WM_Size(window, wparam, lparam);
            return 0;
        case MSG_PAINT:
            WM_Paint(window, draw_width, draw_height);
            return 0;
        case MSG_CLOSE:
            if (wparam == CLOSE_AFTER_SAVE)
                close_after_save(window);
            else
                WM_Close(window);
            return 0;
        case MSG_SYS_COLOR_CHANGE:
            redraw_after_command(window);
            return 0;
        case MSG_NOTIFY:
            return WM_Notify(window, wparam, reinterpret_cast<const notify_header*>(lparam));
        case MSG_KEY_DOWN:
            WM_KeyDown(window, static_cast<unsigned>(wparam));
            return 0;
        case MSG_CHAR:
            return WM_Char(window, static_cast<int>(wparam), lparam);
        case MSG_COMMAND:
            WM_Command(window, message, wparam, lparam);
            return 0;
        case MSG_MENU_SELECT:
            menu_help(window, wparam, lparam);
            return 0;
        case MSG_VSCROLL:
            WM_VScroll(window, wparam, lparam);
            return 0;
        case MSG_HSCROLL:
            WM_HScroll(window, wparam, lparam);
            return 0;
        case MSG_MOUSE_WHEEL:
            WM_MouseWheel(window, wparam, lparam);
            return 0;
        case MSG_MOUSE_MOVE:
            WM_MouseMove(window, lparam);
            return 0;
        case MSG_LBUTTON_DOWN:
            shift_click ? WM_RButtonDown(window, lparam) : WM_LButtonDown(window, lparam);
            return 0;
        case MSG_LBUTTON_UP:
            shift_click ? WM_RButtonUp(window, lparam) : WM_LButtonUp(window, lparam);
            return 0;
        case MSG_RBUTTON_DOWN:
            WM_RButtonDown(window, lparam);
            return 0;
        case MSG_RBUTTON_UP:
            WM_RButtonUp(window, lparam);
            return 0;
        case MSG_LBUTTON_DBLCLK:
            shift_click ? WM_RButtonDblClk(window, wparam, lparam) : WM_LButtonDblClk(window, wparam, lparam);
            return 0;
        case MSG_RBUTTON_DBLCLK:
            WM_RButtonDblClk(window, wparam, lparam);
            return 0;
        case MSG_MBUTTON_DOWN:
            WM_MButtonDown(window, wparam, lparam);
            return 0;
        default:
            return def_window_proc(window, message, wparam, lparam);
    }
}

void idle_step(HWND window) {
    if (link_running)
        link_feed(window);
    else if (macro_running)
        run_macro_line(window);
    else
        draw_stale_command_line(window);
    if (batch_run && !is_macro_or_link_running() && !has_pending(window) && is_window(window))
        end_batch_run(window);
}

namespace {

// A dialog or chooser that a batch run meets has nobody to answer it: the headless layer cancels
// it, and the run stops at the line, statement or key that asked instead of going on without it.
void fail_on_unanswered_dialog(const std::string& what) {
    if (is_macro_or_link_running()) dialog_unanswered(what);
}

}  // namespace

void start_batch_run(HWND window) {
    batch_run = true;
    headless::on_unscripted_dialog(fail_on_unanswered_dialog);
    fft_plan_quick_only(true);
    batch_macro_ran = macro_running != 0 || last_macro_outcome() != macro_outcome::unopened;
    if (!is_macro_or_link_running()) end_batch_run(window);
}

// 0: the macro ran to its end; 2: it could not be started at all (a usage error); 1: it stopped.
int batch_exit_code(bool macro_ran) {
    if (last_macro_outcome() == macro_outcome::completed) return BATCH_EXIT_DONE;
    if (!macro_ran) return BATCH_EXIT_USAGE;
    return BATCH_EXIT_FAILED;
}

void end_batch_run(HWND window) {
    batch_run = false;
    headless::on_unscripted_dialog(nullptr);
    fft_plan_quick_only(false);
    program_exit_code = batch_exit_code(batch_macro_ran);
    destroy_window(window);
}

void WM_KeyDown(HWND window, unsigned vkey) {
    if (update_key_states(vkey) != 0) return;
    switch (vkey) {
        case VKEY_PAGE_UP:
            return key_page(window, -1);
        case VKEY_PAGE_DOWN:
            return key_page(window, 1);
        case VKEY_HOME:
            return send_scroll(window, MSG_VSCROLL, SCROLL_TOP);
        case VKEY_END:
            return send_scroll(window, MSG_VSCROLL, SCROLL_BOTTOM);
        case VKEY_UP:
            return key_up(window);
        case VKEY_DOWN:
            return key_down(window);
        case VKEY_LEFT:
            return key_sideways(window, -1);
        case VKEY_RIGHT:
            return key_sideways(window, 1);
        default:
            if (vkey >= VKEY_F1 && vkey <= VKEY_F12)
                function_key(window, static_cast<int>(vkey - VKEY_F1) + 1);
    }
}

void WM_Close(HWND window) {
    if (data_modified == 0) return destroy_window(window);
    if (batch_run) return close_batch_run_with_changes(window);
    const int answer = ask_save_changes(window, fileA_title);
    if (answer == ID_NO) return destroy_window(window);
    batch_close = closing_in_batch();
    if (answer == ID_YES) {
        // A user closes again once the save has run; a batch run has nobody to do that.
        if (batch_close) post_message(window, MSG_CLOSE, CLOSE_AFTER_SAVE);
    } else if (batch_close) {
        end_unsaved(window);
    }
}

void close_after_save(HWND window) {
    if (data_modified == 0)
        destroy_window(window);
    else if (batch_close)
        end_unsaved(window);
}

void WM_Destroy(HWND window) {
    if (!end_open_print_job()) program_exit_code = BATCH_EXIT_FAILED;
    set_erase_color(window, 255, 255, 255);
    delete_undo_files();
    free_molecule_list();
    delete_all_PPM_lines();
    free_data_set();
    release_lists(window);
    const bool debug = get_debug_messages() != 0;
    debug_box(debug, "Cleared LF and DP lists.");
    free_quick_display();
    debug_box(debug, "Released Quick Display memory.");
    for (size_t place = 0; place < std::size(REPORTING_RELEASES); ++place) {
        const reporting_release r = row_at<REPORTING_RELEASES>(place);
        if (r.release(window) != 0) debug_box(debug, r.text);
    }
    destroy_menus(debug);
    release_drawing_objects(debug);
    // A macro or link that closed the window types no further into it.
    stop_macro();
    link_running = 0;
    post_quit(program_exit_code);
    program_exit_code = 0;
    batch_run = batch_close = batch_macro_ran = false;
    if (exit_windows) log_off_user();
    if (hWndMain == window) hWndMain = nullptr;
    // The bars go with the window. A handle kept after that could name a window of the next
    // program in the same process (the memory is reused), which its start would then destroy.
    hWndStatus = nullptr;
    hWndTB = nullptr;
}

void reset_main_window_state() {
    exit_windows = 0;
    batch_run = batch_macro_ran = batch_close = false;
    program_exit_code = 0;
}
