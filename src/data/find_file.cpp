// The FindFile walk (see find_file.h).
#include "data/find_file.h"

#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/command_args.h"
#include "data/file.h"
#include "data/file_stepping.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/state.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* TARGET_FOLDER = "_Target";
constexpr unsigned FIND_DIALOG_FLAGS = 0x204;  // hide read-only, allow several files

// The search: the folder and pattern searched, and the entries still to come (in order).
char find_path[PATH_SIZE] = "";
std::vector<std::string> entries;
size_t next_entry = 0;
bool search_open = false;
// The text the header of a file of the walk must hold ("" or "*": any file).
std::string find_text;
// How much of a file's start is its header for the text: a native header and a JCAMP text header
// lie well inside it, as do the text headers of the foreign formats.
constexpr size_t HEADER_BYTES = 64 * 1024;

struct entry_order {
    bool operator()(const std::string& a, const std::string& b) const {
        const int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    }
};

// The names of `folder` matching `pattern` without regard to case ("*.*" matches every name),
// sorted without regard to case. False when the folder cannot be listed.
bool list_folder(const std::string& folder, const std::string& pattern, std::vector<std::string>& names) {
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? "." : folder, error);
    if (error) return false;
    const bool all = pattern == "*.*" || pattern == "*";
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (all || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), entry_order());
    return true;
}

bool passed_over(const std::string& name) {
    return name == "." || name == ".." || name == TARGET_FOLDER;
}

void close_search() {
    entries.clear();
    next_entry = 0;
    search_open = false;
}

// The next name of the search that is no name to pass over; empty when there is none.
std::string take_entry() {
    while (next_entry < entries.size()) {
        const std::string& name = entries[next_entry++];
        if (!passed_over(name)) return name;
    }
    return {};
}

// Whether the header of entry `name` of `folder` (a sub-folder's parameter file "acqus", else
// its "fid") holds the walk's text, without regard to letter case.
bool holds_find_text(const std::string& folder, const std::string& name) {
    if (find_text.empty() || find_text == "*") return true;
    std::string path = folder + name;
    std::error_code error;
    if (fs::is_directory(path, error)) path += fs::exists(path + "/acqus", error) ? "/acqus" : "/fid";
    std::FILE* f = open_for_reading(path.c_str());
    if (!f) return false;
    std::string head(HEADER_BYTES, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    const auto same = [](char a, char b) {
        return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
    };
    return std::search(head.begin(), head.end(), find_text.begin(), find_text.end(), same) != head.end();
}

// How opening one entry of the walk went: File A is the entry's set, the entry holds nothing the
// walk opens (File A is left as it was), or the entry could not be opened.
enum class entry_opening { opened, passed_over, failed };

// The path a sub-folder entry stands for: its "fid"; empty when it holds no readable one.
std::string fid_of_folder(const std::string& folder) {
    const std::string fid = folder + "/fid";
    std::FILE* f = open_for_reading(fid.c_str());
    if (!f) return {};
    std::fclose(f);
    return fid;
}

// Opens the entry `name` of `folder`; `path` := what was opened (or looked at), `why` := why an
// entry was passed over.
entry_opening open_entry(HWND window, const std::string& folder, const std::string& name, std::string& path,
                         const char*& why) {
    path = folder + name;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        const std::string fid = fid_of_folder(path);
        if (fid.empty()) {
            why = "holds no fid";
            return entry_opening::passed_over;
        }
        path = fid;
    }
    switch (find_load_file(window, path.c_str())) {
        case 1:
            // File A is the walk's now, named by its step and not by the macro (even where its
            // import was kept in a named folder): once the walk ends, a plain SA has no name to
            // save to, and so never writes over the last entry's result.
            macro_named_A = 0;
            return entry_opening::opened;
        case 2:
            why = "could not be imported";
            return entry_opening::passed_over;
        default:
            return entry_opening::failed;
    }
}

// How a step of the walk went.
enum class walk_step { opened, ended, failed };

// The entry a step of the walk could not open, for the step's failure.
std::string failed_entry;
// The files the last walk opened as File A: a save with no name of its own never replaces one of
// them, during the walk or after its end.
std::vector<std::string> opened_entries;

// Takes the next entry of the walk over `path` (folder and pattern) and opens it; an entry that
// holds nothing to open is passed over (noted in a batch run) and the next one taken, so that a
// step never leaves the previous set as File A. Without an open search one starts afresh, and
// the walk is marked running. At the end of the entries the walk ends.
walk_step find_next_entry(HWND window, const char* path) {
    char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
    split_full_path(path, folder, name, extension);
    if (!search_open) {
        close_search();
        if (!list_folder(folder, std::string(name) + extension, entries)) return walk_step::failed;
        search_open = true;
    }
    for (;;) {
        const std::string entry = take_entry();
        if (entry.empty()) {
            end_find_walk();
            return walk_step::ended;
        }
        if (!holds_find_text(folder, entry)) continue;
        set_in_find(1);
        std::string opened;
        const char* why = "";
        switch (open_entry(window, folder, entry, opened, why)) {
            case entry_opening::opened:
                return walk_step::opened;
            case entry_opening::failed:
                failed_entry = opened;
                return walk_step::failed;
            case entry_opening::passed_over:
                note_in_batch(("FindFile: " + opened + " " + why + "; passed over.").c_str());
                break;
        }
    }
}

// find_path := folder + pattern, a separator put between them when the folder lacks one.
bool set_find_path(const char* folder, const char* pattern) {
    const size_t n = std::strlen(folder);
    const bool separated = n == 0 || is_path_separator(folder[n - 1]);
    return compose_path(find_path, {folder, separated ? "" : "/", pattern}) != 0;
}

// The result folder beside the entries: created when missing. False, with a warning, when it
// cannot be had.
bool make_target_folder() {
    char folder[PATH_SIZE], target[PATH_SIZE];
    split_full_path(find_path, folder, nullptr, nullptr);
    if (!compose_path(target, {folder, TARGET_FOLDER, "/"})) return false;
    std::error_code error;
    fs::create_directory(target, error);
    if (!fs::is_directory(target, error)) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Could not create the result folder\n%.300s",
                      target);
        warning_box(message_buffer);
        return false;
    }
    set_find_target_dir(target);
    return true;
}

// The first call of a walk: the folder and pattern searched and the result folder. False when
// the walk cannot start.
bool start_walk(HWND window, const char* folder, const char* pattern) {
    close_search();
    opened_entries.clear();
    const char* searched = pattern && pattern[0] ? pattern : "*.*";
    if (!folder || !folder[0]) {
        char chosen[PATH_SIZE] = "", name[PATH_SIZE] = "";
        set_file_dialog_title("Find");
        set_file_dialog_flags(FIND_DIALOG_FLAGS);
        if (!open_file_dialog(window, chosen, name)) return false;
        char chosen_folder[PATH_SIZE];
        split_full_path(chosen, chosen_folder, nullptr, nullptr);
        if (!set_find_path(chosen_folder, searched)) return false;
    } else if (!set_find_path(folder, searched)) {
        return false;
    }
    return make_target_folder();
}

// Opens one file of the walk by its kind, as find_load_file says.
int load_entry(HWND window, const char* path) {
    switch (IsFileCDFF(window, path)) {
        case 1:
            if (!FileRead(window, path)) return 0;  // the reader has said why
            remember_file_A_name(path);
            return 1;
        case 0:
            // A foreign file that does not translate is passed over (the import has said why), and
            // File A stays as it was: the walk goes on with the next entry.
            return import_and_read(window, path, nullptr, data_dir, nullptr).result() ? 1 : 2;
        case 2:
            return import_and_read(window, path, nullptr, data_dir, "CDFFINT").result() ? 1 : 0;
        case 3:
            return import_and_read(window, path, nullptr, data_dir, "CDFFUNIX").result() ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

int find_load_file(HWND window, const char* path) {
    const int loaded = load_entry(window, path);
    if (loaded == 1) opened_entries.emplace_back(path);
    return loaded;
}

bool is_walk_entry(const char* path) {
    if (!path || !path[0]) return false;
    return std::any_of(opened_entries.begin(), opened_entries.end(),
                       [&](const std::string& entry) { return same_file(entry.c_str(), path); });
}

void forget_walk_entries() {
    opened_entries.clear();
}

namespace {

walk_step walk(HWND window, const char* folder, const char* pattern, const char* text) {
    // A flag set by a macro without a walk behind it starts one.
    const bool running = get_in_find() && find_path[0];
    if (!running) find_text = text;
    if (!running && !start_walk(window, folder, pattern)) {
        set_file_dialog_title(nullptr);
        reset_file_dialog_flags();
        find_path[0] = '\0';
        return walk_step::failed;
    }
    failed_entry.clear();
    const walk_step step = find_next_entry(window, find_path);
    set_file_dialog_title(nullptr);
    if (step == walk_step::opened) {
        reset_file_dialog_flags();
        return step;
    }
    end_find_walk();
    return step;
}

}  // namespace

int find_step(HWND window, const char* folder, const char* pattern) {
    return walk(window, folder, pattern, "") == walk_step::opened ? 1 : 0;
}

void end_find_walk() {
    close_search();
    set_in_find(0);
    find_path[0] = '\0';
}

namespace {

// A refusal of FF: its reply on the command line, and the outcome that says the same.
outcome refused_reply(const char* text) {
    to_command_line(text);
    return outcome::refused(text).as_shown();
}

}  // namespace

outcome FF_command(HWND window, const char*) {
    constexpr const char* separators = " \r\n";
    const char* folder = next_command_token(separators);
    walk_step step = walk_step::failed;
    if (!folder) {
        step = walk(window, "", "", "");
    } else {
        const char* second = next_command_token(separators);
        if (!second) return refused_reply("  Found invalid first argument.");
        const bool asks =
            !std::strcmp(second, "?") || !std::strcmp(second, "-?") || !std::strcmp(second, "/?");
        const char* pattern =
            asks || strcasecmp(second, "reset") == 0 ? nullptr : next_command_token(separators);
        if (const outcome more = no_word_left("FF", separators); !more) return more;
        if (asks) {
            to_command_line("  Usage: FF [directory] [pattern]");
            return outcome::replied();
        }
        if (strcasecmp(second, "reset") == 0) {
            end_find_walk();
            to_command_line("  FindFile status reset to zero.");
            return outcome::replied();
        }
        // The word after the folder is the text the file's header must hold ("*": any file); the
        // pattern of the names comes third.
        if (!pattern) return refused_reply("  Found invalid second argument.");
        step = walk(window, folder, pattern, second);
    }
    redraw_after_command(window);
    if (step == walk_step::ended) {
        // The end of the walk opens nothing: FF fails, so that a macro's loop over the walk ends
        // there and its work never runs again on the last entry.
        to_command_line(FIND_WALK_ENDED);
        return outcome::failed(FIND_WALK_ENDED + 2, told_by::status);
    }
    if (step == walk_step::opened) return outcome::done();
    // The walk ends on a failure: the loop's work must not go on with the previous set as File A.
    return outcome::failed(failed_entry.empty()
                               ? std::string("FF: no file of the walk was opened")
                               : "FF: " + failed_entry + " could not be opened; the walk ends.",
                           told_by::status);
}

void reset_find_file() {
    close_search();
    opened_entries.clear();
    find_path[0] = '\0';
    find_text.clear();
}
