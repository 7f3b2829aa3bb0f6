/*
 * Carries out the stream and output-name changes a translator makes to its job. Companions that
 * open join the job's list, and both renames end in one length check that leaves the output path
 * untouched on failure.
 */
#include "import/import_job.h"

#include <cstring>
#include <vector>

#include "data/path_util.h"
#include "import/import_formats.h"

std::FILE* import_job::open_companion(const std::string& file_name, const char* mode) {
    std::FILE* f = ::open_companion(folder, file_name, mode);
    if (f) companions.push_back(f);
    return f;
}

void import_job::close_input() {
    if (input) std::fclose(input);
    input = nullptr;
    probe = nullptr;
}

bool rename_output(import_job& job, const std::string& file_name) {
    std::string target = folder_of(job.out_path) + file_name;
    // An equal length is refused too, since the terminating zero needs a byte.
    if (target.size() >= IMPORT_PATH_SIZE) return false;
    std::memcpy(job.out_path, target.c_str(), target.size() + 1);
    return true;
}

bool rename_output_after_folder(import_job& job, int levels) {
    // The path is cut in a copy, so job.path stays whole.
    std::vector<char> path(job.path.begin(), job.path.end());
    path.push_back('\0');
    if (levels > 0 && !cut_path_levels(path.data(), levels)) return false;
    std::vector<char> name(path.size()), ext(path.size());
    split_full_path(path.data(), nullptr, name.data(), ext.data());
    return rename_output(job, std::string("$") + name.data() + ext.data());
}
