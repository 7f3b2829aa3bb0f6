// System services on Linux: /proc, POSIX and the dynamic loader.
#include "platform/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::vector<system_request> requests;
// While set, the functions below still check and record, but return before they reach
// spawn_detached.
bool recorded_only = false;
// Empty while the calendar clock runs; pinned_millisecond counts only while this holds a value.
std::optional<std::time_t> pinned_clock;
int pinned_millisecond = 0;
int64_t (*replaced_monotonic_clock)() = nullptr;

void record(const char* kind, const std::string& detail) {
    requests.push_back({kind, detail});
}

// Recording only (a headless run, a test), nothing is started: stderr says what would have been.
void say_not_started(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kavo: %s: %s\n", what, detail.c_str());
}

// ---- The run's own folder ----
// Made once per process; the process that made it removes it at exit (a forked child never does).
struct run_folder {
    std::string path;
    // Zero until the first folder is made, which tells run_temp_folder to register the exit
    // handler just once. After that, a forked child finds a pid here that is not its own and
    // leaves the folder alone.
    pid_t owner = 0;
    bool kept = false;  // a file in it was named to the user
};
run_folder& this_run() {  // made when first used: a start-up writes nothing here
    static run_folder folder;
    return folder;
}

void remove_run_folder() {
    run_folder& run = this_run();
    if (run.path.empty() || run.kept || run.owner != getpid()) return;
    // The error_code form keeps a failed removal from throwing inside an exit handler.
    std::error_code ec;
    std::filesystem::remove_all(run.path, ec);
}

// A file shown to the user outlives the run: its folder stays.
void keep_if_in_run_folder(const std::string& file) {
    if (in_run_temp_folder(file)) this_run().kept = true;
}

// Words of a command line; double quotes group blanks into a word and are dropped.
std::vector<std::string> split_command_line(const char* line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (const char* p = line; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            // A quote starts a word even when nothing follows inside it, so `""` yields an empty
            // word; launch_check turns that down in first place.
            in_word = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += *p;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// The program as a path that can run: a name with a "/" as it is, else looked up along PATH.
std::string find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With `<=` an empty entry after a final colon is still visited: for `/bin:` (size 5) the
    // second pass starts at 5, finds an empty name and looks in the current folder.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st {};
        // Execute permission on a folder means it may be searched, so access alone would accept a
        // folder of that name.
        if (access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
        start = end + 1;
    }
    return {};
}

// Why the first word of a command line cannot be started, as a launch code; LAUNCH_OK when it can.
int launch_check(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty()) return LAUNCH_NOT_FOUND;
    const std::string& name = words[0];
    if (name.find('/') == std::string::npos) return find_program(name).empty() ? LAUNCH_NOT_FOUND : LAUNCH_OK;
    // Keeps the slash, so `/tool` is checked against `/` and `bin/tool` against `bin/`. Testing
    // the folder before the file is what tells a missing path from a missing program.
    const std::string folder = name.substr(0, name.find_last_of('/') + 1);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return LAUNCH_PATH_NOT_FOUND;
    if (stat(name.c_str(), &st) != 0) return LAUNCH_NOT_FOUND;
    if (!S_ISREG(st.st_mode) || access(name.c_str(), X_OK) != 0) return LAUNCH_NOT_EXECUTABLE;
    return LAUNCH_OK;
}

// Starts the program detached (no zombie is left for us to reap); its output goes nowhere when hidden.
bool spawn_detached(const std::vector<std::string>& words, bool hidden) {
    if (words.empty()) return false;
    const std::string program = find_program(words[0]);
    if (program.empty()) return false;
    std::vector<char*> argv;
    // The pointers lead into `words`, which must stay unchanged until the fork. The program sees
    // its name as typed in argv[0], although the path found along PATH is what runs.
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // A session of its own parts the program from our terminal, so the terminal's interrupt or
        // hang-up does not reach it.
        setsid();
        if (fork() == 0) {
            if (hidden) {
                const int null_fd = open("/dev/null", O_RDWR);
                if (null_fd >= 0) {
                    dup2(null_fd, 0);
                    dup2(null_fd, 1);
                    dup2(null_fd, 2);
                }
            }
            execv(program.c_str(), argv.data());
            // Unlike exit, _exit runs no exit handlers and does not flush the stdio buffers copied
            // from the parent, which would print their text twice.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells that the first child ended normally; what execv did in the second one is not reported
    // back.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Read through the system call itself: the library's symlink reading is a page of code that the
// start-up would run for this alone.
std::string executable_path() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        // readlink cuts a long path without saying so and adds no terminator. A result that fills
        // the buffer may be cut, so 256 bytes in a buffer of 256 lead to another try with 512.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string private_temp_folder(std::string* error) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string base = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/kavo-" + std::to_string(getuid());
    auto fail = [error, &folder](const std::string& why) {
        if (error) *error = folder + ": " + why;
        return std::string();
    };
    // A folder that is already there is no error yet; the checks that follow decide whether it can
    // be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail("cannot be created");
    struct stat st {};
    // lstat looks at the entry itself, so a link fails the folder test below even when it points
    // to a folder.
    if (lstat(folder.c_str(), &st) != 0) return fail("cannot be examined");
    if (!S_ISDIR(st.st_mode)) return fail("is not a folder");
    if (st.st_uid != getuid()) return fail("belongs to another user");
    // The mask picks the rights of group and others: 0755 leaves 055 and is tightened, 0700 leaves
    // 0 and needs no change.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return fail("cannot be made private");
    return folder;
}

std::string run_temp_folder(std::string* error) {
    run_folder& run = this_run();
    // The parent folder is checked on every call, even when this run's folder exists already.
    const std::string own = private_temp_folder(error);
    if (own.empty()) return {};
    // Made again when TMPDIR has changed since, or the folder has gone.
    struct stat st {};
    // The pid test makes a forked child create its own folder instead of sharing its parent's.
    // Comparing with the slash included keeps `kavo-10` from matching `kavo-100`.
    if (!run.path.empty() && run.owner == getpid() && run.path.compare(0, own.size() + 1, own + "/") == 0 &&
        lstat(run.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return run.path;
    std::string pattern = own + "/run-XXXXXX";
    // Replaces the X's in `pattern` with the name it chose and makes the folder with mode 0700.
    if (!mkdtemp(pattern.data())) {
        if (error) *error = own + ": no folder of this run can be made in it";
        return {};
    }
    // Must be read before the next line sets the owner.
    const bool first = run.owner == 0;
    run = {pattern, getpid(), false};
    // The static folder record was built before this registration, so it is destroyed after the
    // handler has run and the handler can still read it.
    if (first) std::atexit(remove_run_folder);
    return run.path;
}

// Compares text only and resolves neither links nor `..`. The slash after the prefix is required,
// so `run-abc` does not claim `run-abcd/x`, and the folder itself does not count as lying in it.
bool in_run_temp_folder(const std::string& path) {
    const run_folder& run = this_run();
    return !run.path.empty() && path.size() > run.path.size() &&
           path.compare(0, run.path.size(), run.path) == 0 && path[run.path.size()] == '/';
}

int start_program(const char* command_line, bool hidden) {
    const std::string line = command_line ? command_line : "";
    const std::vector<std::string> words = split_command_line(line.c_str());
    const int code = launch_check(words);
    if (!launched(code)) return code;
    record("start", line);
    // The started program may read its files after this process has ended, so an argument inside
    // the run's folder keeps that folder.
    for (const std::string& word : words) keep_if_in_run_folder(word);
    if (recorded_only) {
        say_not_started("program not started", line);
        return LAUNCH_OK;
    }
    return spawn_detached(words, hidden) ? LAUNCH_OK : LAUNCH_NOT_FOUND;
}

int start_viewer(const char* command_line, const std::string& file, const char* what) {
    if (!recorded_only) return start_program(command_line, false);
    record("start", command_line ? command_line : "");
    // The file's name goes to stderr for the user, so the file has to outlive the run.
    keep_if_in_run_folder(file);
    say_not_started(what, file);
    return LAUNCH_OK;
}

// A program started for the user on `file`: `words` with the file as one more word. Recording
// only, the file is named on stderr as `what`.
int launch_with_file(std::vector<std::string> words, const std::string& file, const char* what) {
    keep_if_in_run_folder(file);
    // Added after the splitting, so a file name with blanks or quotes stays one word.
    words.push_back(file);
    if (recorded_only) {
        say_not_started(what, file);
        return LAUNCH_OK;
    }
    const int code = launch_check(words);
    if (!launched(code)) return code;
    return spawn_detached(words, false) ? LAUNCH_OK : LAUNCH_NOT_FOUND;
}

int start_text_editor(const char* path) {
    const std::string file = path ? path : "";
    record("editor", file);
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            auto words = split_command_line(value);
            // A variable holding only blanks gives no words and the next one is tried. One that
            // names a program settles the choice: if that cannot be started, its launch code is
            // returned and no other opener is tried.
            if (!words.empty()) return launch_with_file(std::move(words), file, "text file not opened");
        }
    }
    return launch_with_file({"xdg-open"}, file, "text file not opened");
}

void sleep_milliseconds(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::time_t current_time() {
    return pinned_clock ? *pinned_clock : std::time(nullptr);
}

utc_time current_utc_time() {
    std::time_t now = 0;
    int millisecond = pinned_millisecond;
    if (pinned_clock) {
        now = *pinned_clock;
    } else {
        const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
        // Seconds and milliseconds come from one reading and so belong together: 1234567 becomes
        // 1234 s and 567 ms.
        now = static_cast<std::time_t>(ms / 1000);
        millisecond = static_cast<int>(ms % 1000);
    }
    std::tm tm{};
    gmtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond};
}

void pin_clock(std::optional<std::time_t> when, int millisecond) {
    pinned_clock = when;
    // Kept within 0 to 999, the range utc_time promises: 1500 becomes 999.
    pinned_millisecond = when ? std::clamp(millisecond, 0, 999) : 0;
}

int64_t monotonic_milliseconds() {
    if (replaced_monotonic_clock) return replaced_monotonic_clock();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void replace_monotonic_clock(int64_t (*clock)()) {
    replaced_monotonic_clock = clock;
}

void wait_milliseconds(int milliseconds) {
    const int64_t start = monotonic_milliseconds();
    // Zero or a negative wait ends at the first test. A replaced clock has to advance between
    // reads, or the loop does not end.
    while (monotonic_milliseconds() - start < milliseconds) {
        if (!replaced_monotonic_clock) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string os_version_text() {
    struct utsname u {};
    if (uname(&u) != 0) return "Unidentified Operating System";
    return std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
}

void* load_library(const char* file_name) {
    if (!file_name || !*file_name) return nullptr;
    // RTLD_NOW resolves the library's functions at once, so an unresolved one makes the load fail
    // here and not at a later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries
    // loaded afterwards.
    return dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
}

void* find_symbol(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return dlsym(library, name);
}

void free_library(void* library) {
    if (library) dlclose(library);
}

bool play_wav_file(const char* path) {
    const std::string file = path ? path : "";
    record("sound", file);
    keep_if_in_run_folder(file);
    // Tested before the recording-only return, so a headless run also reports an unreadable file
    // as a failure.
    if (access(file.c_str(), R_OK) != 0) return false;
    if (recorded_only) {
        say_not_started("sound not played", file);
        return true;
    }
    for (const char* player : {"paplay", "aplay"})
        if (!find_program(player).empty()) return spawn_detached({player, file}, true);
    return false;
}

bool show_help_file(const char* path, const char* key) {
    return show_help_page(path, key, nullptr) == help_shown::shown;
}

help_shown show_help_page(const char* path, const char* key, const char* opener) {
    const std::string file = path ? path : "";
    const std::string topic = key ? key : "";
    record("help", topic.empty() ? file : file + "#" + topic);
    if (access(file.c_str(), R_OK) != 0) return help_shown::no_page;
    if (recorded_only) {
        say_not_started("help not shown", topic.empty() ? file : file + "#" + topic);
        return help_shown::shown;
    }
    const std::string named = opener ? opener : "";
    // Comes after the recording-only return, so in such a run even "NONE" reports the page as
    // shown.
    if (strcasecmp(named.c_str(), "NONE") == 0) return help_shown::no_opener;
    std::vector<std::string> words = split_command_line(named.empty() ? "xdg-open" : named.c_str());
    // Checked before the file is added: an opener of blanks alone has no words yet and is refused,
    // where otherwise the file itself would be taken for the program.
    if (!launched(launch_check(words))) return help_shown::no_opener;
    words.push_back(file);
    return spawn_detached(words, true) ? help_shown::shown : help_shown::no_opener;
}

void log_off_user() {
    record("logoff", "");
}

// Hands out the live list, not a copy: recording another request may move its elements, and
// clearing removes them.
const std::vector<system_request>& system_requests() {
    return requests;
}
void clear_system_requests() {
    requests.clear();
}
void set_system_requests_recorded_only(bool only) {
    recorded_only = only;
}
