#include "shell/key_dispatch.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/undo.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/look.h"
#include "display/mapping.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "processing/phase.h"
#include "shell/command_table.h"
#include "shell/help.h"
#include "shell/interpreter.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/subroutines.h"
#include "shell/toolbar.h"
#include "shell/unanswered_dialogs.h"
#include "simulation/shim_model.h"

namespace {

// Display layouts of show.display_layout.
constexpr int REAL_PART_LAYOUT = 1;
constexpr int ZOOM_REGION_LAYOUT = 3;

constexpr int KEY_CTRL_Z = 26;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_LINE_FEED = 10;
constexpr int KEY_ENTER = 13;

// " ?" goes after a failed line shorter than this: at the second letter, and at Enter.
constexpr size_t FAILED_LINE_SHORT = 4;
constexpr size_t FAILED_ENTER_LINE_SHORT = 80;

size_t line_length() {
    return strnlen(command_line, COMMAND_LINE_SIZE - 1);
}

bool is_enter(int key) {
    return key == KEY_ENTER || key == KEY_LINE_FEED;
}

void redraw(HWND window) {
    redraw_after_command(window);
}

// ---- Control keys -------------------------------------------------------------------------------

// Ctrl+A: the axis unit of dimensions 1 and 2 steps through 0 (none) to 4 (mm).
void step_axis_unit(HWND window) {
    const int unit = headerA.axis_type[0];
    const int16_t next = static_cast<int16_t>(unit >= 4 || unit < 0 ? 0 : unit + 1);
    headerA.axis_type[0] = headerA.axis_type[1] = next;
    set_axis_warning_shown(0);
    redraw(window);
}

void toggle_clipboard_text(HWND window) {
    if (is_clipboard_text_on())
        clipboard_text_off(window);
    else
        clipboard_text_on(window);
    redraw(window);
}

// Ctrl+C: the LOOK text, else the drawing area without the command box (and without the
// integral scroll bar in ID).
void copy_window(HWND window) {
    if (is_LOOK_mode()) {
        if (!copy_LOOK_to_clipboard(window)) message_beep(0);
        return;
    }
    bitmap_to_clipboard(window, clipboard_copy_area(), false);
}

// A display flag on or off.
template <int (*get)(), void (*set)(int)>
void toggle(HWND window) {
    set(!get());
    redraw(window);
}

// Ctrl+E and Ctrl+F: the zoom region or the full real spectrum. Phasing keeps its own display.
void set_layout(HWND window, int layout) {
    if (ZO_active)
        zoom_dragging = 0;
    else if (is_PH_active()) {
        message_beep(0);
        return;
    }
    show.display_layout = layout;
    redraw(window);
}

void gridlines(HWND window) {
    toggle_gridlines();
    redraw(window);
}
void abort_everything(HWND window) {
    abort_all(window);
    redraw(window);
}

// Ctrl+Y: the tallest point fills the display height.
void scale_to_tallest(HWND window) {
    scale_to_point(window, find_tallest_point(window), 100.0f);
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
    redraw(window);
}

// "<" and ">": the shim simulator's sensitivity, the current buffer's size, else the display scale.
void scale_key(HWND window, bool up) {
    if (is_shim_sim_active()) {
        up ? increase_shim_sensitivity() : decrease_shim_sensitivity();
        redraw(window);
    } else if (is_BU_active()) {
        scale_current_buffer(window, up ? 1.03f : 0.97f);
    } else {
        up ? scale_step_up(window) : scale_step_down(window);
    }
}

struct control_key {
    int key;
    void (*act)(HWND window);
};
constexpr control_key CONTROL_KEYS[] = {
    {1, step_axis_unit},
    {2, toggle_clipboard_text},
    {3, copy_window},
    {4, toggle<get_show_points, set_show_points>},
    {5, [](HWND w) { set_layout(w, ZOOM_REGION_LAYOUT); }},
    {6, [](HWND w) { set_layout(w, REAL_PART_LAYOUT); }},
    {7, gridlines},
    {9, toggle<get_show_integrals, set_show_integrals>},
    {KEY_LINE_FEED, [](HWND w) { do_enter(w, KEY_LINE_FEED); }},
    {12, toggle<get_show_parameters, set_show_parameters>},
    {KEY_ENTER, [](HWND w) { do_enter(w, KEY_ENTER); }},
    {14, toggle<get_note_show, set_note_show>},
    {16, toggle<get_peak_labels_on, set_peak_labels_on>},
    {17, abort_everything},
    {20, toggle_toolbar},
    {25, scale_to_tallest},
    {'<', [](HWND w) { scale_key(w, false); }},
    {'>', [](HWND w) { scale_key(w, true); }},
};

// Where a key goes after the control-key step.
enum class key_route { done, subroutines, command_line };

key_route control_keys(HWND window, int key) {
    if (key == '^') return is_shim_sim_active() ? key_route::subroutines : key_route::command_line;
    for (size_t place = 0; place < std::size(CONTROL_KEYS); ++place) {
        const control_key c = row_at<CONTROL_KEYS>(place);
        if (c.key != key) continue;
        c.act(window);
        return key_route::done;
    }
    return key_route::subroutines;
}

// Keys in the making: a key a sub-routine takes may run a command that sends another key; the
// dialogs the run met belong to the outermost key.
int keys_in_hand = 0;

// Offers the key to the active sub-routines; a key one took is reported as it ended. A key that
// did its work while a dialog it showed was cancelled (nobody answers one in a batch run) ends so.
template <class offer>
bool subroutine_taken(HWND window, offer&& to_subroutines) {
    if (keys_in_hand == 0) forget_unanswered_dialog();
    ++keys_in_hand;
    const key_outcome k = to_subroutines(window);
    --keys_in_hand;
    if (!k.taken()) return false;
    // A dialog nobody could answer says more than the key's own ending, as for a command.
    outcome ended = keys_in_hand == 0 ? take_unanswered_dialog() : outcome::done();
    if (ended.ok()) ended = k.result();
    report_key_outcome(window, ended);
    return true;
}

// ---- The command line ---------------------------------------------------------------------------

void show_line() {
    to_status_bar(0, command_line);
}

void finish_line(HWND window) {
    keep_command_history();
    draw_command_line(window);
    first_key_latch = 0;
}

// The line as typed, without the prompt.
std::string typed_command() {
    return line_length() > 1 ? std::string(command_line + 1) : std::string();
}

// Runs the line on the command line. A dialog it showed that nobody could answer (in a batch run)
// ends it so, whatever the command made of the cancel.
outcome run_typed_line(HWND window) {
    forget_unanswered_dialog();
    const outcome given = interpret_command(window);
    const outcome unanswered = take_unanswered_dialog();
    return unanswered.ok() ? given : unanswered;
}

// Enter given to the active sub-routine, which leaves it. A line typed over the mode is not run by
// that Enter, and it does not wait on the command line for the next one: it goes, and the key ends
// refused with the line in its reason (which stops a macro whose line went astray), unless the
// mode's own ending says more.
key_outcome leave_subroutine(HWND window) {
    const std::string typed = first_key_latch != 0 ? typed_command() : std::string();
    const key_outcome k = subroutine_enter(window);
    if (!k.taken() || typed.find_first_not_of(' ') == std::string::npos) return k;
    set_command_line(">");
    first_key_latch = 0;
    draw_command_line(window);
    if (!k.result().ok()) return k;
    return outcome::refused(
        "Enter left the sub-routine: the line \"" + typed + "\" typed over it was not run.", told_by::status);
}

// Two-letter mode: the line runs as soon as its second character is typed.
void run_at_second_letter(HWND window) {
    std::string command = typed_command();
    const outcome o = run_typed_line(window);
    report_line_outcome(window, o, {std::move(command), FAILED_LINE_SHORT, true, true});
    finish_line(window);
}

// Headless, where nobody watches the line being typed, a link's key that does not end its line is
// not echoed when the link's next key is sure to come straight after it and to be echoed with the
// whole line: nothing waits in the queue, so the next turn types that key, and it is a plain
// character (or a blank, which goes to the line too) that no control key and no sub-routine
// takes. Each echo paints the whole command box, so the window ends as it would have.
bool echo_follows() {
    if (!headless::is_headless() || get_two_letter_mode() != 0 || !link_running || has_pending())
        return false;
    const char next = next_link_key();
    if (next < ' ' || next > '~') return false;
    if (next == ',' || next == ';' || next == '^' || next == '<' || next == '>') return false;
    return !any_subroutine_active();
}

void command_line_key(HWND window, int key) {
    if (key == KEY_CTRL_Z) {
        if (restore_undo(window)) redraw(window);
        return;
    }
    if (key == KEY_BACKSPACE) {
        command_line_backspace();
        draw_command_line(window);
        show_line();
        return;
    }
    if (first_key_latch == 0) {
        first_key_latch = static_cast<int16_t>(static_cast<signed char>(key));
        start_command_line(key);
        if (!echo_follows()) draw_command_line(window);
        show_line();
        return;
    }
    command_line_append(key);
    show_line();
    if (!echo_follows()) draw_command_line(window);
    if (get_two_letter_mode() == 1) run_at_second_letter(window);
}

}  // namespace

// ---- Keys -----------------------------------------------------------------------------------------

msg_result WM_Char(HWND window, int key, msg_lparam) {
    // After a first "^" every key but Enter goes to the line, so that "^" and a letter can be typed
    // as a control-key command; Enter still runs that line.
    if (first_key_latch == '^' && !is_enter(key)) {
        command_line_key(window, key);
        return 0;
    }
    switch (control_keys(window, key)) {
        case key_route::done:
            return 0;
        case key_route::command_line:
            command_line_key(window, key);
            return 0;
        case key_route::subroutines:
            break;
    }
    if (!subroutine_taken(window, [key](HWND w) { return subroutine_key(w, key); }))
        command_line_key(window, key);
    return 0;
}

void do_enter(HWND window, int key) {
    // A control-key form on the line ("^M", "^Z", "^[") runs first, as the key it names; the
    // active sub-routine sees that key, not this Enter.
    const char* line = get_command_line();
    const bool control_form = line[0] && line[1] == '^' && line[2] != '\0';
    if (!control_form && subroutine_taken(window, leave_subroutine)) return;
    if (get_two_letter_mode() == 1) {
        // A line of one letter (or none) cannot be a command here.
        if (first_key_latch != 0) message_beep(0);
        set_command_line(" ?");
        keep_command_history();
        log_command_line();
        draw_command_line(window);
        first_key_latch = 0;
    } else if (is_macro_or_link_running() && typed_command().find_first_not_of(' ') == std::string::npos) {
        // An empty command of a macro or link line (the second comma of "EM 1,,") is nothing to
        // run, not a command that failed.
        set_command_line(">");
        draw_command_line(window);
        first_key_latch = 0;
    } else {
        std::string command = typed_command();
        const outcome o = run_typed_line(window);
        report_line_outcome(window, o, {std::move(command), FAILED_ENTER_LINE_SHORT, false, false});
        finish_line(window);
    }
    redraw_after_command(window);
}
