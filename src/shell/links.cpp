#include "shell/links.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file_stepping.h"
#include "data/filec.h"
#include "data/save.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/peak_labels.h"
#include "display/text_metrics.h"
#include "display/vrange.h"
#include "import/import_command.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/key_dispatch.h"
#include "shell/message_boxes.h"
#include "shell/startup.h"
#include "shell/state.h"

char link_strings[LINK_COUNT][LINK_STRING_SIZE] = {};
int redraw_in_macro = 0;

namespace {

// Words of the link commands: blank, CR, LF.
constexpr const char* INLINE_SEPARATORS = " \r\n";

char link_buffer[LINK_TEXT_MAX + 1] = {};
int link_position = 0;
int link_limit = 0;
// The command log was on when a link or macro line suspended it.
bool resume_command_log = false;
// IN or IE ended the link: no next slice or file.
bool ran_out = false;
// Stored link strings A0-A9 typed into the running link since it started.
int links_typed_inside = 0;
constexpr int LINKS_INSIDE_MAX = 16;
// Why the end of the last link failed the running macro.
std::string end_failure;
// The slice the link step IN last made current (-1 before the first step): a pass that starts below
// it has taken the slice back, and the stepping would never reach the last slice.
long stepped_slice = -1;

HWND main_or(HWND window) {
    return window ? window : get_main_window();
}

void post_key(HWND window, char key) {
    const int value = static_cast<signed char>(key);
    post_message(window, MSG_CHAR, static_cast<msg_wparam>(static_cast<msg_lparam>(value)));
}

// The title is the program's title for this file (caption, " - ", the file's title, then the
// comment).
bool title_names(std::string_view title, const char* file_title) {
    const std::string_view name = (file_title && *file_title) ? file_title : "UNTITLED";
    for (const std::string_view part : {std::string_view(caption), std::string_view(" - "), name}) {
        if (!title.starts_with(part)) return false;
        title.remove_prefix(part.size());
    }
    return title.empty() || title.starts_with(" - ");
}

void restore_title(HWND window) {
    const std::string title = get_window_text(window);
    if (title_names(title, fileA_title)) return;
    if (title_names(title, fileB_title)) {
        set_window_title(window, fileB_title);
        invalidate_window(window, true);
    }
}

// Every tenth slice the number shows in the window while the run goes on.
void show_slice_number(HWND window, long number) {
    char text[32];
    std::snprintf(text, sizeof text, " Slice # %5ld  ", number);
    if (std::unique_ptr<DC> dc = get_window_dc(window)) {
        const int y = toolbar_height + line_height;
        dc->text_out(char_width, y, "              ");
        dc->text_out(char_width, y, text);
    }
    set_command_line(text);
}

}  // namespace

void post_client_size(HWND window) {
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    post_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

int get_redraw_in_macro() {
    return redraw_in_macro;
}

void set_link_limit(int n) {
    link_limit = n < 0 ? 0 : n;
}

int get_link_limit() {
    return link_limit;
}

void suspend_command_log() {
    if (is_command_logging()) resume_command_log = true;
    command_log_off();
}

std::string take_link_end_failure() {
    std::string why;
    why.swap(end_failure);
    return why;
}

bool link_ran_out() {
    return ran_out;
}

int start_link(const char* text) {
    if (link_running) return 0;
    if (!text) text = "";
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(LINK_TEXT_MAX)) return 0;
    std::memcpy(link_buffer, text, length + 1);
    ran_out = false;
    links_typed_inside = 0;
    link_running = 1;
    link_pass = 0;
    stepped_slice = -1;
    link_position = 0;
    log_command(link_buffer);
    suspend_command_log();
    return 1;
}

void shell_end_link(HWND window) {
    window = main_or(window);
    if (resume_command_log) command_log_on();
    resume_command_log = false;
    link_running = 0;
    // File C left open by the link's commands is written now; a write that fails stops a running
    // macro as a failed command does (take_link_end_failure).
    if (fileC_open) {
        const std::string name = fileC_name;  // closing empties it
        if (!close_fileC(window, -1) && macro_running)
            end_failure = "File C " + name + " could not be written";
    }
    set_name_step_count(0);
    restore_title(window);
    post_client_size(window);
    to_status_bar(0, "Link Finished");
    set_focus(window);
}

void link_feed(HWND window) {
    if (has_pending(window)) return;
    for (;;) {
        const char key = link_buffer[link_position];
        if (key == '\0' || key == ';') {
            end_link(window);
            redraw_after_command(window);
            return;
        }
        ++link_position;
        switch (key) {
            case '\t':
            case '\n':
            case '\r':
                continue;
            case ' ':
                if (get_two_letter_mode() == 0) post_key(window, ' ');
                continue;
            case ',':
                post_key(window, '\r');
                return;
            default:
                post_key(window, key);
                return;
        }
    }
}

char next_link_key() {
    return link_running ? link_buffer[link_position] : '\0';
}

std::string link_text_left() {
    if (!link_running) return {};
    const char* rest = link_buffer + link_position;
    const size_t length = std::strcspn(rest, ";");
    if (std::strspn(rest, " \t\r\n,") >= length) return {};
    return std::string(rest, length);
}

int link_step_slice(HWND window) {
    if (headerA.points[1] == 1) return do_increment_ext(window);
    if (slice_index + 1L < headerA.points[1]) {
        // The next slice made current as SL makes it: read from File A at level 0, so that the
        // next pass works on the slice it names.
        slice_choice next = current_slice_choice();
        next.slice = slice_index + 2L;
        if (!select_slice("IN", next, "IN: the next slice could not be read; the link ends.")) return 0;
        stepped_slice = slice_index;
        const long number = slice_index + 1L;
        if (number % 10 == 0) show_slice_number(window, number);
        return 1;
    }
    char text[32];
    std::snprintf(text, sizeof text, " Slice # %ld  ", slice_index + 1L);
    set_command_line(text);
    return 0;
}

int do_link_increment(HWND window) {
    if (get_in_find() || link_step_slice(window)) {
        link_position = 0;
        ++link_pass;
        if (link_limit == 0 || link_pass <= link_limit) return 1;
    }
    if (link_running) {
        end_link(window);
        ran_out = true;
    }
    redraw_after_command(window);
    return 0;
}

int do_increment_ext(HWND window) {
    struct stepped_name {
        char* slot;
        std::string before;
    };
    std::vector<stepped_name> stepped;
    for (char* name : {fileA_name, fileB_name, import_file_name}) {
        const std::string before = name;
        if (name[0] && increment_file_name(name, 1)) stepped.push_back({name, before});
    }
    // Any name steps (a name without a number counts as 0), so the stepping goes on only while
    // one of the stepped names is a file: else the link would run again forever. The names are
    // then put back as they were, so that nothing is saved under a name that was never read.
    for (const stepped_name& s : stepped)
        if (::access(s.slot, F_OK) == 0) return 1;
    if (!stepped.empty()) {
        note_in_batch((std::string("No next file: ") + stepped[0].slot + "; the stepping ends.").c_str());
        for (const stepped_name& s : stepped) std::snprintf(s.slot, PATH_SIZE, "%s", s.before.c_str());
        char text[32];
        std::snprintf(text, sizeof text, " Slice # %ld  ", slice_index + 1L);
        set_command_line(text);
    }
    const bool stepping = link_running != 0;
    end_link(window);
    ran_out = stepping;
    set_name_step_count(0);
    return 0;
}

bool leaves_command_unentered(const char* text) {
    bool typed = false;
    for (const char* c = text; *c && *c != ';'; ++c) {
        if (*c == ',')
            typed = false;
        else if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            typed = true;
    }
    return typed;
}

namespace {

// The commands of link string `n`: its text up to the first ";".
std::string stored_link_text(int n) {
    const char* stored = link_strings[n];
    return std::string(stored, std::strcspn(stored, ";"));
}

// With long words typed whole, a link string whose last command has no comma after it would only
// type that command and end: A0-A9 refuse to run it, typed in the window as in a macro.
outcome refuse_unentered_link(int n) {
    const std::string text = stored_link_text(n);
    if (get_two_letter_mode() != 0 || !leaves_command_unentered(text.c_str())) return outcome::done();
    return refuse_reply(
        "   A%d: LINK%d \"%s\" ends without a comma: its last command would never be entered.", n, n,
        text.c_str());
}

// A0-A9 while a link runs (a macro line, or a link string that runs another): the stored string's
// commands are typed there, ahead of what the running text has left, so that they run in order and
// one that fails stops the line as any typed command does. What cannot run so is refused.
outcome type_link_inside(int n) {
    const std::string text = stored_link_text(n);
    if (text.find_first_not_of(" \t\r\n,") == std::string::npos)
        return refuse_reply("   A%d: LINK%d holds no command.", n, n);
    if (const outcome typed = refuse_unentered_link(n); !typed) return typed;
    if (links_typed_inside >= LINKS_INSIDE_MAX)
        return refuse_reply("   A%d: a line may run stored links only %d times.", n, LINKS_INSIDE_MAX);
    const std::string joined = text + (link_buffer + link_position);
    if (joined.size() > static_cast<size_t>(LINK_TEXT_MAX))
        return refuse_reply("   A%d: LINK%d and the rest of the line hold more than %d characters.", n, n,
                            LINK_TEXT_MAX);
    std::memcpy(link_buffer, joined.c_str(), joined.size() + 1);
    link_position = 0;
    ++links_typed_inside;
    return outcome::done();
}

}  // namespace

outcome link_string_action(HWND, const char*, int n) {
    if (n < 0 || n >= LINK_COUNT)
        return outcome::failed("There is no link string " + std::to_string(n) + ".");
    if (link_running) return type_link_inside(n);
    if (const outcome typed = refuse_unentered_link(n); !typed) return typed;
    start_link(link_strings[n]);
    return outcome::done();
}

outcome link_increment_action(HWND window, const char*, int) {
    if (!link_running) return refuse_reply("  - IN command to be used in LINK only.");
    // The line is typed again from its start after each step: a selection on it that takes the
    // slice back below the one stepped to would start every pass there, and the link would run
    // without end over the same slices.
    if (!get_in_find() && headerA.points[1] > 1 && stepped_slice >= 0 && slice_index < stepped_slice) {
        const long back = slice_index + 1L, stepped = stepped_slice + 1L;
        end_link(window);
        redraw_after_command(window);
        return outcome::failed("IN: the line takes the slice back from " + std::to_string(stepped) + " to " +
                               std::to_string(back) +
                               " on each pass, so the stepping would never end; select the first slice on a "
                               "line before the one that ends with IN.");
    }
    if (do_link_increment(window)) return outcome::done();
    // The stepping has ended the link: no failure of a macro that runs it (link_ran_out).
    if (link_limit > 0 && link_pass > link_limit)
        return outcome::failed("IN: the link has run " + std::to_string(link_limit) + " repeats; it ends.",
                               told_by::status);
    return outcome::failed("IN: there is no next slice or file; the link ends.", told_by::status);
}

namespace {

enum IE_sub_word_code { IE_FILE_A, IE_FILE_B };

constexpr sub_word IE_SUB_WORDS[] = {
    {{"A"}, IE_FILE_A, sub_word_takes::numbers, "1"},
    {{"B"}, IE_FILE_B, sub_word_takes::numbers, "1"},
};

// IE and IB: the number in the name of File `file` (`name`) stepped up by n.
outcome step_name_up(const char* word, const char* file, char* name, int n) {
    if (!name[0]) return refuse_with_box("Blank file name for incrementing ??");
    if (increment_file_name(name, n)) return outcome::done();
    return outcome::failed(
        std::string(word) + ": the name of File " + file + " holds no number to step: \"" + name + "\".",
        told_by::status);
}

}  // namespace

outcome increment_ext_action(HWND window, const char*, int) {
    const char* which = next_command_token(INLINE_SEPARATORS);
    if (!which) {
        if (do_increment_ext(window)) return outcome::done();
        return outcome::failed("IE: there is no next numbered file; the stepping ends.", told_by::status);
    }
    const sub_word* s = find_sub_word(IE_SUB_WORDS, which);
    if (!s) return refuse_reply("   IE %s: the file to step is A or B.", which);
    const std::string label = sub_word_label("IE", *s);
    int n = 1;
    if (const char* count = next_command_token(INLINE_SEPARATORS)) {
        if (const outcome read = integer_word(label.c_str(), count, INT_MIN, INT_MAX, &n); !read) return read;
        if (const outcome more = no_word_left(label.c_str(), INLINE_SEPARATORS); !more) return more;
    }
    const bool A = s->code == IE_FILE_A;
    return step_name_up("IE", A ? "A" : "B", A ? fileA_name : fileB_name, n);
}

std::span<const sub_word> increment_ext_sub_words() {
    return IE_SUB_WORDS;
}

outcome increment_B_action(HWND, const char*, int) {
    return step_name_up("IB", "B", fileB_name, 1);
}

outcome redraw_all_action(HWND window, const char*, int) {
    redraw_all(window);
    return outcome::done();
}

void redraw_when_allowed(HWND window) {
    window = main_or(window);
    if (in_window_view()) {
        set_PP_draw_flag(0);
        invalidate_window(window, true);
    } else if (redraw_in_macro || !is_macro_or_link_running()) {
        redraw_all(window);
    }
}

void redraw_all(HWND window) {
    window = main_or(window);
    find_data_min_max();
    if (ID_active || get_show_integrals()) recalc_integrals();
    set_window_title(window, fileA_title);
    invalidate_window(window, true);
}

void reset_link_state() {
    for (char* link : link_strings) std::fill(link, link + LINK_STRING_SIZE, '\0');
    redraw_in_macro = 0;
    link_buffer[0] = '\0';
    link_position = link_limit = 0;
    resume_command_log = false;
    ran_out = false;
    end_failure.clear();
}
