#include "data/path_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "data/services.h"
#include "data/user_data_dir.h"

char root_path[PATH_SIZE];
char macro_dir[PATH_SIZE];
char browser_path[PATH_SIZE];
char data_dir[PATH_SIZE];
char import_dir[PATH_SIZE];
char temp_file_path[PATH_SIZE];

bool is_path_separator(char c) {
    return c == '/' || c == '\\';
}

namespace {

// Index of the last separator of the first `length` characters, or -1.
long last_separator(const char* path, long length) {
    for (long i = length - 1; i >= 0; --i) {
        if (is_path_separator(path[i])) return i;
    }
    return -1;
}

void copy_part(char* out, const char* from, size_t length) {
    if (!out) return;
    std::memmove(out, from, length);
    out[length] = '\0';
}

// The absolute, lexically normalised form of file: "." and empty components dropped, ".."
// taking back one component (never above the root). Components are joined with "/"; a trailing
// separator is kept.
bool make_full_path(const char* file, std::string& full) {
    if (!file || !*file) return false;
    std::string path = file;
    if (!is_path_separator(path[0])) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        path = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    std::string part;
    for (size_t start = 0; start <= path.size();) {
        size_t end = start;
        while (end < path.size() && !is_path_separator(path[end])) ++end;
        part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // part is now the last component: empty after a trailing separator.
    const bool ends_as_folder = part.empty() || part == "." || part == "..";
    full.clear();
    for (const std::string& p : parts) full += "/" + p;
    if (full.empty() || ends_as_folder) full += "/";
    return full.size() < PATH_SIZE;
}

void remember_dir(char* dir, const char* path) {
    if (!path || !*path) return;
    const long sep = last_separator(path, static_cast<long>(std::strlen(path)));
    if (sep < 0) {
        std::strcpy(dir, "/");
        return;
    }
    copy_part(dir, path, std::min<size_t>(sep + 1, PATH_SIZE - 1));
}

// The last-write time of file in local time; false when the file cannot be opened.
bool file_write_time(const char* file, std::tm& local, int* close_result) {
    const int fd = file ? open(file, O_RDONLY) : -1;
    if (fd < 0) return false;
    struct stat info {};
    const bool have = fstat(fd, &info) == 0;
    const int closed = close(fd);
    if (close_result) *close_result = (closed == 0) ? 1 : 0;
    if (!have) return false;
    const time_t when = info.st_mtime;
    return localtime_r(&when, &local) != nullptr;
}

void format_time(char* out, int size, const char* picture, const std::tm& when) {
    if (!out || size <= 0) return;
    if (std::strftime(out, static_cast<size_t>(size), picture, &when) == 0) out[0] = '\0';
}

void clear_text(char* out, int size) {
    if (out && size > 0) out[0] = '\0';
}

// The parts joined; refused with the box when the path would not fit in PATH_SIZE.
outcome join_parts(std::initializer_list<const char*> parts, std::string& joined) {
    joined.clear();
    for (const char* part : parts) joined += part ? part : "";
    if (joined.size() >= static_cast<size_t>(PATH_SIZE)) {
        return fail_with_box(formatted_text(PATH_TOO_LONG_MESSAGE, PATH_SIZE - 1, joined.c_str()).c_str());
    }
    return outcome::done();
}

// A start value kept aside for its buffer. The table has no constructor or destructor, so that
// keeping nothing costs the program nothing at its start and exit; the values live on the heap,
// whose first pages start-up has touched already.
struct deferred_path {
    const char* buffer;
    char* value;
};
constexpr int DEFERRED_PATHS_MAX = 8;
deferred_path deferred_paths[DEFERRED_PATHS_MAX];
int deferred_count = 0;

deferred_path* deferred_of(const char* buffer) {
    for (int i = 0; i < deferred_count; ++i)
        if (deferred_paths[i].buffer == buffer) return &deferred_paths[i];
    return nullptr;
}

void forget(deferred_path* d) {
    std::free(d->value);
    *d = deferred_paths[--deferred_count];
}

}  // namespace

outcome compose_command_path(char* out, std::initializer_list<const char*> parts) {
    std::string joined;
    if (outcome fits = join_parts(parts, joined); !fits) return fits;
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return outcome::done();
}

void defer_path(char* buffer, const std::string& value) {
    drop_deferred_path(buffer);
    const std::string kept = value.substr(0, PATH_SIZE - 1);
    char* copy = deferred_count < DEFERRED_PATHS_MAX ? strdup(kept.c_str()) : nullptr;
    if (!copy) {  // no room aside: the buffer takes its value now
        std::memcpy(buffer, kept.c_str(), kept.size() + 1);
        return;
    }
    deferred_paths[deferred_count++] = {buffer, copy};
}

int defer_composed_path(char* buffer, std::initializer_list<const char*> parts) {
    std::string joined;
    if (!join_parts(parts, joined)) return 0;
    defer_path(buffer, joined);
    return 1;
}

char* path_now(char* buffer) {
    if (deferred_path* d = deferred_of(buffer)) {
        std::strcpy(buffer, d->value);
        forget(d);
    }
    return buffer;
}

const char* path_value(const char* buffer) {
    const deferred_path* d = deferred_of(buffer);
    return d ? d->value : buffer;
}

void drop_deferred_path(const char* buffer) {
    for (int i = deferred_count - 1; i >= 0; --i)
        if (!buffer || deferred_paths[i].buffer == buffer) forget(&deferred_paths[i]);
}

int compose_path(char* out, std::initializer_list<const char*> parts) {
    return compose_command_path(out, parts).ok() ? 1 : 0;
}

std::string folder_with_separator(const char* folder) {
    std::string text = folder ? folder : "";
    if (!text.empty() && !is_path_separator(text.back())) text += '/';
    return text;
}

std::string path_in_folder(const char* folder, const char* name) {
    return folder_with_separator(folder) + (name ? name : "");
}

outcome compose_in_folder(char* out, const char* folder, const char* name) {
    return compose_command_path(out, {folder_with_separator(folder).c_str(), name});
}

outcome command_file_path(char* out, const char* name, const char* folder) {
    if (has_directory(name)) return compose_command_path(out, {name});
    return compose_in_folder(out, folder, name);
}

std::string command_file_path(const char* name) {
    char path[PATH_SIZE];
    return command_file_path(path, name) ? std::string(path) : std::string();
}

void split_full_path(const char* path, char* folder, char* name, char* extension) {
    if (!path) path = "";
    const long length = static_cast<long>(std::strlen(path));
    const long sep = last_separator(path, length);
    const long base = sep + 1;
    long dot = -1;
    for (long i = length - 1; i > base; --i) {
        if (path[i] == '.') {
            dot = i;
            break;
        }
    }
    const long name_end = (dot < 0) ? length : dot;
    // folder may be path itself: it is written last.
    copy_part(extension, path + name_end, length - name_end);
    copy_part(name, path + base, name_end - base);
    copy_part(folder, path, base);
}

int16_t split_path(const char* file, char* folder, char* name, char* extension) {
    std::string full;
    if (!make_full_path(file, full)) {
        for (char* out : {folder, name, extension}) {
            if (out) out[0] = '\0';
        }
        return 0;
    }
    split_full_path(full.c_str(), folder, name, extension);
    return 1;
}

void join_path(char* out, const char* folder, const char* name, const char* extension) {
    if (!folder && !name && !extension) return;
    std::string joined;
    for (const char* part : {folder, name, extension}) {
        if (part) joined += part;
    }
    std::memcpy(out, joined.c_str(), joined.size() + 1);
}

int has_directory(const char* path) {
    if (!path) return 0;
    for (int i = 0; i < PATH_SIZE && path[i]; ++i) {
        if (is_path_separator(path[i])) return 1;
    }
    return 0;
}

int cut_path_levels(char* path, int n) {
    if (!path || n < 1 || n > 10) return 0;
    for (int level = 0; level < n; ++level) {
        // The last character is passed over, so that a trailing separator ends the last component.
        const long length = static_cast<long>(std::strlen(path));
        const long sep = last_separator(path, length - 1);
        if (sep <= 0) return 0;
        path[sep] = '\0';
    }
    return 1;
}

int split_experiment_path(char* path, char* parent, char* file) {
    char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
    if (!split_path(path, folder, name, extension)) return 0;
    if (file) join_path(file, name, extension, nullptr);
    const size_t length = std::strlen(folder);
    if (length > 0 && is_path_separator(folder[length - 1])) folder[length - 1] = '\0';
    char above[PATH_SIZE];
    if (!split_path(folder, above, name, extension)) return 0;
    if (parent) join_path(parent, name, extension, nullptr);
    std::strcpy(path, above);
    return 1;
}

void remember_data_dir(const char* path) {
    remember_dir(data_dir, path);
}

namespace {
std::string user_data_folder;
}

void set_user_data_dir(const char* folder) {
    user_data_folder = folder ? folder : "";
}

std::string user_data_dir() {
    return user_data_folder.empty() ? std::string(data_dir) : user_data_folder;
}
void remember_import_dir(const char* path) {
    remember_dir(path_now(import_dir), path);
}

void get_file_date_time(const char* file, char* date, int date_size, char* time, int time_size) {
    std::tm when{};
    if (!file_write_time(file, when, nullptr)) {
        clear_text(date, date_size);
        clear_text(time, time_size);
        return;
    }
    format_time(date, date_size, "%x", when);
    format_time(time, time_size, "%X", when);
}

int get_file_date(const char* file, char* date, int size) {
    std::tm when{};
    int closed = 0;
    if (!file_write_time(file, when, &closed)) return 0;
    format_time(date, size, "%A, %B %d %Y", when);
    return closed;
}

void get_file_time(const char* file, char* time, int size) {
    std::tm when{};
    if (!file_write_time(file, when, nullptr)) {
        clear_text(time, size);
        return;
    }
    format_time(time, size, "%X", when);
}

void title_of(const char* path, char* title) {
    char name[PATH_SIZE] = "", extension[PATH_SIZE] = "";
    split_full_path(path, nullptr, name, extension);
    const std::string whole = std::string(name) + extension;
    std::snprintf(title, PATH_SIZE, "%s", whole.c_str());
}

bool same_file(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return false;
    if (std::strcmp(a, b) == 0) return true;
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// `entry` in `folder` as the library's path joining gives it: a separator between them unless the
// folder ends in one, and an entry that is a whole path left as it is.
std::string joined(const std::string& folder, const std::string& entry) {
    if (!entry.empty() && entry[0] == '/') return entry;
    if (folder.empty() || folder.back() == '/') return folder + entry;
    return folder + "/" + entry;
}

// The entry `name` of `folder` that is a folder (want_folder) or a regular file (links followed):
// the exact name, else the first in byte order of those equal to it in any letter case. Empty when
// none. Through the system's own calls: the start-up looks for its configuration file here, and the
// library's paths and directory walks would bring in their pages of code for that alone.
std::string find_entry(const std::string& folder, const std::string& name, bool want_folder) {
    if (name.empty()) return {};
    const std::string dir = folder.empty() ? std::string(".") : folder;
    const auto as_found = [&](const std::string& entry) {
        return folder.empty() ? entry : joined(dir, entry);
    };
    const auto fits = [want_folder](const std::string& path) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0) return false;
        return want_folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    };
    if (fits(joined(dir, name))) return as_found(name);
    std::string best;
    if (DIR* listing = opendir(dir.c_str())) {
        while (const dirent* e = readdir(listing)) {
            const char* entry = e->d_name;
            if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0) continue;
            if (strcasecmp(entry, name.c_str()) != 0 || !fits(joined(dir, entry))) continue;
            if (best.empty() || entry < best) best = entry;
        }
        closedir(listing);
    }
    return best.empty() ? std::string() : as_found(best);
}

}  // namespace

std::string find_companion(const std::string& folder, const std::string& name) {
    return find_entry(folder, name, false);
}

std::string find_subfolder(const std::string& folder, const std::string& name) {
    const std::string found = find_entry(folder, name, true);
    return found.empty() ? found : found + "/";
}

std::FILE* open_companion(const std::string& folder, const std::string& name, const char* mode) {
    const std::string path = find_companion(folder, name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}
