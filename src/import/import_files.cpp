#include "import/import_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"

std::string folder_of(const std::string& path) {
    std::vector<char> folder(path.size() + 1);
    split_full_path(path.c_str(), folder.data(), nullptr, nullptr);
    return folder.data();
}

int import_scratch_files::create(const std::string& temp_path) {
    static const char* const names[3] = {"CDFF1.TMP", "CDFF2.TMP", "CDFF3.TMP"};
    std::string folder = folder_of(temp_path);
    for (int i = 0; i < 3; ++i) {
        std::string path = folder + names[i];
        files_[i] = std::fopen(path.c_str(), "w+b");
        if (!files_[i]) return i + 1;
        paths_[i] = path;
    }
    return 0;
}

void import_scratch_files::close_scratch() {
    if (files_[2]) std::fclose(files_[2]);
    files_[2] = nullptr;
}

void import_scratch_files::remove_all() {
    for (int i = 0; i < 3; ++i) {
        if (files_[i]) std::fclose(files_[i]);
        files_[i] = nullptr;
        if (!paths_[i].empty()) std::remove(paths_[i].c_str());
        paths_[i].clear();
    }
}

namespace {

// The mode a new file gets: the old target's when there is one, else the default for new files.
mode_t mode_for(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool import_output_file::create(const std::string& target) {
    abandon();
    std::vector<char> part(target.begin(), target.end());
    const char suffix[] = ".kavo-XXXXXX";
    part.insert(part.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkstemp(part.data());
    if (fd < 0) return false;
    ::fchmod(fd, mode_for(target));
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        ::close(fd);
        ::unlink(part.data());
        return false;
    }
    target_ = target;
    part_ = part.data();
    return true;
}

bool import_output_file::commit() {
    if (!file_) return false;
    bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    written = (std::fclose(file_) == 0) && written;
    file_ = nullptr;
    if (written && std::rename(part_.c_str(), target_.c_str()) == 0) {
        part_.clear();
        return true;
    }
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Failed trying to save file\n%s\nDisk Full ???",
                  target_.c_str());
    warning_box(message_buffer);
    abandon();
    return false;
}

void import_output_file::abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!part_.empty()) ::unlink(part_.c_str());
    part_.clear();
}
