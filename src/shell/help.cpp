/*
 * Opens pages of the manual, runs the About box and the window-size dialog, and steps the vertical
 * scale. Help requests are reduced to a page name, mostly by a lookup in HELP_TOPICS, and end in
 * open_manual_page, which builds the path and reports a failure. The flag use_html_help matters
 * only for a request with context 0 while no sub-routine is active. The window-size dialog edits
 * the shared size directly, and do_window_size applies it to the window after OK.
 */
#include "shell/help.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "analysis/relaxation.h"
#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/dr_display.h"
#include "display/ip_levels.h"
#include "display/meta_objects.h"
#include "display/peak_labels.h"
#include "display/stacked_plot.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window.h"
#include "processing/fit_baseline.h"
#include "resources/dialogs_help.h"
#include "shell/about.h"
#include "shell/startup.h"
#include "simulation/ns_mode.h"

int16_t use_html_help = 0;
int window_size_x = 0, window_size_y = 0;
int do_pp_with_m = 0;

namespace {

// ---- Help topics of the sub-routines ----------------------------------------------------------------

int never_active() {
    // Rows with this test are passed over by active_topic_page and are reached only by context or
    // keyword.
    return 0;
}

// One row serves three lookups: by active test, by context and by keyword. Each lookup stops at
// its first match, so a context or keyword used twice would hide the later row.
struct help_topic {
    int (*active)();      // never_active: a page that no sub-routine opens
    int html_context;     // the page's context number in the HTML help road
    const char* keyword;  // the page's keyword in the help-file road (help_on_key)
    const char* page;     // the manual's page, beside its start page
};
// The first active one gives the topic.
constexpr help_topic HELP_TOPICS[] = {
    {[] { return is_2D_display(); }, 1, "2D display", "display_2d.html"},
    {[] { return is_AS_active(); }, 2, "Add / Subtract", "add_subtract.html"},
    {[] { return is_DP_active(); }, 4, "DP - Define Peaks", "define_peaks.html"},
    {[] { return is_DR_active(); }, 5, "DR - Display Relaxation data", "relaxation.html"},
    {[] { return is_FB_active(); }, 6, "FB - Fit Baseline", "baseline.html"},
    {[] { return get_LF_state(); }, 9, "LF - Line fitting", "line_fit.html"},
    {[] { return ID_active; }, 7, "ID - Integral display", "integrals.html"},
    {[] { return is_MO_mode(); }, 10, "Inset plots", "meta_objects.html"},
    {[] { return is_NS_active(); }, 12, "NS - NMR Simulation", "simulation.html"},
    {[] { return is_SP_mode(); }, 15, "SP - Stacked Plot", "stacked_plot.html"},
    {[] { return int(PH_active || PE_active); }, PHASE_HELP_CONTEXT, "PH - Phase", "phase.html"},
    {[] { return ZO_active; }, 16, "ZO - Zoom", "zoom.html"},
    {never_active, DATA_FILE_FORMAT_HELP_CONTEXT, "CDFF", "format.html"},
    {never_active, SUPPORT_HELP_CONTEXT, "Technical Support", "support.html"},
};

// Opens a page of the manual in the user's browser, the one the Browser key names (a batch run
// names the page on stderr instead); a page that is not there, or no program to show it, is said so.
void open_manual_page(const char* page) {
    char folder[PATH_SIZE] = "";
    // Only the folder of help_file is wanted. The page name is appended to it without a separator,
    // so the folder must already end in one.
    split_full_path(path_now(help_file), folder, nullptr, nullptr);
    const std::string file = std::string(folder) + (page ? page : MANUAL_START_PAGE);
    if (get_debug_messages()) warning_box(file.c_str());
    const help_shown shown = show_help_page(file.c_str(), "", path_now(browser_path));
    if (shown == help_shown::shown) return;
    char text[PATH_SIZE + 256];
    // Both texts hold exactly one %s, which takes the full path; a replacement text must keep to
    // that.
    std::snprintf(text, sizeof text, shown == help_shown::no_page ? MANUAL_MISSING_TEXT : NO_HELP_OPENER_TEXT,
                  file.c_str());
    warning_box(text);
}

// The page of the first topic whose sub-routine is active, or null.
const char* active_topic_page() {
    // Table order decides when several sub-routines are active: with the 2D display and zoom both
    // on, the 2D row comes first and display_2d.html is opened.
    for (size_t place = 0; place < std::size(HELP_TOPICS); ++place) {
        const help_topic t = row_at<HELP_TOPICS>(place);
        // The row is a local copy, but its page points to a string literal, so the pointer stays
        // valid after the return.
        if (t.active()) return t.page;
    }
    return nullptr;
}

// Context 7 gives integrals.html; a number that no row holds, such as 8, gives the start page.
const char* page_of_context(int context) {
    for (size_t place = 0; place < std::size(HELP_TOPICS); ++place) {
        const help_topic t = row_at<HELP_TOPICS>(place);
        if (t.html_context == context) return t.page;
    }
    return MANUAL_START_PAGE;
}

// ---- The window-size dialog -------------------------------------------------------------------------

struct window_size_copy {
    int x, y;
};

void show_number(HWND dialog, int id, int value) {
    set_dialog_text(dialog, id, std::to_string(value).c_str());
}

// Reads at most 80 characters. Text that does not start with a number counts as 0, and "640x" as
// 640.
int field_number(HWND dialog, int id) {
    char text[81] = "";
    get_dialog_text(dialog, id, text, sizeof text);
    return std::atoi(text);
}

void WINDOW_SIZE_proc(HWND dialog, const dialog_event& event) {
    // The copy belongs to do_window_size, whose frame outlives the dialog run.
    auto* copy = static_cast<window_size_copy*>(event.param ? event.param : dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            // A width of 0 or less means that no size was asked yet, and both sides are then
            // replaced. The copy is taken after this, so Cancel brings back the drawing size in
            // that case.
            if (window_size_x <= 0) {
                window_size_x = draw_width;
                window_size_y = draw_height;
            }
            *copy = {window_size_x, window_size_y};
            show_number(dialog, WINDOW_SIZE_X_FIELD, window_size_x);
            show_number(dialog, WINDOW_SIZE_Y_FIELD, window_size_y);
            set_dialog_focus(dialog, WINDOW_SIZE_X_FIELD, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // Each edit goes straight into the shared size, so a half-typed number is stored too
            // until the next edit or Cancel.
            if (event.id == WINDOW_SIZE_X_FIELD) window_size_x = field_number(dialog, event.id);
            if (event.id == WINDOW_SIZE_Y_FIELD) window_size_y = field_number(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            // Nothing is left to store here; the result 1 is what makes do_window_size move the
            // window.
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 1);
            if (event.id == DIALOG_ID_CANCEL) {
                window_size_x = copy->x;
                window_size_y = copy->y;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// Fills its two fields once at the start, and closes on OK or Cancel alike; show_about_box ignores
// the result.
void about_box_proc(HWND dialog, const dialog_event& event) {
    if (event.kind == DIALOG_INIT) {
        for (int field : {ABOUT_OS_FIELD, ABOUT_COMPILE_FIELD})
            set_dialog_text(dialog, field, about_box_text(field).c_str());
    } else if (event.kind == DIALOG_COMMAND && (event.id == DIALOG_ID_OK || event.id == DIALOG_ID_CANCEL)) {
        end_dialog(dialog, event.id);
    }
}

// ---- Scale steps ------------------------------------------------------------------------------------

void scale_step(HWND window, int change, unsigned scroll_code) {
    // While zoom is active the 2D display is treated like any other: the scroll bar moves and no
    // redraw is asked for here.
    const bool two_d = is_2D_display() && !ZO_active;
    if (two_d && is_right_button_down()) {
        // The trace is drawn at the same height before and after the change, first with the old
        // scale and then with the new one, so the order of these four steps matters.
        draw_slice_trace_at(window, click_y);
        show.vscale_scroll += change;
        // The scale is worked out afresh from the whole-number position, so a step up and a step
        // down cancel exactly. Position 0 gives 1.0, 5 gives about 1.035 and 100 gives 2.0.
        show.vscale = std::pow(2.0f, static_cast<float>(show.vscale_scroll) / 100.0f);
        draw_slice_trace_at(window, click_y);
        return;
    }
    // This road uses only the scroll code; `change` counts only for the slice trace. The message
    // goes out before the redraw, which follows in the 2D display.
    send_message(window, MSG_VSCROLL, make_word_pair(scroll_code, 0), 0);
    if (two_d) redraw_after_command(window);
}

}  // namespace

// ---- Help -------------------------------------------------------------------------------------------

int set_html_help(int flag) {
    const int code = get_os_version();
    // On a system with code 1 or less the flag is forced to 0, whatever was asked.
    use_html_help = code > 1 ? static_cast<int16_t>(flag) : 0;
    return code;
}

int16_t get_html_help() {
    return use_html_help;
}

outcome switch_html_help(HWND, const char*, int) {
    // The returned system code is dropped, so the command reports done even where the flag has to
    // stay 0.
    set_html_help(get_html_help() ? 0 : 1);
    return outcome::done();
}

// Built from the table, so a new row in HELP_TOPICS appears here by itself.
std::vector<std::string> help_pages() {
    std::vector<std::string> pages{MANUAL_START_PAGE, MANUAL_INDEX_PAGE};
    for (size_t place = 0; place < std::size(HELP_TOPICS); ++place)
        pages.emplace_back(row_at<HELP_TOPICS>(place).page);
    return pages;
}

void help_contents(HWND) {
    open_manual_page(MANUAL_START_PAGE);
}

void help_on_subroutine(HWND window, int context) {
    // Both roads give an active sub-routine its page; with none, the HTML road opens the start page
    // and the help-file road the index.
    const char* active = context == 0 ? active_topic_page() : nullptr;
    // An active sub-routine wins before use_html_help is looked at; a context other than 0 skips
    // this test altogether.
    if (active) return open_manual_page(active);
    if (context != 0 || use_html_help) return show_html_help(window, context);
    open_manual_page(MANUAL_INDEX_PAGE);
}

void help_on_key(HWND, const char* key) {
    for (size_t place = 0; place < std::size(HELP_TOPICS); ++place) {
        const help_topic t = row_at<HELP_TOPICS>(place);
        // The match is exact, including case: "ZO - Zoom" opens zoom.html, while "zoom" falls
        // through to the index, as a null key does.
        if (key && std::strcmp(key, t.keyword ? t.keyword : "") == 0) return open_manual_page(t.page);
    }
    open_manual_page(MANUAL_INDEX_PAGE);
}

void show_html_help(HWND, int context) {
    open_manual_page(context != 0 ? page_of_context(context) : MANUAL_START_PAGE);
}

// ---- About box --------------------------------------------------------------------------------------

void show_about_box(HWND window) {
    run_dialog(window, ABOUT_BOX, about_box_proc);
}

// ---- Window size ------------------------------------------------------------------------------------

outcome do_window_size(HWND window) {
    window_size_copy copy{};
    // Any result but 1 counts as cancelled, and the window is then neither moved nor shown.
    if (run_dialog(window, WINDOW_SIZE_DIALOG, WINDOW_SIZE_proc, &copy) != 1)
        return outcome::cancelled("WS: the window size was kept.");
    // An asked size of 800 by 600 is passed on as 801 by 601.
    move_window(window, 1, 1, window_size_x + 1, window_size_y + 1);
    show_window(window);
    return outcome::done();
}

// ---- Scale steps ------------------------------------------------------------------------------------

void scale_step_up(HWND window) {
    // Five hundredths of a doubling for the slice trace, so twenty such steps double its scale;
    // elsewhere one page of the scroll bar.
    scale_step(window, 5, SCROLL_PAGE_UP);
}
void scale_step_down(HWND window) {
    scale_step(window, -5, SCROLL_PAGE_DOWN);
}
void scale_fine_up(HWND window) {
    scale_step(window, 1, SCROLL_LINE_UP);
}
void scale_fine_down(HWND window) {
    scale_step(window, -1, SCROLL_LINE_DOWN);
}

// ---- Peak picking with MH ---------------------------------------------------------------------------

void set_DO_PP_WITH_M(int flag) {
    // Any flag other than 0 is stored as 1.
    do_pp_with_m = flag != 0 ? 1 : 0;
}
int get_DO_PP_WITH_M() {
    return do_pp_with_m;
}
