/*
 * Derives the folder anew from temp_file_path at each call and compares paths with it as plain
 * text.
 */
#include "data/scratch_folder.h"

#include <cstring>

#include "data/path_util.h"

std::string scratch_folder() {
    if (!path_now(temp_file_path)[0]) return {};
    char folder[PATH_SIZE] = "";
    split_full_path(temp_file_path, folder, nullptr, nullptr);
    return folder;
}

bool in_scratch_folder(const char* path) {
    const std::string folder = scratch_folder();
    // An empty prefix would match every path, hence the first test.
    return !folder.empty() && path && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
           path[folder.size()] != '\0';
}
