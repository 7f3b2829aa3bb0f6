// The watched file (see watched_file.h).
#include "data/watched_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/tailer.h"

namespace {

char ZZ_file_path[PATH_SIZE] = "";
char ZZ_file_type[PATH_SIZE] = "";
int64_t ZZ_last_write = 0;  // in nanoseconds; 0 before the first test

constexpr const char* NOT_READ = "Could not read file %s!";

// Reads the watched file by its kind into the data set; done when it was read or imported. A
// native file that cannot be read, and a missing one, are refused in a box.
outcome read_watched_file(HWND window, const char* path) {
    char folder[PATH_SIZE];
    split_full_path(path, folder, nullptr, nullptr);
    const int kind = IsFileCDFF(window, path);
    if (kind == 1) {
        if (FileRead(window, path)) {
            remember_file_A_name(path);
            return outcome::done();
        }
    } else if (kind == 0 || kind == 2 || kind == 3) {
        const char* format = kind == 2         ? "CDFFINT"
                             : kind == 3       ? "CDFFUNIX"
                             : ZZ_file_type[0] ? ZZ_file_type
                                               : nullptr;
        if (!import_and_read(window, path, nullptr, kind == 0 ? data_dir : folder, format))
            return outcome::failed(std::string("ZZ: the watched file could not be imported: ") + path,
                                   told_by::status);
        set_fileA_from_import();
        return outcome::done();
    }
    char text[PATH_SIZE + 32];
    std::snprintf(text, sizeof text, NOT_READ, path);
    return refuse_with_box(text);
}

}  // namespace

void set_ZZ_file_path(const char* path) {
    std::snprintf(ZZ_file_path, sizeof ZZ_file_path, "%s", path ? path : "");
}

void set_ZZ_file_type(const char* type) {
    std::snprintf(ZZ_file_type, sizeof ZZ_file_type, "%s", type ? type : "");
}

const char* get_ZZ_file_path() {
    return ZZ_file_path;
}

const char* get_ZZ_file_type() {
    return ZZ_file_type;
}

outcome ZZ_command(HWND window, const char*) {
    const int kept_link = link_running;
    link_running = 1;  // nothing on the way asks a question
    bool chosen = true;
    if (!ZZ_file_path[0]) {
        char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
        chosen = open_file_dialog(window, path, name) != 0;
        if (chosen) set_ZZ_file_path(path);
    }
    outcome read = chosen ? read_watched_file(window, ZZ_file_path) : outcome::done();
    if (chosen && read) {
        remember_data_dir(ZZ_file_path);
        data_modified = 0;
        // A file without a tailer has none to read (refused); one whose tailer cannot be read fails.
        if (headerA.hdr_type == 3) {
            if (const outcome tailer = read_tailer(window); tailer.end() == ending::failed) read = tailer;
        }
    }
    link_running = kept_link;
    if (!chosen) return outcome::cancelled("ZZ: no file was chosen to watch.");
    return read;
}

int ZZ_file_unchanged() {
    std::FILE* f = std::fopen(ZZ_file_path, "rb");
    if (!f) return 1;
    struct stat st {};
    const int got = ::fstat(fileno(f), &st);
    std::fclose(f);
    if (got != 0) return 1;
    const int64_t written = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (written == ZZ_last_write) return 1;
    ZZ_last_write = written;
    return 0;
}

void reset_watched_file() {
    ZZ_file_path[0] = ZZ_file_type[0] = '\0';
    ZZ_last_write = 0;
}
