// Opening data files and the shared file dialog.
#include "data/open_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/file_stepping.h"
#include "data/filec.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/view_range.h"

namespace {

// ---- the shared file dialog ----

constexpr file_dialog_filter dialog_filters[] = {
    {"All Files (*.*)", "*.*"},
    {"NMR Files (*.NMR, *.FID)", "*.nmr;*.fid"},
    {"Two D Files (*.2D)", "*.2d"},
};
constexpr unsigned OPEN_FLAGS =
    FILE_DIALOG_HIDE_READ_ONLY | FILE_DIALOG_PATH_MUST_EXIST | FILE_DIALOG_FILE_MUST_EXIST;
constexpr int INVALID_FILE_NAME = 0x3002;

struct dialog_record {
    std::string title;
    unsigned flags = OPEN_FLAGS;
} file_dialog;

struct dialog_error {
    int code;
    const char* text;
};
constexpr dialog_error dialog_errors[] = {
    {1, "Common Dialog Error -- StructSize"},
    {2, "Common Dialog Error -- Initialization"},
    {3, "Common Dialog Error -- NoTemplate"},
    {4, "Common Dialog Error -- NohInstance"},
    {5, "Common Dialog Error -- LoadStrFailure"},
    {6, "Common Dialog Error -- FindResFailure"},
    {7, "Common Dialog Error -- LoadResFailure"},
    {8, "Common Dialog Error -- LockResFailure"},
    {9, "Common Dialog Error -- MemAllocFailure"},
    {10, "Common Dialog Error -- MemKockFailure"},
    {11, "Common Dialog Error -- NoHook"},
    {0x3001, "Common Dialog Error -- SubClassFailure"},
    {0x3003, "Common Dialog Error -- BufferTooSmall"},
};

void report_dialog_error(int code) {
    for (const auto& e : dialog_errors)
        if (e.code == code) warning_box(e.text);
}

// Makes `folder` the current folder, so that names typed without one are found there.
void enter_folder(const char* folder) {
    if (folder[0] && chdir(folder) != 0) warn("Could not set current directory to %s", folder);
}

// Runs the chooser. An invalid start name is emptied and the chooser shown once more.
int run_dialog(HWND window, bool save, const char* folder, unsigned flags, bool messages, char* path,
               char* name) {
    file_dialog_request request;
    request.save = save;
    request.title = file_dialog.title.empty() ? nullptr : file_dialog.title.c_str();
    request.folder = folder;
    request.filters = dialog_filters;
    request.filter_count = static_cast<int>(std::size(dialog_filters));
    request.flags = flags;
    for (;;) {
        int error = 0;
        if (show_file_dialog(window, request, path, name, &error)) return 1;
        if (error == INVALID_FILE_NAME && path[0]) {
            if (messages) warning_box("Common Dialog Error -- Invalid File Name.   Initializing file name.");
            path[0] = '\0';
            continue;
        }
        if (messages) report_dialog_error(error);
        return 0;
    }
}

// ---- texts ----

// dst := src (PATH_SIZE characters); dst and src may be the same buffer.
void copy_path(char* dst, const char* src) {
    if (dst == src) return;
    const size_t n = strnlen(src, PATH_SIZE - 1);
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

// name := the name and extension of path.
void take_name_from_path(const char* path, char* name) {
    const char* start = path;
    for (const char* p = path; *p; ++p)
        if (is_path_separator(*p)) start = p + 1;
    copy_path(name, start);
}

// folder := path up to and including its last separator.
void folder_of(const char* path, char* folder) {
    size_t end = 0;
    for (size_t i = 0; path[i]; ++i)
        if (is_path_separator(path[i])) end = i + 1;
    std::memcpy(folder, path, end);
    folder[end] = '\0';
}

// ---- the import road ----

outcome unregistered_import(HWND, const char*, const char*, const char*, const char*, char*) {
    return fail_with_box("Failed to import\nNo import driver is available.");
}

import_reader import_road = unregistered_import;
char last_import_path[PATH_SIZE] = "";

// The import of a file that IsFileCDFF classified: 0 foreign, 2 and 3 the native variants, which
// the driver translates in their own folder.
outcome import_classified(HWND window, const char* path, int kind) {
    if (kind == 0) return import_and_read(window, path, nullptr, data_dir, nullptr);
    char folder[PATH_SIZE];
    folder_of(path, folder);
    return import_and_read(window, path, nullptr, folder, kind == 2 ? "CDFFINT" : "CDFFUNIX");
}

// A file IsFileCDFF could not open: its message is the reason, in the box IsFileCDFF showed or,
// while a link runs or names are stepped (no box then), in the status bar and on a batch run's
// stderr.
outcome unopened(const char* path) {
    int reason = 0;
    if (std::FILE* stream = open_for_reading(path, &reason)) std::fclose(stream);
    std::string text = file_not_found_text(path, reason);
    if (!link_running && get_name_step_count() == 0) return outcome::refused(text, told_by::box).as_shown();
    // The box is kept back: while a link runs the reply says it, in its words on one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (get_name_step_count() != 0) return outcome::refused(text, told_by::status);
    return refuse_reply("   %s", text.c_str());
}

// ---- opening ----

// How a read ended: the link ends when a read fails before a native file was taken in.
struct read_result {
    outcome read;
    bool native = false;     // the file was read as it is (else imported)
    bool link_ends = false;  // a failure that ends the running link
};

// Reads `path` as a macro does. A native file is read whole, or only its slice slice_index when
// a slice other than the first of a multi-slice non-arrayed set is current.
read_result read_without_questions(HWND window, const char* path) {
    const int kind = IsFileCDFF(window, path);
    if (kind == 1) {
        if (slice_index > 0 && headerA.points[1] > 1 && get_arrayed_level() == LEVEL_NONE) {
            if (get_slice(window, path, slice_index)) return {outcome::done(), true};
            return {
                outcome::failed(formatted_text("Slice %d of %s could not be read.", slice_index + 1, path),
                                told_by::status),
                true, true};
        }
        if (const outcome read = read_file_or_tell(window, path, "Could not read file %s! -1"); !read)
            return {read, true};
        return {outcome::done(), true};
    }
    if (kind < 0) return {unopened(path), false, true};
    return {import_classified(window, path, kind), false, true};
}

outcome open_without_questions(HWND window, char* path, char* name, int ask) {
    if (link_running && !macro_running && ask && get_link_pass() == 0) open_file_dialog(window, path, name);
    const read_result result = read_without_questions(window, path);
    if (!result.read) {
        if (result.link_ends) {
            end_link(window);
            (void)close_fileC(window, -1);  // the read's failure is what is told; the close ends File C
        }
        return result.read;
    }
    if (result.native)
        take_name_from_path(path, name);
    else
        copy_path(name, fileA_title);
    remember_data_dir(path);
    set_window_title(window, name);
    data_modified = 0;
    return outcome::done();
}

bool may_replace_data_set(HWND window) {
    if (!fileA_name[0] || is_macro_or_link_running() || !data_modified || get_expert_mode()) return true;
    return ask_yes_no(window, "Overwrite Dataset A",
                      "The current opened data set has been modified\n"
                      "and NOT saved to disk.\n\n"
                      "YES will Overwrite the current working data set in memory\n"
                      "with a new file from disk leaving the disk copy of the\n"
                      "current dataset unchanged.\n\n"
                      "NO will Abort this operation.") == ID_YES;
}

bool may_import(HWND window, const char* path) {
    if (is_macro_or_link_running() || get_expert_mode()) return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Selected file: %s,\n is not a CDFF file.  \nWant to try an Auto Detect Import?", path);
    return ask_yes_no(window, "Import ?", message_buffer) == ID_YES;
}

// Reads `path` as read_named_file does, saying how.
read_result read_named(HWND window, char* path, char* name) {
    const int kind = IsFileCDFF(window, path);
    if (kind == 0 && !may_import(window, path)) return {outcome::cancelled("The file was not imported.")};
    if (kind == 0 || kind == 2 || kind == 3) {
        if (const outcome imported = import_classified(window, path, kind); !imported) return {imported};
        copy_path(name, fileA_title);
        return {outcome::done()};
    }
    if (kind < 0) return {unopened(path)};
    if (const outcome read = read_file_or_tell(window, path, "Could not read file %s -2!"); !read)
        return {read, true};
    remember_data_dir(path);
    take_name_from_path(path, name);
    set_window_title(window, name);
    data_modified = 0;
    exit_all_subroutines(window);
    redraw_after_command(window);
    return {outcome::done(), true};
}

outcome open_with_questions(HWND window, char* path, char* name, int ask) {
    const std::string kept_path = path, kept_name = name, kept_dir = data_dir;
    if (!may_replace_data_set(window))
        return outcome::cancelled("The modified data set was kept; no file was read.");
    read_result result{outcome::cancelled("No file was chosen.")};
    if (!ask) {
        take_name_from_path(path, name);
        result = read_named(window, path, name);
    } else if (open_file_dialog(window, path, name)) {
        result = read_named(window, path, name);
    }
    if (result.read) {
        // An imported file's File A is the native file the import wrote.
        if (result.native) {
            copy_path(fileA_name, path);
            copy_path(fileA_title, name);
        }
        if (headerA.points[1] > 1) find_tallest_slice(window);
        return outcome::done();
    }
    copy_path(path, kept_path.c_str());
    copy_path(name, kept_name.c_str());
    copy_path(data_dir, kept_dir.c_str());
    redraw_after_command(window);
    return result.read;
}

}  // namespace

int ask_before_replacing_data_set(HWND window) {
    return may_replace_data_set(window) ? 1 : 0;
}

// ---- the shared file dialog ----

void init_file_dialog(HWND) {
    file_dialog = dialog_record{};
}

int open_file_dialog(HWND window, char* path, char* name) {
    enter_folder(data_dir);
    return run_dialog(window, false, data_dir, file_dialog.flags, true, path, name);
}

int import_file_dialog(HWND window, char* path, char* name) {
    return run_dialog(window, false, path_now(import_dir), file_dialog.flags, false, path, name);
}

outcome save_file_dialog(HWND window, char* path, char* name) {
    enter_folder(data_dir);
    if (!run_dialog(window, true, nullptr, FILE_DIALOG_OVERWRITE_PROMPT, true, path, name))
        return outcome::cancelled("No file was chosen.");
    // The configuration's refusal fails the command that asked, whatever it makes of a cancel.
    if (get_no_overwrite() && file_exists(path)) return refuse_with_box(NO_OVERWRITE_MESSAGE);
    return outcome::done();
}

void set_file_dialog_title(const char* title) {
    file_dialog.title = title ? title : "";
}
void set_file_dialog_flags(unsigned flags) {
    file_dialog.flags = flags;
}
void reset_file_dialog_flags() {
    file_dialog.flags = OPEN_FLAGS;
}

// Existence, not readability: a file the user may not read is still not to be overwritten.
int file_exists(const char* path) {
    return path && *path && access(path, F_OK) == 0 ? 1 : 0;
}

// Asked of the system: a probe file could replace a file of the user's of the same name.
int is_dir_writable(const char* folder) {
    const size_t n = folder ? std::strlen(folder) : 0;
    if (n == 0 || !is_path_separator(folder[n - 1])) return 0;
    return access(folder, W_OK | X_OK) == 0 ? 1 : 0;
}

void remember_file_A_name(const char* path) {
    copy_path(fileA_name, path);
    take_name_from_path(fileA_name, fileA_title);
}

// ---- opening ----

outcome open_data_file(HWND window, char* path, char* name, int ask) {
    if (is_macro_or_link_running() && path[0]) return open_without_questions(window, path, name, ask);
    return open_with_questions(window, path, name, ask);
}

outcome read_named_file(HWND window, char* path, char* name) {
    return read_named(window, path, name).read;
}

// ---- the import road ----

void set_import_reader(import_reader reader) {
    import_road = reader ? reader : unregistered_import;
}

outcome import_and_read(HWND window, const char* path, const char* out_name, const char* out_dir,
                        const char* format) {
    char written[PATH_SIZE] = "";
    const outcome imported = import_road(window, path, out_name, out_dir, format, written);
    if (imported) remember_import(written);
    return imported;
}

void remember_import(const char* written) {
    copy_path(last_import_path, written);
    remember_file_A_name(written);
}

void set_fileA_from_import() {
    if (last_import_path[0]) remember_file_A_name(last_import_path);
}

// ---- text ----

char* read_filtered_line(char* buffer, int n, std::FILE* stream, int (*decoder)(int)) {
    if (!stream) return nullptr;
    auto next = [&]() {
        const int c = std::fgetc(stream);
        return (c == EOF || !decoder) ? c : (decoder(c) & 0xFF);
    };
    int kept = 0;
    int c = EOF;
    while (kept < n && (c = next()) != EOF) {
        if (c == '\r' || c == '\n' || c == '\0') break;
        if ((c >= ' ' && c <= '~') || c == '\t') buffer[kept++] = static_cast<char>(c);
    }
    if (c == EOF && kept == 0) return nullptr;
    buffer[kept] = '\0';
    if (c == '\r') next();
    return buffer;
}
