/*
 * Turns one fuzzer input into files on disk for a reader to open. split_files cuts the bytes into
 * named parts, fresh_folder clears the process's scratch folder of the previous input's files, and
 * write_file fills it again; input_file joins the last two for a reader of a single file. The list
 * of written paths is shared by write_file and fresh_folder, so fresh_folder has to be called
 * before an input's files are written, not after.
 */
#include "support/fuzz_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "data/services.h"
#include "data/size_guard.h"
#include "data/state.h"
#include "data/user_services.h"

namespace kavo_fuzz {

std::vector<fuzz_file> split_files(const uint8_t* data, size_t size,
                                   const std::vector<const char*>& allowed) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    // The bound is <= so that a separator at the very end still yields an empty last part:
    // "fid#KFUZZ#" gives "fid" and "", a pair with empty content, while "fid" alone gives one part
    // and so no pair.
    for (size_t at = 0; at <= all.size();) {
        const size_t end = all.find(FUZZ_SEPARATOR, at);
        parts.push_back(all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + FUZZ_SEPARATOR.size();
    }
    std::vector<fuzz_file> files;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        bool known = false;
        for (const char* name : allowed) known = known || parts[i] == name;
        bool seen = false;
        for (const fuzz_file& f : files) seen = seen || f.name == parts[i];
        // The name is copied but the content stays a view into `data`, so the result must not
        // outlive the input's bytes.
        if (known && !seen) files.push_back({std::string(parts[i]), parts[i + 1]});
    }
    return files;
}

namespace {

// What write_file made since the last fresh_folder: the files, and every folder made so far.
std::vector<std::string> written;
// Kept from input to input, since fresh_folder unlinks files and leaves their folders standing.
std::set<std::string> folders_made;

}  // namespace

const std::string& fresh_folder() {
    static std::string folder;
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        base += "/kavo-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = std::string(name.data()) + "/";
        // The folder goes with the process, whichever way it ends normally.
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    // Only the inputs' files go: a reader's outputs keep their few names and are replaced.
    for (const std::string& path : written) unlink(path.c_str());
    written.clear();
    return folder;
}

void write_file(const std::string& folder, const std::string& name, std::string_view content) {
    const std::string path = folder + name;
    const size_t slash = path.rfind('/');
    const std::string parent = path.substr(0, slash);
    if (!folders_made.count(parent)) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        folders_made.insert(parent);
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    // Noted before the bytes go out, so that a file cut short by a failed write is also removed by
    // the next fresh_folder.
    written.push_back(path);
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

std::string input_file(const uint8_t* data, size_t size, const char* name) {
    const std::string& folder = fresh_folder();
    write_file(folder, name, std::string_view(reinterpret_cast<const char*>(data), size));
    return folder + name;
}

namespace {

struct quiet_user_services final : stderr_user_services {
    int message_box(HWND, const char* text, const char* caption, unsigned style) override {
        if (std::getenv("KAVO_FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        const unsigned buttons = style & 0xF;
        return (buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL) ? ID_YES : ID_OK;
    }
};

}  // namespace

void prepare_reader_process() {
    static quiet_user_services quiet;
    install_user_services(&quiet);
    set_data_set_limit(int64_t{1} << 30);
}

void prepare_once(void (*reset)()) {
    // The initialiser runs on the first call alone, so a different `reset` passed later has no
    // effect.
    static const bool prepared = [reset] {
        reset_data_state();
        if (reset) reset();
        prepare_reader_process();
        return true;
    }();
    (void)prepared;
}

}  // namespace kavo_fuzz
