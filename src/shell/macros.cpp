#include "shell/macros.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/file_stepping.h"
#include "data/filec.h"
#include "data/find_file.h"
#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_line_letters.h"
#include "data/text_util.h"
#include "platform/choosers.h"
#include "platform/cursor.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macro_modes.h"
#include "shell/macro_statements.h"
#include "shell/nucleus.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/unanswered_dialogs.h"

char macro_file_name[PATH_SIZE] = {};

namespace {

// Words of statements: SET LB 2, SET LB=2 and SET(LB,2) read alike.
constexpr const char* STATEMENT_SEPARATORS = " (),\t\r\n=";
constexpr const char* IF_SEPARATORS = " (),\r\n";
constexpr const char* LABEL_SEPARATORS = " ,=\r\n";
constexpr const char* COUNT_SEPARATORS = " \t=\r\n";  // CALL's program, LOOP's two counts
constexpr const char* QUESTION_SEPARATORS = " \t\r\n";
constexpr const char* BUTTON_SEPARATORS = " \r\n";
constexpr const char* MACRO_KEYWORD = "KAVOMACRO";
constexpr int QUESTION_LINES_MAX = 19;
constexpr size_t QUESTION_TEXT_MAX = 515;
constexpr int MACRO_TITLE_SIZE = 512;

std::FILE* macro_file = nullptr;
char macro_line[MACRO_LINE_MAX + 1] = {};       // split by the tokenizer
char macro_line_copy[MACRO_LINE_MAX + 1] = {};  // as read, typed as a link
int macro_line_number = 0;
macro_outcome last_outcome = macro_outcome::unopened;
std::string end_text;  // the status text of the last end

// LOOP: the remembered body, handed out `times` times before the file goes on.
struct loop_state {
    std::vector<std::string> lines;
    long times = 0;
    long pass = 0;
    size_t position = 0;
    bool active() const { return !lines.empty(); }
};
loop_state loop;
bool line_from_loop = false;      // the line being run was handed out by the LOOP
bool body_line_too_long = false;  // LOOP met a line longer than a macro line holds

// The run has said that its macro starts itself again.
bool said_goes_round = false;

file_chooser macro_dialog;
char macro_file_title[MACRO_TITLE_SIZE] = {};

// A macro that RU started from a line of a running macro returns to that macro: the caller's file,
// its place, its LOOP and the rest of the line that typed RU wait here until the called macro ends.
struct caller_frame {
    std::FILE* file = nullptr;
    std::string name;
    int line_number = 0;
    loop_state loop;
    bool line_from_loop = false;
    std::string line_copy;
    std::string line_left;  // what the line typed after RU
    mode_frame modes;
};
std::vector<caller_frame> callers;

// How a macro starts: afresh (anything running is dropped), in place of the running one (RU as the
// last thing a macro does, a QUESTION answer), or called by the running one, which goes on after it.
enum class macro_start { fresh, chain, call };

bool same_word(const std::string& word, const char* keyword) {
    return strcasecmp(word.c_str(), keyword) == 0;
}

// The word of `text` that starts at or after *pos, up to one of `separators`; *pos moves past it.
// Empty when none is left.
std::string take_word(const char* text, size_t* pos, const char* separators) {
    size_t at = *pos;
    while (text[at] && std::strchr(separators, text[at])) ++at;
    const size_t start = at;
    while (text[at] && !std::strchr(separators, text[at])) ++at;
    *pos = at;
    return std::string(text + start, at - start);
}

std::string first_word(const char* text, const char* separators) {
    size_t pos = 0;
    return take_word(text, &pos, separators);
}

bool is_line_end(int c) {
    return c == '\r' || c == '\n' || c == 0;
}

// True when the line just read filled MACRO_LINE_MAX characters and went on past them.
bool line_went_on(std::FILE* file, const char* line) {
    if (std::strlen(line) < static_cast<size_t>(MACRO_LINE_MAX)) return false;
    const int next = std::getc(file);
    if (next == EOF) return false;
    std::ungetc(next, file);
    const long position = std::ftell(file);
    if (position < 1 || std::fseek(file, position - 1, SEEK_SET) != 0) return false;
    return !is_line_end(std::getc(file));
}

void skip_rest_of_line(std::FILE* file) {
    int c = std::getc(file);
    while (c != EOF && !is_line_end(c)) c = std::getc(file);
    if (c == '\r' || c == '\n') {
        const int partner = std::getc(file);
        if (partner != (c == '\r' ? '\n' : '\r') && partner != EOF) std::ungetc(partner, file);
    }
}

// Reads the next line of the macro file into `line` (MACRO_LINE_MAX + 1 characters); false at the
// end of the file. A longer line gives its first part with `cut` set; the rest of it is passed over,
// so it never runs as a line of its own.
bool read_macro_line(char* line, bool* cut) {
    *cut = false;
    if (!macro_file || !read_file_line_with_letters(line, MACRO_LINE_MAX, macro_file)) return false;
    if (line_went_on(macro_file, line)) {
        *cut = true;
        skip_rest_of_line(macro_file);
    }
    ++macro_line_number;
    return true;
}

// Copies at most MACRO_LINE_MAX characters of `text` into `out`.
void copy_line(char* out, const std::string& text) {
    const size_t n = std::min(text.size(), size_t{MACRO_LINE_MAX});
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The active LOOP's next line into `out`; the LOOP ends after the last line of its last pass.
void take_loop_line(char* out) {
    copy_line(out, loop.lines[loop.position++]);
    if (loop.position == loop.lines.size()) {
        loop.position = 0;
        if (++loop.pass >= loop.times) loop = loop_state{};
    }
}

// The next line to run into macro_line: the active LOOP's, else the file's. False at the end.
bool next_line(bool* cut) {
    *cut = false;
    line_from_loop = loop.active();
    if (line_from_loop) {
        take_loop_line(macro_line);
        return true;
    }
    return read_macro_line(macro_line, cut);
}

// Comments, blank and indented lines, and labels (the targets of GOTO, nothing to run).
bool is_passed_over(const char* line) {
    return std::strchr("; \r\n:", line[0]) != nullptr;  // ";", blank, CR, LF, ":"; NUL matches too
}

void close_macro_file() {
    if (macro_file) std::fclose(macro_file);
    macro_file = nullptr;
}

void forget_callers() {
    for (caller_frame& f : callers)
        if (f.file) std::fclose(f.file);
    callers.clear();
}

// What the line that typed RU types after it, which runs once the called macro has ended. In
// two-letter mode RU ran at its second letter and what follows it was meant as its word: the rest
// of that line is dropped, as the start of a macro always dropped it.
std::string line_after_RU() {
    return get_two_letter_mode() == 0 ? link_text_left() : std::string();
}

// The running macro waits as a caller; the called one is opened next.
void push_caller() {
    caller_frame f;
    f.file = macro_file;
    f.name = path_value(macro_file_name);
    f.line_number = macro_line_number;
    f.loop = std::move(loop);
    f.line_from_loop = line_from_loop;
    f.line_copy = macro_line_copy;
    f.line_left = line_after_RU();
    f.modes = running_mode_frame();
    callers.push_back(std::move(f));
    macro_file = nullptr;
    loop = loop_state{};
}

// The last caller runs again where it left off. With `resume` the called macro has run: the
// caller gets back the two-letter mode it called in, and the rest of the line that typed RU is
// typed now.
void pop_caller(HWND window, bool resume) {
    close_macro_file();
    if (resume) give_back_mode(running_mode_frame());
    caller_frame f = std::move(callers.back());
    callers.pop_back();
    set_running_mode_frame(f.modes);
    macro_file = f.file;
    defer_path(macro_file_name, f.name);
    macro_line_number = f.line_number;
    loop = std::move(f.loop);
    line_from_loop = f.line_from_loop;
    std::snprintf(macro_line_copy, sizeof macro_line_copy, "%s", f.line_copy.c_str());
    if (resume && !f.line_left.empty()) {
        suspend_command_log();
        start_link(f.line_left.c_str());
    }
    post_client_size(window);
}

// True when nothing of the running macro is left to run after its current line: no LOOP pass, and
// in the file only lines that are passed over, up to its end or an END.
bool nothing_follows() {
    if (loop.active()) return false;
    if (!macro_file) return true;
    const long at = std::ftell(macro_file);
    const int number = macro_line_number;
    char line[MACRO_LINE_MAX + 1];
    bool cut = false;
    bool last = true;
    while (read_macro_line(line, &cut)) {
        if (is_passed_over(line)) continue;
        last = same_word(first_word(line, STATEMENT_SEPARATORS), "END");
        break;
    }
    macro_line_number = number;
    if (at < 0 || std::fseek(macro_file, at, SEEK_SET) != 0) return false;
    return last;
}

// How RU starts its macro: called when a line of the running macro typed it and the macro has more
// to run, in place of the running macro when RU is the last thing it runs (so that a macro that
// runs itself last goes round), else afresh.
macro_start how_RU_starts() {
    if (!macro_running || !link_running || !macro_file) return macro_start::fresh;
    return line_after_RU().empty() && nothing_follows() ? macro_start::chain : macro_start::call;
}

void end_macro(HWND window, const char* status, macro_outcome how) {
    if (!window) window = get_main_window();
    // Every macro still waiting ends too: the window gets the mode the first of them found.
    give_back_mode(callers.empty() ? running_mode_frame() : callers.front().modes);
    stop_macro();
    draw_stale_command_line(window);
    last_outcome = how;
    end_text = status;
    redraw_after_command(window);
    set_window_cursor(window, CURSOR_ARROW);
    set_cursor(CURSOR_ARROW);
    to_status_bar(0, status);
    set_focus(window);
}

std::string with_line_number(const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, macro_line_number);
    return text;
}

// A statement that did not do its work stops the macro: a batch run says `why` on stderr (or, with
// no reason, "Macro error on line # n"), and the status bar keeps the same text.
void stop_on_error(HWND window, const char* why) {
    const std::string error = with_line_number("Macro error on line # %d");
    const char* text = why && why[0] ? why : error.c_str();
    report_in_macro(text);
    end_macro(window, text, macro_outcome::stopped);
}

// A line longer than a macro line holds is refused whole.
void long_line_error(HWND window) {
    char why[96];
    std::snprintf(why, sizeof why, "Line %d is longer than %d characters", macro_line_number, MACRO_LINE_MAX);
    stop_on_error(window, why);
}

// ---- Statements -----------------------------------------------------------------------------------

// IF strcmp text: refused for a malformed line; *equal when text is the last value a query
// reported (any case).
outcome macro_IF(bool* equal) {
    const char* word = next_command_token(IF_SEPARATORS);
    if (!word || strcasecmp(word, "strcmp") != 0)
        return outcome::refused("IF: the line must read IF strcmp text");
    const char* text = next_command_token(IF_SEPARATORS);
    if (!text) return outcome::refused("IF strcmp: a text is missing");
    if (outcome end = no_word_left("IF strcmp", IF_SEPARATORS); !end) return end;
    *equal = strcasecmp(text, last_query_value) == 0;
    return outcome::done();
}

outcome run_IF(HWND) {
    bool equal = false;
    if (outcome read = macro_IF(&equal); !read) return read;
    if (!equal) {
        char dropped[MACRO_LINE_MAX + 1];
        bool cut = false;
        read_macro_line(dropped, &cut);
    }
    return outcome::done();
}

// GOTO label: the file is read again from its start up to the line ":label"; refused when there
// is none (the line number is then the GOTO's again, for the reason).
outcome macro_GOTO(HWND) {
    const char* label = next_command_token(STATEMENT_SEPARATORS);
    if (!label) return outcome::refused("GOTO: a label is missing");
    const std::string name = std::string(label).substr(0, 40);
    if (outcome end = no_word_left(("GOTO " + name).c_str(), STATEMENT_SEPARATORS); !end) return end;
    if (!macro_file) return outcome::failed("GOTO " + name + ": the macro file is not open");
    const std::string target = std::string(":") + label;
    const int from = macro_line_number;
    std::rewind(macro_file);
    macro_line_number = 0;
    char line[MACRO_LINE_MAX + 1];
    bool cut = false;
    while (read_macro_line(line, &cut))
        if (same_word(first_word(line, LABEL_SEPARATORS), target.c_str())) return outcome::done();
    macro_line_number = from;
    return outcome::refused("GOTO " + name + ": no label " + name + " in the macro");
}

// CALL program: started hidden, without arguments.
outcome macro_CALL(HWND) {
    const char* program = next_command_token(COUNT_SEPARATORS);
    if (!program) return outcome::refused("CALL: a program name is missing");
    // Words after the program are not passed to it (it starts without arguments).
    const std::string name = std::string(program).substr(0, 80);
    const int code = start_program(program, true);
    if (launched(code)) return outcome::done();
    return outcome::failed(
        "CALL " + name +
            (code == LAUNCH_NOT_EXECUTABLE ? ": the program cannot be run" : ": no such program"),
        told_by::status);
}

// LOOP times lines: the next `lines` lines of the file are run `times` times (each 1 when left
// out).
outcome macro_LOOP(HWND) {
    long counts[2] = {1, 1};
    for (long& count : counts) {
        const char* word = next_command_token(COUNT_SEPARATORS);
        if (!word) break;
        if (outcome read = integer_word("LOOP", word, 1, INT_MAX, &count); !read) return read;
    }
    if (outcome end = no_word_left("LOOP", COUNT_SEPARATORS); !end) return end;
    loop_state body;
    body.times = counts[0];
    char line[MACRO_LINE_MAX + 1];
    const int at = macro_line_number;
    for (long n = 0; n < counts[1]; ++n) {
        bool cut = false;
        if (!read_macro_line(line, &cut)) {
            macro_line_number = at;
            return outcome::refused("LOOP: the macro ends before the " + std::to_string(counts[1]) +
                                    " lines of its body");
        }
        if (cut) {
            body_line_too_long = true;
            return outcome::refused("");
        }
        body.lines.emplace_back(line);
    }
    loop = std::move(body);
    return outcome::done();
}

struct statement {
    const char* word;
    outcome (*run)(HWND window);  // anything but done stops the macro with its reason
};
constexpr statement STATEMENTS[] = {
    {"DO", macro_DO},     {"SET", macro_SET},   {"ASK", macro_ASK},   {"IF", run_IF},
    {"GOTO", macro_GOTO}, {"CALL", macro_CALL}, {"LOOP", macro_LOOP},
};

outcome open_macro(HWND window, macro_start how, const std::string& name);

// QUESTION, up to 19 lines of text and button actions, END_QUESTION: a Yes/No/Cancel box whose
// answer aborts the macro, lets it continue, or starts another macro file.
void question_block(HWND window) {
    std::string text;
    std::string actions[3] = {"ABORT", "ABORT", "ABORT"};  // Yes, No, Cancel
    const char* const BUTTONS[3] = {"YES_BUTTON", "NO_BUTTON", "CANCEL_BUTTON"};
    char line[MACRO_LINE_MAX + 1];
    for (int read = 0; read < QUESTION_LINES_MAX; ++read) {
        bool cut = false;
        if (!read_macro_line(line, &cut)) return macro_completed(window);
        if (cut) return long_line_error(window);
        size_t pos = 0;
        const std::string word = take_word(line, &pos, QUESTION_SEPARATORS);
        if (word.empty()) return;
        if (same_word(word, "END_QUESTION")) break;
        int button = 0;
        while (button < 3 && !same_word(word, BUTTONS[button])) ++button;
        if (button < 3) {
            actions[button] = take_word(line, &pos, BUTTON_SEPARATORS);
            if (actions[button].empty()) return;
            continue;
        }
        if (read > 0) text += '\n';
        if (std::strcmp(line, BLANK_LINE_TEXT) != 0) text += line;  // an empty line stays empty
    }
    if (text.size() > QUESTION_TEXT_MAX) text.resize(QUESTION_TEXT_MAX);
    const int answer =
        message_box(window, text.c_str(), "Macro Question", MB_ICON_QUESTION | MB_YES_NO_CANCEL);
    const int chosen = answer == ID_YES ? 0 : answer == ID_NO ? 1 : answer == ID_CANCEL ? 2 : -1;
    if (chosen < 0 || same_word(actions[chosen], "ABORT")) return macro_abort(window);
    if (same_word(actions[chosen], "CONTINUE")) return;
    // The macro answered goes on in this one's place: a caller waiting for this one waits for it.
    if (callers.empty())
        macro_completed(window);
    else
        close_macro_file();
    if (!open_macro(window, macro_start::chain, actions[chosen]).ok() && macro_running) macro_error(window);
}

// The most characters one command of a link line types (commands end at ",", the line at ";").
size_t longest_command(const char* line) {
    size_t longest = 0, length = 0;
    for (const char* c = line; *c && *c != ';'; ++c) {
        if (*c == ',') {
            length = 0;
        } else if (*c != '\t' && *c != '\r' && *c != '\n') {
            longest = std::max(longest, ++length);
        }
    }
    return longest;
}

// A command line goes to the window as a link, its keys typed as at the keyboard (a sub-routine
// takes those that are its own); the next line is read once the link has ended. While commands
// wait for Enter, one longer than the command line holds after its prompt would run cut, so the
// line is refused.
void type_command_line(HWND window) {
    if (get_two_letter_mode() == 0 && longest_command(macro_line_copy) > size_t{COMMAND_TYPED_MAX - 1}) {
        char why[96];
        std::snprintf(why, sizeof why, "Line %d holds a command longer than %d characters", macro_line_number,
                      COMMAND_TYPED_MAX - 1);
        return stop_on_error(window, why);
    }
    suspend_command_log();
    start_link(macro_line_copy);
}

// In a batch run, where nobody can finish it, a command the last line typed and never entered (no
// comma after it) stops the run. Keys a sub-routine took leave nothing on the command line, so a
// line of them (`0` after `PH,`) reads as it does in the window; keys a command sent (SENDKEY) are
// not the line's.
bool left_unentered(HWND window) {
    if (get_two_letter_mode() != 0 || !headless::is_headless() || first_key_latch == 0 ||
        !leaves_command_unentered(macro_line_copy))
        return false;
    char why[112];
    std::snprintf(why, sizeof why,
                  "Line %d ends its last command without a comma, so it would never be entered",
                  macro_line_number);
    stop_on_error(window, why);
    return true;
}

// A statement did not do its work: the macro stops with its reason (or a line of a LOOP's body
// too long). A reason told in a box shows its box first; the status bar keeps the reason.
void statement_failed(HWND window, const outcome& o) {
    if (body_line_too_long) {
        body_line_too_long = false;
        return long_line_error(window);
    }
    if (!o.shown() && o.how() == told_by::box) warning_box(o.text().c_str());
    stop_on_error(window, o.reason().c_str());
}

// Runs the line whose first word is `keyword`; false when the window needs no new layout after it.
bool run_line(HWND window, const char* keyword) {
    const std::string word = keyword;
    if (same_word(word, "QUESTION")) {
        // The block is read from the file, which a loop does not rewind: the second pass would
        // take the lines after the block for its text and swallow them.
        if (line_from_loop) {
            char why[96];
            std::snprintf(why, sizeof why, "Line %d: a QUESTION block cannot stand in the body of a LOOP",
                          macro_line_number);
            stop_on_error(window, why);
            return false;
        }
        question_block(window);
        return false;
    }
    if (same_word(word, "END")) {
        macro_completed(window);
        return false;
    }
    for (const statement& s : rows_of<STATEMENTS>()) {
        if (!same_word(word, s.word)) continue;
        if (s.run == macro_LOOP && loop.active()) break;  // inside a loop LOOP is typed
        body_line_too_long = false;
        forget_unanswered_dialog();
        const outcome o = s.run(window);
        // A dialog nobody could answer says so, whatever the statement made of it.
        if (const outcome unanswered = take_unanswered_dialog(); !unanswered.ok())
            stop_on_error(window, unanswered.reason().c_str());
        else if (!o.ok())
            statement_failed(window, o);
        return true;
    }
    type_command_line(window);
    return true;
}

}  // namespace

// ---- Interfaces --------------------------------------------------------------------------------------

std::vector<std::string> macro_statement_words() {
    std::vector<std::string> words;
    for (const statement& s : rows_of<STATEMENTS>()) words.emplace_back(s.word);
    return words;
}

int get_macro_line_number() {
    return macro_line_number;
}

void init_macro_dialog(HWND) {
    macro_dialog = file_chooser{};
    macro_dialog.filters = {{"Macro Files (*.MAC)", "*.mac"}, {"All Files (*.*)", "*.*"}};
    macro_dialog.max_path = PATH_SIZE;
}

void set_macro_dialog_title(const char* text) {
    macro_dialog.title = text ? text : "";
}

int choose_macro_file(HWND window, char* name, char* title) {
    if (chdir(path_now(macro_dir)) != 0) {
        const std::string text = std::string("Could not set current directory to ") + macro_dir;
        warning_box(text.c_str());
    }
    file_chooser chooser = macro_dialog;
    chooser.initial_dir = macro_dir;
    chooser.file = name;
    chooser.flags = FILE_CHOOSER_FILE_MUST_EXIST;
    chooser.max_path = PATH_SIZE;
    const bool chosen = run_open_file_chooser(window, chooser);
    if (data_dir[0] && chdir(data_dir) != 0) {
        // The data folder is gone; the next file dialog starts where it is told to.
    }
    if (!chosen) return 0;
    std::snprintf(name, PATH_SIZE, "%s", chooser.file.c_str());
    std::snprintf(title, MACRO_TITLE_SIZE, "%s", chooser.file_title.c_str());
    return 1;
}

namespace {

outcome run_macro_as(HWND window, const char* name, macro_start how) {
    macro_file_title[0] = '\0';
    char file[PATH_SIZE] = {};
    if (name) {
        if (const outcome composed = compose_command_path(file, {name}); !composed) return composed;
    } else {
        set_macro_dialog_title("Open Macro File");
        if (!choose_macro_file(window, file, macro_file_title)) {
            // Nothing was chosen: with no macro running, nothing is left to load either.
            if (!macro_running) defer_path(macro_file_name, "");
            return outcome::failed("RU: no macro file was chosen.", told_by::status);
        }
    }
    return open_macro(window, how, file);
}

}  // namespace

int run_macro(HWND window, const char* name) {
    return run_macro_as(window, name, macro_start::fresh).ok() ? 1 : 0;
}

outcome run_macro_action(HWND window, const char*, int) {
    const char* name = next_command_token(" \r\n");
    // A name is one word: what follows it would be dropped without a word.
    if (name) {
        if (const outcome more = no_word_left("RU"); !more) return more;
    }
    end_text.clear();
    const macro_start how = how_RU_starts();
    if (how == macro_start::call && callers.size() >= size_t{MACRO_CALL_DEPTH_MAX})
        return refuse_reply("   RU %s: macros may call each other only %d deep.", name ? name : "",
                            MACRO_CALL_DEPTH_MAX);
    if (how == macro_start::call) push_caller();
    const size_t depth = callers.size();
    outcome started;
    if (!name) {
        started = run_macro_as(window, nullptr, how);
    } else {
        char file[PATH_SIZE];
        started = command_file_path(file, name, path_now(macro_dir));
        const bool composed = started.ok();
        // A macro that starts itself last goes round until a command stops it: a batch run says
        // so once, as nobody sees it go.
        if (composed && how == macro_start::chain && !said_goes_round &&
            std::strcmp(file, path_value(macro_file_name)) == 0) {
            said_goes_round = true;
            report_in_macro(
                "RU of this macro as its last line starts it again: the run goes round until a command stops "
                "it");
        }
        if (composed) started = run_macro_as(window, file, how);
    }
    if (started) return outcome::done();
    // A call that did not start gives the caller back, which then stops at its failed RU (a macro
    // that stopped at its first line has ended every caller already).
    if (how == macro_start::call && macro_running && callers.size() == depth) pop_caller(window, false);
    // A macro that stopped at its first line has said why in the status bar; that stays.
    if (!end_text.empty()) return outcome::failed(end_text, told_by::status).as_shown();
    return started;
}

int run_macro_slot(int n) {
    if (n < 0 || n >= MACRO_SLOT_COUNT) return 0;
    if (macro_slots[n][0]) {
        defer_path(macro_file_name, macro_slots[n]);
        return 1;
    }
    if (n >= 1) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "No macro name in Control-F%d location", n);
        warning_box(message_buffer);
    }
    return 0;
}

int load_macro_file(HWND window) {
    return open_macro(window, macro_start::fresh, path_value(macro_file_name)).ok() ? 1 : 0;
}

namespace {

// Opens `name` as the running macro. The macro that was running, when it cannot be opened, stays
// the one running and named, so that what stops it names its own file and line.
outcome open_macro(HWND window, macro_start how, const std::string& name) {
    // A macro the user starts begins the run afresh; one that a running macro calls or chains to
    // works on with what the run named and asked for, and in its two-letter mode.
    const bool fresh = how == macro_start::fresh || !macro_running;
    if (fresh) {
        forget_callers();
        forget_fileC_starts();
        forget_walk_entries();
    }
    if (how != macro_start::call) {
        last_outcome = macro_outcome::unopened;
        end_text.clear();
    }
    if (name.empty()) return outcome::failed("No macro file is named.", told_by::status);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return fail_with_file_box(window, "Unable to open Macro file pointer for %s.", name.c_str());
    close_macro_file();
    macro_file = file;
    defer_path(macro_file_name, name);
    link_running = 0;
    macro_running = 1;
    log_command(path_value(macro_file_name));
    if (fresh) {
        redraw_in_macro = 0;
        macro_named_A = macro_named_B = 0;
        forget_kept_modes();
        said_goes_round = false;
    }
    // A chained macro ends as the one it replaces would have: it keeps that one's mode frame.
    if (fresh || how == macro_start::call) set_running_mode_frame(start_mode_frame());
    macro_line_number = 0;
    loop = loop_state{};
    char line[MACRO_LINE_MAX + 1];
    bool cut = false;
    // A byte-order mark, which some editors put before the first line of a UTF-8 text, is no
    // part of the keyword.
    constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
    const bool read = read_macro_line(line, &cut);
    const char* first = line;
    if (read && std::strncmp(line, BYTE_ORDER_MARK, 3) == 0) first += 3;
    if (!read || !same_word(first_word(first, STATEMENT_SEPARATORS), MACRO_KEYWORD)) {
        macro_line_number = 0;
        macro_error(window);
        return outcome::failed(end_text, told_by::status).as_shown();
    }
    last_outcome = macro_outcome::running;
    macro_line_number = 1;
    post_client_size(window);
    set_window_cursor(window, CURSOR_WAIT);
    set_cursor(CURSOR_WAIT);
    return outcome::done();
}

}  // namespace

void run_macro_line(HWND window) {
    if (has_pending(window)) return;
    if (const std::string why = take_link_end_failure(); !why.empty())
        return macro_command_failed(window, why.c_str(), macro_line_copy);
    if (left_unentered(window)) return;
    bool cut = false;
    do {
        if (!next_line(&cut)) return macro_completed(window);
    } while (is_passed_over(macro_line));
    if (cut) return long_line_error(window);
    std::memcpy(macro_line_copy, macro_line, sizeof macro_line);
    log_command(macro_line);
    set_command_tokens(macro_line);
    // A line without a word (",") is typed: its Enters leave sub-routines.
    const char* keyword = next_command_token(STATEMENT_SEPARATORS);
    if (run_line(window, keyword ? keyword : "")) post_client_size(window);
}

void macro_completed(HWND window) {
    if (!callers.empty()) return pop_caller(window, true);
    message_beep(0);
    end_macro(window, "Macro Completed Successfully", macro_outcome::completed);
}

macro_outcome last_macro_outcome() {
    return last_outcome;
}

const char* last_macro_end_text() {
    return end_text.c_str();
}

void report_in_macro(const char* text) {
    if (!headless::is_headless()) return;
    headless::report_line(std::string(path_value(macro_file_name)) + ":" + std::to_string(macro_line_number) +
                          ": " + text);
}

const char* macro_line_text() {
    return macro_line_copy;
}

void macro_command_failed(HWND window, const char* failure, const char* command) {
    if (!macro_running) return;
    report_in_macro(failure);
    report_in_macro((std::string("Macro stopped at the failed command \"") + command + "\"").c_str());
    if (link_running) end_link(window);
    end_macro(window, failure, macro_outcome::stopped);
}

void stop_macro() {
    close_macro_file();
    forget_callers();
    macro_running = 0;
    redraw_in_macro = 0;
    loop = loop_state{};
    set_in_find(0);
}

void macro_error(HWND window) {
    stop_on_error(window, nullptr);
}

void macro_abort(HWND window) {
    const std::string text = with_line_number("Aborted Macro on line # %d");
    report_in_macro(text.c_str());
    end_macro(window, text.c_str(), macro_outcome::stopped);
    message_beep(0);
}

void reset_macro_state() {
    if (macro_file) std::fclose(macro_file);
    macro_file = nullptr;
    forget_callers();
    for (char* slot : macro_slots) std::fill(slot, slot + PATH_SIZE, '\0');
    drop_deferred_path(macro_file_name);
    std::fill(std::begin(macro_file_name), std::end(macro_file_name), '\0');
    macro_line[0] = macro_line_copy[0] = '\0';
    macro_line_number = 0;
    last_outcome = macro_outcome::unopened;
    end_text.clear();
    loop = {};
    line_from_loop = false;
    body_line_too_long = false;
    macro_file_title[0] = '\0';
    reset_macro_modes();
    said_goes_round = false;
}
