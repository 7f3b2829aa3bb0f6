#include "shell/key_dispatch.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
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
#include "simulation/shim_model.h"

char previous_line[PREVIOUS_LINE_SIZE] = {};
int16_t first_key_latch = 0;

int zoom_dragging = 0;

namespace {

int two_lettered_commands = 1;

// Display layouts of show.display_layout.
constexpr int REAL_PART_LAYOUT = 1;
constexpr int ZOOM_REGION_LAYOUT = 3;

constexpr int KEY_CTRL_Z = 26;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_LINE_FEED = 10;
constexpr int KEY_ENTER = 13;

// The most characters put_command_line keeps.
constexpr size_t PUT_LINE_MAX = 79;
// " ?" goes after a failed line shorter than this: at the second letter, and at Enter.
constexpr size_t FAILED_LINE_SHORT = 4;
constexpr size_t FAILED_ENTER_LINE_SHORT = 80;

size_t line_length() {
    return strnlen(command_line, COMMAND_LINE_SIZE - 1);
}

// The failed command has already shown why in status part 0 (this text); the failure report
// leaves it there.
bool failure_status_kept = false;
std::string kept_failure_text;
// The kept reason is also the failed command's reply in the line.
bool reason_in_line = false;
// Headless, while a macro runs, the command box is not painted at every key: nobody watches it,
// and painting its text costs more than most commands. It is painted once the macro has ended.
bool command_box_stale = false;
// The running command was refused (an unanswered dialog, a refusal box): it fails whatever it gives.
bool command_failed_anyway = false;
// The text of the first warning box the running command showed, on one line: why it failed, when
// it gives 0 without a reason of its own.
std::string box_reason;

// Copies at most `limit` characters of `text` over `out` (of `size` bytes).
void copy_cut(char* out, size_t size, const char* text, size_t limit) {
    const size_t n = strnlen(text ? text : "", std::min(limit, size - 1));
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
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
const control_key CONTROL_KEYS[] = {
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
    for (const control_key& c : CONTROL_KEYS) {
        if (c.key != key) continue;
        c.act(window);
        return key_route::done;
    }
    return key_route::subroutines;
}

// ---- The command line ---------------------------------------------------------------------------

void show_line() {
    to_status_bar(0, command_line);
}

struct failure {
    std::string text;     // what status part 0 shows
    std::string command;  // the line as typed, without the prompt
};

// A command that gave 0: beep, say why in the status bar, mark a short line without a reply " ?".
failure report_failure(size_t short_line) {
    message_beep(0);
    failure f;
    f.command = line_length() > 1 ? command_line + 1 : "";
    char text[128];
    if (get_unavailable_command())
        unavailable_command_text(text, sizeof text);
    else
        copy_cut(text, sizeof text, NOT_A_VALID_COMMAND, sizeof text);
    f.text = text;
    if (failure_status_kept) {
        f.text = kept_failure_text;
    } else if (!box_reason.empty() && !get_unavailable_command()) {
        f.text = box_reason;
        to_status_bar(0, box_reason.c_str());
    } else {
        to_status_bar(0, text);
    }
    // A refusal's reply already stands in the line and says why; a line without one gets " ?".
    const bool replied = failure_status_kept && reason_in_line;
    failure_status_kept = reason_in_line = false;
    if (!replied && line_length() < short_line) to_command_line(" ?");
    return f;
}

// A command of a running macro that failed stops the macro (and the link typing its line), unless
// the command was IN or IE ending its stepping run at the last slice or file.
void stop_macro_on_failure(HWND window, const failure& f) {
    if (macro_running && !link_ran_out()) macro_command_failed(window, f.text.c_str(), f.command.c_str());
}

void report_success() {
    to_status_bar(0, "");
    if (!get_command_logged()) log_command_line();
}

void finish_line(HWND window) {
    keep_command_history();
    draw_command_line(window);
    first_key_latch = 0;
}

// Two-letter mode: the line runs as soon as its second character is typed.
void run_at_second_letter(HWND window) {
    failure_status_kept = reason_in_line = command_failed_anyway = false;
    box_reason.clear();
    const int result = interpret_command(window);
    if (result == 0 || !take_command_failure().empty()) {
        const failure f = report_failure(FAILED_LINE_SHORT);
        if (link_running) end_link(window);
        stop_macro_on_failure(window, f);
    } else {
        report_success();
    }
    finish_line(window);
}

// Headless, where nobody watches the line being typed, a link's key that does not end its line is
// not echoed when the link's next key is sure to come straight after it and to be echoed with the
// whole line: nothing waits in the queue, so the next turn types that key, and it is a plain
// character (or a blank, which goes to the line too) that no control key and no sub-routine
// takes. Each echo paints the whole command box, so the window ends as it would have.
bool echo_follows() {
    if (!headless::is_headless() || two_lettered_commands != 0 || !link_running || has_pending())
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
    if (two_lettered_commands == 1) run_at_second_letter(window);
}

}  // namespace

void keep_failure_status(const char* text) {
    failure_status_kept = true;
    kept_failure_text = text ? text : "";
}

void keep_refusal_reply(const char* text) {
    keep_failure_status(text);
    reason_in_line = true;
    command_failed_anyway = true;
}

void fail_running_command(const char* text) {
    keep_failure_status(text);
    reason_in_line = false;
    command_failed_anyway = true;
}

void note_warning_box(const char* text) {
    if (!box_reason.empty() || !text) return;
    std::string line = text + std::strspn(text, " ");
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    box_reason = line;
}

std::string take_command_failure() {
    if (!command_failed_anyway) return {};
    command_failed_anyway = false;
    return kept_failure_text;
}

// ---- The command line -----------------------------------------------------------------------------

int get_two_letter_mode() {
    return two_lettered_commands;
}
void set_two_letter_mode(int value) {
    two_lettered_commands = value;
}

void clear_command_line() {
    std::memset(command_line, 0, sizeof command_line);
    command_line[0] = '>';
}

void put_command_line(const char* text) {
    copy_cut(command_line, COMMAND_LINE_SIZE, text, PUT_LINE_MAX);
}

void start_command_line(int key) {
    clear_command_line();
    command_line[1] = static_cast<char>(key);
}

void set_second_command_char(int key) {
    command_line[2] = static_cast<char>(key);
    command_line[3] = '\0';
}

void command_line_append(int key) {
    const size_t n = line_length();
    if (n >= size_t{COMMAND_TYPED_MAX}) return;
    command_line[n] = static_cast<char>(key);
    command_line[n + 1] = '\0';
}

int command_line_backspace() {
    const size_t n = line_length();
    if (n > 1) command_line[n - 1] = '\0';
    if (line_length() <= 1) first_key_latch = 0;
    return static_cast<int>(n);
}

void keep_command_history() {
    if (command_line[0] != '\0')
        copy_cut(previous_line, PREVIOUS_LINE_SIZE, command_line, PREVIOUS_LINE_SIZE - 1);
    clear_command_line();
}

// Replies keep the whole line below its buffer.
void append_reply(const char* text) {
    if (!text) return;
    const size_t used = line_length();
    const size_t taken = strnlen(text, COMMAND_LINE_SIZE - 1 - used);
    std::memcpy(command_line + used, text, taken);
    command_line[used + taken] = '\0';
}

int command_box_top(int height, int font_height) {
    return height - static_cast<int>(font_height * 3.45);
}

void draw_command_line(HWND window, DC& dc) {
    dc_rect box{0, command_box_top(draw_height, get_cmdline_font_height()), draw_width, draw_height};
    std::string text;
    if (previous_line[0] != '\0') text.append(previous_line).append("\n");
    text.append(command_line);

    const COLORREF background = get_background_color();
    HBRUSH brush = create_solid_brush(background);
    dc.fill_rect(box, brush);
    delete_object(brush);
    dc.set_text_color(RGB(0, 0, 0));
    dc.set_bk_color(background);
    select_cmdline_font(dc);
    dc.draw_text(text, &box, DT_LEFT | DT_TOP);
    (void)window;
}

void draw_command_line(HWND window) {
    if (is_printing()) return;
    command_box_stale = macro_running && headless::is_headless();
    if (command_box_stale) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) draw_command_line(window, *dc);
}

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
    if (!subroutine_key(window, key)) command_line_key(window, key);
    return 0;
}

void do_enter(HWND window, int) {
    if (subroutine_enter(window)) return;
    if (two_lettered_commands == 1) {
        // A line of one letter (or none) cannot be a command here.
        if (first_key_latch != 0) message_beep(0);
        set_command_line(" ?");
        keep_command_history();
        log_command_line();
        draw_command_line(window);
        first_key_latch = 0;
    } else {
        failure_status_kept = reason_in_line = command_failed_anyway = false;
        box_reason.clear();
        int result = interpret_command(window);
        if (!take_command_failure().empty()) result = 0;
        if (result == 1)
            report_success();
        else if (result == 0)
            stop_macro_on_failure(window, report_failure(FAILED_ENTER_LINE_SHORT));
        finish_line(window);
    }
    redraw_after_command(window);
}

dc_rect clipboard_copy_area() {
    return {ID_active ? scroll_thumb_width() : 0, toolbar_height, draw_width, draw_height - 3 * line_height};
}

bool bitmap_to_clipboard(HWND window, const dc_rect& rect, bool black_and_white) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    return dc && copy_dc_to_clipboard(*dc, rect, black_and_white);
}

void draw_stale_command_line(HWND window) {
    if (command_box_stale && !macro_running) draw_command_line(window);
}

void reset_key_dispatch_state() {
    command_box_stale = false;
    command_failed_anyway = false;
    box_reason.clear();
    std::fill(std::begin(previous_line), std::end(previous_line), '\0');
    first_key_latch = 0;
    zoom_dragging = 0;
    two_lettered_commands = 1;
    failure_status_kept = false;
    reason_in_line = false;
    kept_failure_text.clear();
}
