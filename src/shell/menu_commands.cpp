/*
 * Turns a command id into work. WM_Command looks the id up first among the direct actions,
 * functions that run at once, and then among the key rows, whose characters go to the window as
 * typed keys; an id in neither place is left to def_window_proc. The direct actions are written as
 * one list of function pointers, which is turned at compile time into a table of ids and step
 * numbers. The last functions load menus and accelerators, and keep a set of resource numbers that
 * are reported as missing.
 */
#include "shell/menu_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <set>

#include "analysis/line_fit_work.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/open_file.h"
#include "data/save.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/buffer_display.h"
#include "display/geometry.h"
#include "display/metafiles.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/zoom.h"
#include "processing/convolution_filter.h"
#include "resources/menus.h"
#include "shell/command_outcome.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/parameter_dialogs.h"
#include "shell/startup.h"
#include "shell/subroutines.h"
#include "shell/system_commands.h"

namespace {

// Held inside a function, so the set is made on first use. It stays empty until withhold_resource
// adds a number.
std::set<int>& withheld_resources() {
    static std::set<int> ids;
    return ids;
}

// Queues the characters in order and returns before they are handled. The cast keeps a character
// above 127 from turning negative on its way into wparam.
void post_chars(HWND window, const char* chars) {
    for (const char* c = chars; *c; ++c) post_message(window, MSG_CHAR, static_cast<unsigned char>(*c), 0);
}

// Unlike post_chars, each character has been handled when this returns, so it also overtakes keys
// that still wait in the queue.
void send_chars(HWND window, const char* chars) {
    for (const char* c = chars; *c; ++c) send_message(window, MSG_CHAR, static_cast<unsigned char>(*c), 0);
}

void type_command(HWND window, const char* letters) {
    post_chars(window, letters);
    post_enter(window);
}

void redraw(HWND window) {
    redraw_after_command(window);
}

// ---- Toggles with check marks -----------------------------------------------------------------------

void toggle_checked(int16_t& flag, int id) {
    // A flag with a value other than 0 counts as on and becomes 0. The check mark is set from the
    // new value, so menu and flag cannot disagree.
    flag = flag ? 0 : 1;
    check_menu_item(hMainMenu, id, flag != 0);
}

// A menu command that could not do its work is told as a key is: a beep, its box or reason. A
// dialog the user cancelled is the user's choice.
void told(HWND window, const outcome& o) {
    if (o.end() != ending::cancelled) report_key_outcome(window, o);
}

// ---- Printing and metafiles ---------------------------------------------------------------------------

void print_and_redraw(HWND window) {
    // The outcome is kept until the redraw has been asked for, so the report of a failure comes
    // last.
    const outcome printed = do_print(window);
    redraw(window);
    told(window, printed);
}

// A file name from the save dialog, then the metafile writer with it.
void metafile_to_file(HWND window, int (*writer)(HWND, const char*, int), int variant) {
    // The writer runs only when the dialog gave a file, and gets the full path; the bare name is
    // not passed on. In the table below, variant 1 selects the placeable form of save_metafile and
    // the printer form of write_enhanced_metafile.
    char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
    if (save_file_dialog(window, path, name)) writer(window, path, variant);
}

void page_setup(HWND window) {
    // The pens are made again after the dialog and before the redraw, so that the redraw already
    // uses them. create_pens gets 1 for a display that is not mono.
    page_setup_dialog(window);
    create_pens(is_display_mono() == 0 ? 1 : 0);
    redraw(window);
}

// ---- Sub-routines, views and lists --------------------------------------------------------------------

// Link and DD start a sub-routine of their own: refused while one is active.
void type_unless_subroutine(HWND window, const char* letters) {
    // Tested before anything is queued: letters once posted would arrive as keys while the other
    // sub-routine is still active.
    if (is_subroutine_active() == 1) {
        message_beep(0);
        warning_box(SUBROUTINE_ACTIVE_TEXT);
        return;
    }
    type_command(window, letters);
}

// In the 2D display the first letter alone switches between its contour and intensity forms.
void plot_2D(HWND window, const char* letters) {
    if (is_2D_display()) {
        // post_chars needs a terminated string, hence the second element. "CP" posts C alone here,
        // and no Enter follows.
        const char first[2] = {letters[0], '\0'};
        post_chars(window, first);
    } else {
        type_command(window, letters);
    }
}

// Switches a flag that is reached only through its get and set functions; a value other than 0
// counts as on. It asks for no redraw, so an action whose flag shows in the display does that
// itself.
void switch_flag(int (*get)(), void (*set)(int)) {
    set(get() ? 0 : 1);
}

// The callers pass 3 for the zoom region and 1 for the full spectrum.
void set_layout(HWND window, int layout) {
    show.display_layout = layout;
    redraw(window);
}

// The projection is loaded before it is switched on, and the menu is checked after that, so that
// both the check marks and the redraw see the finished state.
void edge_projection(HWND window, projection_edge edge) {
    load_edge_projection(window, edge, nullptr);
    show_edge_projection(edge, 1);
    check_projection_menu();
    redraw(window);
}

void toggle_clip(HWND window, void (*toggle)()) {
    toggle();
    redraw(window);
}

// The data table's CLEAR and CLIP words need Enter mode: two-letter mode is switched off for the
// line and on again after it (so it is on afterwards whatever it was before).
void data_table_command(HWND window, const char* line) {
    // In two-letter mode the window gets 2F, the line, Enter, 2N, Enter. 2F needs no Enter because
    // its second letter runs it; by the time 2N arrives Enter mode is on, so it needs one. In
    // Enter mode the 2F is left out.
    if (get_two_letter_mode()) post_chars(window, "2F");
    post_chars(window, line);
    post_chars(window, "\r2N\r");
}

// An id that acts at once, as written: its action by pointer. The program keeps the table made from
// it (direct_action: the action by its number in DIRECT_STEPS, called through call_form).
struct written_direct_action {
    int id;
    form_ref<void (*)(HWND window)> act;
};

// The one place to add an action that runs at once. The order of the rows is free, as the lookup
// goes through them one by one, but of two rows with the same id only the first is found. An id
// listed here wins over a key row of the same id. The lambdas must capture nothing, or they could
// not become plain function pointers.
constexpr written_direct_action WRITTEN_DIRECT_ACTIONS[] = {
    {IDM_ABOUT, [](HWND w) { show_about_box(w); }},
    {IDM_AUTO_TAILER_READ, [](HWND) { toggle_checked(auto_tailer_read, IDM_AUTO_TAILER_READ); }},
    {IDM_AUTO_TAILER_OVERWRITE,
     [](HWND) { toggle_checked(auto_tailer_overwrite, IDM_AUTO_TAILER_OVERWRITE); }},
    {IDM_HELPER_WINDOWS, [](HWND) { toggle_checked(helper_windows, IDM_HELPER_WINDOWS); }},
    // Printing.
    {IDM_BU_PRINT, print_and_redraw},
    {IDM_DR_PRINT, print_and_redraw},
    {IDM_LF_PRINT, print_and_redraw},
    {IDM_NS_PRINT, print_and_redraw},
    {IDM_SP_PRINT, print_and_redraw},
    {IDM_ZO_PRINT, print_and_redraw},
    {IDM_VW_PRINT, print_and_redraw},
    {IDM_ID_PRINT,
     [](HWND w) {
         const outcome printed = do_print(w);
         // In the 2D display no redraw follows the print, just as for IDM_IP_PRINT below.
         if (!is_2D_display()) redraw(w);
         told(w, printed);
     }},
    {IDM_IP_PRINT, [](HWND w) { told(w, do_print(w)); }},
    {IDM_PAGE_SETUP, page_setup},
    {IDM_PRINTER_DIALOG, [](HWND w) { told(w, print_setup(w)); }},
    {IDM_PRINTER_SETUP, [](HWND w) { told(w, get_printer_dc(w)); }},
    // Help.
    {IDM_HELP_FILE_FORMAT,
     [](HWND w) { get_html_help() ? help_on_subroutine(w, 3) : help_on_key(w, "CDFF"); }},
    {IDM_TECHNICAL_SUPPORT,
     [](HWND w) { get_html_help() ? help_on_subroutine(w, 13) : help_on_key(w, "Technical Support"); }},
    {IDM_SUBROUTINE_HELP, [](HWND w) { help_on_subroutine(w, 0); }},
    {IDM_HELP_CONTENTS, [](HWND w) { help_contents(w); }},
    // Convolution filters.
    {IDM_GET_CONVOLUTION, [](HWND w) { get_convolution_filter(w); }},
    {IDM_SAVE_CONVOLUTION, [](HWND w) { save_convolution_filter(w); }},
    // Copies of the display.
    {IDM_COPY_BITMAP_MONO, [](HWND w) { bitmap_to_clipboard(w, clipboard_copy_area(), true); }},
    {IDM_WMF_TO_CLIPBOARD, [](HWND w) { save_metafile(w, nullptr, 0); }},
    {IDM_EMF_TO_CLIPBOARD, [](HWND w) { write_enhanced_metafile(w, nullptr, 0); }},
    {IDM_PRINTER_EMF_TO_CLIPBOARD, [](HWND w) { write_enhanced_metafile(w, nullptr, 1); }},
    {IDM_WMF_TO_FILE, [](HWND w) { metafile_to_file(w, save_metafile, 0); }},
    {IDM_PLACEABLE_WMF_TO_FILE, [](HWND w) { metafile_to_file(w, save_metafile, 1); }},
    {IDM_EMF_TO_FILE, [](HWND w) { metafile_to_file(w, write_enhanced_metafile, 0); }},
    {IDM_PRINTER_EMF_TO_FILE, [](HWND w) { metafile_to_file(w, write_enhanced_metafile, 1); }},
    // 2D display.
    {IDM_CONTOUR_PLOT, [](HWND w) { plot_2D(w, "CP"); }},
    {IDM_INTENSITY_PLOT, [](HWND w) { plot_2D(w, "IP"); }},
    {IDM_IP_CLIP_BOTTOM, [](HWND w) { toggle_clip(w, toggle_clip_bottom_projection); }},
    {IDM_IP_CLIP_LEFT, [](HWND w) { toggle_clip(w, toggle_clip_left_projection); }},
    {IDM_IP_CLIP_RIGHT, [](HWND w) { toggle_clip(w, toggle_clip_right_projection); }},
    {IDM_IP_CLIP_TOP, [](HWND w) { toggle_clip(w, toggle_clip_top_projection); }},
    {IDM_IP_DISPLAY_PARAMETERS, [](HWND w) { IP_display_dialog(w); }},
    {IDM_IP_PICK_BOTTOM, [](HWND w) { edge_projection(w, EDGE_BOTTOM); }},
    {IDM_IP_PICK_LEFT, [](HWND w) { edge_projection(w, EDGE_LEFT); }},
    {IDM_IP_PICK_RIGHT, [](HWND w) { edge_projection(w, EDGE_RIGHT); }},
    {IDM_IP_PICK_TOP, [](HWND w) { edge_projection(w, EDGE_TOP); }},
    // Peaks (DP).
    {IDM_DP_LABELS_IN_HZ,
     [](HWND w) {
         switch_flag(get_peak_labels_hz, set_peak_labels_hz);
         redraw(w);
     }},
    {IDM_DP_INFO_LABEL,
     [](HWND w) {
         switch_flag(get_peak_info_label, set_peak_info_label);
         redraw(w);
     }},
    {IDM_DP_LABELS_ON,
     [](HWND w) {
         switch_flag(get_peak_labels_on, set_peak_labels_on);
         redraw(w);
     }},
    {IDM_DP_LABELS_AT_TOP,
     [](HWND w) {
         switch_flag(get_DP_labels_at_top, set_DP_labels_at_top);
         redraw(w);
     }},
    {IDM_DP_SNAP_TO_PEAK, [](HWND) { switch_flag(get_DP_snap_to_peak, set_DP_snap_to_peak); }},
    // Views.
    {IDM_SHOW_ZOOM_REGION, [](HWND w) { set_layout(w, 3); }},
    {IDM_SHOW_FULL_SPECTRUM, [](HWND w) { set_layout(w, 1); }},
    {IDM_SHOW_INTEGRALS,
     [](HWND w) {
         switch_flag(get_show_integrals, set_show_integrals);
         redraw(w);
     }},
    {IDM_SHOW_PEAK_LABELS,
     [](HWND w) {
         // The same flag that IDM_DP_LABELS_ON switches, so either item undoes the other.
         switch_flag(get_peak_labels_on, set_peak_labels_on);
         redraw(w);
     }},
    {IDM_BU_BUFFERS_OUTSIDE, [](HWND) { toggle_buffers_outside_BU(); }},
    {IDM_ZOOM, [](HWND w) { ZO_active == 1 ? leave_zoom(w) : enter_zoom(w); }},
    // Line fitting.
    {IDM_LF_GET_LINES_FILE, [](HWND w) { told(w, read_LF_lines_file(w)); }},
    {IDM_LF_WRITE_LINES_FILE, [](HWND w) { told(w, write_LF_lines_file(w)); }},
    {IDM_LF_SAVE_SIMULATION, [](HWND w) { save_LF_simulation(w); }},
    // Dialogs and commands.
    {IDM_LINK, [](HWND w) { type_unless_subroutine(w, "LI"); }},
    {IDM_ENTER_DUAL_DISPLAY, [](HWND w) { type_unless_subroutine(w, "DD"); }},
    {IDM_NET_TIME,
     [](HWND w) {
         // Only the result 1 asks for a redraw.
         if (do_NetTime(w) == 1) redraw(w);
     }},
    {IDM_CONDITIONS,
     [](HWND w) {
         // The redraw follows however the dialog was closed, since its result is not looked at.
         open_ProcessBox(w);
         redraw(w);
     }},
    {IDM_DISPLAY_TYPE,
     [](HWND w) {
         open_DisplayBox(w);
         redraw(w);
     }},
    {IDM_EXIT, [](HWND w) { post_message(w, MSG_CLOSE); }},
    // The data table.
    {IDM_DATA_TABLE_CLEAR, [](HWND w) { data_table_command(w, "DT CLEAR"); }},
    {IDM_DATA_TABLE_CLIP, [](HWND w) { data_table_command(w, "DT CLIP"); }},
};

// The number of steps is a template argument and must be known at compile time, which is why the
// written list is constexpr.
constexpr auto DIRECT_STEPS = given_forms<count_given(&written_direct_action::act, WRITTEN_DIRECT_ACTIONS)>(
    &written_direct_action::act, WRITTEN_DIRECT_ACTIONS);

// One row of the table used at run time. Steps count from 1 while call_form counts from 0, so step
// 1 calls form 0; a row without an action would have no valid form to call.
struct direct_action {
    int id;
    unsigned short step;

    void act(HWND window) const { call_form<DIRECT_STEPS>(step - 1, window); }
};

// Row i takes its id and step from row i of the written list, so both have the same length and
// order and a new row there needs no change here.
constexpr auto DIRECT_ACTIONS = [] {
    std::array<direct_action, std::size(WRITTEN_DIRECT_ACTIONS)> actions{};
    for (size_t i = 0; i < actions.size(); ++i)
        actions[i] = {WRITTEN_DIRECT_ACTIONS[i].id,
                      form_number(WRITTEN_DIRECT_ACTIONS, &written_direct_action::act, i)};
    return actions;
}();

// Returns the first row with the id, or null. The row belongs to a constant table, so the pointer
// stays valid.
const direct_action* find_direct_action(int id) {
    const auto* a = std::find_if(std::begin(DIRECT_ACTIONS), std::end(DIRECT_ACTIONS),
                                 [id](const direct_action& d) { return d.id == id; });
    return a != std::end(DIRECT_ACTIONS) ? a : nullptr;
}

}  // namespace

// ---- Commands ---------------------------------------------------------------------------------------

msg_result WM_Command(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    // The high word, which tells where the command came from, is dropped: a menu item and an
    // accelerator with the same id act alike.
    const int id = static_cast<int>(param_low_unsigned(wparam));
    if (const direct_action* a = find_direct_action(id)) {
        a->act(window);
        return 0;
    }
    const menu_keys_row* row = find_menu_keys_row(id);
    // The message is passed on unchanged, and here the result is that of the default handler.
    if (!row) return def_window_proc(window, message, wparam, lparam);
    switch (row->kind) {
        case MENU_TYPES:
            type_command(window, row->chars);
            break;
        case MENU_KEYS:
            post_chars(window, row->chars);
            break;
        case MENU_KEYS_REDRAW:
            // The characters are only queued at this point, so the redraw is asked for before they
            // have been handled.
            post_chars(window, row->chars);
            redraw(window);
            break;
        case MENU_SENDS:
            // The one kind whose keys have taken effect when this handler returns.
            send_chars(window, row->chars);
            break;
    }
    return 0;
}

// Asks the same two tables as WM_Command and must stay in step with it: a further kind of action
// there needs a test here.
bool has_menu_action(int id) {
    return find_direct_action(id) || find_menu_keys_row(id);
}

void post_enter(HWND window) {
    if (get_two_letter_mode() == 0) post_message(window, MSG_CHAR, '\r', 0);
}

// ---- Resources --------------------------------------------------------------------------------------

HMENU load_menu_resource(int id) {
    // A withheld number gives the same null as an unknown one, so callers need only one test.
    const menu_resource* r = withheld_resources().count(id) ? nullptr : find_menu_resource(id);
    return r ? load_menu(r->name, r->entries, r->count) : nullptr;
}

// The menu keeps the name it was asked by.
HMENU load_menu_resource(const char* name) {
    // The withheld set holds numbers only and is not asked here.
    const menu_resource* r = find_menu_resource(name);
    return r ? load_menu(name, r->entries, r->count) : nullptr;
}

const accelerator_table* load_accelerator_resource(int id) {
    return withheld_resources().count(id) ? nullptr : find_accelerator_resource(id);
}

// The numbers form a set: withholding one twice still takes a single release, and releasing one
// that was not withheld does nothing.
void withhold_resource(int id, bool withheld) {
    if (withheld)
        withheld_resources().insert(id);
    else
        withheld_resources().erase(id);
}
