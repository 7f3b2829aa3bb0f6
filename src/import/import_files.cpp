#include "import/import_files.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"

std::string folder_of(const std::string& path) {
    std::vector<char> folder(path.size() + 1);
    split_full_path(path.c_str(), folder.data(), nullptr, nullptr);
    return folder.data();
}

std::string import_full_path(const char* path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

bool is_import_input(const char* full_input, const char* out_path) {
    std::error_code ec;
    return strcasecmp(full_input, import_full_path(out_path).c_str()) == 0 ||
           std::filesystem::equivalent(full_input, out_path, ec);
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

bool import_output_file::create(const std::string& target) {
    abandon();
    file_ = std::make_unique<replacing_file>(target.c_str());
    stream_ = file_->open();
    error_ = file_->error();
    if (stream_) return true;
    file_.reset();
    return false;
}

bool import_output_file::commit() {
    if (!file_) return false;
    stream_ = nullptr;
    const bool done = file_->commit() != 0;
    if (!done) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Failed trying to save file\n%s\nDisk Full ???\n%s", file_->target().c_str(),
                      refusal_text(file_->error()).c_str());
        warning_box(message_buffer);
    }
    file_.reset();
    return done;
}

void import_output_file::abandon() {
    stream_ = nullptr;
    file_.reset();
}
