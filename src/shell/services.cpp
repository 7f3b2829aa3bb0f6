// The program's user services (data/user_services.h) over the platform layer: message boxes and
// choosers, the status bar, the command line's replies (key_dispatch.cpp), the redraw after a
// command (links.cpp), the display's wait cursor, the window title (message_boxes.cpp).
#include "shell/services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/buffers.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "data/shell_hooks.h"
#include "data/view_range.h"
#include "display/display.h"
#include "display/inserts.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/ns_display.h"
#include "display/pens.h"
#include "display/shift_search_display.h"
#include "display/text_metrics.h"
#include "display/window_text_hooks.h"
#include "platform/choosers.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/menu_ids.h"
#include "shell/file_stepping_commands.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/message_boxes.h"
#include "shell/mouse.h"
#include "shell/parameter_dialogs.h"
#include "shell/startup.h"
#include "shell/subroutines.h"
#include "shell/toolbar.h"
#include "simulation/ns_mode.h"

// The program's style and answer values are the platform's.
constexpr bool same(unsigned a, unsigned b) {
    // Both arguments convert to unsigned, so constants declared with different integer or enum
    // types compare by value.
    return a == b;
}
// message_box passes the style on untranslated, so a value that differs between the two sets has
// to stop the build.
static_assert(same(MB_OK_ONLY, BOX_OK) && same(MB_OK_CANCEL, BOX_OK_CANCEL) &&
              same(MB_YES_NO_CANCEL, BOX_YES_NO_CANCEL) && same(MB_YES_NO, BOX_YES_NO) &&
              same(MB_ICON_STOP, BOX_ICON_STOP) && same(MB_ICON_QUESTION, BOX_ICON_QUESTION) &&
              same(MB_ICON_WARNING, BOX_ICON_WARNING) && same(MB_ICON_INFORMATION, BOX_ICON_INFORMATION));
// The answer of a box is likewise returned to the program unchanged.
static_assert(same(ID_OK, BOX_ANSWER_OK) && same(ID_CANCEL, BOX_ANSWER_CANCEL) &&
              same(ID_YES, BOX_ANSWER_YES) && same(ID_NO, BOX_ANSWER_NO));
// show_file_dialog copies the request's flags into the chooser as they are, which is right only
// while these bits agree.
static_assert(same(FILE_DIALOG_OVERWRITE_PROMPT, FILE_CHOOSER_OVERWRITE_PROMPT) &&
              same(FILE_DIALOG_HIDE_READ_ONLY, FILE_CHOOSER_HIDE_READ_ONLY) &&
              same(FILE_DIALOG_PATH_MUST_EXIST, FILE_CHOOSER_PATH_MUST_EXIST) &&
              same(FILE_DIALOG_FILE_MUST_EXIST, FILE_CHOOSER_FILE_MUST_EXIST));

namespace {

// The window a box without an owner belongs to: the one with the focus, else the main window.
HWND active_window() {
    HWND focus = get_focus();
    return focus ? focus : hWndMain;
}

// Implements the service interface that the rest of the program calls, mostly by forwarding to the
// platform and to other shell functions. It has no fields of its own; window handles and the
// default caption come from shell globals.
struct shell_user_services final : user_services {
    HWND main_window() override { return hWndMain; }

    int message_box(HWND owner, const char* text, const char* box_caption, unsigned style) override {
        // Null arguments have defaults here: the owner becomes the active window, the text an
        // empty string and the title the global `caption`.
        return message_box_show(owner ? owner : active_window(), text ? text : "",
                                box_caption ? box_caption : caption, style);
    }

    void message_beep(unsigned kind) override { beep(kind); }
    void to_command_line(const char* text) override { append_reply(text); }

    // Without a status bar nothing is written; the part number counts as a 16-bit value.
    void to_status_bar(int part, const char* text) override {
        if (!hWndStatus) return;
        set_status_text(hWndStatus, static_cast<int16_t>(part), text ? text : "");
    }

    void redraw_after_command(HWND window) override {
        // The mark is set before the redraw is requested, so even a redraw that runs at once finds
        // the extremes stale.
        mark_slices_extremes_stale();
        redraw_when_allowed(window);
    }
    void begin_wait_cursor() override { show_wait_cursor(); }
    void end_wait_cursor() override { restore_cursor_after_wait(); }
    bool abort_key_pressed() override { return poll_abort_key(); }
    bool key_down(unsigned vkey) override { return is_key_down(vkey); }
    void show_transient_text(HWND window, const char* text, int milliseconds) override;
    void set_window_title(HWND window, const char* file_title) override {
        show_window_title(window, file_title);
    }
    int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name,
                         int* error) override;
};

// A line of text drawn on the window outside the paint handler, in the window's own font at the
// foot of the first text line below the tool bar, over the display's background. Headless runs
// draw it and do not pause.
void shell_user_services::show_transient_text(HWND window, const char* text, int milliseconds) {
    // Without a device context only the drawing is skipped; the window is still shown and the
    // pause still kept. The context lives in this block, so it is released before the pause
    // begins.
    if (auto dc = get_window_dc(window)) {
        // With bottom alignment the y passed to text_out is the foot of the text: a tool bar of 30
        // and a line height of 16 put it at 46.
        dc->set_text_align(TA_LEFT | TA_BOTTOM);
        dc->set_bk_color(get_background_color());
        dc->set_bk_mode(TRANSPARENT);
        dc->set_text_color(RGB(0, 0, 0));
        dc->text_out(10, toolbar_height + line_height, text ? text : "");
    }
    show_window_now(window);
    if (!headless::is_headless()) sleep_milliseconds(milliseconds);
}

// The file dialog of the data model over the platform's file choosers.
int shell_user_services::show_file_dialog(HWND owner, const file_dialog_request& request, char* path,
                                          char* name, int* error) {
    file_chooser chooser;
    // A null title or folder leaves the chooser's own default in place.
    if (request.title) chooser.title = request.title;
    for (int i = 0; i < request.filter_count; ++i)
        chooser.filters.push_back({request.filters[i].description, request.filters[i].patterns});
    chooser.filter_index = request.filter_index;
    if (request.folder) chooser.initial_dir = request.folder;
    // `path` serves both ways: on entry it must hold a terminated string, the proposed file, and
    // after a choice it receives the result.
    chooser.file = path;
    chooser.flags = request.flags;
    chooser.max_path = PATH_SIZE;
    const bool chosen =
        request.save ? run_save_file_chooser(owner, chooser) : run_open_file_chooser(owner, chooser);
    // `error` may be null. A choice reports 0; otherwise the chooser's last error code goes out
    // beside the return value 0.
    if (error) *error = chosen ? 0 : last_chooser_error();
    if (!chosen) return 0;
    // Reached only after a choice, so a dismissed dialog leaves both buffers as they were. Each
    // must have room for PATH_SIZE bytes; a longer result is cut to PATH_SIZE - 1 characters and
    // terminated.
    std::snprintf(path, PATH_SIZE, "%s", chooser.file.c_str());
    std::snprintf(name, PATH_SIZE, "%s", chooser.file_title.c_str());
    return 1;
}

// The peak-label options' check marks: on the DP menu, and "Show Peak Labels" on the main menu.
void mark_peak_menu_item(peak_menu_mark mark, int on) {
    static const struct {
        peak_menu_mark mark;
        int id;
    } ITEMS[] = {
        {peak_menu_mark::labels_on, IDM_DP_LABELS_ON},
        {peak_menu_mark::labels_at_top, IDM_DP_LABELS_AT_TOP},
        {peak_menu_mark::snap_to_peak, IDM_DP_SNAP_TO_PEAK},
        {peak_menu_mark::info_label, IDM_DP_INFO_LABEL},
        {peak_menu_mark::labels_in_hz, IDM_DP_LABELS_IN_HZ},
    };
    // Finds the DP menu item that belongs to the mark; a mark without a row in the table changes
    // nothing there.
    for (const auto& item : ITEMS)
        if (item.mark == mark) check_menu_item(hMenu_DP, item.id, on != 0);
    // This option is shown on two menus, so both marks are set in the same call and cannot
    // disagree.
    if (mark == peak_menu_mark::labels_on) check_menu_item(hMainMenu, IDM_SHOW_PEAK_LABELS, on != 0);
}
}  // namespace

user_services& shell_services() {
    // Built on the first call and kept until the program ends, so the pointer given to
    // install_user_services stays valid.
    static shell_user_services services;
    return services;
}

// Connects the data, analysis, display and simulation code to the shell: those parts call back
// through the functions installed here to reach menus, dialogs and the tool bar. The user services
// go in first, then the shell hooks, then the installers of single windows, sections and menu
// marks.
void install_shell_services() {
    install_user_services(&shell_services());
    // Filled completely before install_shell_hooks receives it; a new hook has to be assigned
    // above that call.
    shell_hooks hooks;
    hooks.end_link = shell_end_link;
    hooks.exit_all_subroutines = shell_exit_all_subroutines;
    hooks.set_mode_menu = shell_set_mode_menu;
    hooks.restore_main_menu = shell_restore_main_menu;
    hooks.open_phase_dialog = open_ProcessBox_on_phases;
    hooks.hide_toolbar = hide_toolbar;
    hooks.restore_toolbar = restore_toolbar;
    // macro_running is tested when a note arrives, not at installation. Outside a macro the note
    // is dropped.
    hooks.note_in_batch = [](const char* text) {
        if (macro_running) report_in_macro(text);
    };
    install_shell_hooks(hooks);
    install_PH_window();
    install_display_window_text();
    install_NS_dialogs();
    install_molecule_window();
    install_shift_search_window();
    // The lambda reduces what new_file_dialog returns to its result() value, the form this hook
    // passes back.
    set_NS_new_data_dialog([](HWND window) { return new_file_dialog(window, "FN").result(); });
    install_peak_menu_hook(mark_peak_menu_item);
    install_peak_list_section();
    install_notes_section();
    install_inserts_section();
    install_Meta_objects();
    // hMainMenu is a global read at each call, so the mark goes to whichever menu the handle names
    // at that moment. The two menu lambdas below work the same way.
    install_show_integrals_mark([](int on) { check_menu_item(hMainMenu, IDM_SHOW_INTEGRALS, on != 0); });
    install_integral_sections();
    install_LF_calc_spectrum_source();
    install_buffer_sections(get_real_color);
    install_dual_display_mark([](int on) { check_menu_item(hMainMenu, IDM_DUAL_DISPLAY, on != 0); });
    install_buffers_outside_mark([](int on) { check_menu_item(hMenu_BU, IDM_BU_BUFFERS_OUTSIDE, on != 0); });
}
