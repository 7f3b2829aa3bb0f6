/*
 * Keeps a log of typed commands in a scratch file, copies it into data files as a marked section,
 * and restores or shows such a section. A flag says whether logging is on and a shared stream
 * holds the open log; the two change separately, and the stream is opened by the first write that
 * needs it. Opening starts an empty log with a date and version heading. The section readers go
 * line by line from the stream's current position, so the start marker must be consumed before the
 * body is viewed or restored.
 */
#include "data/cmdlog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/command_args.h"
#include "data/command_line.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/text_util.h"
#include "data/version.h"
#include "platform/system.h"

// Becomes 1 after log_command or log_text has written its line; log_command_line leaves it alone.
int command_logged = 0;

namespace {

int command_logging = 0;
// Null while no log is open. It can stay open with logging switched off, since command_log_off
// clears just the flag.
std::FILE* command_log_file = nullptr;
int cmd_log_reload = 0;
std::time_t (*log_clock)() = nullptr;

constexpr const char* LOG_NAME = "Cmd_log.tmp";
constexpr const char* VIEW_NAME = "CmdLog.txt";
constexpr const char* SECTION_START = "##$CMD_LOG";
constexpr const char* SECTION_END = "##$END_CMD_LOG";
constexpr int SECTION_LINE = 200;  // section lines are read at most this long

// `name` in the folder of `temp_file_path`; before start-up has set it, in the system temp folder.
std::string scratch_path(const char* name) {
    char folder[PATH_SIZE] = "";
    if (path_now(temp_file_path)[0] && split_path(temp_file_path, folder, nullptr, nullptr) && folder[0])
        return std::string(folder) + name;
    const char* tmp = std::getenv("TMPDIR");
    std::string fallback = (tmp && *tmp) ? tmp : "/tmp";
    // The name is appended directly, so the folder must end in a slash. An empty TMPDIR counts as
    // unset, which keeps back() valid.
    if (fallback.back() != '/') fallback += '/';
    return fallback + name;
}

void now_text(char* out, std::size_t size) {
    std::time_t t = log_clock ? log_clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    format_log_date(out, size, local);
}

// Writes `text` (cut so that the line with its CR LF stays within LOG_LINE_MAX) and CR LF.
int write_log_line(std::FILE* log, const char* text) {
    char line[LOG_LINE_MAX + 1];
    int n = std::snprintf(line, LOG_LINE_MAX - 1, "%s", text);
    if (n < 0) return 0;
    // snprintf returns the uncut length, so n must be limited before it serves as an index; the
    // two places left take CR and LF.
    if (n > LOG_LINE_MAX - 2) n = LOG_LINE_MAX - 2;
    line[n++] = '\r';
    line[n++] = '\n';
    return std::fwrite(line, 1, n, log) == static_cast<std::size_t>(n) ? 1 : 0;
}

// The open log, opening (and emptying) one first when none is open and logging is on.
std::FILE* log_for_writing() {
    if (!command_log_file && !open_command_log()) return nullptr;
    return command_log_file;
}

// The command line without its prompt, or "" for an empty line.
const char* typed_line() {
    const char* line = get_command_line();
    // Skips the single prompt character in front of the typed text.
    return (line && *line) ? line + 1 : "";
}

// Creates (empties) the scratch log after closing the open one; null when either fails.
std::FILE* recreate_log() {
    if (!close_command_log()) return nullptr;
    // Opened for reading as well, because write_cmd_log_section copies the log back out of this
    // same stream.
    command_log_file = std::fopen(scratch_path(LOG_NAME).c_str(), "w+b");
    return command_log_file;
}

// The first word of `line` with the given separators is `word` (without regard to case).
bool first_word_is(const char* line, const char* separators, const char* word) {
    std::size_t start = std::strspn(line, separators);
    std::size_t len = std::strcspn(line + start, separators);
    // Comparing lengths first keeps a longer word that merely begins with `word` from matching,
    // such as "##$CMD_LOGS" for "##$CMD_LOG".
    return len == std::strlen(word) && strncasecmp(line + start, word, len) == 0;
}

bool has_word(const char* line, const char* separators) {
    return line[std::strspn(line, separators)] != '\0';
}

}  // namespace

// The name tables carry their own trailing space, so the format puts none between day, month and
// number. tm_mon counts from 0 and tm_year from 1900: 2 gives "March " and 99 gives 1999. Values
// outside the tables get an "Unknown" text instead of an index past the end.
void format_log_date(char* out, std::size_t size, const std::tm& when) {
    static const char* const days[] = {"Sunday ",   "Monday ", "Tuesday ", "Wednesday ",
                                       "Thursday ", "Friday ", "Saturday "};
    static const char* const months[] = {"January ",   "February ", "March ",    "April ",
                                         "May ",       "June ",     "July ",     "August ",
                                         "September ", "October ",  "November ", "December "};
    int month = when.tm_mon + 1;
    const char* day = (when.tm_wday >= 0 && when.tm_wday <= 6) ? days[when.tm_wday] : "Unknown Day of Week ";
    const char* month_name = (month >= 1 && month <= 12) ? months[month - 1] : "Unknown Month ";
    std::snprintf(out, size, "%s%s%02d, %d %02d:%02d:%02d", day, month_name, when.tm_mday,
                  when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
}

void set_command_log_clock(std::time_t (*now)()) {
    log_clock = now;
}

// Switching on opens nothing yet; the first write does. Zero or a negative n also closes the log,
// and the next opening empties it, whereas command_log_off followed by command_log_on carries on
// in the same file.
void set_command_logging(int n) {
    if (n > 0) {
        command_logging = 1;
        return;
    }
    close_command_log();
    command_logging = 0;
}

void command_log_off() {
    command_logging = 0;
}
void command_log_on() {
    command_logging = 1;
}
int is_command_logging() {
    return command_logging;
}
std::FILE* get_command_log_file() {
    return command_log_file;
}
int get_cmd_log_reload() {
    return cmd_log_reload;
}

// Stores n limited to 0 or 1 but returns it as passed: 5 stores 1 and returns 5.
int set_cmd_log_reload(int n) {
    cmd_log_reload = n < 0 ? 0 : (n > 1 ? 1 : n);
    return n;
}

int open_command_log() {
    if (!command_logging) return 0;
    // An already open log is closed and emptied here, so its lines are lost unless they were saved
    // before.
    std::FILE* log = recreate_log();
    if (!log) return 0;
    char date[96];
    now_text(date, sizeof date);
    char head[LOG_LINE_MAX];
    int n = std::snprintf(head, sizeof head, "%s\r\nKAVO Version: %d\r\n", date, get_version_number());
    return std::fwrite(head, 1, n, log) == static_cast<std::size_t>(n) ? 1 : 0;
}

// Having nothing to close counts as success. The pointer is cleared even when fclose fails,
// because the stream may not be used after that call.
int close_command_log() {
    if (!command_log_file) return 1;
    int result = std::fclose(command_log_file) == 0 ? 1 : 0;
    command_log_file = nullptr;
    return result;
}

int log_file_opened(const char* path) {
    if (!command_logging) return 0;
    // Set before the log is opened, so it stays 1 even if opening or writing fails.
    cmd_log_reload = 1;
    if (!open_command_log()) return 0;
    std::string line = std::string("Opening ") + (path ? path : "") + " for processing";
    return write_log_line(command_log_file, line.c_str());
}

int get_command_logged() {
    return command_logged;
}

void set_command_logged() {
    command_logged = 1;
}

int log_command_line() {
    // Logging being off is not a failure: callers get 1, and 0 is left for a log that could not be
    // opened or written.
    if (!command_logging) return 1;
    std::FILE* log = log_for_writing();
    return log ? write_log_line(log, typed_line()) : 0;
}

int log_command(const char* text) {
    if (!command_logging) return 1;
    std::FILE* log = log_for_writing();
    if (!log) return 0;
    std::string line = std::string(typed_line()) + " " + (text ? text : "");
    if (!write_log_line(log, line.c_str())) return 0;
    set_command_logged();
    return 1;
}

// Unlike log_command it does not test the flag itself: with logging off it still writes to a log
// that is open, and returns 0 when none is.
int log_text(const char* text) {
    std::FILE* log = log_for_writing();
    if (!log || !write_log_line(log, text ? text : "")) return 0;
    set_command_logged();
    return 1;
}

int rewind_command_log() {
    if (!command_log_file) return 0;
    long position = std::ftell(command_log_file);
    if (position < 0) return 0;
    if (position < 2) return std::fseek(command_log_file, position, SEEK_SET) == 0 ? 1 : 0;
    // Steps back over the last CR LF, so the next write continues that line instead of starting a
    // new one: from position 50 it goes to 48. Below 2 there is no line end to step over.
    return std::fseek(command_log_file, position - 2, SEEK_SET) == 0 ? 1 : 0;
}

int write_cmd_log_section(std::FILE* out) {
    std::FILE* log = command_log_file;
    if (!log) return 0;
    if (!write_text(out, "##$CMD_LOG\r\n")) return 0;
    // Besides going to the start, the seek is required between writing to a stream and reading
    // from it.
    if (std::fseek(log, 0, SEEK_SET) != 0) return 0;
    char block[8192];
    std::size_t n;
    bool copied = true;
    while ((n = std::fread(block, 1, sizeof block, log)) > 0)
        if (std::fwrite(block, 1, n, out) != n) {
            copied = false;
            break;
        }
    // Comes before the failure return, so the log is ready for appending even when the copy was
    // cut short.
    std::fseek(log, 0, SEEK_END);  // later lines are appended after everything copied
    if (!copied) return 0;
    return write_text(out, "##$END_CMD_LOG\r\n") ? 1 : 0;
}

int restore_cmd_log_section(std::FILE* in) {
    if (!command_logging) return 0;
    // Uses recreate_log rather than open_command_log, so no new heading is put in front of the
    // restored lines. The previous log is discarded.
    std::FILE* log = recreate_log();
    if (!log) return 0;
    char line[SECTION_LINE + 1];
    while (read_file_line(line, SECTION_LINE, in)) {
        // A blank line ends the section successfully, as does the end of the file; the reopening
        // note is added just for the end marker.
        if (!has_word(line, " \r\n")) return 1;
        if (first_word_is(line, " \r\n", SECTION_END)) {
            char date[96];
            now_text(date, sizeof date);
            return write_log_line(log, (std::string("File log opened at ") + date).c_str());
        }
        if (!write_log_line(log, line)) return 0;
    }
    return 1;
}

int read_cmd_log_section(std::FILE* in) {
    if (std::fseek(in, 0, SEEK_SET) != 0) {
        warning_box("Seek error in compare_read_header.");
        return 0;
    }
    const char* separators = " ,=\r\n";
    char line[SECTION_LINE + 1];
    while (read_file_line(line, SECTION_LINE, in)) {
        // The "##BINARY(" test below compares from the first character, so leading spaces have to
        // go; first_word_is skips them by itself.
        remove_leading_spaces(line);
        if (!has_word(line, separators)) continue;
        if (first_word_is(line, separators, SECTION_START)) return view_cmd_log_section(in);
        // The binary data begin after this line; a section never follows it.
        if (strncasecmp(line, "##BINARY(", 9) == 0) break;
    }
    // Kept apart from 0, which means a seek or view failure, so that cmdlog_command can give each
    // case its own reply.
    return CMD_LOG_NONE;
}

int view_cmd_log_section(std::FILE* in) {
    std::string path = scratch_path(VIEW_NAME);
    std::FILE* view = std::fopen(path.c_str(), "w+b");
    if (!view) return 0;
    char line[SECTION_LINE + 1];
    // A missing end marker is accepted: the text up to the end of the file is shown. A blank line,
    // however, abandons the view with 0 and no editor is started.
    while (read_file_line(line, SECTION_LINE, in) && !first_word_is(line, " \r\n", SECTION_END)) {
        if (!has_word(line, " \r\n")) {
            std::fclose(view);
            return 0;
        }
        std::fprintf(view, "%s\r\n", line);
    }
    // Closing flushes the buffered lines to disk before the editor opens the file.
    std::fclose(view);
    start_text_editor(path.c_str());
    return 1;
}

namespace {

enum cmdlog_sub_word_code { CMDLOG_ON, CMDLOG_OFF };

constexpr sub_word CMDLOG_SUB_WORDS[] = {
    {{"on"}, CMDLOG_ON, sub_word_takes::nothing, ""},
    {{"off"}, CMDLOG_OFF, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> cmdlog_sub_words() {
    return CMDLOG_SUB_WORDS;
}

// Takes "on", "off", a file name, or nothing, in which case a dialog asks for the file. Showing a
// file's log leaves the flag and the running log as they are, since the view has its own scratch
// file.
outcome cmdlog_command(HWND window, const char* /*word*/) {
    const char* separators = " ,\r\n";
    char* arg = next_command_token(separators);
    if (const sub_word* s = find_sub_word(CMDLOG_SUB_WORDS, arg)) {
        if (const outcome more = no_word_after("cmdlog", *s, separators); !more) return more;
        if (s->code == CMDLOG_ON) {
            command_logging = 1;
            to_command_line("   Command Logging Activated");
            return outcome::replied();
        }
        // Closed before the flag is cleared, as in set_command_logging; clearing the flag alone
        // would leave log_text writing to the open file.
        close_command_log();
        command_logging = 0;
        to_command_line("   Command Logging De-activated");
        return outcome::replied();
    }
    if (arg) {
        if (const outcome more = no_word_left("cmdlog", separators); !more) return more;
    }
    char name[PATH_SIZE];
    if (arg) {
        if (const outcome composed = command_file_path(name, arg); !composed) return composed;
    } else {
        std::snprintf(name, sizeof name, "%s", fileA_name);
        char title[PATH_SIZE] = "";
        if (!open_file_dialog(window, name, title))
            return refuse_reply("   Usage - cmdlog <on/off/filename>");
    }
    // Viewing needs no write access: read-only data files show their log too.
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return refuse_reply("   Could not open file %s", name);
    const int shown = read_cmd_log_section(file);
    // Closed before the result is examined, so the refusals below leave no stream open.
    std::fclose(file);
    if (shown == CMD_LOG_NONE) return refuse_reply("   There is no command log in file %s", name);
    if (!shown) return refuse_reply("   Could not open read command log from header for file %s", name);
    return outcome::done();
}
