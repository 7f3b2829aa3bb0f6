#include "import/import_dispatch.h"

#include <cstring>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "import/bruker_unix.h"
#include "import/bruker_x32.h"
#include "import/bruker_xwin.h"
#include "import/import_files.h"
#include "import/import_formats.h"

namespace {

// Formats that have no reader: the reset record and the empty scratch files make a one-point file.
int no_reader(import_job&) {
    return 1;
}

// Format codes and their translators; every translator family adds its row here.
// clang-format off
constexpr translator_entry translators[] = {
    {23, 26, translate_bruker_unix},
    {27, 28, translate_bruker_x32},
    {61, 62, no_reader},
    {65, 65, translate_bruker_1r},
    {70, 71, translate_xwin},
    {80, 80, translate_bruker_unix},
};
// clang-format on

test_format seam;

}  // namespace

void set_test_format(test_format format) {
    seam = format;
}
const test_format& get_test_format() {
    return seam;
}

std::FILE* import_job::open_companion(const std::string& file_name, const char* mode) {
    std::FILE* f = ::open_companion(folder, file_name, mode);
    if (f) companions.push_back(f);
    return f;
}

bool rename_output(import_job& job, const std::string& file_name) {
    std::string target = folder_of(job.out_path) + file_name;
    if (target.size() >= IMPORT_PATH_SIZE) return false;
    std::memcpy(job.out_path, target.c_str(), target.size() + 1);
    return true;
}

bool rename_output_after_folder(import_job& job, int levels) {
    std::vector<char> path(job.path.begin(), job.path.end());
    path.push_back('\0');
    if (levels > 0 && !cut_path_levels(path.data(), levels)) return false;
    std::vector<char> name(path.size()), ext(path.size());
    split_full_path(path.data(), nullptr, name.data(), ext.data());
    return rename_output(job, std::string("$") + name.data() + ext.data());
}

int run_translator(import_job& job) {
    if (seam.translate && job.code == seam.code) return seam.translate(job);
    for (const auto& t : translators)
        if (t.translate && job.code >= t.first_code && job.code <= t.last_code) return t.translate(job);
    warning_box("No translator for this data type is available.");
    return 0;
}
