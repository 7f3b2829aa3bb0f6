#include "display/look.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/cdff_header.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "display/fonts.h"
#include "display/look_lines.h"
#include "display/text_metrics.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "resources/look_dialog.h"
#include "resources/menus.h"

namespace {

// Pages longer than this are cut to it: every line is drawn and kept for the clipboard, so a
// mistyped count must not make a paint run for minutes.
constexpr int MAX_LOOK_LINES = 10000;

struct look_state {
    char file_name[PATH_SIZE] = "";
    int handle = -1;
    long long size = 0;
    char date[32] = "";
    int layout = LOOK_BINARY;
    long offset = 0;
    int lines = 30;
    int focus = 0;
};
// Constant-initialised, and the page's text made when first used, so that a start-up writes nothing
// here.
constinit look_state look;
bool has_text = false;  // the page's text is being kept for the clipboard
std::string& look_text() {
    static std::string text;
    return text;
}
HMENU look_menu = nullptr;

// The file's creation date (its last change where the file system keeps no creation time) as
// month/day/year in UTC.
void read_file_date(int handle) {
    struct statx sx {};
    std::time_t when = 0;
    if (statx(handle, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &sx) == 0)
        when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    std::tm utc{};
    if (!gmtime_r(&when, &utc)) utc = std::tm{};
    std::snprintf(look.date, sizeof look.date, "%d/%d/%d", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900);
}

// Opens the held name for reading: regular files only (a folder or a device has no bytes to
// show, and a pipe would wait for a writer).
bool open_LOOK_file() {
    if (look.file_name[0] == '\0') return false;
    const int handle = open(look.file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat st {};
    if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(handle);
        return false;
    }
    look.handle = handle;
    look.size = st.st_size;
    read_file_date(handle);
    return true;
}

void show_LOOK_menu(HWND window) {
    if (!look_menu) {
        const menu_resource* menu = find_menu_resource("LOOK_MENU");
        if (menu) look_menu = load_menu(menu->name, menu->entries, menu->count);
    }
    if (look_menu && window) set_menu(window, look_menu);
}

// The last page start that still shows a full page: S - 10 L bytes in the Binary layout, W - L
// words in the others; 0 for a file shorter than a page.
long long last_page_start() {
    const long long words = look_word_count(look.layout, look.size);
    const long long page = look.layout == LOOK_BINARY ? 10LL * look.lines : look.lines;
    return words - page;
}

// A field of LOOKPARMS read as a number, truncated; no number reads as 0.
double field_number(HWND dialog, int id) {
    const std::string text = get_dialog_text(dialog, id);
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}

void set_field_number(HWND dialog, int id, long value) {
    set_dialog_text(dialog, id, std::to_string(value).c_str());
}

int layout_of_button(int id) {
    switch (id) {
        case LOOK_PARMS_BINARY:
            return LOOK_BINARY;
        case LOOK_PARMS_CDFF:
            return LOOK_CDFF;
        case LOOK_PARMS_UNIX:
            return LOOK_UNIX;
        case LOOK_PARMS_MACINTOSH:
            return LOOK_MACINTOSH;
        case LOOK_PARMS_ASPECT:
            return LOOK_ASPECT;
        case LOOK_PARMS_1280:
            return LOOK_1280;
        default:
            return 0;
    }
}

int button_of_layout(int layout) {
    for (int id = LOOK_PARMS_BINARY; id <= LOOK_PARMS_1280; ++id)
        if (layout_of_button(id) == layout) return id;
    return LOOK_PARMS_BINARY;
}

// A position typed in LOOKPARMS: below 0 is 0; beyond the file's size in bytes is 20 bytes
// before its end (0 for a file of fewer than 20 bytes).
long position_in_file(double value) {
    if (value < 0) return 0;
    if (value > double(look.size)) return static_cast<long>(std::max(look.size - 20, 0LL));
    return static_cast<long>(value);
}

void LOOK_parms_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT: {
            set_field_number(dialog, LOOK_PARMS_POSITION, look.offset);
            set_field_number(dialog, LOOK_PARMS_LINES, look.lines);
            check_dialog_button(dialog, button_of_layout(look.layout));
            set_dialog_focus(dialog, look.focus == 1 ? LOOK_PARMS_LINES : LOOK_PARMS_POSITION, true);
            break;
        }
        case DIALOG_EDIT_CHANGED:
            if (event.id == LOOK_PARMS_POSITION) {
                look.offset = position_in_file(field_number(dialog, LOOK_PARMS_POSITION));
            } else if (event.id == LOOK_PARMS_LINES) {
                const double lines = field_number(dialog, LOOK_PARMS_LINES);
                look.lines = lines <= 0               ? 1
                             : lines > MAX_LOOK_LINES ? MAX_LOOK_LINES
                                                      : static_cast<int>(lines);
            }
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK || event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, event.id);
            } else if (const int layout = layout_of_button(event.id)) {
                look.layout = layout;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---- Opening and leaving ----------------------------------------------------------------------------

outcome choose_LOOK_file(HWND window) {
    char name[PATH_SIZE] = "";
    if (open_file_dialog(window, look.file_name, name)) return outcome::done();
    message_beep(0);
    const outcome told =
        fail_with_file_box(window, "Cannot open file [ %s ]\nTherefore, cannot start look.", look.file_name);
    return outcome::cancelled(told.text(), told_by::box).as_shown();
}

outcome do_LOOK(HWND window) {
    if (look.file_name[0] == '\0') {
        if (const outcome chosen = choose_LOOK_file(window); !chosen) {
            if (is_LOOK_mode()) leave_LOOK(window);  // F with no new file: no file left to show
            return chosen;
        }
    }
    while (!open_LOOK_file()) {
        message_beep(0);
        file_warning_box(window,
                         "File [ %s ] not found.\nSpelled correctly?\nPath correct?\nDoes the file exist?",
                         look.file_name);
        clear_LOOK_file_name();
        if (const outcome chosen = choose_LOOK_file(window); !chosen) {
            if (is_LOOK_mode()) leave_LOOK(window);
            return chosen;
        }
    }
    remember_data_dir(look.file_name);
    if (!is_LOOK_mode()) {
        LOOK_active = 1;
        subroutine_depth(1);
    }
    show_LOOK_menu(window);
    redraw_after_command(window);
    return outcome::done();
}

void leave_LOOK(HWND window) {
    close_LOOK_file();
    if (is_LOOK_mode()) {
        LOOK_active = 0;
        subroutine_depth(-1);
    }
    restore_main_menu(window);
    free_LOOK_text();
}

void close_LOOK_file() {
    if (look.handle < 0) return;
    close(look.handle);
    look.handle = -1;
}

void clear_LOOK_file_name() {
    look.file_name[0] = '\0';
}

void destroy_LOOK_menu() {
    if (look_menu) destroy_menu(look_menu);
    look_menu = nullptr;
}

// ---- Settings ------------------------------------------------------------------------------------------

int is_LOOK_mode() {
    return LOOK_active;
}
void set_LOOK_mode(int on) {
    LOOK_active = on;
}
void set_LOOK_offset(long offset) {
    look.offset = offset < 0 ? 0 : offset;
}
long get_LOOK_offset() {
    return look.offset;
}
void set_LOOK_focus(int field) {
    look.focus = field;
}
int get_LOOK_layout() {
    return look.layout;
}
int get_LOOK_lines() {
    return look.lines;
}
const char* get_LOOK_file_name() {
    return look.file_name;
}
void set_LOOK_file_name(const char* path) {
    std::snprintf(look.file_name, sizeof look.file_name, "%s", path ? path : "");
}

void reset_LOOK_state() {
    close_LOOK_file();
    look = look_state{};
    free_LOOK_text();
    LOOK_active = 0;
}

// ---- Moving and LOOKPARMS ------------------------------------------------------------------------------

void LOOK_move(int step) {
    const bool binary = look.layout == LOOK_BINARY;
    const long long line = binary ? 10 : 1;
    const long long page = line * look.lines;
    if (step < 0) {
        const long long back = step == -2 ? page : line;
        if (look.offset < back) {
            if (binary) message_beep(0);
            look.offset = 0;
        } else {
            look.offset -= static_cast<long>(back);
        }
        return;
    }
    const long long limit = last_page_start();
    if (look.offset > limit) {
        message_beep(0);
        look.offset = static_cast<long>(std::max(limit, 0LL));
    } else {
        look.offset += static_cast<long>(step == 2 ? page : line);
    }
}

void LOOK_parms_dialog(HWND window) {
    const int layout = look.layout;
    const long offset = look.offset;
    const int lines = look.lines;
    if (run_dialog(window, LOOK_PARMS_DIALOG, LOOK_parms_proc) == DIALOG_ID_OK) {
        redraw_after_command(window);
        return;
    }
    look.layout = layout;
    look.offset = offset;
    look.lines = lines;
}

// ---- The page and its text copy ------------------------------------------------------------------------

void draw_LOOK(const view_context& view, DC& dc, HWND window) {
    alloc_LOOK_text(window);
    select_clip_font(dc);
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_LEFT | TA_TOP);
    int y = 5;
    const auto put = [&](const std::string& line) {
        dc.text_out(char_width, y, line);
        add_LOOK_text(line.c_str());
        y += line_height;
    };
    put(look_title(look.layout, look.file_name, look.date, look.size));
    for (int n = 0; const char* header = look_header(look.layout, n); ++n) put(header);
    const look_page page{look.handle, look.size, look.layout, look.offset};
    std::string line;
    for (int i = 0; i < look.lines && look_dump_line(page, i, line); ++i) put(line);
}

void alloc_LOOK_text(HWND) {
    look_text().clear();
    has_text = true;
}

void free_LOOK_text() {
    if (!has_text) return;  // nothing is kept: the text is empty and holds no memory
    look_text() = std::string();
    has_text = false;
}

void add_LOOK_text(const char* line) {
    if (!has_text) return;
    look_text() += line;
    look_text() += "\r\n";
}

// The whole text of the page goes: a copy cut to a fixed size per dump line would lose the ends
// of long titles and of the last lines.
int copy_LOOK_to_clipboard(HWND) {
    if (!has_text || !clipboard_set_text(look_text())) return 0;
    message_beep(0);
    return 1;
}
