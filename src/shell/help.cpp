#include "shell/help.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "analysis/relaxation.h"
#include "data/cdff_header.h"
#include "data/dataset.h"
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
#include "processing/pending.h"
#include "resources/dialogs_help.h"
#include "shell/about.h"
#include "shell/startup.h"
#include "simulation/ns_mode.h"

int16_t use_html_help = 0;
int window_size_x = 0, window_size_y = 0;
int do_pp_with_m = 0;

namespace {

// ---- Help topics of the sub-routines ----------------------------------------------------------------

struct help_topic {
    int (*active)();
    int html_context;
    const char* keyword;  // null: no keyword of its own in the help file
};
// The first active one gives the topic.
const help_topic HELP_TOPICS[] = {
    {[] { return is_2D_display(); }, 1, nullptr},
    {[] { return is_AS_active(); }, 2, "Add / Subtract"},
    {[] { return is_DP_active(); }, 4, "DP - Define Peaks"},
    {[] { return is_DR_active(); }, 5, "DR - Display Relaxation data"},
    {[] { return is_FB_active(); }, 6, "FB - Fit Baseline"},
    {[] { return get_LF_state(); }, 9, "LF - Line fitting"},
    {[] { return ID_active; }, 7, "ID - Integral display"},
    {[] { return is_MO_mode(); }, 10, "Inset plots"},
    {[] { return is_NS_active(); }, 12, "NS - NMR Simulation"},
    {[] { return is_SP_mode(); }, 15, "SP - Stacked Plot"},
    {[] { return ZO_active; }, 16, "ZO - Zoom"},
};

void show_help(const char* file, const std::string& topic) {
    show_help_file(file, topic.c_str());
}

// ---- The window-size dialog -------------------------------------------------------------------------

struct window_size_copy {
    int x, y;
};

void show_number(HWND dialog, int id, int value) {
    set_dialog_text(dialog, id, std::to_string(value).c_str());
}

int field_number(HWND dialog, int id) {
    char text[81] = "";
    get_dialog_text(dialog, id, text, sizeof text);
    return std::atoi(text);
}

void WINDOW_SIZE_proc(HWND dialog, const dialog_event& event) {
    auto* copy = static_cast<window_size_copy*>(event.param ? event.param : dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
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
            if (event.id == WINDOW_SIZE_X_FIELD) window_size_x = field_number(dialog, event.id);
            if (event.id == WINDOW_SIZE_Y_FIELD) window_size_y = field_number(dialog, event.id);
            break;
        case DIALOG_COMMAND:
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
    const bool two_d = is_2D_display() && !ZO_active;
    if (two_d && is_right_button_down()) {
        draw_slice_trace_at(window, click_y);
        show.vscale_scroll += change;
        show.vscale = std::pow(2.0f, static_cast<float>(show.vscale_scroll) / 100.0f);
        draw_slice_trace_at(window, click_y);
        return;
    }
    send_message(window, MSG_VSCROLL, make_word_pair(scroll_code, 0), 0);
    if (two_d) redraw_after_command(window);
}

}  // namespace

// ---- Help -------------------------------------------------------------------------------------------

int set_html_help(int flag) {
    const int code = get_os_version();
    use_html_help = code > 1 ? static_cast<int16_t>(flag) : 0;
    return code;
}

int16_t get_html_help() {
    return use_html_help;
}

int switch_html_help(HWND, const char*, int) {
    set_html_help(get_html_help() ? 0 : 1);
    return 1;
}

void help_contents(HWND window) {
    if (use_html_help)
        show_html_help(window, 0);
    else
        show_help(help_file, "");
}

void help_on_subroutine(HWND window, int context) {
    if (use_html_help) {
        if (context == 0) {
            for (const help_topic& t : HELP_TOPICS)
                if (t.active()) {
                    context = t.html_context;
                    break;
                }
        }
        show_html_help(window, context);
        return;
    }
    for (const help_topic& t : HELP_TOPICS)
        if (t.keyword && t.active()) return help_on_key(window, t.keyword);
    show_help(help_file, HELP_INDEX_TOPIC);
}

void help_on_key(HWND, const char* key) {
    show_help(help_file, key ? key : "");
}

void show_html_help(HWND, int context) {
    char folder[PATH_SIZE] = "";
    split_full_path(help_file, folder, nullptr, nullptr);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s%s", folder, HTML_HELP_FILE);
    if (get_debug_messages()) warning_box(message_buffer);
    show_help(message_buffer, context != 0 ? "context " + std::to_string(context) : "");
}

// ---- About box --------------------------------------------------------------------------------------

void show_about_box(HWND window) {
    run_dialog(window, ABOUT_BOX, about_box_proc);
}

// ---- Window size ------------------------------------------------------------------------------------

int do_window_size(HWND window) {
    window_size_copy copy{};
    if (run_dialog(window, WINDOW_SIZE_DIALOG, WINDOW_SIZE_proc, &copy) != 1) return 0;
    move_window(window, 1, 1, window_size_x + 1, window_size_y + 1);
    show_window(window);
    return 1;
}

// ---- Scale steps ------------------------------------------------------------------------------------

void scale_step_up(HWND window) {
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
    do_pp_with_m = flag != 0 ? 1 : 0;
}
int get_DO_PP_WITH_M() {
    return do_pp_with_m;
}
