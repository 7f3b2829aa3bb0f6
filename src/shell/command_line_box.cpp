// The command line, its reply and the command box drawn at the bottom of the window, and the
// state of the line being typed (key_dispatch.h declares them): what every command may touch, kept
// apart from the key road that runs the commands.
#include <algorithm>
#include <cstring>
#include <memory>

#include "data/dataset.h"
#include "display/fonts.h"
#include "display/look.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/state.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/scrollbar.h"
#include "shell/key_dispatch.h"
#include "shell/state.h"

char previous_line[PREVIOUS_LINE_SIZE] = {};
int16_t first_key_latch = 0;

int zoom_dragging = 0;

namespace {

int two_lettered_commands = 1;

// The most characters put_command_line keeps.
constexpr size_t PUT_LINE_MAX = 79;

// Headless, while a macro runs, the command box is painted neither at every key nor at the window's
// paints: nobody watches it, and painting its text costs more than most commands (and, in the first
// paint of a batch run, its font and the rows beneath it). It is painted once the macro has ended.
bool command_box_stale = false;

// True when the box is to be left stale now (it is then painted once the macro has ended).
bool leave_box_stale() {
    command_box_stale = macro_running && headless::is_headless();
    return command_box_stale;
}

size_t line_length() {
    return strnlen(command_line, COMMAND_LINE_SIZE - 1);
}

// Copies at most `limit` characters of `text` over `out` (of `size` bytes).
void copy_cut(char* out, size_t size, const char* text, size_t limit) {
    const size_t n = strnlen(text ? text : "", std::min(limit, size - 1));
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
}

}  // namespace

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
    if (is_printing() || leave_box_stale()) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) draw_command_line(window, *dc);
}

void paint_command_line(HWND window, DC& dc) {
    if (!leave_box_stale()) draw_command_line(window, dc);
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
    std::fill(std::begin(previous_line), std::end(previous_line), '\0');
    first_key_latch = 0;
    zoom_dragging = 0;
    two_lettered_commands = 1;
}
