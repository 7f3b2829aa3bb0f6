// Small commands that reach outside the data set (see system_commands.h).
#include "shell/system_commands.h"

#include <fnmatch.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/command_args.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "platform/keys.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEY_PAUSE_MS = 100;

char delete_file_name[PATH_SIZE] = "";

// The names of `folder` matching `pattern`, sorted: folders left out.
std::vector<std::string> matching_files(const std::string& folder, const std::string& pattern) {
    // Built in full before the caller deletes anything, so the folder is not changed while it is
    // being read. A folder that cannot be opened gives an empty list, which delete_matching_files
    // reports as "no file matches".
    std::vector<std::string> names;
    std::error_code error;
    // "*.*" has to stand for every name, but fnmatch would demand a dot in it: a file called
    // README would be left out. Both spellings therefore skip fnmatch.
    const bool all = pattern == "*.*" || pattern == "*";
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Has its own error code, so that an entry whose type cannot be read does not end the
        // loop, which stops on `error`.
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        if (all || fnmatch(pattern.c_str(), name.c_str(), 0) == 0) names.push_back(name);
    }
    // Directory iteration has no defined order; sorting fixes which file counts as the first
    // failure.
    std::sort(names.begin(), names.end());
    return names;
}

// A library of the program folder, closed again when the object goes.
class program_library {
   public:
    explicit program_library(const char* name) {
        char path[PATH_SIZE];
        // When the path does not fit, the handle stays null and the object behaves as if the
        // library had not loaded.
        if (compose_path(path, {root_path, name})) handle_ = load_library(path);
    }
    ~program_library() {
        if (handle_) free_library(handle_);
    }
    // A copy would free the same handle a second time.
    program_library(const program_library&) = delete;
    program_library& operator=(const program_library&) = delete;
    bool loaded() const { return handle_ != nullptr; }
    // The pointer is usable only while this object lives, since the destructor unloads the
    // library; callers keep the object in scope across the call.
    void* entry(const char* name) const { return handle_ ? find_symbol(handle_, name) : nullptr; }

   private:
    void* handle_ = nullptr;
};

// The capital of a lower-case letter (its key code), else 0.
unsigned to_upper_key(char c) {
    // 'c' gives 67, the code of 'C'. A capital or a digit gives 0, which do_sendkey answers with
    // the usage text.
    return c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 'a' + 'A') : 0u;
}

outcome sendkey_usage() {
    return refuse_reply("  Usage: SendKey [KEY] [OPTION (Alt/Ctrl/Shift)]");
}

}  // namespace

outcome delete_matching_files(const char* command, const char* pattern) {
    char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
    // A null pattern becomes an empty string here, because the text is built before the null test
    // below; the cut to PATH_SIZE keeps an overlong pattern from filling the message.
    const std::string shown =
        std::string(command) + " " + std::string(pattern ? pattern : "").substr(0, PATH_SIZE);
    if (!pattern || !split_path(pattern, folder, name, extension))
        return outcome::refused(shown + ": the name is too long", told_by::status);
    const std::vector<std::string> names = matching_files(folder, std::string(name) + extension);
    if (names.empty()) return outcome::refused(shown + ": no file matches", told_by::status);
    std::string failed;
    for (const std::string& match : names) {
        // Joined without a separator, so the folder from split_path must still end in its own, or
        // be empty for the current folder.
        const std::string file = std::string(folder) + match;
        // The unlink stands first in the condition so that it runs for every match; the second
        // test only keeps the first reason from being overwritten.
        if (::unlink(file.c_str()) != 0 && failed.empty())
            failed = shown + ": " + file + " could not be deleted (" + std::strerror(errno) + ")";
    }
    if (!failed.empty()) return outcome::failed(failed, told_by::status);
    return outcome::done();
}

outcome delete_file_dialog(HWND window, const char* pattern) {
    if (pattern && pattern[0]) return delete_matching_files("DE", pattern);
    char title[PATH_SIZE] = "";
    set_file_dialog_title("Delete");
    const bool chosen = open_file_dialog(window, delete_file_name, title);
    // A cancelled dialog short-circuits the unlink, so nothing is deleted on the strength of an
    // earlier choice still in delete_file_name.
    const bool deleted = chosen && ::unlink(delete_file_name) == 0;
    // Saved at once, since the dialog calls that follow may change errno before the message is
    // built.
    const int error = errno;
    set_file_dialog_title(nullptr);
    if (deleted) return outcome::done();
    reset_file_dialog_flags();
    if (!chosen) return outcome::failed("DE: no file was deleted.", told_by::status);
    return outcome::failed(
        std::string("DE: ") + delete_file_name + " could not be deleted (" + std::strerror(error) + ")",
        told_by::status);
}

int email_file(HWND window, const char* path) {
    using send_doc = int (*)(void* window, const char* separator, const char* path, const char* name);
    // Lives until the function returns, so the library stays loaded while SendDoc runs.
    program_library library("libSendMail.so");
    if (!library.loaded()) return 0;
    auto* send = reinterpret_cast<send_doc>(library.entry("SendDoc"));
    if (!send) return -1;
    // Twice PATH_SIZE leaves room for name and extension together; the empty initial values keep
    // the title well defined.
    char name[PATH_SIZE] = "", extension[PATH_SIZE] = "", title[2 * PATH_SIZE];
    split_path(path, nullptr, name, extension);
    std::snprintf(title, sizeof title, "%s%s", name, extension);
    // SendDoc reports success as 0, which is turned round into this function's 1.
    return send(window, ";", path, title) == 0 ? 1 : 0;
}

int do_NetTime(HWND window) {
    using enter_net_time = int (*)(void* window, void* instance);
    program_library library("libNetTime.so");
    if (!library.loaded()) return 0;
    auto* enter = reinterpret_cast<enter_net_time>(library.entry("enter_NetTime"));
    if (!enter) return -1;
    // Here non-zero means success, the opposite of SendDoc.
    return enter(window, nullptr) != 0 ? 1 : 0;
}

outcome do_sendkey(HWND window, const char*) {
    const char* word = next_command_token(" \r\n");
    // Only the first letter of the word counts: "SENDKEY copy ctrl" posts 67 with the control
    // modifier. The key is worked out before the next token is fetched.
    const unsigned key = word ? to_upper_key(word[0]) : 0;
    if (!key) return sendkey_usage();
    const char* option = next_command_token(" \r\n");
    unsigned modifiers = 0;
    if (option && strcasecmp(option, "alt") == 0) {
        modifiers = KEYSTATE_ALT;
    } else if (option && strcasecmp(option, "ctrl") == 0) {
        modifiers = KEYSTATE_CONTROL;
    } else if (option) {
        return refuse_reply("  Unregconized OPTION");
    }
    if (option) {
        // Reached only after a recognised option; a further word then ends the command before any
        // key is posted.
        if (const outcome more = no_word_left("SENDKEY", " \r\n"); !more) return more;
    }
    HWND target = get_main_window() ? get_main_window() : window;
    post_key(target, key, modifiers, static_cast<int>(key));  // the key of the capital types it
    // Holds the caller for 100 ms after posting, so successive SENDKEY commands are spaced apart.
    sleep_milliseconds(KEY_PAUSE_MS);
    return outcome::done();
}

outcome do_which_path(HWND, const char*) {
    char temp_folder[PATH_SIZE] = "";
    split_path(path_now(temp_file_path), temp_folder, nullptr, nullptr);
    // Each path is cut to 300 characters, so one long folder cannot crowd the others out of the
    // shared message buffer.
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "KAVO Root Path =   %.300s\nData Path =   %.300s\nImport Path = %.300s\nTemp File Path = "
                  "%.300s\nDefault Macro Path = %.300s\n",
                  root_path, data_dir, path_now(import_dir), temp_folder, path_now(macro_dir));
    warning_box(message_buffer);
    return outcome::done();
}
